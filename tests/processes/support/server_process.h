#pragma once

#include <cstdint>

#include "game/net/proto/records/player.pb.h"
#include "localserver/statistics.h"
#include "tests/processes/support/process.h"
#include "tests/support/free_port.h"

namespace test {

/// `glimmock-server` with ports and a data folder that last from one start to the next. It has no tutorial.
class ServerProcess {
public:
    /// Returns once it serves.
    void Start(Process::Arguments options = {});
    Process& process() { return process_.value(); }

    std::string url() const;
    /// Kept across restarts.
    const std::string& data_dir() const { return data_.path(); }
    localserver::Statistics statistics() const;
    /// The player as the server's database holds them now.
    kez::player_t StoredPlayer(const std::string& guid) const;

    const std::uint16_t http_port = FreePort();
    const std::uint16_t game_port = FreePort();
    const std::uint16_t battle_port = FreePort();

private:
    const TempFolder data_;
    std::optional<Process> process_;
};

}  // namespace test
