#include "host/avatar/demo/avatar_example.h"

#include <random>

#include "engine/core/assets.h"
#include "engine/core/data.h"
#include "engine/core/templates.h"
#include "engine/scene/camera.h"
#include "engine/ui/listener.h"
#include "host/avatar/avatar_upload.h"
#include "host/avatar/client_avatar.h"
#include "host/avatar/event_names.h"
#include "host/avatar/hyaline_background.h"
#include "host/avatar/notices.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/client_tools.h"
#include "host/core/game_object_extension.h"
#include "host/core/runnable_manager.h"
#include "host/core/string_extension.h"
#include "host/services/web/upload_api.h"
#include "host/services/web/web_service.h"

namespace Tavrin::Avatar::Demo {
namespace {

constexpr const char* kFiles = "avatar/files/android/";
constexpr const char* kBoy = "mesh_boy_001_skeleton";
constexpr const char* kGirl = "mesh_girl_001_skeleton";
constexpr int kSuccess = 200;
constexpr int kHairPinSlot = 41;
/// How much further back than a tight fit the camera stands, so that the texts above leave the head clear.
constexpr float kRoom = 1.3f;

std::string SkeletonAddress(const char* group) {
    return AvatarExample::service_address + kFiles + group + ".json";
}

/// A 24-digit hexadecimal name, as the service gives parts.
std::string HexName() {
    std::random_device device;
    std::string name;
    for (int i = 0; i < 24; ++i) name += "0123456789abcdef"[device() % 16];
    return name;
}

}  // namespace

std::string AvatarExample::service_address;

void AvatarExample::Load(const engine::Data& data) {
    if (const engine::Data path = data["buttons"]) buttons_ = object().Child(path.As<std::string>());
    if (const engine::Data path = data["report"])
        report_ = &object().Get<engine::ui::Label>(path.As<std::string>());
}

void AvatarExample::Remap(const engine::CloneMap& map) {
    map.Apply(buttons_);
    map.Apply(report_);
}

void AvatarExample::OnStart() {
    const std::pair<const char*, void (AvatarExample::*)()> calls[] = {
        {"boy", nullptr},
        {"girl", nullptr},
        {"publish", &AvatarExample::Publishing},
        {"colour", &AvatarExample::ChangeColor}};
    for (const auto& [name, call] : calls) {
        const engine::Ref<engine::Object> button = buttons_ ? buttons_->Find(name) : nullptr;
        if (!button) continue;
        const std::string which = name;
        engine::ui::Listener::Of(*button).on_click = {this, [this, which, call = call](engine::Object&) {
                                                          if (which == "boy" || which == "girl") {
                                                              SelectionGirl(which == "girl" ? 1 : 0);
                                                          } else {
                                                              (this->*call)();
                                                          }
                                                      }};
    }
    const auto hear = [this](const char* name, std::function<void(Value)> call) {
        Action<void(Value)> callback(this, std::move(call));
        Client::Events::Register(name, callback);
        heard_.emplace_back(name, std::move(callback));
    };
    hear(EventNames::ERROR_MESSAGE_NOTICE, [this](Value data) {
        Report(data.ToText().empty() ? "A part could not be loaded" : data.ToText());
    });
    hear(EventNames::COMBINE_AVATAR_COMPLATED, [this](Value) {
        GiveRoom();
        Report("Dressed and merged: ready to export");
    });
    hear(EventNames::EXPORT_AVATAR_CONFIG_COMPLATED, [this](Value data) {
        const bool girl = Str(FromJsonText<AvatarConfig>(data.ToText()).group) == kGirl;
        Report(std::string("Exported the ") + (girl ? "girl" : "boy") + ", with an icon of the avatar");
    });
    hear(EventNames::CREATE_LAYER_COMPLETED, [this](Value data) { OnNewDrawingLayer(data); });
    hear(EventNames::DELETE_LAYER_COMPLETED, [this](Value data) { OnDeleteDrawingLayer(data); });
    Report("Pick a skeleton to dress");
}

void AvatarExample::OnDestroy() {
    for (const auto& [name, callback] : heard_) Client::Events::Unregister(name, callback);
}

void AvatarExample::GiveRoom() {
    const engine::Ref<engine::Camera> camera = engine::Camera::Main();
    const auto& avatar = AvatarInstance::instance().avatar;
    if (!camera || !avatar || !avatar->gameObject) return;
    const engine::Vec3 centre = GameObjectExtension::GetBoundingBox(avatar->gameObject).centre();
    engine::Object& eye = camera->object();
    eye.SetPosition(centre + (eye.position() - centre) * kRoom);
}

void AvatarExample::Report(const std::string& text) {
    if (report_) report_->SetText(text);
}

void AvatarExample::SelectionGirl(int type) {
    AvatarOptions options;
    options.skeleton = SkeletonAddress(type != 0 ? kGirl : kBoy);
    options.address = service_address;
    options.config = engine::Assets::Read("avatar/bones", ".json").value_or("");
    options.userId = "4";
    options.pid = 1;
    Report("Loading the skeleton");
    Client::Events::Once(EventNames::INITIALIZED_COMPLATED_EVENT,
                         Client::Events::PlainCallback([this] { OnInitialized(); }));
    Client::Avatar::Initialized(options);
}

void AvatarExample::OnInitialized() {
    if (!Client::Avatar::EnsureInitializedAvatarBuilded() || !AvatarInstance::instance().avatar->gameObject)
        return;
    Report("Dressing");
    ApplyParts(BuiltInParts(), nullptr);
}

std::vector<std::shared_ptr<ElementData>> AvatarExample::BuiltInParts() {
    std::vector<std::shared_ptr<ElementData>> list;
    const auto record = [](int slot, const std::string& file, const std::string& name,
                           const std::string& group) {
        auto data = std::make_shared<ElementData>();
        data->element = static_cast<Element>(slot);
        data->model = service_address + kFiles + file + ".json";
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
        const int slot = part.value("element", 0);
        const std::string group = part.value("model_name", "");
        auto data = record(slot, part.value("file", ""), part.value("name", ""), group);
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

void AvatarExample::ApplyParts(const std::vector<std::shared_ptr<ElementData>>& list,
                               std::exception_ptr error) {
    if (error) {
        Client::Console::WriteError(FailureText(error));
        return;
    }
    Client::Events::Once(EventNames::SET_ELEMENT_DATA_COMPLATED,
                         Client::Events::PlainCallback([] { Client::Avatar::Combine(); }));
    Client::Avatar::SetElementData(&list);
}

engine::Routine AvatarExample::RequestPublishingElementDatas(std::string group, PartsCallback callback) {
    const std::string url =
        AvatarSetting::address + "avatar/api/v1/items/base?model_name=" + Web::EncodeQueryValue(group);
    Client::Console::WriteLineFormat("{0}", {url});
    const auto request = Web::WebService::Get(url);
    engine::Routine wait = request->Waitting();
    co_await wait;
    if (request->exception()) {
        if (callback)
            callback({}, std::make_exception_ptr(std::runtime_error(
                             url + "\n" + FailureText(request->exception()) + "\n" + request->result())));
        co_return;
    }
    Client::Console::WriteLine(request->result());
    const auto reply = FromJsonText<ResponsePublishingElementDatas>(request->result());
    if (reply.code != kSuccess) throw std::runtime_error(Str(reply.msg));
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

void AvatarExample::Publishing() {
    if (!Client::Avatar::EnsureInitializedAvatarBuilded()) return;
    Report("Exporting");
    Client::Avatar::ExportConfig(Execute::NewGuidText());
}

void AvatarExample::OnNewDrawingLayer(const Value& data) {
    if (!data) return;
    const std::string name = data.ToText();
    if (std::ranges::find(layers_, name) == layers_.end()) layers_.push_back(name);
}

void AvatarExample::OnDeleteDrawingLayer(const Value& data) {
    if (!data) return;
    std::erase(layers_, data.ToText());
}

void AvatarExample::ChangeColor() {
    std::random_device device;
    std::uniform_real_distribution<float> channel(0, 1);
    color = {channel(device), channel(device), channel(device), 1};
    Report("A new brush colour");
}

void RegisterAvatarDemoComponents() { engine::Templates::Register<AvatarExample, HyalineBackground>(); }

}  // namespace Tavrin::Avatar::Demo
