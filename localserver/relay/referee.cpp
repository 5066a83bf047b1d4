/*
 * Runs an external program once per queued case, writing the case to its standard input and taking
 * the verdict from its standard output. Judge queues a case, the worker thread takes the cases in
 * order through Work and Replay, and the outcome is posted back to the event loop. The mutex
 * guards the queue, the stop flag and the running child's pid, while the alive flag has no lock
 * and so belongs to the loop's thread, destruction included.
 */
#include "localserver/relay/referee.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/servers/referee.pb.h"

extern char** environ;

namespace localserver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProgramName = "glimmock-referee";
/// Far beyond a long battle of many seats, even in a build for debugging; a replay that takes longer is
/// stuck.
constexpr std::chrono::seconds kMostReplayTime{120};
constexpr std::size_t kReadSize = 64 * 1024;

// If the link cannot be read, the bare name is left, which posix_spawn takes relative to the
// working directory without searching PATH.
std::string ProgramBesideThisOne() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(kProgramName) : self.parent_path() / kProgramName).string();
}

/// Closes the descriptor when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void Close() {
        // The member becomes -1 before the close, so the destructor does nothing after an early
        // Close.
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

private:
    int fd_ = -1;
};

std::array<int, 2> OpenPipe() {
    std::array<int, 2> ends{};
    // Close-on-exec leaves the child only the copies made by dup2. If it inherited the write end
    // of its own input, it would never see that input end.
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    return ends;
}

struct Pipe {
    Pipe() : Pipe(OpenPipe()) {}
    explicit Pipe(std::array<int, 2> ends) : read(ends[0]), write(ends[1]) {}
    Descriptor read;
    Descriptor write;
};

}  // namespace

Referee::Referee(engine::io::EventLoop& loop, std::string program)
    : loop_(loop),
      program_(program.empty() ? ProgramBesideThisOne() : std::move(program)),
      worker_(&Referee::Work, this) {}

Referee::~Referee() {
    *alive_ = false;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Killing the child ends its output, which wakes Replay from its poll; otherwise the join
        // could last until the replay's deadline.
        if (replaying_ > 0) ::kill(replaying_, SIGKILL);
    }
    wake_.notify_all();
    worker_.join();
}

void Referee::Judge(std::string battle, Verdict verdict) {
    {
        const std::lock_guard lock(mutex_);
        cases_.push_back({std::move(battle), std::move(verdict)});
    }
    wake_.notify_one();
}

void Referee::Work() {
    // A referee that dies early must not take the server with it when its input pipe breaks.
    sigset_t broken_pipe;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);

    for (;;) {
        Case next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !cases_.empty(); });
            // Stopping comes before the queue, so cases still waiting are dropped.
            if (stopping_) return;
            next = std::move(cases_.front());
            cases_.pop_front();
        }
        std::optional<protocol::referee::verdict> result;
        try {
            // A pipe that cannot be opened throws too and is caught below, leaving the result
            // empty like any other failure.
            if (const auto output = Replay(next.battle))
                result = game::Decode<protocol::referee::verdict>(*output);
        } catch (const std::exception& error) {
            engine::Log::Error("server: the referee's result is unreadable: {}", error.what());
        }
        // Posted after failures as well, so the caller hears of each case taken. The task may run
        // after the referee is gone, so it holds no `this`, only a weak pointer to the flag.
        loop_.Post([alive = std::weak_ptr(alive_), verdict = std::move(next.verdict),
                    result = std::move(result)]() mutable {
            if (const auto still = alive.lock(); still && *still) verdict(std::move(result));
        });
    }
}

std::optional<std::string> Referee::Replay(const std::string& battle) {
    Pipe input;
    Pipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.write.get(), STDOUT_FILENO);
    std::array<char*, 2> argv{program_.data(), nullptr};
    pid_t pid = 0;
    int failed = 0;
    {
        // Checking the flag, spawning and noting the pid under one lock means the destructor
        // either prevents the start or finds a pid to kill.
        const std::lock_guard lock(mutex_);
        if (stopping_) return std::nullopt;
        failed = ::posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
        if (!failed) replaying_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        engine::Log::Error("server: cannot start the referee {}: {}", program_, std::strerror(failed));
        return std::nullopt;
    }
    // The child's ends must be closed here: a write end kept open would hide the end of the
    // output, and a read end would keep writes from failing once the child is dead.
    input.read.Close();
    output.write.Close();
    ::fcntl(input.write.get(), F_SETFL, O_NONBLOCK);

    // The case goes in while the verdict comes out, so that neither side waits for the other's pipe.
    std::string result;
    std::size_t written = 0;
    const auto deadline = Clock::now() + kMostReplayTime;
    bool timed_out = false;
    while (output.read.open()) {
        std::array<pollfd, 2> watched{pollfd{output.read.get(), POLLIN, 0},
                                      pollfd{input.write.get(), POLLOUT, 0}};
        // Worked out anew each turn, so the limit covers the whole replay and not each wait. When
        // poll runs out of time, the next turn finds nothing left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        const nfds_t count = input.write.open() ? 2 : 1;
        if (::poll(watched.data(), count, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        if (count == 2 && watched[1].revents) {
            // A pipe may take only part: of 100000 bytes, a first write of 65536 leaves 34464 for
            // later turns.
            const ssize_t sent = ::write(input.write.get(), battle.data() + written, battle.size() - written);
            if (sent > 0) written += static_cast<std::size_t>(sent);
            // Closing tells the child that the case is complete. A full pipe (EAGAIN) keeps it
            // open for another try; other errors give up writing but still read the output.
            if ((sent < 0 && errno != EAGAIN) || written == battle.size()) input.write.Close();
        }
        // Any event leads to a read, as a hang-up may come without POLLIN; the read then returns 0
        // and ends the loop.
        if (watched[0].revents) {
            std::array<char, kReadSize> buffer{};
            const ssize_t got = ::read(output.read.get(), buffer.data(), buffer.size());
            if (got > 0) result.append(buffer.data(), static_cast<std::size_t>(got));
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) output.read.Close();
        }
    }
    if (timed_out) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) continue;
    {
        const std::lock_guard lock(mutex_);
        replaying_ = 0;
        // The destructor may have killed the child, so this leaves before that is logged as a
        // failure.
        if (stopping_) return std::nullopt;
    }
    // Tested before the status, since a child killed for lateness would also fail the check below.
    if (timed_out) {
        engine::Log::Error("server: the referee took over {} s and was stopped", kMostReplayTime.count());
        return std::nullopt;
    }
    // Output from a failed run is discarded, however much arrived. The logged value is the raw
    // wait status: exit code 3 shows as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        engine::Log::Error("server: the referee failed with status {}", status);
        return std::nullopt;
    }
    return result;
}

}  // namespace localserver
