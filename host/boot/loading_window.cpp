#include "host/boot/loading_window.h"

#include "host/boot/application_info.h"
#include "host/services/ui/ui_extension.h"

namespace Tavrin::UI {

void LoadingWindow::Enable() {
    UIWindow::Enable();
    UIExtension::SetText(this, "ver", std::string("ver ") + Application::version);
}

void LoadingWindow::UpdateSliderValue(float value) {
    if (!slider) slider = UIExtension::GetComponent<engine::ui::ProgressBar>(this, "Slider");
    if (slider) slider->SetValue(value);
}

}  // namespace Tavrin::UI
