#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "localserver/statistics.h"

namespace localserver {

/// Compares the world checksums of one battle. A client that is out of step is logged but not kicked: a kick
/// corrects only scores, and would put it further out of step.
class ChecksumAudit {
public:
    explicit ChecksumAudit(std::uint64_t battle_guid) : battle_guid_(battle_guid) {}

    /// Notes that the clients were asked for this frame's checksum; others are ignored.
    void Expect(int frame) { frames_[frame]; }
    /// A replaying client sends old checksums again, which checks the replay as well. A client is found out
    /// of step at a frame once, however often it sends that frame's checksum.
    void Compare(std::uint64_t player, int frame, int checksum, Statistics& statistics);

private:
    struct Entry {
        std::uint64_t player;
        int checksum;
    };
    struct Frame {
        std::optional<Entry> first;
        std::set<std::uint64_t> out_of_step;
    };

    std::uint64_t battle_guid_;
    std::map<int, Frame> frames_;
};

}  // namespace localserver
