/*
 * Runs the avatar editor from a scene's buttons: each press becomes a named call on the page
 * bridge, and the outcome comes back later as an event. Picking a skeleton starts a chain in which
 * each step waits for the event of the one before: Initialized, then SetElementData, then Combine,
 * whose event supplies the merged mesh. Painting hides that mesh, shows the drawing panel and
 * mirrors the editor's layers in `layers_`; leaving it undoes all three. Saved drafts live in
 * `draft_`, so that a painting can be opened again. Listeners and the camera controller reach
 * beyond this component, so OnDestroy has to take them back.
 */
#include "host/avatar/demo/avatar_example.h"

#include <algorithm>
#include <utility>

#include "engine/core/assets.h"
#include "engine/core/data.h"
#include "engine/core/launch_resets.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/templates.h"
#include "engine/scene/camera.h"
#include "engine/ui/listener.h"
#include "engine/ui/pointers.h"
#include "host/avatar/avatar_upload.h"
#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/client_avatar.h"
#include "host/avatar/drawing/drawing_instance.h"
#include "host/avatar/error_info.h"
#include "host/avatar/event_names.h"
#include "host/avatar/hyaline_background.h"
#include "host/avatar/notices.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/client_tools.h"
#include "host/core/game_object_extension.h"
#include "host/core/language_setting.h"
#include "host/core/runnable_manager.h"
#include "host/core/string_extension.h"
#include "host/services/web/upload_api.h"
#include "host/services/web/web_service.h"

