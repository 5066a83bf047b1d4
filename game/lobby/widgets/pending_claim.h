#pragma once

#include <optional>

#include "game/lobby/widgets/pending_requests.h"

namespace game {

/// What a claim's reply applies to. A reply names nothing, so it is taken for the claim outstanding: none
/// once the wait has timed out or the server has refused, when a late reply is left for the next sign-in to
/// show, and none once the connection that the claim went out on is gone, since a new one never brings its
/// answer. A new claim takes the place of the one outstanding.
class PendingClaim {
public:
    void Send(int id) {
        claim_.Forget();
        claim_.Send(id);
    }
    void Forget() { claim_.Forget(); }
    /// The claim that the reply answers, which is then no longer outstanding.
    std::optional<int> Answer() { return claim_.Answer(); }
    bool outstanding() { return claim_.outstanding(); }

private:
    PendingRequests<int> claim_;
};

}  // namespace game
