// The battle server's referee: reads an encoded battle case, a battle's operation log with what the replay
// must know of its players, and writes the encoded verdict of its replay: the result report and each player's
// goal counts. Exits 0, or 1 with a message on bad input.
//
// It is a process of its own because the lockstep world is one per process, and a server that runs inside the
// game shares its process with the game's own battle.

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

#include "game/data/tables/config.h"
#include "game/net/proto/codec.h"
#include "localserver/referee/replay.h"

namespace {

std::string ReadAll(int fd) {
    std::string bytes;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got == 0) return bytes;
        if (got > 0)
            bytes.append(buffer.data(), static_cast<std::size_t>(got));
        else if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "reading the log");
    }
}

}  // namespace

int main() try {
    // The world frees small objects among large ones all through a battle; without fast bins, the allocator
    // never stops to merge them, which saves a tenth of the replay.
    mallopt(M_MXFAST, 0);
    const std::string input = ReadAll(STDIN_FILENO);
    const auto battle = game::Decode<protocol::referee::battle_case>(input);
    game::Config::EnsureLoaded();
    const std::string output = game::Encode(localserver::ReplayBattle(battle));
    std::cout.write(output.data(), static_cast<std::streamsize>(output.size()));
    std::cout.flush();
    // Taking the world and the tables apart would only cost time.
    std::_Exit(std::cout ? 0 : 1);
} catch (const std::exception& error) {
    std::cerr << "glimmock-referee: " << error.what() << "\n";
    return 1;
}
