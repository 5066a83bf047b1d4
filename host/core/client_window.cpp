#include "host/core/client_window.h"

#include "host/core/client_console.h"

namespace Tavrin::Client::Window {
namespace {

std::shared_ptr<Windows>& Slot() {
    static std::shared_ptr<Windows> windows;
    return windows;
}

/// The installed layer, or null after logging that there is none.
Windows* Layer(const char* operation) {
    if (!Slot()) Console::WriteError(std::string("no window layer for ") + operation);
    return Slot().get();
}

}  // namespace

void Install(std::shared_ptr<Windows> windows) { Slot() = std::move(windows); }

bool Installed() { return Slot() != nullptr; }

void MsgBox(const std::string& title, const std::string& text, Callback confirm, Callback cancel,
            bool with_cancel, const std::string& confirm_label, const std::string& cancel_label) {
    if (Windows* windows = Layer("MsgBox"))
        windows->MsgBox(title, text, std::move(confirm), std::move(cancel), with_cancel, confirm_label,
                        cancel_label);
}

void MsgBox(const std::string& text, Callback confirm, Callback cancel, bool with_cancel,
            const std::string& confirm_label, const std::string& cancel_label) {
    MsgBox(kTitle, text, std::move(confirm), std::move(cancel), with_cancel, confirm_label, cancel_label);
}

void MsgBox(const std::string& text) {
    MsgBox(kTitle, text, Callback([] {
               if (Windows* windows = Layer("MsgBox")) windows->CloseMsgBox();
           }),
           nullptr, false, kEntryLabel, kCancelLabel);
}

void Toast(const std::string& text) {
    if (Windows* windows = Layer("Toast")) windows->Toast(text);
}

void Wait(const std::string& text, float time_out, Callback action) {
    if (Windows* windows = Layer("Wait")) windows->Wait(text, time_out, std::move(action));
}

void Wait(const std::string& text, float time_out) { Wait(text, time_out, nullptr); }

void CloseWait() {
    if (Windows* windows = Layer("CloseWait")) windows->CloseWait();
}

void ClearView() {
    if (Windows* windows = Layer("ClearView")) windows->ClearView();
}

}  // namespace Tavrin::Client::Window