namespace Tavrin::Avatar::Demo {
namespace {

using Paint::PaintBrush;

/// Pictures on the storage endpoint; models in packages, which the server publishes beside the launcher's.
constexpr const char* kFiles = "avatar/files/android/";
constexpr const char* kPackages = "assets/android/";
constexpr const char* kPackageExtension = ".bundle";
constexpr const char* kBoy = "mesh_boy_001_skeleton";
constexpr const char* kGirl = "mesh_girl_001_skeleton";
// Compared with the `code` field inside the reply's JSON, not with the status of the HTTP
// exchange.
constexpr int kSuccess = 200;
constexpr int kHairPinSlot = 41;
/// The body and the head in the numbering of the built-in parts.
constexpr int kBodySlot = 1;
constexpr int kHeadSlot = 2;
constexpr const char* kDrawing = "Drawing";
constexpr const char* kFunction = "Function";
constexpr const char* kToggle = "Drawing/Toggle";
constexpr const char* kLayers = "Drawing/layers";
constexpr const char* kDraftName = "draft";
/// How much further back than a tight fit the camera stands, so that the texts above leave the head clear.
constexpr float kRoom = 1.3f;
/// The widest screen at which the side panels leave that room; a narrower one steps back further.
constexpr float kRoomAspect = 16.0f / 9.0f;
/// The brush of the demonstration, in texels: a stroke that shows on a part seen whole on the screen.
constexpr float kBrushWidth = 12;

// The parts are joined without a separator, so `service_address` has to end in a slash. The boy's
// path below it comes out as assets/android/mesh_boy_001_skeleton.bundle.
std::string SkeletonAddress(const char* group) {
    return AvatarExample::service_address + kPackages + group + kPackageExtension;
}

/// A 24-digit hexadecimal name, as the service gives parts.
std::string HexName() { return engine::UnguessableText("0123456789abcdef", 24); }

// Every pointer is dereferenced, so the list must hold no null record. An empty list gives an
// empty array rather than null.
engine::Json ListJson(const std::vector<std::shared_ptr<ElementData>>& list) {
    engine::Json json = engine::Json::array();
    for (const auto& data : list) json.push_back(*data);
    return json;
}

}  // namespace

std::string AvatarExample::service_address;
namespace {
// Exists for the call in its initializer, which runs as the program starts; nothing reads the
// value. It has to stay below the definition of `service_address`, because statics of one source
// file are initialized in the order they are written.
[[maybe_unused]] const bool kReset =
    engine::LaunchResets::Keep("AvatarExample", AvatarExample::service_address);
}  // namespace

// A key that the data leaves out keeps its reference null, and the code that uses `avatar`,
// `buttons_` or `report_` tests for that. A scene without a report label therefore still works,
// only silently.
void AvatarExample::Load(const engine::Data& data) {
    if (const engine::Data path = data["avatar"])
        avatar = &object().Get<Bridge::WebGLAvatar>(path.As<std::string>());
    if (const engine::Data path = data["buttons"]) buttons_ = object().Child(path.As<std::string>());
    if (const engine::Data path = data["report"])
        report_ = &object().Get<engine::ui::Label>(path.As<std::string>());
    if (const engine::Data texts = data["texts"]) texts_.Load(object(), texts);
}

// Covers the references that Load fills. A new one added there belongs here too, or a cloned
// component would go on pointing at the objects of its source.
void AvatarExample::Remap(const engine::CloneMap& map) {
    map.Apply(avatar);
    map.Apply(buttons_);
    map.Apply(report_);
    texts_.Remap(map);
}

// Paths that begin with "Drawing" or "Function" are looked up from this object, all others below
// `buttons_`: "boy" is sought there, "Drawing/undo" is not. A button that is not found is skipped
// without a word, so a misspelt path shows only as a dead button. Assigning on_click replaces the
// handler set before.
void AvatarExample::Bind(const std::string& path, std::function<void()> call) {
    const engine::Ref<engine::Object> button = path.starts_with(kDrawing) || path.starts_with(kFunction)
                                                   ? object().Find(path)
                                               : buttons_ ? buttons_->Find(path)
                                                          : nullptr;
    if (button)
        engine::ui::Listener::Of(*button).on_click = {this,
                                                      [call = std::move(call)](engine::Object&) { call(); }};
}

// The same callback is registered and kept in `heard_`, since Unregister needs both the event's
// name and the callback to take it off again.
void AvatarExample::Hear(const char* event, std::function<void(Value)> call) {
    Action<void(Value)> callback(this, std::move(call));
    Client::Events::Register(event, callback);
    heard_.emplace_back(event, std::move(callback));
}

void AvatarExample::HearOnce(const char* event, std::function<void()> call) {
    Client::Events::Once(
        event, Client::Events::PlainCallback(this, [alive = std::weak_ptr(alive_), call = std::move(call)] {
            if (alive.lock()) call();
        }));
}

void AvatarExample::OnStart() {
    texts_.Show();
    Bind("boy", [this] { SelectionGirl(0); });
    Bind("girl", [this] { SelectionGirl(1); });
    Bind("publish", [this] { Publishing(); });
    Bind("colour", [this] { ChangeColor(); });
    Bind("paint_body", [this] { Graffiti(kBodySlot); });
    Bind("paint_head", [this] { Graffiti(kHeadSlot); });
    Bind("reopen", [this] { Reopen(); });
    const std::pair<const char*, PaintBrush> brushes[] = {{"pen", PaintBrush::Pen},
                                                          {"brush", PaintBrush::Brush},
                                                          {"rubber", PaintBrush::Rubber},
                                                          {"bucket", PaintBrush::PaintBucket},
                                                          {"drag", PaintBrush::Drag}};
    for (const auto& [name, brush] : brushes) {
        const int type = static_cast<int>(brush);
        Bind(std::string(kDrawing) + "/brushes/" + name, [this, type] { SetPaintbrushType(type); });
    }
    Bind(std::string(kDrawing) + "/undo", [this] { Undo(); });
    // The undo button works in both directions, so its label has to be rewritten whenever the
    // toggle changes.
    if (const engine::Ref<engine::ui::Toggle> toggle = UndoToggle())
        toggle->on_change.Add({this, [this] { ShowUndoDirection(); }});
    Bind(std::string(kDrawing) + "/layer_buttons/new_layer", [this] { NewLayer(); });
    Bind(std::string(kDrawing) + "/layer_buttons/delete_layer", [this] { Delete(); });
    Bind(std::string(kDrawing) + "/save", [this] { Save(); });
    Bind(std::string(kDrawing) + "/publish_painting", [this] { PublishGraffiti(); });
    const std::pair<const char*, ControllerState> modes[] = {{"move", ControllerState::Move},
                                                             {"rotate", ControllerState::Rotate},
                                                             {"scale", ControllerState::Scale},
                                                             {"pen", ControllerState::Pen}};
    for (const auto& [name, mode] : modes) {
        const int state = static_cast<int>(mode);
        Bind(std::string(kFunction) + "/" + name, [this, state] { ChangeControlle(state); });
    }
    if (const engine::Ref<engine::ui::PopupList> list = LayerList()) {
        // The list shows numbered labels while the editor knows layers by identifier, so the
        // choice is turned back into its position, which is the same in `layers_`. With three
        // layers, choosing the second gives index 1. A value that is not listed gives the list's
        // size, which the bounds check drops; this covers the empty value shown when no layer is
        // selected.
        list->on_change.Add({this, [this] {
                                 const auto& items = LayerList()->items();
                                 const auto chosen = std::ranges::find(items, LayerList()->value());
                                 const auto index = static_cast<std::size_t>(chosen - items.begin());
                                 if (index < layers_.size()) Call("SelectionLayer", layers_[index]);
                             }});
    }

    // Read before anything is framed, so it is the scene's own value. Without a main camera
    // `lens_` stays empty and ResetLens does nothing.
    if (const engine::Ref<engine::Camera> main = engine::Camera::Main()) lens_ = main->field_of_view;
    // The editor paints only through a camera controller, which this scene gives its camera.
    auto& camera = CameraCtrl::instance();
    // Its buttons lie over the scene: a press on them is not a press on the scene.
    camera.windowsCamera = std::make_shared<WindowsCameraController>(
        &object(), engine::Camera::Main(), [](engine::Vec3 pixel, engine::Vec3) {
            return engine::ui::Pointers::HitTest({pixel.x, pixel.y}) != nullptr;
        });
    camera.SetControllrtType(ControllerState::Move);
    camera.Hide(ControllerState::Pen);

    // An empty message means that a part failed to load. Two known messages are swapped for texts
    // of the language table, and any other is shown word for word.
    Hear(EventNames::ERROR_MESSAGE_NOTICE, [this](Value data) {
        const std::string text = data.ToText();
        if (text.empty()) return Report(Text::kPartNotLoaded);
        // What a player can run into is said in the player's language; the rest as the editor says it.
        if (text == ErrorInfo::LAYER_OUT_LIMIT_COUNT) return Report(Text::kLayerLimit);
        if (text == ErrorInfo::NOT_INITIALIZED_AVATAR) return Report(Text::kPickASkeletonFirst);
        Report(text);
    });
    // Keeps the object of the merged mesh, so that painting can hide it and leaving can show it.
    // An avatar without a skinned mesh leaves `merged_` null, and both steps are then skipped.
    Hear(EventNames::COMBINE_AVATAR_COMPLATED, [this](Value) {
        const auto& avatar = AvatarInstance::instance().avatar;
        merged_ = avatar && avatar->skinned ? &avatar->skinned->object() : nullptr;
        if (avatar) GiveRoom(avatar->gameObject);
        Report(Text::kMerged);
    });
    // The exported config names its skeleton group, and that decides which text is shown, not the
    // button pressed last. Any group other than the girl's counts as the boy.
    Hear(EventNames::EXPORT_AVATAR_CONFIG_COMPLATED, [this](Value data) {
        const bool girl = Str(FromJsonText<AvatarConfig>(data.ToText()).group) == kGirl;
        Report(girl ? Text::kExportedTheGirl : Text::kExportedTheBoy);
    });
    Hear(EventNames::CREATE_LAYER_COMPLETED, [this](Value data) { OnNewDrawingLayer(data); });
    Hear(EventNames::DELETE_LAYER_COMPLETED, [this](Value data) { OnDeleteDrawingLayer(data); });
    Hear(EventNames::GRAFFITI_INITIALIZED_COMPLETED, [this](Value data) { OnEntryGraffiti(data); });
    Hear(EventNames::IMPORT_GRAFFITI_DATA_COMPLETED, [this](Value) { Report(Text::kDraftOpen); });
    // An empty text stands for a save that failed. The flag is taken and cleared first, so one
    // press of the save button accounts for one answer at most. A failure leaves `draft_` alone,
    // so the draft stored before can still be reopened; it is reported only if the save button
    // asked for it.
    Hear(EventNames::SAVED_GRAFFITI_DATA_COMPLETED, [this](Value data) {
        // Painting is left only once the draft is stored: a failed upload keeps it open to save again.
        const bool leaving = std::exchange(leave_once_saved_, false);
        if (data.ToText().empty()) {
            if (leaving) Report(Text::kNotSaved);
            return;
        }
        draft_ = data.ToText();
        Report(Text::kSaved);
        if (leaving) LeaveGraffiti();
    });
    Hear(EventNames::PUBLISHING_GRAFFITI_COMPLETED,
         [this](Value data) { Report(data.ToText().empty() ? Text::kNotPublished : Text::kPublished); });
    Report(Text::kPickASkeleton);
}

void AvatarExample::OnUpdate() { CameraCtrl::instance().Update(); }

// The event bus and CameraCtrl both outlive the scene. Callbacks left registered would still be
// held by the bus, and the controller would keep references to this scene's buttons and camera.
void AvatarExample::OnDestroy() {
    *alive_ = false;
    for (const auto& [name, callback] : heard_) Client::Events::Unregister(name, callback);
    auto& camera = CameraCtrl::instance();
    camera.windowsCamera.reset();
}

void AvatarExample::Call(const std::string& method, const engine::Json& argument) {
    if (avatar) avatar->Call(method, argument);
}

void AvatarExample::ResetLens() {
    if (const engine::Ref<engine::Camera> camera = engine::Camera::Main(); camera && lens_)
        camera->field_of_view = *lens_;
}

// Scales the camera's distance from the centre of the bounding box and keeps its direction. At
// 16:9 or wider the factor is 1.3, so a distance of 3 becomes 3.9; at 4:3 it is 1.3 times 1.333,
// about 1.73. The step multiplies the present distance: two calls in a row with no new framing
// between them give 1.69 at 16:9, so call it once after each framing.
void AvatarExample::GiveRoom(engine::Ref<engine::Object> framed) {
    const engine::Ref<engine::Camera> camera = engine::Camera::Main();
    if (!camera || !framed) return;
    const engine::Vec3 centre = GameObjectExtension::GetBoundingBox(framed).centre();
    engine::Object& eye = camera->object();
    const float room = kRoom * std::max(1.0f, kRoomAspect / engine::Screen::aspect());
    eye.SetPosition(centre + (eye.position() - centre) * room);
}

void AvatarExample::Report(const std::string& text) {
    if (report_) report_->SetText(text);
}

void AvatarExample::Report(int text) { Report(Client::Language::Get(text)); }

// LeaveGraffiti comes before `merged_` is cleared because it shows that mesh again. The listener
// is set before the call, so the event is heard even if it is raised during the call itself.
void AvatarExample::SelectionGirl(int type) {
    AvatarOptions options;
    options.skeleton = SkeletonAddress(type != 0 ? kGirl : kBoy);
    options.address = service_address;
    // A missing bones file is no error here: the skeleton is then started with an empty config.
    options.config = engine::Assets::Read("avatar/bones", ".json").value_or("");
    options.userId = "4";
    options.pid = 1;
    LeaveGraffiti();
    merged_ = nullptr;
    ResetLens();
    Report(Text::kLoadingTheSkeleton);
    HearOnce(EventNames::INITIALIZED_COMPLATED_EVENT, [this] { OnInitialized(); });
    Call("Initialized", ToJsonText(options));
}

// The order of the tests matters: the avatar is dereferenced only once the first call has said
// that it is initialized. An avatar that exists but has no object yet counts as no skeleton.
bool AvatarExample::HasSkeleton() {
    return Client::Avatar::EnsureInitializedAvatarBuilded() && AvatarInstance::instance().avatar->gameObject;
}

// Second step of the chain that SelectionGirl starts. If no skeleton stands when the event
// arrives, nothing is dressed and the chain ends here.
void AvatarExample::OnInitialized() {
    if (!HasSkeleton()) return;
    Report(Text::kDressing);
    ApplyParts(BuiltInParts(), nullptr);
}

// Slot 0 carries the skeleton's own record and comes first. If the parts file is missing, that
// record is the whole list.
std::vector<std::shared_ptr<ElementData>> AvatarExample::BuiltInParts() {
    std::vector<std::shared_ptr<ElementData>> list;
    const auto record = [](int slot, const std::string& file, const std::string& name,
                           const std::string& group) {
        auto data = std::make_shared<ElementData>();
        data->element = static_cast<Element>(slot);
        data->model = service_address + kPackages + file + kPackageExtension;
        data->texture = service_address + kFiles + file + ".png";
        data->icon = service_address + kFiles + file + "_icon.png";
        data->name = name;
        data->model_name = group;
        data->publish_status = static_cast<std::int32_t>(PublishState::Publish);
        return data;
    };
    list.push_back(record(0, kBoy, kBoy, kBoy));
    const auto text = engine::Assets::Read("avatar/parts", ".json");
    const engine::Json parts = text ? engine::Json::parse(*text) : engine::Json::array();
    std::shared_ptr<ElementData> pin;
    for (const auto& part : parts) {
        const int slot = engine::JsonInteger<int>(part.value("element", engine::Json(0)));
        const std::string group = part.value("model_name", "");
        auto data = record(slot, part.value("file", ""), part.value("name", ""), group);
        // The pin is chosen by its slot whatever its group, gets a fresh random name on each call
        // and is held back so that it ends the list. If the file has several, the last one wins.
        // Parts of any other group than the boy's are dropped.
        if (slot == kHairPinSlot) {
            data->name = HexName();
            pin = data;
        } else if (group == kBoy) {
            list.push_back(data);
        }
    }
    if (pin) list.push_back(pin);
    return list;
}

// Has the parameters of PartsCallback, so a fetched list can be handled like the built-in one. An
// error is written to the console and leaves `dressed_` as it was.
void AvatarExample::ApplyParts(const std::vector<std::shared_ptr<ElementData>>& list,
                               std::exception_ptr error) {
    if (error) {
        Client::Console::WriteError(FailureText(error));
        return;
    }
    // Kept for Graffiti, which needs the records after the merge. Two records for one slot leave
    // the later one in the map, though both are sent.
    dressed_.clear();
    for (const auto& data : list) dressed_[static_cast<int>(data->element)] = data;
    // Combine has to wait for this event, since it merges the parts that SetElementData puts on.
    // Registering before the call keeps an immediate answer from being missed.
    HearOnce(EventNames::SET_ELEMENT_DATA_COMPLATED, [this] { Call("Combine"); });
    Call("SetElementData", ListJson(list).dump());
}

// Both parameters are taken by value because the coroutine suspends: they have to live in its
// frame until the reply is in, when the caller's own may be gone.
engine::Routine AvatarExample::RequestPublishingElementDatas(std::string group, PartsCallback callback) {
    const std::string url =
        AvatarSetting::address + "avatar/api/v1/items/base?model_name=" + engine::io::EscapeUrlPart(group);
    Client::Console::WriteLineFormat("{0}", {url});
    const auto request = Web::WebService::Get(url);
    engine::Routine wait = request->Waitting();
    co_await wait;
    if (request->exception()) {
        // A failed exchange says its error and the body that came with it, a line apart.
        if (callback)
            callback({}, std::make_exception_ptr(
                             std::runtime_error(url + "\n" + FailureText(request->exception()))));
        co_return;
    }
    Client::Console::WriteLine(request->result());
    const auto reply = FromJsonText<ResponsePublishingElementDatas>(request->result());
    if (reply.code != kSuccess) throw std::runtime_error(Str(reply.msg));
    // Copies the service's entries one for one, in the order of the reply. An empty list is a
    // valid answer and reaches the callback with a null error.
    std::vector<std::shared_ptr<ElementData>> list;
    for (const ServerElementData& entry : reply.data.list) {
        auto data = std::make_shared<ElementData>();
        data->icon = entry.icon;
        data->model = entry.model;
        data->model_name = entry.model_name;
        data->publish_status = entry.publish_status;
        data->name = entry.name;
        data->id = entry.id;
        data->element = static_cast<Element>(entry.element);
        data->texture = entry.texture;
        list.push_back(std::move(data));
    }
    if (callback) callback(std::move(list), nullptr);
}

// Tells two cases apart: with no avatar at all the player is asked to pick a skeleton, while one
// that is still loading makes the press do nothing.
void AvatarExample::Publishing() {
    if (!AvatarInstance::instance().avatar) return Report(Text::kPickASkeletonFirst);
    // While the skeleton loads there is nothing to picture yet.
    if (!HasSkeleton()) return;
    Report(Text::kExporting);
    Call("ExportConfig", Execute::NewGuidText());
}

// Looks for the part's record first in the slot, then in `dressed_`. If neither has one, the
// editor is sent the JSON text null in place of a record.
void AvatarExample::Graffiti(int slot) {
    if (!AvatarInstance::instance().avatar) return Report(Text::kPickASkeletonFirst);
    // A part is painted on its skeleton, which may still be on its way.
    if (!HasSkeleton()) return;
    std::shared_ptr<ElementData> data = Client::Avatar::GetElementData(slot);
    if (!data && AvatarInstance::instance().avatar) {
        // The merge emptied the slots: the part goes on again from the record it was dressed in.
        const auto dressed = dressed_.find(slot);
        if (dressed != dressed_.end()) data = dressed->second;
    }
    // A save that the editor itself asks for goes through here rather than through Save, so
    // `leave_once_saved_` is not set: the draft is renewed and painting stays open.
    HearOnce(EventNames::NOTICE_SAVED_GRAFFITI_DATA, [this] {
        Client::Events::Clear(EventNames::NOTICE_SAVED_GRAFFITI_DATA);
        Call("Save", "");
    });
    Report(Text::kOpeningThePart);
    ResetLens();
    Call("ElementGraffiti", data ? ToJsonText(*data) : "null");
}

void AvatarExample::Reopen() {
    if (draft_.empty()) return Report(Text::kSaveADraftFirst);
    Report(Text::kOpeningTheDraft);
    ResetLens();
    Call("ElementGraffiti", draft_);
}

// The bridge takes the direction as a number: 0 undoes and 1 redoes. A scene without the toggle
// counts as off, so the button then redoes.
void AvatarExample::Undo() { Call("Undo", Toggled() ? 0 : 1); }

bool AvatarExample::Toggled() const {
    const engine::Ref<engine::ui::Toggle> toggle = UndoToggle();
    return toggle && toggle->is_on();
}

void AvatarExample::ShowUndoDirection() {
    if (const engine::Ref<engine::Object> undo = object().Find(std::string(kDrawing) + "/undo/Label"))
        undo->Get<engine::ui::Label>().SetText(Client::Language::Get(Toggled() ? Text::kUndo : Text::kRedo));
}

// The flag is set before the call, because the answer may arrive during it. With no drawing open
// it is false, and a stored draft then closes nothing.
void AvatarExample::Save() {
    leave_once_saved_ = Paint::DrawingInstance::instance().drawing != nullptr;
    Report(Text::kSavingTheDraft);
    Call("Save", kDraftName);
}

// Also runs when nothing is being painted, as on each pick of a skeleton. It then clears the
// layers, hides the panel and shows any merged mesh, but leaves the camera as it is.
void AvatarExample::LeaveGraffiti() {
    // Has to be read before ExitGraffiti, since afterwards the drawing can no longer be relied on
    // to tell whether one was open.
    const bool painting = Paint::DrawingInstance::instance().drawing != nullptr;
    Paint::DrawingInstance::instance().ExitGraffiti();
    layers_.clear();
    InitializedDropdown(kLayers, layers_);
    if (const engine::Ref<engine::Object> panel = object().Find(kDrawing)) panel->SetActive(false);
    if (merged_) merged_->SetActive(true);
    // Back from the part to the whole avatar, which the camera turns about again.
    if (painting && HasSkeleton()) {
        const engine::Ref<engine::Object> skeleton = AvatarInstance::instance().avatar->gameObject;
        // The order counts: the lens is reset before ToCameraCenter frames the avatar, because
        // framing goes by the field of view it finds, and GiveRoom comes last because it scales
        // the distance that framing has set.
        CameraCtrl::instance().SetTarget(skeleton);
        CameraCtrl::instance().SetControllrtType(ControllerState::Move);
        ResetLens();
        GameObjectExtension::ToCameraCenter(skeleton);
        GiveRoom(skeleton);
    }
}

void AvatarExample::PublishGraffiti() {
    Report(Text::kPublishing);
    Call("PublishGraffiti", Execute::NewGuidText());
}

void AvatarExample::SetPaintbrushType(int brush) { Call("SetPaintbrushType", brush); }

// The controller is there only between OnStart and OnDestroy, so it is tested before use.
void AvatarExample::ChangeControlle(int state) {
    if (CameraCtrl::instance().windowsCamera)
        CameraCtrl::instance().windowsCamera->SetControllerType(static_cast<ControllerState>(state));
}

void AvatarExample::Delete() { Call("DeleteLayer"); }

void AvatarExample::NewLayer() { Call("NewLayer", Execute::NewGuidText()); }

void AvatarExample::Import() { Call("ImportGraffitiTexture"); }

engine::Ref<engine::ui::Toggle> AvatarExample::UndoToggle() const {
    const engine::Ref<engine::Object> toggle = object().Find(kToggle);
    return toggle ? toggle->GetComponent<engine::ui::Toggle>() : nullptr;
}

engine::Ref<engine::ui::PopupList> AvatarExample::LayerList() const {
    const engine::Ref<engine::Object> list = object().Find(kLayers);
    return list ? list->GetComponent<engine::ui::PopupList>() : nullptr;
}

// `shown` runs parallel to `items`, which lets a position in one stand for the same layer in the
// other. Both the labels here and the lookup in the list's change handler depend on that.
void AvatarExample::InitializedDropdown(const std::string& path, const std::vector<std::string>& items) {
    const engine::Ref<engine::Object> found = object().Find(path);
    const auto list = found ? found->GetComponent<engine::ui::PopupList>() : nullptr;
    if (!list) return;
    // Layers are named by random identifiers, which tell a player nothing: they show by their place.
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < items.size(); ++i)
        shown.push_back(
            Client::Console::Format(Client::Language::Get(Text::kLayer), {std::to_string(i + 1)}));
    list->SetItems(shown);
    // It shows the layer that the painting has selected.
    const auto& drawing = Paint::DrawingInstance::instance().drawing;
    // The selection is asked of the drawing, not of the list, so the list follows the editor. With
    // no drawing, no current layer or one that is not among `items`, the shown value is emptied.
    const std::string selected = drawing && drawing->current ? drawing->current->name() : std::string();
    const auto at = std::ranges::find(items, selected);
    list->SetValue(at != items.end() ? shown[at - items.begin()] : std::string());
}

