#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/endpoint.h"
#include "tests/engine/io/wait_for.h"

namespace test {

/// Stands in for the name server while it lives: every look-up waits until `Answer`, then gives what `answer`
/// gives for the host, which may throw.
class SlowNameServer {
public:
    static constexpr std::chrono::seconds kPatience{60};

    using Answering = engine::io::HostLookup::Resolver;

    explicit SlowNameServer(Answering answer = engine::io::Resolve) : state_(std::make_shared<State>()) {
        engine::io::HostLookup::resolver = [state = state_, answer = std::move(answer)](
                                               const std::string& host, int port) {
            {
                const std::lock_guard lock(state->mutex);
                state->askers.push_back(std::this_thread::get_id());
            }
            // Bounded, so that a look-up made on the thread that should let it answer fails its test, not
            // hangs.
            state->answered.wait_for(kPatience);
            return answer(host, port);
        };
    }
    /// Answers what still waits and waits for it, as no later test may meet the stand-in; should that fail,
    /// the tests end.
    ~SlowNameServer() {  // NOLINT(bugprone-exception-escape): as it says
        Answer();
        engine::io::HostLookup::resolver = engine::io::Resolve;
        installed_ = false;
        WaitUntilIdle();
    }
    SlowNameServer(const SlowNameServer&) = delete;
    SlowNameServer& operator=(const SlowNameServer&) = delete;

    /// Answers every look-up, those yet to come too.
    void Answer() {
        if (!std::exchange(answering_, true)) state_->answer.set_value();
    }
    /// Waits until the thread of every look-up asked so far is over: each holds a copy of the stand-in.
    void WaitUntilIdle() const {
        WaitFor([&] { return state_.use_count() == (installed_ ? 2 : 1); });
    }
    /// The threads that asked, in order.
    std::vector<std::thread::id> askers() const {
        const std::lock_guard lock(state_->mutex);
        return state_->askers;
    }

private:
    struct State {
        std::promise<void> answer;
        std::shared_future<void> answered = answer.get_future().share();
        std::mutex mutex;
        std::vector<std::thread::id> askers;
    };

    std::shared_ptr<State> state_;
    bool answering_ = false;
    bool installed_ = true;
};

}  // namespace test
