/*
 * Adapts the standard windows to the interface that the rest of the launcher calls. Each override
 * forwards to the function of the same name, and callbacks pass through Run on the way to become
 * plain `std::function` objects. Installing hands over a shared instance, which holds no state of
 * its own.
 */
#include "host/services/ui/window_layer.h"

#include "host/core/client_window.h"
#include "host/services/ui/standard_windows.h"

namespace Tavrin::UI {
namespace {

namespace Facade = Client::Window;

class WindowLayer : public Facade::Windows {
public:
    void MsgBox(const std::string& title, const std::string& text, Facade::Callback confirm,
                Facade::Callback cancel, bool with_cancel, const std::string& confirm_label,
                const std::string& cancel_label) override {
        UI::Windows::MsgBox(title, text, Run(std::move(confirm)), Run(std::move(cancel)), with_cancel,
                            confirm_label, cancel_label);
    }
    void CloseMsgBox() override { UI::Windows::CloseMsgBox(); }
    void Toast(const std::string& text) override { UI::Windows::Toast(text); }
    void Wait(const std::string& text, float time_out, Facade::Callback action) override {
        UI::Windows::Wait(text, time_out, Run(std::move(action)));
    }
    void CloseWait() override { UI::Windows::CloseWait(); }
    void ClearView() override { UI::Windows::ClearView(); }

private:
    static std::function<void()> Run(Facade::Callback callback) {
        // An empty callback must stay empty: wrapped in the lambda it would test as set, and
        // calling it would then invoke nothing.
        if (!callback) return nullptr;
        return [callback = std::move(callback)] { callback(); };
    }
};

}  // namespace

void InstallWindowLayer() { Facade::Install(std::make_shared<WindowLayer>()); }

}  // namespace Tavrin::UI
