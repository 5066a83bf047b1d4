#include "tests/processes/support/process.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/io/files.h"

namespace test {
namespace {

constexpr std::chrono::milliseconds kPollPeriod{50};
constexpr int kCannotRun = 127;

template <class Result>
Result Checked(Result result, const char* call) {
    if (result < 0) throw std::system_error(errno, std::generic_category(), call);
    return result;
}

/// Between fork and exec, where other threads' locks stay held for good: system calls only.
[[noreturn]] void BecomeProgram(char* const* argv, int input, const char* output_file) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int output = open(output_file, O_WRONLY | O_APPEND);
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    closefrom(STDERR_FILENO + 1);  // An inherited socket would keep the test's links and ports open.
    execv(argv[0], argv);
    _exit(kCannotRun);
}

}  // namespace

Process::Process(std::string program, const Arguments& arguments) : program_(std::move(program)) {
    Arguments words = arguments;
    words.insert(words.begin(), std::filesystem::read_symlink("/proc/self/exe").replace_filename(program_));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // Not a pipe, so that writing to a dead child is an error rather than a signal.
    int ends[2];
    Checked(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), "socketpair");
    id_ = Checked(fork(), "fork");
    if (id_ == 0) BecomeProgram(argv.data(), ends[0], output_file_.c_str());
    close(ends[0]);
    input_ = ends[1];
}

Process::~Process() {
    Kill();
    close(input_);
}

std::string Process::output() const { return engine::io::ReadFile(output_file_); }

void Process::Send(std::string_view input) {
    Checked(send(input_, input.data(), input.size(), MSG_NOSIGNAL), "send");
}

void Process::WaitUntil(std::string_view what, const std::function<bool()>& condition,
                        std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (bool had_ended = HasEnded(); !condition(); had_ended = HasEnded()) {
        if (had_ended || std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error(fmt::format("waited in vain for {}. {} {}, and has printed:\n{}", what,
                                                 program_, had_ended ? "has ended" : "still runs", output()));
        }
        std::this_thread::sleep_for(kPollPeriod);
    }
}

void Process::AwaitOutput(const std::string& text, std::chrono::seconds patience) {
    WaitUntil(
        '"' + text + '"', [&] { return output().find(text) != std::string::npos; }, patience);
}

int Process::AwaitExit(std::chrono::seconds patience) {
    WaitUntil(
        "its end", [&] { return HasEnded(); }, patience);
    return *exit_code_;
}

void Process::Signal(int signal) {
    // Once collected, its id may be another process's.
    if (!exit_code_) kill(id_, signal);
}

void Process::Pause() {
    Signal(SIGSTOP);
    int status = 0;
    // Reported only once the whole group has stopped.
    if (!exit_code_ && waitpid(id_, &status, WUNTRACED) == id_ && !WIFSTOPPED(status))
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void Process::Kill() {
    Signal(SIGKILL);
    HasEnded(/*wait=*/true);
}

bool Process::HasEnded(bool wait) {
    int status = 0;
    if (!exit_code_ && waitpid(id_, &status, wait ? 0 : WNOHANG) == id_)
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return exit_code_.has_value();
}

}  // namespace test
