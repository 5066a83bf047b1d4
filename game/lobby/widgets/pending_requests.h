#pragma once

#include <deque>
#include <optional>
#include <utility>

#include "game/flow/game_tcp.h"

namespace game {

/// Requests sent on the game link whose answers are still to come, oldest first, each with what it asked for.
/// An answer that names nothing is that of the oldest it can answer, since the server answers in the order it
/// was asked. They end with the connection they went out on: a new one never brings their answers.
template <class Asked>
class PendingRequests {
public:
    void Send(Asked asked) {
        Expire();
        link_ = GameTcp::Links();
        asked_.push_back(std::move(asked));
    }
    void Forget() { asked_.clear(); }
    /// The oldest request, which is then no longer outstanding.
    std::optional<Asked> Answer() {
        return Answer([](const Asked&) { return true; });
    }
    /// The oldest request that `answers` says the answer is for, which is then no longer outstanding.
    template <class Answers>
    std::optional<Asked> Answer(Answers answers) {
        Expire();
        for (auto it = asked_.begin(); it != asked_.end(); ++it) {
            if (!answers(*it)) continue;
            Asked answered = std::move(*it);
            asked_.erase(it);
            return answered;
        }
        return std::nullopt;
    }
    bool outstanding() {
        Expire();
        return !asked_.empty();
    }

private:
    void Expire() {
        if (link_ != GameTcp::Links()) asked_.clear();
    }

    std::deque<Asked> asked_;
    int link_ = 0;
};

}  // namespace game
