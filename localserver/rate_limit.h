#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/io/address_share.h"

namespace localserver {

/// Lets each key do something a few times at once and then at a steady rate: a bucket of `burst` tokens,
/// one back every `period_ms`.
class RateLimit {
public:
    RateLimit(int burst, std::uint64_t period_ms) : burst_(burst), period_ms_(period_ms) {}

    /// Takes a token for the key at `now`, in milliseconds, if one is left.
    bool Take(const std::string& key, std::uint64_t now);
    /// Gives back a token that was taken for nothing.
    void GiveBack(const std::string& key);

private:
    struct Bucket {
        int tokens;
        std::uint64_t since;  ///< When the tokens were last counted.
    };

    int burst_;
    std::uint64_t period_ms_;
    std::map<std::string, Bucket> buckets_;
};

/// A rate for each machine, as far as its address tells (`AddressShare`), so that one machine does not
/// multiply it by asking from each address of its /64, or over IPv4 and IPv6 by turns.
class AddressRateLimit {
public:
    AddressRateLimit(int burst, std::uint64_t period_ms) : limit_(burst, period_ms) {}

    bool Take(const std::string& address, std::uint64_t now) {
        return limit_.Take(engine::io::AddressShare(address), now);
    }

private:
    RateLimit limit_;
};

/// A rate for each player that holds as well for all the players of one address together, so that a stranger
/// does not multiply it by making players, or by signing them in by turns.
class PlayerRateLimit {
public:
    PlayerRateLimit(RateLimit per_player, AddressRateLimit per_address)
        : per_player_(std::move(per_player)), per_address_(std::move(per_address)) {}

    /// Takes a token for the player and one for the address that he is signed in from, or none when either
    /// has none left.
    bool Take(std::uint64_t guid, const std::string& address, std::uint64_t now);

private:
    RateLimit per_player_;
    AddressRateLimit per_address_;
};

}  // namespace localserver
