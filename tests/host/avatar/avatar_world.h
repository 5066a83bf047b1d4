#pragma once

#include <chrono>
#include <exception>
#include <string>
#include <thread>

#include "host/avatar/avatar_records.h"
#include "host/core/frame_hub.h"
#include "host/core/singleton.h"
#include "tests/support/log_capture.h"
#include "tests/support/world_test.h"

namespace test {

/// A world with the launcher's frame hub for the avatar editor, whose shared settings start empty.
class AvatarWorld : public WorldTest {
protected:
    AvatarWorld() {
        Tavrin::ResetSingletons();
        Tavrin::Avatar::AvatarSetting::Reset();
        Tavrin::FrameHub::instance();
    }
    ~AvatarWorld() override {
        Tavrin::ResetSingletons();
        Tavrin::Avatar::AvatarSetting::Reset();
    }

    /// Steps frames, in real time, until the condition holds; false after `limit`.
    template <class Condition>
    bool PumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    int LogCount(const std::string& text) const {
        const std::string log = log_.text();
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

    static std::string FailureOf(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    LogCapture log_;
};

}  // namespace test