// A name already listed is ignored, so an event that comes twice does not add a second entry. New
// names go to the end, and the labels number the layers in that order.
void AvatarExample::OnNewDrawingLayer(const Value& data) {
    if (!data) return;
    const std::string name = data.ToText();
    if (std::ranges::find(layers_, name) != layers_.end()) return;
    layers_.push_back(name);
    InitializedDropdown(kLayers, layers_);
}

// An unknown name changes nothing. Labels come from positions, so removing the second of three
// layers makes the former third show as the second.
void AvatarExample::OnDeleteDrawingLayer(const Value& data) {
    if (!data || std::erase(layers_, data.ToText()) == 0) return;
    InitializedDropdown(kLayers, layers_);
}

// Runs once the editor has opened the part, so the drawing is there to be framed. Layers announced
// before this point are already in `layers_` and are listed now.
void AvatarExample::OnEntryGraffiti(const Value&) {
    if (const engine::Ref<engine::Object> panel = object().Find(kDrawing)) panel->SetActive(true);
    // The merged mesh holds the painted part too, and would cover the strokes.
    if (merged_) merged_->SetActive(false);
    if (const auto& drawing = Paint::DrawingInstance::instance().drawing) GiveRoom(drawing->gameObject());
    InitializedDropdown(kLayers, layers_);
    // Hands this component's colour to the drawing settings on each entry, so a colour picked
    // before painting began is the one the brush starts with.
    NewColor();
    Call("SetPaintbrushWidth", kBrushWidth);
    Report(Text::kPaintOnThePart);
}

void AvatarExample::NewColor() { Paint::DrawingSetting::instance().SetPaintbrushColor(color); }

// The three channels are drawn separately and alpha stays 1, so the brush is always opaque. The
// choice is kept in `color` and so carries over to the next part painted.
void AvatarExample::ChangeColor() {
    color = {engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
             engine::Random::Range(0.0f, 1.0f), 1};
    NewColor();
    Report(Text::kNewBrushColour);
}

// Has to run before a scene or template that names one of these components is loaded.
void RegisterAvatarDemoComponents() {
    engine::Templates::Register<AvatarExample, Bridge::WebGLAvatar, HyalineBackground>();
}

}  // namespace Tavrin::Avatar::Demo
