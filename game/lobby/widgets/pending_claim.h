#pragma once

#include <optional>
#include <utility>

#include "game/flow/game_tcp.h"

namespace game {

/// What a claim's reply applies to. A reply names nothing, so it is taken for the claim outstanding: none
/// once the wait has timed out or the server has refused, when a late reply is left for the next sign-in to
/// show, and none once the connection that the claim went out on is gone, since a new one never brings its
/// answer.
class PendingClaim {
public:
    void Send(int id) {
        id_ = id;
        link_ = GameTcp::Links();
    }
    void Forget() { id_.reset(); }
    /// The claim that the reply answers, which is then no longer outstanding.
    std::optional<int> Answer() {
        Expire();
        return std::exchange(id_, std::nullopt);
    }
    bool outstanding() {
        Expire();
        return id_.has_value();
    }

private:
    void Expire() {
        if (link_ != GameTcp::Links()) id_.reset();
    }

    std::optional<int> id_;
    int link_ = 0;
};

}  // namespace game
