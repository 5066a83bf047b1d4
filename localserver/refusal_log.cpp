/*
 * Holds one token bucket for the whole process: a line costs a token, and one comes back each
 * second up to kBurst.
 */
#include "localserver/refusal_log.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace localserver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Clock::duration kPeriod = std::chrono::seconds(1);

struct Bucket {
    std::mutex mutex;
    int lines = RefusalLog::kBurst;
    Clock::time_point counted = Clock::now();
    long left_out = 0;
};

Bucket& Shared() {
    static Bucket bucket;
    return bucket;
}

}  // namespace

bool RefusalLog::Admit() {
    Bucket& bucket = Shared();
    long left_out = 0;
    {
        const std::lock_guard lock(bucket.mutex);
        const auto now = Clock::now();
        const auto periods = (now - bucket.counted) / kPeriod;
        if (periods > 0) {
            bucket.lines = static_cast<int>(std::min<std::int64_t>(kBurst, bucket.lines + periods));
            // Moves on by whole periods only, so the rest still counts: after 2.7 seconds, two
            // tokens return and 0.7 seconds carry over.
            bucket.counted += periods * kPeriod;
        }
        if (bucket.lines == 0) {
            ++bucket.left_out;
            return false;
        }
        --bucket.lines;
        // Taken under the lock, so that one thread alone reports the count, and written once the
        // lock is free.
        left_out = std::exchange(bucket.left_out, 0);
    }
    if (left_out > 0)
        engine::Log::Warning("server: {} more lines of refusals were left out of the log", left_out);
    return true;
}

}  // namespace localserver
