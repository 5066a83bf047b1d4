/*
 * Counts failures per key and turns them into a time before which MayTry refuses that key.
 */
#include "localserver/backoff.h"

#include <algorithm>

namespace localserver {
namespace {

/// A key that has not failed for this long starts afresh.
constexpr std::uint64_t kMemoryMs = 15 * 60'000;
constexpr std::size_t kPruneAbove = 10'000;

}  // namespace

bool Backoff::MayTry(const std::string& key, std::uint64_t now) const {
    const auto found = keys_.find(key);
    return found == keys_.end() || now >= found->second.until;
}

void Backoff::Failed(const std::string& key, std::uint64_t now) {
    if (keys_.size() > kPruneAbove) Prune(now);
    Record& record = keys_[key];
    // Tested before `last` is overwritten, or the gap would be zero.
    if (now >= record.last + kMemoryMs) record = {};
    record.last = now;
    if (++record.failures < kFreeTries) return;
    // The fifth failure waits 1,000 ms, the sixth 2,000, the tenth 30,000 instead of 32,000; the
    // limit of 16 keeps the shift in range.
    const int doublings = std::min(record.failures - kFreeTries, 16);
    record.until = now + std::min(kFirstWaitMs << doublings, kLongestWaitMs);
}

void Backoff::Prune(std::uint64_t now) {
    // The longest wait is far shorter than kMemoryMs, so no key still waiting is dropped.
    std::erase_if(keys_, [now](const auto& entry) { return now >= entry.second.last + kMemoryMs; });
}

}  // namespace localserver
