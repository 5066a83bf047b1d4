#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace localserver {

/// Slows down password guessing: after a few wrong passwords, an account, or an address, is not heard again
/// for a while, and each further wrong one doubles the wait, up to a cap short enough that nobody can lock a
/// player out for long by guessing at his name.
class Backoff {
public:
    static constexpr int kFreeTries = 5;
    static constexpr std::uint64_t kFirstWaitMs = 1'000;
    static constexpr std::uint64_t kLongestWaitMs = 30'000;

    /// Whether a sign-in by this key may be tried at `now`, in milliseconds.
    bool MayTry(const std::string& key, std::uint64_t now) const;
    void Failed(const std::string& key, std::uint64_t now);
    void Succeeded(const std::string& key) { keys_.erase(key); }

private:
    struct Record {
        int failures = 0;
        std::uint64_t until = 0;  ///< No try before this.
        std::uint64_t last = 0;
    };

    /// Forgets the keys that have not failed for long, so that a stream of addresses cannot grow the map
    /// without bound.
    void Prune(std::uint64_t now);

    std::map<std::string, Record> keys_;
};

}  // namespace localserver
