#include "host/avatar/element_component.h"

#include "host/avatar/avatar_assets.h"
#include "host/avatar/avatar_builded.h"
#include "host/avatar/avatar_pictures.h"
#include "host/avatar/avatar_upload.h"
#include "host/avatar/error_info.h"
#include "host/avatar/notices.h"
#include "host/avatar/paint/layer_composite.h"
#include "host/avatar/paint/saved_painting.h"
#include "host/core/client_console.h"
#include "host/core/client_running.h"
#include "host/core/client_tools.h"
#include "host/core/game_object_extension.h"
#include "host/core/string_extension.h"

namespace Tavrin::Avatar {
namespace {

constexpr int kIconSize = 256;
/// The shading of a part whose material names none that this program has.
constexpr const char* kFallbackShader = "Unlit/Transparent Cutout";

/// A step for a slot that is gone.
engine::Routine Nothing() { co_return; }

std::string AssetMissing(const std::string& address, char which) {
    return Client::Console::Format(ErrorInfo::NOT_FIND_THE_ELEMENT_ASSET, {address}) + which;
}

}  // namespace

void ElementComponent::Fail(const std::string& text) {
    if (runnable) runnable->SetResult(Failure(text));
}

std::shared_ptr<Execute::Runnable<>> ElementComponent::SetElementData(std::shared_ptr<ElementData> data) {
    if (!data || IsEmpty(data->model) || IsEmpty(data->texture)) {
        return Client::Running::FromException(
            Failure("bad element data:" + (data ? ToJsonText(*data) : std::string("null"))));
    }
    std::shared_ptr<Task> task;
    Client::Running::TryGetOrCreate(ElementName(data->element), task);
    runnable = task;
    // The steps hold their task and the slot weakly: the slot holds the task, and a task that never starts
    // (the scene closed first) would otherwise keep all three alive for good.
    const std::weak_ptr<ElementComponent> slot = shared_from_this();
    const std::weak_ptr<Task> weak_task = task;
    task->Execute([slot, weak_task, data] {
        const auto self = slot.lock();
        return self ? CreateSettingElementModelRunnable(self, weak_task.lock(), data) : Nothing();
    });
    task->Execute([slot, data] {
        const auto self = slot.lock();
        return self ? CreateSettingElementTextureRunnable(self, data) : Nothing();
    });
    return task;
}

engine::Routine ElementComponent::CreateSettingElementModelRunnable(std::shared_ptr<ElementComponent> self,
                                                                    std::shared_ptr<Task> task,
                                                                    std::shared_ptr<ElementData> data) {
    if (self->elementData && self->elementData->model == data->model) co_return;
    std::string address;
    try {
        address = StringExtension::GetElementAssetBundlePath(Str(data->model));
    } catch (...) {
        task->SetResult(std::current_exception());
        co_return;
    }
    const auto load = AvatarAssets::LoadModel(address, data->version, data->crc);
    engine::Routine wait1 = load->Waitting();
    co_await wait1;
    self->OnLoadElementModelCompleted(load->result(), load->exception(), task, *data);
}

void ElementComponent::OnLoadElementModelCompleted(engine::Ref<engine::Object> loaded,
                                                   std::exception_ptr failure,
                                                   const std::shared_ptr<Task>& task,
                                                   const ElementData& data) {
    if (failure || !loaded) {
        RaiseNotice();
        task->SetResult(Failure(AssetMissing(Str(data.model), '2')));
        return;
    }
    // The slot was cleared, or the avatar left, while the model was on its way.
    const engine::Ref<engine::Object> skeleton = _builded ? _builded->gameObject : nullptr;
    if (!skeleton) {
        loaded->DestroyNow();
        return;
    }
    Client::Console::WriteLine(Objects{"set element model", ElementName(data.element)});
    if (gameObject) gameObject->DestroyNow();
    gameObject = loaded;

    engine::Ref<engine::Object> parent = skeleton;
    if (const auto bone = BonesConfig::instance().GetConfig(data.element)) {
        parent = GameObjectExtension::FindChild(*skeleton, Str(bone->location_path));
        if (!parent) {
            task->SetResult(Failure(ErrorInfo::NOT_FIND_THE_ELEMENT_POINT));
            RaiseNotice(ErrorInfo::NOT_FIND_THE_ELEMENT_POINT);
            gameObject->DestroyNow();
            gameObject = nullptr;
            return;
        }
    }
    GameObjectExtension::SetParent(gameObject, parent, engine::Vec3(0), engine::Vec3(0), engine::Vec3(1));
    GameObjectExtension::ResetMaterialShader(*gameObject, kFallbackShader);
}

engine::Routine ElementComponent::CreateSettingElementTextureRunnable(std::shared_ptr<ElementComponent> self,
                                                                      std::shared_ptr<ElementData> data) {
    if (!self->gameObject) co_return;
    if (data->publish_status == static_cast<std::int32_t>(PublishState::Drafts)) {
        engine::Routine wait5 = CombineDrawingData(self, data);
        co_await wait5;
        if (self->_builded) GameObjectExtension::ToCameraCenter(self->_builded->gameObject);
        co_return;
    }
    const auto load = AvatarAssets::LoadTexture(Str(data->texture));
    engine::Routine wait2 = load->Waitting();
    co_await wait2;
    self->OnLoadElementTextureCompleted(load->result(), load->exception(), data);
}

void ElementComponent::OnLoadElementTextureCompleted(std::shared_ptr<engine::Texture> texture,
                                                     std::exception_ptr failure,
                                                     std::shared_ptr<ElementData> data) {
    if (failure || !texture) {
        const std::string text = AssetMissing(Str(data->texture), '6');
        Fail(text);
        RaiseNotice(text);
        return;
    }
    elementData = std::move(data);
    SetElementTexture(std::move(texture));
}

engine::Routine ElementComponent::CombineDrawingData(std::shared_ptr<ElementComponent> self,
                                                     std::shared_ptr<ElementData> data) {
    const auto download = AvatarAssets::LoadBytes(Str(data->texture));
    engine::Routine wait3 = download->Waitting();
    co_await wait3;
    if (!download->EnsureExecutedSuccessful()) co_return;
    const std::shared_ptr<const std::string> bytes = download->result();
    Paint::BinaryReader reader(
        std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()));
    ElementData under;
    try {
        reader.ReadByte();  // the painting's slot, which the record names too
        under = FromJsonText<ElementData>(reader.ReadString());
    } catch (...) {
        Client::Console::WriteError(std::current_exception());
        co_return;
    }
    // The part beneath comes first: its layers are read only once it is at hand.
    const auto picture = AvatarAssets::LoadTexture(Str(under.texture));
    engine::Routine wait4 = picture->Waitting();
    co_await wait4;
    if (picture->exception() || !picture->result()) {
        const std::string text =
            Client::Console::Format(ErrorInfo::NOT_FIND_THE_ELEMENT_ASSET, {Str(under.texture)});
        self->Fail(text);
        RaiseNotice(text + "4");
        co_return;
    }
    std::vector<std::shared_ptr<Paint::DrawingData>> layers;
    try {
        layers = Paint::SavedPainting::ReadLayers(reader);
    } catch (...) {
        Client::Console::WriteError(std::current_exception());
        co_return;
    }
    if (layers.empty() || !self->gameObject) co_return;
    const engine::Image& beneath = picture->result()->image();
    Paint::Texture2D original(beneath.width, beneath.height, picture->result()->name());
    *original.image = beneath;
    engine::RenderTarget render(beneath.width, beneath.height, original.name);
    Paint::LayerComposite().Apply(render, original, layers);
    self->SetElementTexture(std::make_shared<engine::Texture>(render.image(), original.name));
    self->elementData = std::move(data);
}

