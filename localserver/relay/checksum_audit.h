#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "localserver/statistics.h"

namespace localserver {

/// Compares the world checksums of one battle. A client that is out of step is logged but not kicked: a kick
/// corrects only scores, and would put it further out of step.
class ChecksumAudit {
public:
    explicit ChecksumAudit(std::uint64_t battle_guid) : battle_guid_(battle_guid) {}

    /// Notes that the clients were asked for this frame's checksum; others are ignored.
    void Expect(int frame) { first_by_frame_[frame]; }
    /// A replaying client sends old checksums again, which checks the replay as well.
    void Compare(std::uint64_t player, int frame, int checksum, Statistics& statistics);

private:
    struct Entry {
        std::uint64_t player;
        int checksum;
    };

    std::uint64_t battle_guid_;
    std::map<int, std::optional<Entry>> first_by_frame_;
};

}  // namespace localserver
