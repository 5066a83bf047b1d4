#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "host/avatar/avatar_records.h"
#include "host/core/action.h"
#include "host/core/value.h"

namespace Tavrin::Avatar::Demo {

/// Plays the hosting page in the demonstration scene: starts an avatar on the boy or the girl skeleton,
/// dresses it in the published parts and merges them, and exports the result, each through the editor's
/// facade as a page would. Its buttons are the children of `buttons`, named after what they do; what the
/// editor answers shows on `report`.
class AvatarExample final : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AvatarExample";

    using PartsCallback = Action<void(std::vector<std::shared_ptr<ElementData>>, std::exception_ptr)>;

    /// Where the avatar service and its files are: set by the program before the scene loads.
    static std::string service_address;

    void Load(const engine::Data& data) override;
    void Remap(const engine::CloneMap& map) override;

    /// 0 starts the boy skeleton, anything else the girl.
    void SelectionGirl(int type);
    /// Exports the avatar under a new random name.
    void Publishing();
    void ImportConfig() {}
    void OnNewDrawingLayer(const Value& data);
    void OnDeleteDrawingLayer(const Value& data);
    /// Sets a random brush colour.
    void ChangeColor();

    /// Fetches the parts published for a skeleton group; the callback gets the list, or why there is none.
    static engine::Routine RequestPublishingElementDatas(std::string group, PartsCallback callback);
    /// The built-in parts: every boy part in the order of their model files behind a record of the skeleton
    /// itself, then the girl's hair pin.
    static std::vector<std::shared_ptr<ElementData>> BuiltInParts();

    const std::vector<std::string>& layers() const { return layers_; }
    engine::Color color{1, 1, 1, 1};

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnInitialized();
    void ApplyParts(const std::vector<std::shared_ptr<ElementData>>& list, std::exception_ptr error);
    void Report(const std::string& text);
    /// Steps the camera back from the merged avatar.
    void GiveRoom();

    engine::Ref<engine::Object> buttons_;
    engine::Ref<engine::ui::Label> report_;
    std::vector<std::string> layers_;
    /// What it listens to on the event bus, to stop when it goes.
    std::vector<std::pair<std::string, Action<void(Value)>>> heard_;
};

/// Lets templates name the demonstration's components.
void RegisterAvatarDemoComponents();

}  // namespace Tavrin::Avatar::Demo
