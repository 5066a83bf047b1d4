#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/io/event_loop.h"
#include "game/net/proto/fwd.h"

namespace localserver {

/// Has the referee program replay finished battles, one at a time, on a thread of its own, so that no battle
/// waits for another's replay.
class Referee {
public:
    /// The outcome of the replay, or nothing when it failed, which is logged.
    using Verdict = std::function<void(std::optional<protocol::referee::verdict>)>;

    /// An empty `program` is the referee beside the running program.
    Referee(engine::io::EventLoop& loop, std::string program);
    /// Stops a replay under way. Verdicts still due are never given.
    ~Referee();
    Referee(const Referee&) = delete;
    Referee& operator=(const Referee&) = delete;

    /// `battle` is an encoded `protocol::referee::battle_case`. `verdict` runs on the loop's thread.
    void Judge(std::string battle, Verdict verdict);

private:
    struct Case {
        std::string battle;
        Verdict verdict;
    };

    void Work();
    std::optional<std::string> Replay(const std::string& battle);

    engine::io::EventLoop& loop_;
    std::string program_;
    /// Whether the verdicts may still be given; read on the loop's thread.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Case> cases_;
    bool stopping_ = false;
    pid_t replaying_ = 0;
    std::thread worker_;
};

}  // namespace localserver