void ElementComponent::UploadElementData(std::string id, std::string name,
                                         std::shared_ptr<const std::string> bytes, PublishState state,
                                         Completion completion) {
    Client::Tools::StartCoroutine(Upload(shared_from_this(), std::move(id), std::move(name), std::move(bytes),
                                         state, std::move(completion)));
}

engine::Routine ElementComponent::Upload(std::shared_ptr<ElementComponent> self, std::string id,
                                         std::string name, std::shared_ptr<const std::string> bytes,
                                         PublishState state, Completion completion) {
    std::shared_ptr<const std::string> icon;
    try {
        icon = std::make_shared<const std::string>(ScreenshotPng(self->gameObject, kIconSize));
    } catch (...) {
        Client::Console::WriteError(std::current_exception());
        if (completion) completion(nullptr);
        co_return;
    }
    std::shared_ptr<UploadAssetResponse> icon_upload, texture_upload;
    engine::Routine icon_sent = AvatarExtension::UploadPicture(name + "_icon.png", icon, &icon_upload);
    co_await icon_sent;
    // The picture goes only after its icon; either failing ends the upload with none.
    if (icon_upload) {
        engine::Routine texture_sent = AvatarExtension::UploadPicture(name + ".png", bytes, &texture_upload);
        co_await texture_sent;
    }
    if (!texture_upload) {
        if (completion) completion(nullptr);
        co_return;
    }
    auto record = std::make_shared<ElementData>();
    record->name = name;
    record->id = id;
    record->texture = texture_upload->data.url;
    record->icon = icon_upload->data.url;
    if (self->elementData) {
        record->model = self->elementData->model;
        record->element = self->elementData->element;
        record->model_name = self->elementData->model_name;
    }
    record->publish_status = static_cast<std::int32_t>(state);
    if (completion) completion(std::move(record));
}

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
        Fail(text);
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
