#pragma once

#include <optional>

namespace game {

/// What a claim's reply applies to. A reply names nothing, so it is taken for the claim outstanding: none
/// once the wait has timed out or the server has refused, when a late reply is left for the next sign-in to
/// show.
class PendingClaim {
public:
    void Send(int id) { id_ = id; }
    void Forget() { id_.reset(); }
    /// The claim that the reply answers, which is then no longer outstanding.
    std::optional<int> Answer() { return std::exchange(id_, std::nullopt); }
    bool outstanding() const { return id_.has_value(); }

private:
    std::optional<int> id_;
};

}  // namespace game
