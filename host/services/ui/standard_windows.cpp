#include "host/services/ui/standard_windows.h"

#include "host/core/frame_hub.h"
#include "host/services/ui/ui_extension.h"
#include "host/services/ui/window_manager.h"

namespace Tavrin::UI {
namespace {

constexpr float kPopSeconds = 0.3f;

}  // namespace

void MsgBox::Awake(const Parameters& parameters) {
    UIWindow::Awake(parameters);
    if (const auto entry = GetChild("btn_entry")) entry_alone_ = entry->local_position();
    if (const auto paired = GetChild("entry_paired")) entry_paired_ = paired->local_position();
    AnimateScale(GetChild("ani"), engine::Vec3(0), engine::Vec3(1), kPopSeconds, Curve::kOutBack);
}

void MsgBox::SetMsgBox(const std::string& title, const std::string& msg, std::function<void()> ok_action,
                       std::function<void()> cancle, bool isCancle, const std::string& okStr,
                       const std::string& cancleStr) {
    ++shown;
    ok = std::move(ok_action);
    cancel = std::move(cancle);
    UIExtension::SetText(this, "title", title);
    UIExtension::SetText(this, "info", msg);
    UIExtension::OnClick(this, "btn_close", [this] { OnClose(); });
    UIExtension::OnClick(this, "btn_cancel", [this] { OnClose(); });
    UIExtension::OnClick(this, "btn_entry", [this] { OnEntry(); });
    const auto entry = GetChild("btn_entry");
    if (isCancle) {
        if (entry) entry->SetLocalPosition(entry_paired_);
        if (const auto cancel_button = GetChild("btn_cancel")) cancel_button->SetActive(true);
    } else if (entry) {
        entry->SetLocalPosition(entry_alone_);
    }
    UIExtension::SetText(this, "be_text", okStr);
    UIExtension::SetText(this, "bc_text", cancleStr);
}

void MsgBox::OnEntry() { Leave(ok); }
void MsgBox::OnClose() { Leave(cancel); }

void MsgBox::Leave(const std::function<void()>& outcome) {
    // A message is answered once: a further press while it shrinks away is no second answer.
    if (leaving == shown) return;
    leaving = shown;
    // Held weakly, and kept while the callback runs, which may close the box.
    std::weak_ptr<MsgBox> self;
    if (const auto open = WindowManager::instance().GetUIView<MsgBox>(); open.get() == this) self = open;
    AnimateScale(GetChild("ani"), engine::Vec3(1), engine::Vec3(0), kPopSeconds, Curve::kInBack,
                 [self, outcome, pressed = shown] {
                     if (const auto box = self.lock()) box->Answer(outcome, pressed);
                 });
}

void MsgBox::Answer(const std::function<void()>& outcome, int pressed) {
    answering_earlier_ = shown != pressed;
    // Shrunk to nothing, the box must be settled even when the outcome fails, or it would take every later
    // message out of sight.
    try {
        if (outcome) outcome();
    } catch (...) {
        answering_earlier_ = false;
        Settle(pressed);
        throw;
    }
    answering_earlier_ = false;
    Settle(pressed);
}

void MsgBox::Settle(int pressed) {
    // Closed by the callback, maybe with another box opened since: none of it is this box's to close.
    if (WindowManager::instance().GetUIView<MsgBox>().get() != this) return;
    if (shown == pressed) return Windows::CloseMsgBox();
    // A newer message came, from the callback or from elsewhere: rather than close it unseen, the box stays
    // and pops in again to show it.
    AnimateScale(GetChild("ani"), engine::Vec3(0), engine::Vec3(1), kPopSeconds, Curve::kOutBack);
}

void Toast::SetString(const std::string& msg) {
    UIExtension::SetText(this, "Text (TMP)", msg);
    UIExtension::SetText(this, "Text", msg);
}

void Toast::Enable() {
    UIWindow::Enable();
    FrameHub::Wait(kSeconds, FrameHub::Callback([] { Windows::CloseToast(); }));
}

void Wait::SetWait(const std::string& msg, float timeout, std::function<void()> action) {
    if (timeout > 0) enumerator = FrameHub::OnStartCoroutine(TimeOut(timeout, std::move(action)));
    UIExtension::SetText(this, "Text (TMP)", msg);
}

engine::Routine Wait::TimeOut(float seconds, std::function<void()> action) {
    co_await engine::Seconds(seconds);
    // The overlay covers the launcher: it must go even when the action fails.
    try {
        if (action) action();
    } catch (...) {
        Windows::CloseWait();
        throw;
    }
    Windows::CloseWait();
}

void Wait::Disable() {
    UIWindow::Disable();
    StopTimeout();
}

void Wait::Dispose() {
    UIWindow::Dispose();
    StopTimeout();
}

void Wait::StopTimeout() {
    if (enumerator != engine::RoutineId::kNone) FrameHub::OnStopCoroutine(enumerator);
    enumerator = engine::RoutineId::kNone;
}

namespace Windows {

void MsgBox(const std::string& title, const std::string& text, std::function<void()> ok,
            std::function<void()> cancel, bool isCancel, const std::string& okStr,
            const std::string& cancelStr) {
    if (const auto box = WindowManager::instance().GetOrOpen<UI::MsgBox>())
        box->SetMsgBox(title, text, std::move(ok), std::move(cancel), isCancel, okStr, cancelStr);
}

void MsgBox(const std::string& text) {
    MsgBox(
        kTitle, text, [] { CloseMsgBox(); }, nullptr, false, kEntryLabel, kCancelLabel);
}

void Toast(const std::string& text) {
    if (const auto toast = WindowManager::instance().GetOrOpen<UI::Toast>()) toast->SetString(text);
}

void Wait(const std::string& text, float timeout, std::function<void()> action) {
    if (const auto wait = WindowManager::instance().GetOrOpen<UI::Wait>())
        wait->SetWait(text, timeout, std::move(action));
}

void CloseWait() { WindowManager::instance().RemoveUIView<UI::Wait>(false); }
void CloseMsgBox() {
    auto& manager = WindowManager::instance();
    // Asked by the callback of a button pressed on an earlier message: the box settles itself after it.
    if (const auto box = manager.GetUIView<UI::MsgBox>(); box && box->answering_earlier()) return;
    manager.RemoveUIView<UI::MsgBox>(false);
}
void CloseToast() { WindowManager::instance().RemoveUIView<UI::Toast>(false); }
void ClearView() { WindowManager::instance().ClearAll(); }

}  // namespace Windows
}  // namespace Tavrin::UI
