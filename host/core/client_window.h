#pragma once

#include <memory>
#include <string>

#include "host/core/action.h"

/// The launcher's standard windows: message box, toast and wait window. The window layer stands above the
/// core, so it installs itself here at start; its typed operations join this section from that layer.
namespace Tavrin::Client::Window {

using Callback = Action<void()>;

/// What the window layer does for the core.
class Windows {
public:
    virtual ~Windows() = default;
    virtual void MsgBox(const std::string& title, const std::string& text, Callback confirm, Callback cancel,
                        bool with_cancel, const std::string& confirm_label,
                        const std::string& cancel_label) = 0;
    virtual void CloseMsgBox() = 0;
    virtual void Toast(const std::string& text) = 0;
    /// A time-out of 0 or less never ends.
    virtual void Wait(const std::string& text, float time_out, Callback action) = 0;
    virtual void CloseWait() = 0;
    /// Disposes every open and cached window.
    virtual void ClearView() = 0;
};

/// Null uninstalls. Until a layer is installed, each operation logs an error and does nothing.
void Install(std::shared_ptr<Windows> windows);
bool Installed();

inline constexpr const char* kTitle = "Tips";
inline constexpr const char* kEntryLabel = "Entry";
inline constexpr const char* kCancelLabel = "Cancel";
inline constexpr float kNoTimeOut = -1;

void MsgBox(const std::string& title, const std::string& text, Callback confirm, Callback cancel,
            bool with_cancel, const std::string& confirm_label, const std::string& cancel_label);
void MsgBox(const std::string& text, Callback confirm, Callback cancel, bool with_cancel,
            const std::string& confirm_label, const std::string& cancel_label);
/// Titled "Tips", with one button, "Entry", that closes it.
void MsgBox(const std::string& text);
void Toast(const std::string& text);
void Wait(const std::string& text, float time_out, Callback action);
void Wait(const std::string& text, float time_out = kNoTimeOut);
void CloseWait();
void ClearView();

}  // namespace Tavrin::Client::Window
