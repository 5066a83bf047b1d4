/*
 * Measures each client's checksum for an expected frame against the first one that came in for it,
 * so a mismatch shows only that two clients differ, not which is wrong.
 */
#include "localserver/relay/checksum_audit.h"

#include "engine/core/log.h"

namespace localserver {

void ChecksumAudit::Compare(std::uint64_t player, int frame, int checksum, Statistics& statistics) {
    const auto expected = frames_.find(frame);
    if (expected == frames_.end()) return;
    std::optional<Entry>& first = expected->second.first;
    if (!first) {
        first = Entry{player, checksum};
        return;
    }
    ++statistics.checksums_compared;
    // The insert runs only on a mismatch and returns false for a player already in the set, so a
    // repeat is counted as compared but not as mismatched again.
    if (checksum == first->checksum || !expected->second.out_of_step.insert(player).second) return;
    ++statistics.checksums_mismatched;
    engine::Log::Error(
        "server: battle {} is out of step at frame {}: player {} has checksum {}, player {} has {}",
        battle_guid_, frame, first->player, first->checksum, player, checksum);
}

}  // namespace localserver
