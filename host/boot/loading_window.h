#pragma once

#include "engine/core/ref.h"
#include "engine/ui/progress_bar.h"
#include "host/services/ui/ui_options.h"
#include "host/services/ui/ui_window.h"

namespace Tavrin::UI {

/// The launcher's loading screen: what is being done ("text"), how far along ("Slider") and the version
/// ("ver").
class LoadingWindow : public UIWindow {
public:
    static UIOptions Options() { return {"Resources/Loading.prefab", UIDepth::Middle}; }

    void Enable() override;
    /// A fraction from 0 to 1; nothing without a slider.
    void UpdateSliderValue(float value);

private:
    engine::Ref<engine::ui::ProgressBar> slider;
};

}  // namespace Tavrin::UI
