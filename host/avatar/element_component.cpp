#include "host/avatar/element_component.h"

#include <stdexcept>

#include "host/avatar/error_info.h"
#include "host/core/client_console.h"

namespace Tavrin::Avatar {

ElementComponent::~ElementComponent() { *alive_ = false; }

engine::Renderer* ElementComponent::FirstRenderer() const {
    if (!gameObject || !gameObject->active_in_hierarchy()) return nullptr;
    engine::Renderer* found = nullptr;
    gameObject->Visit(engine::Search::kActive, [&found](engine::Object& object) {
        if (!found) found = object.GetComponent<engine::Renderer>().get();
    });
    return found;
}

void ElementComponent::SetElementTexture(std::shared_ptr<engine::Texture> texture) {
    if (!gameObject) {
        const std::string text =
            Client::Console::Format(ErrorInfo::Please_set_the_model_first_before_setting_the_map,
                                    {elementData ? ElementName(elementData->element) : std::string()});
        if (runnable) runnable->SetResult(std::make_exception_ptr(std::runtime_error(text)));
        Client::Console::WriteError(text);
        return;
    }
    if (engine::Renderer* renderer = FirstRenderer()) renderer->material().texture = std::move(texture);
}

std::shared_ptr<engine::Texture> ElementComponent::GetElementTexture() const {
    const engine::Renderer* renderer = FirstRenderer();
    if (!renderer || !renderer->material().texture) return nullptr;
    const auto& texture = renderer->material().texture;
    if (!texture->render_target()) return texture;
    return std::make_shared<engine::Texture>(texture->image(), texture->name());
}

void ElementComponent::Dispose() {
    if (gameObject) gameObject->DestroyNow();
    gameObject = nullptr;
    elementData = nullptr;
    _builded = nullptr;
}

}  // namespace Tavrin::Avatar
