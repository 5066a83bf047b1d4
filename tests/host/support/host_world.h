#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/launch_resets.h"
#include "host/core/client_console.h"
#include "host/core/client_window.h"
#include "host/core/frame_hub.h"
#include "tests/support/log_capture.h"
#include "tests/support/world_test.h"

namespace test {

/// The text of a recorded failure, as its thrower wrote it.
inline std::string FailureOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

/// A world for the launcher, whose managers start afresh, with the launcher's log collected.
class HostTest : public WorldTest {
protected:
    /// The managers go while the world that they hold objects of is still there.
    ~HostTest() override { engine::LaunchResets::RunAll(); }

    /// For the fixtures' own helpers, where the free function is hidden by the test's namespace.
    static std::string FailureOf(const std::exception_ptr& error) { return test::FailureOf(error); }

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

    /// How often `text` occurs in the log so far.
    int LogCount(const std::string& text) const {
        const std::string log = log_.text();
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

    LogCapture log_;
};

/// With the launcher's frame hub, for tests whose work runs as tasks, routines and main-thread actions.
class HostWorld : public HostTest {
protected:
    HostWorld() { Tavrin::FrameHub::instance(); }

    void Pump() { Step(); }
};

/// The launcher's windows as a test sees them: every call in order, and each box with its buttons.
class RecordedWindows : public Tavrin::Client::Window::Windows {
public:
    using Callback = Tavrin::Client::Window::Callback;
    struct Box {
        std::string title, text;
        Callback confirm, cancel;
        bool with_cancel = false;
        std::string confirm_label, cancel_label;
    };

    void MsgBox(const std::string& title, const std::string& text, Callback confirm, Callback cancel,
                bool with_cancel, const std::string& confirm_label,
                const std::string& cancel_label) override {
        calls.push_back("msgbox " + title + "|" + text + "|" + confirm_label +
                        (with_cancel ? "|cancel" : ""));
        boxes.push_back(
            {title, text, std::move(confirm), std::move(cancel), with_cancel, confirm_label, cancel_label});
    }
    void CloseMsgBox() override { calls.push_back("close msgbox"); }
    void Toast(const std::string& text) override {
        calls.push_back("toast " + text);
        toasts.push_back(text);
    }
    void Wait(const std::string& text, float time_out, Callback) override {
        calls.push_back("wait " + text + " " + std::to_string(static_cast<int>(time_out)));
    }
    void CloseWait() override { calls.push_back("close wait"); }
    void ClearView() override { calls.push_back("clear"); }

    std::vector<std::string> calls;
    std::vector<Box> boxes;
    std::vector<std::string> toasts;
};

}  // namespace test
