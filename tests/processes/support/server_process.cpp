#include "tests/processes/support/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "localserver/storage/players.h"

namespace test {
namespace {

constexpr char kHost[] = "127.0.0.1";
constexpr int kFirstPort = 10'000;
constexpr int kLastFirstPort = 32'000;

bool CanBind(int socket_type, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int probe = socket(AF_INET, socket_type, 0);
    const bool is_free = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return is_free;
}

/// Test programs run side by side, and a port that one of them has picked may be unbound while its server is
/// down. Each holds a lock on a file named by the port for as long as it lives, so that no other test program
/// picks it.
bool Reserve(std::uint16_t port) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "glimmock-test-ports";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const int lock = open((folder / std::to_string(port)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock < 0) throw std::runtime_error("cannot reserve a port in " + folder.string());
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) return true;  // held until the program ends
    close(lock);
    return false;
}

}  // namespace

std::uint16_t FreePort() {
    // Tests that run side by side start far apart.
    static std::uint16_t port = kFirstPort + std::random_device()() % (kLastFirstPort - kFirstPort);
    while (++port != 0) {
        if (Reserve(port) && CanBind(SOCK_STREAM, port) && CanBind(SOCK_DGRAM, port)) return port;
    }
    throw std::runtime_error("no port is free");
}

void ServerProcess::Start(Process::Arguments options) {
    options.insert(options.end(),
                   {"--no-tutorial", "--data-dir", data_.path(), "--http-port", std::to_string(http_port),
                    "--game-port", std::to_string(game_port), "--battle-port", std::to_string(battle_port)});
    process_.emplace("glimmock-server", options).AwaitOutput("Serving at " + url());
}

std::string ServerProcess::url() const {
    return std::string("http://") + kHost + ":" + std::to_string(http_port) + "/";
}

localserver::Statistics ServerProcess::statistics() const {
    httplib::Client client(kHost, http_port);
    client.set_read_timeout(Process::kPatience);
    const httplib::Result reply = client.Get("/status.json");
    if (!reply) throw std::runtime_error("the server gives no status. It printed:\n" + process_->output());
    const auto status = nlohmann::json::parse(reply->body);
    return {.checksums_compared = status.at("checksums_compared"),
            .checksums_mismatched = status.at("checksums_mismatched"),
            .battles_finished = status.at("battles_finished")};
}

kez::player_t ServerProcess::StoredPlayer(const std::string& guid) const {
    localserver::Database database(data_.path());
    return localserver::Players(database).Load(std::stoull(guid)).record;
}

}  // namespace test
