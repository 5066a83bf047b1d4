#pragma once

#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "host/services/ui/ui_options.h"
#include "host/services/ui/ui_window.h"

namespace Tavrin::UI {

/// A title, a text and one or two buttons. It pops in, and pops out before its button's callback runs; a
/// message shown in it meanwhile keeps it open, and it pops in again with that message.
class MsgBox : public UIWindow {
public:
    static UIOptions Options() { return {"Resources/MsgBox", UIDepth::MsgBox}; }

    void Awake(const Parameters& parameters) override;
    /// Fills the open box again: texts, callbacks and buttons replace what was there. With `isCancle` the
    /// cancel button shows beside the entry button; without, it keeps whatever state it had.
    void SetMsgBox(const std::string& title, const std::string& msg, std::function<void()> ok,
                   std::function<void()> cancle, bool isCancle, const std::string& okStr,
                   const std::string& cancleStr);
    void OnEntry();
    void OnClose();
    /// True while the callback of a button pressed on an earlier message runs, which must not close the newer
    /// message unseen.
    bool answering_earlier() const { return answering_earlier_; }

private:
    void Leave(const std::function<void()>& outcome);
    void Answer(const std::function<void()>& outcome, int pressed);
    void Settle(int pressed);

    std::function<void()> ok;
    std::function<void()> cancel;
    /// Counts the messages shown, so that a close under way can tell that a newer one has come.
    int shown = 0;
    /// The message whose button has been pressed, which takes no further press.
    int leaving = 0;
    bool answering_earlier_ = false;
    /// Where the entry button stands alone, and beside the cancel button, as the template has them.
    engine::Vec3 entry_alone_;
    engine::Vec3 entry_paired_;
};

/// A short text that closes itself four seconds after it opened; a new text does not extend that.
class Toast : public UIWindow {
public:
    static UIOptions Options() { return {"Resources/Toast", UIDepth::Toast}; }
    static constexpr float kSeconds = 4;

    void SetString(const std::string& msg);
    void Enable() override;
};

/// A text over everything but message boxes and toasts, closed by its caller or, with a time-out, by itself.
class Wait : public UIWindow {
public:
    static UIOptions Options() { return {"Resources/Wait", UIDepth::Waiting}; }

    /// A positive time-out closes the overlay after that many seconds, running `action` first; an earlier
    /// time-out still pending goes on.
    void SetWait(const std::string& msg, float timeout, std::function<void()> action);
    void Disable() override;
    void Dispose() override;

private:
    void StopTimeout();
    static engine::Routine TimeOut(float seconds, std::function<void()> action);

    engine::RoutineId enumerator = engine::RoutineId::kNone;
};

/// One-line access to the standard windows.
namespace Windows {

inline constexpr const char* kTitle = "Tips";
inline constexpr const char* kEntryLabel = "Entry";
inline constexpr const char* kCancelLabel = "Cancel";
inline constexpr float kNoTimeOut = -1;

void MsgBox(const std::string& title, const std::string& text, std::function<void()> ok,
            std::function<void()> cancel, bool isCancel, const std::string& okStr,
            const std::string& cancelStr);
/// Titled "Tips", with one button, "Entry", that closes it.
void MsgBox(const std::string& text);
void Toast(const std::string& text);
void Wait(const std::string& text, float timeout = kNoTimeOut, std::function<void()> action = nullptr);
void CloseWait();
void CloseMsgBox();
void CloseToast();
void ClearView();

}  // namespace Windows

}  // namespace Tavrin::UI
