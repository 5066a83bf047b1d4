#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>

namespace localserver {

/// The bytes that each address may hand over to be read: a bucket of `burst` bytes, refilled at `per_second`.
class ReadAllowance {
public:
    using Clock = std::chrono::steady_clock;

    ReadAllowance(std::size_t burst, std::size_t per_second) : burst_(burst), per_second_(per_second) {}

    /// What the address may still hand over at `now`.
    std::size_t Left(const std::string& address, Clock::time_point now) {
        const auto found = buckets_.find(address);
        if (found == buckets_.end()) return burst_;
        Bucket& bucket = found->second;
        const double refilled = std::chrono::duration<double>(now - bucket.since).count() * per_second_;
        bucket.bytes = std::min(static_cast<double>(burst_), bucket.bytes + refilled);
        bucket.since = now;
        return static_cast<std::size_t>(bucket.bytes);
    }
    /// Counts bytes handed over, which `Left` has allowed.
    void Take(const std::string& address, std::size_t bytes, Clock::time_point now) {
        const std::size_t left = Left(address, now);
        buckets_.insert_or_assign(address, Bucket{static_cast<double>(left - std::min(left, bytes)), now});
    }
    /// Forgets the addresses whose buckets are full again.
    void Forget(Clock::time_point now) {
        std::erase_if(buckets_, [&](auto& entry) { return Left(entry.first, now) >= burst_; });
    }

private:
    struct Bucket {
        double bytes;
        Clock::time_point since;
    };

    std::size_t burst_;
    double per_second_;
    std::map<std::string, Bucket> buckets_;
};

}  // namespace localserver
