#pragma once

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/json_includes.h"
#include "engine/ui/label.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/toggle.h"
#include "host/avatar/avatar_records.h"
#include "host/avatar/bridge/web_gl_avatar.h"
#include "host/core/action.h"
#include "host/core/language_labels.h"
#include "host/core/value.h"

namespace Tavrin::Avatar::Demo {

/// The demonstration's texts in the launcher's text table.
namespace Text {
constexpr int kUndo = 114, kRedo = 115, kLayer = 121, kPickASkeleton = 122, kLoadingTheSkeleton = 123,
              kDressing = 124, kMerged = 125, kExporting = 126, kExportedTheBoy = 127, kExportedTheGirl = 128,
              kOpeningThePart = 129, kPaintOnThePart = 130, kSavingTheDraft = 131, kSaved = 132,
              kSaveADraftFirst = 133, kOpeningTheDraft = 134, kDraftOpen = 135, kPublishing = 136,
              kPublished = 137, kNotPublished = 138, kNewBrushColour = 139, kPartNotLoaded = 140,
              kNotSaved = 142, kLayerLimit = 143, kPickASkeletonFirst = 144;
}  // namespace Text

/// Plays the hosting page in the demonstration scene: starts an avatar on the boy or the girl skeleton,
/// dresses it in the published parts and merges them, paints a part in layers, saves the painting as a
/// draft, reopens and publishes it, and exports the avatar, each through the page bridge `avatar` as a page
/// would. Its buttons are named after what they do: the skeleton and part buttons below `buttons`, the
/// painting panel "Drawing" with its toggle "Drawing/Toggle" and its layer list "Drawing/layers", and the
/// camera's mode buttons below "Function", whose controller it attaches to the scene's camera and ticks.
/// What the editor answers shows on `report`.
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
    /// Enters painting on the slot's part, the one it was dressed in when the merge has emptied the slot.
    void Graffiti(int slot);
    /// Undoes while the toggle is on, redoes while it is off.
    void Undo();
    /// Saves the painting as a draft, to be reopened, and leaves painting.
    void Save();
    /// Paints the last saved draft again.
    void Reopen();
    /// Publishes the painting under a new random name.
    void PublishGraffiti();
    void SetPaintbrushType(int brush);
    void ChangeControlle(int state);
    void Delete();
    /// Exports the avatar under a new random name, once its skeleton stands.
    void Publishing();
    void NewLayer();
    void Import();
    void ImportConfig() {}
    void OnNewDrawingLayer(const Value& data);
    void OnDeleteDrawingLayer(const Value& data);
    void OnEntryGraffiti(const Value& data);
    void NewColor();
    /// Sets a random brush colour.
    void ChangeColor();

    /// Fetches the parts published for a skeleton group; the callback gets the list, or why there is none.
    static engine::Routine RequestPublishingElementDatas(std::string group, PartsCallback callback);
    /// The built-in parts: every boy part in the order of their model files behind a record of the skeleton
    /// itself, then the girl's hair pin.
    static std::vector<std::shared_ptr<ElementData>> BuiltInParts();

    const std::vector<std::string>& layers() const { return layers_; }
    /// The draft that Reopen paints: the record of the last one saved.
    const std::string& draft() const { return draft_; }
    /// The bridge it drives, as the page would.
    engine::Ref<Bridge::WebGLAvatar> avatar;
    engine::Color color{1, 1, 1, 1};

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// Whether the skeleton that was picked has loaded.
    static bool HasSkeleton();
    void OnInitialized();
    void ApplyParts(const std::vector<std::shared_ptr<ElementData>>& list, std::exception_ptr error);
    /// The page's call, answered as the page would be.
    void Call(const std::string& method, const engine::Json& argument = nullptr);
    void Report(const std::string& text);
    /// A text of the launcher's table, in the launcher's language.
    void Report(int text);
    /// Steps the camera back from what it frames, so that the texts above leave it clear.
    void GiveRoom(engine::Ref<engine::Object> framed);
    /// The editor frames from the field of view it finds, so each framing would narrow the next: every step
    /// of the page starts again from the scene's own.
    void ResetLens();
    void Bind(const std::string& path, std::function<void()> call);
    void Hear(const char* event, std::function<void(Value)> call);
    /// Heard once, and not at all once the scene has gone.
    void HearOnce(const char* event, std::function<void()> call);
    /// Lists the items, keeping the chosen one while it is listed; choosing one selects that layer.
    void InitializedDropdown(const std::string& path, const std::vector<std::string>& items);
    /// On: the undo button undoes; off: it redoes.
    engine::Ref<engine::ui::Toggle> UndoToggle() const;
    engine::Ref<engine::ui::PopupList> LayerList() const;
    /// Leaves painting and shows the merged avatar again.
    void LeaveGraffiti();
    bool Toggled() const;
    /// The undo button says which way it goes.
    void ShowUndoDirection();

    engine::Ref<engine::Object> buttons_;
    engine::Ref<engine::ui::Label> report_;
    LanguageLabels texts_;
    /// The scene camera's field of view as the scene began.
    std::optional<float> lens_;
    /// Set while a draft is being saved with the save button, which leaves painting once it is stored.
    bool leave_once_saved_ = false;
    std::vector<std::string> layers_;
    /// The parts the avatar was last dressed in, by slot.
    std::map<int, std::shared_ptr<ElementData>> dressed_;
    std::string draft_;
    /// Hidden while a part of it is painted, which would show through.
    engine::Ref<engine::Object> merged_;
    /// What it listens to on the event bus, to stop when it goes.
    std::vector<std::pair<std::string, Action<void(Value)>>> heard_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Lets templates name the demonstration's components.
void RegisterAvatarDemoComponents();

}  // namespace Tavrin::Avatar::Demo
