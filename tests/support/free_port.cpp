#include "tests/support/free_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace test {
namespace {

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

}  // namespace test
