/*
 * Limits how often something may be done, with a bucket of tokens for each key that refills by one
 * token a period up to the burst. The player limit puts two of these in a row and needs a token
 * from both.
 */
#include "localserver/rate_limit.h"

#include <algorithm>

namespace localserver {
namespace {

// Below this many buckets, a call is spared the walk over all of them.
constexpr std::size_t kPruneAbove = 10'000;

}  // namespace

bool RateLimit::Take(const std::string& key, std::uint64_t now) {
    // A full bucket is the same as none, so those are forgotten.
    if (buckets_.size() > kPruneAbove) {
        std::erase_if(buckets_, [&](const auto& entry) {
            return now >= entry.second.since + period_ms_ * static_cast<std::uint64_t>(burst_);
        });
    }
    Bucket& bucket = buckets_.try_emplace(key, Bucket{burst_, now}).first->second;
    if (now > bucket.since) {
        const std::uint64_t refill = (now - bucket.since) / period_ms_;
        if (refill > 0) {
            bucket.tokens = static_cast<int>(std::min<std::uint64_t>(burst_, bucket.tokens + refill));
            // Only whole periods are booked: with a period of 1000 ms, 2500 ms give 2 tokens and
            // the other 500 ms count towards the next. A full bucket saves no time.
            bucket.since = bucket.tokens == burst_ ? now : bucket.since + refill * period_ms_;
        }
    }
    if (bucket.tokens == 0) return false;
    --bucket.tokens;
    return true;
}

void RateLimit::GiveBack(const std::string& key) {
    const auto found = buckets_.find(key);
    if (found != buckets_.end()) found->second.tokens = std::min(burst_, found->second.tokens + 1);
}

bool PlayerRateLimit::Take(std::uint64_t guid, const std::string& address, std::uint64_t now) {
    const std::string player = std::to_string(guid);
    if (!per_player_.Take(player, now)) return false;
    if (per_address_.Take(address, now)) return true;
    // A player who was refused for his address's sake keeps his own share.
    per_player_.GiveBack(player);
    return false;
}

}  // namespace localserver
