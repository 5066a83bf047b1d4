/*
 * Drives the avatar being edited: it loads the skeleton, fills its slots with parts, previews and
 * uploads part textures, saves and restores the whole set as a config, and merges the parts into
 * one renderer. Most public methods first check that the skeleton is in place and throw if it is
 * not, so Initialize has to have finished before them. Loads, uploads and end-of-frame steps
 * finish later, and they reach the avatar through the shared pointer alive_, which they test
 * before use. Results go out as events, and many failures as notices.
 */
#include "host/avatar/avatar_builded.h"

#include <algorithm>
#include <stdexcept>

#include "host/avatar/avatar_assets.h"
#include "host/avatar/avatar_pictures.h"
#include "host/avatar/avatar_upload.h"
#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/error_info.h"
#include "host/avatar/event_names.h"
#include "host/avatar/notices.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/client_running.h"
#include "host/core/client_tools.h"
#include "host/core/game_object_extension.h"
#include "host/core/runnable_extension.h"
#include "host/core/string_extension.h"

namespace Tavrin::Avatar {
namespace {

// The size passed to ScreenshotPng for the icon that goes with an exported config.
constexpr int kConfigIconSize = 512;
// Name of the skeleton's child that the merged renderer is moved under.
constexpr const char* kCombinedParent = "mesh";

using Execute::ParallelRunnableExtension::DoFinish;
using Execute::RunnableExtension::Execute;

}  // namespace

// Nulls the shared pointer first, so that callbacks holding a copy of it see that the avatar is
// gone. The skeleton itself is not destroyed here; Dispose does that and has to be called before.
AvatarBuilded::~AvatarBuilded() {
    *alive_ = nullptr;
    ForgetSlots();
}

// Components are shared and can outlive their slot, for example while a load still holds one, so
// each back pointer is cleared before the list is dropped.
void AvatarBuilded::ForgetSlots() {
    for (const auto& [element, component] : _components) component->_builded = nullptr;
    _components.clear();
}

void AvatarBuilded::Initialize(const std::string& skeleton, std::uint32_t version, std::uint32_t crc,
                               const std::string& address) {
    AvatarSetting::address = address;
    ForgetSlots();
    // The group is the skeleton's bare file name: "models/body.bundle?v=2" gives "body".
    // ImportConfig compares a config's group with it.
    groupName = AvatarAssets::FileStem(skeleton);
    const auto load = AvatarAssets::LoadModel(skeleton, version, crc);
    const auto alive = alive_;
    Execute(load, [alive](std::shared_ptr<AvatarAssets::ModelTask> task) {
        const engine::Ref<engine::Object> instance = task->result();
        AvatarBuilded* self = *alive;
        if (task->exception() || !instance) {
            // Said to the page too: the event that follows does not tell a skeleton that never came.
            RaiseNotice(ErrorInfo::BASIC_SKELETON_NOT_FIND);
            throw std::runtime_error(ErrorInfo::BASIC_SKELETON_NOT_FIND);
        }
        // The avatar was destroyed while its skeleton loaded. Nothing else would own the new
        // instance, so it is destroyed here.
        if (!self) {
            instance->DestroyNow();
            return;
        }
        self->gameObject = GameObjectExtension::SetParent(instance, nullptr, engine::Vec3(0), engine::Vec3(0),
                                                          engine::Vec3(1));
        CameraCtrl::instance().SetTarget(self->gameObject);
        const auto animators = instance->GetComponentsInChildren<engine::Animator>();
        self->animator = animators.empty() ? nullptr : animators.front();
    });
    // Kept apart from the step above, which can leave early by a throw, so that the event does not
    // depend on how that step ended. An avatar that is gone raises no event.
    Execute(load, [alive] {
        if (*alive) Client::Events::Notify(EventNames::INITIALIZED_COMPLATED_EVENT);
    });
}

// Unlike ForgetSlots, this disposes of each part, default slots included.
void AvatarBuilded::EmptySlots() {
    for (const auto& [element, component] : _components) component->Dispose();
    _components.clear();
}

// Only the skeleton is destroyed, since the parts hang below it. alive_ keeps pointing here until
// the destructor runs, so a load that ends in between still treats the avatar as present.
void AvatarBuilded::Dispose() {
    ForgetSlots();
    if (gameObject) gameObject->DestroyNow();
    gameObject = nullptr;
    skinned = nullptr;
    animator = nullptr;
}

void AvatarBuilded::EnsureInitializeInterface() const {
    if (!gameObject) throw std::runtime_error("the avatar is not instance skeleton data");
}

// None when the slot was never filled or has been cleared; throws without a skeleton.
std::shared_ptr<ElementComponent> AvatarBuilded::GetElementComponent(Element element) {
    EnsureInitializeInterface();
    const auto found = std::ranges::find(_components, element, &Slots::value_type::first);
    return found == _components.end() ? nullptr : found->second;
}

// None both for a missing slot and for a slot that holds no record yet.
std::shared_ptr<ElementData> AvatarBuilded::GetElementData(Element element) {
    const auto component = GetElementComponent(element);
    return component ? component->elementData : nullptr;
}

// A record needs a real slot, a model and a texture. A refusal only skips that record; the rest of
// the list still goes ahead.
bool AvatarBuilded::CheckerElementState(const ElementData& data) const {
    if (data.element == Element::None) return false;
    if (IsEmpty(data.model) || IsEmpty(data.texture)) {
        Client::Console::WriteLine("element texture or model is null");
        return false;
    }
    return true;
}

void AvatarBuilded::SetElementData(const std::shared_ptr<Execute::ParallelRunnable>& task,
                                   const std::vector<std::shared_ptr<ElementData>>& list) {
    EnsureInitializeInterface();
    // An empty list adds no step at all, not even the framing one; finishing steps that the caller
    // adds are unaffected.
    if (list.empty()) return;
    Client::Console::WriteLine("SetElementData");
    std::vector<Element> handled;
    for (const auto& data : list) {
        if (!data || !CheckerElementState(*data)) continue;
        // Only records that passed the check above count as handled. With records a1, b1, a2 for
        // slots a, b, a, a2 is skipped; were a1 unusable, a2 would be taken instead.
        if (std::ranges::find(handled, data->element) != handled.end()) continue;
        auto found = std::ranges::find(_components, data->element, &Slots::value_type::first);
        if (found == _components.end()) {
            _components.emplace_back(data->element, std::make_shared<ElementComponent>(this));
            // emplace_back may move the vector's storage, so the iterator is taken anew.
            found = _components.end() - 1;
        }
        const auto slot_task = found->second->SetElementData(data);
        const auto alive = alive_;
        const Element element = data->element;
        // A part that failed to load gives up its slot, unless the slot is a default one, which
        // ClearElement leaves alone.
        Execute(slot_task, [alive, element](std::shared_ptr<Execute::Runnable<>> ended) {
            if (ended->exception() && *alive) (*alive)->ClearElement(element);
        });
        Execute::ParallelRunnableExtension::Execute(task, slot_task);
        handled.push_back(element);
    }
    const auto alive = alive_;
    // None is never a slot's key, because CheckerElementState refuses it, so this frames the
    // skeleton rather than one part.
    DoFinish(task, [alive] {
        if (*alive) (*alive)->ShowInView(Element::None);
    });
}

// Clearing a single slot raises an event with its number; clearing all of them through None raises
// none.
void AvatarBuilded::ClearElement(Element element) {
    EnsureInitializeInterface();
    if (element == Element::None) {
        EmptySlots();
        return;
    }
    const auto found = std::ranges::find(_components, element, &Slots::value_type::first);
    if (found == _components.end() || AvatarSetting::IsDefault(element)) return;
    // This copy keeps the component alive past the erase, which invalidates the iterator.
    const auto component = found->second;
    _components.erase(found);
    component->Dispose();
    Client::Events::Notify(EventNames::CLEAR_ELMENT_DATA_COMPLATED, static_cast<int>(element));
}

// A part that was hidden is switched on before it is framed. A slot without an object falls back
// to the whole avatar, and without a skeleton nothing happens.
void AvatarBuilded::ShowInView(Element element) {
    const auto found = std::ranges::find(_components, element, &Slots::value_type::first);
    if (found != _components.end() && found->second->gameObject) {
        found->second->gameObject->SetActive(true);
        GameObjectExtension::ToCameraCenter(found->second->gameObject);
    } else if (gameObject) {
        GameObjectExtension::ToCameraCenter(gameObject);
    }
}

// None applies to every slot; slots whose part has no object yet are passed over.
void AvatarBuilded::SetElementActived(Element element, bool shown) {
    for (const auto& [slot, component] : _components) {
        if ((element == Element::None || slot == element) && component->gameObject)
            component->gameObject->SetActive(shown);
    }
}

std::shared_ptr<engine::Texture> AvatarBuilded::ShowPicked(Element element, const std::string& bytes) {
    const auto component = GetElementComponent(element);
    // Nothing picked, or a slot not filled yet, ends quietly; a notice is raised only for bytes
    // that fail to decode.
    if (bytes.empty() || !component) return nullptr;
    std::shared_ptr<engine::Texture> texture;
    try {
        texture = AvatarAssets::DecodeTexture(bytes, ElementName(element));
    } catch (const std::exception& error) {
        Client::Console::WriteError(error.what());
        RaiseNotice(Client::Console::Format(ErrorInfo::LOAD_FILE_FAIL, {error.what()}));
        return nullptr;
    }
    component->SetElementTexture(texture);
    return texture;
}

// None frames the whole avatar and ignores the bytes.
void AvatarBuilded::PreviewElement(Element element, const std::string& bytes) {
    EnsureInitializeInterface();
    if (element == Element::None) {
        GameObjectExtension::ToCameraCenter(gameObject);
        return;
    }
    if (ShowPicked(element, bytes)) ShowInView(element);
}

void AvatarBuilded::UploadElementAsset(Element element, const std::string& name, const std::string& bytes) {
    EnsureInitializeInterface();
    // Bytes that are no picture stop here, so that nothing but pictures is stored as a part's texture.
    if (!ShowPicked(element, bytes)) return;
    // ShowPicked returned a texture, so the slot exists. The bytes are uploaded as they were
    // picked, not encoded again, and an upload that yields no record is reported with an empty
    // text.
    GetElementComponent(element)->UploadElementData(
        Execute::NewGuidText(), name, std::make_shared<const std::string>(bytes), PublishState::Process,
        [](std::shared_ptr<ElementData> record) {
            Client::Events::Notify(EventNames::UPLOAD_ELEMENT_ASSET_COMPLATED,
                                   record ? ToJsonText(*record) : std::string());
        });
}

// The icon is taken at once, in this call; only its upload and the steps after it run in the
// coroutine.
void AvatarBuilded::ExportConfig(const std::string& name) {
    EnsureInitializeInterface();
    std::shared_ptr<const std::string> icon;
    try {
        icon = std::make_shared<const std::string>(ScreenshotPng(gameObject, kConfigIconSize));
    } catch (const std::exception& error) {
        Client::Console::WriteError(error.what());
        RaiseNotice(ErrorInfo::UPLOAD_AVATAR_ICON_FAIL);
        return;
    }
    Client::Tools::StartCoroutine(Export(alive_, name, std::move(icon)));
}

// Static, with its parameters taken by value: the coroutine outlives the call that started it, and
// the avatar may be destroyed while it waits.
engine::Routine AvatarBuilded::Export(std::shared_ptr<AvatarBuilded*> self, std::string name,
                                      std::shared_ptr<const std::string> icon) {
    std::shared_ptr<UploadAssetResponse> response;
    engine::Routine upload = AvatarExtension::UploadPicture(name + "_icon.png", icon, &response);
    co_await upload;
    if (!response) {
        RaiseNotice(ErrorInfo::UPLOAD_AVATAR_ICON_FAIL);
        co_return;
    }
    // The avatar can go during the upload, so it is looked up again before its slots are read.
    if (!*self) co_return;
    AvatarConfig config;
    config.name = name;
    config.group = (*self)->groupName;
    config.icon = response->data.url;
    config.md5 = response->data.md5;
    // Slots are read after the upload, so a part changed meanwhile is exported as it now is,
    // beside the earlier icon.
    for (const auto& [element, component] : (*self)->_components) {
        if (component->elementData) {
            config.AddConfig(component->elementData);
        } else {
            Client::Console::WriteLine("empty element data");
        }
    }
    Client::Events::Notify(EventNames::EXPORT_AVATAR_CONFIG_COMPLATED, ToJsonText(config));
}

void AvatarBuilded::ImportConfig(const std::string& text) {
    EnsureInitializeInterface();
    if (text.empty()) {
        RaiseNotice(ErrorInfo::CONFIG_DATA_IS_NULL_OR_EMPTY);
        return;
    }
    try {
        const auto config = FromJsonText<AvatarConfig>(text);
        // Checked before anything is cleared, so a config made for another skeleton leaves the
        // avatar as it was.
        if (IsEmpty(config.group) || Str(config.group) != groupName) {
            RaiseNotice(Client::Console::Format(ErrorInfo::ELEMENT_GROUP_NOT_THE_SAME,
                                                {groupName, Str(config.group)}));
            return;
        }
        ClearElement(Element::None);
        // The same text again while its import runs is a fresh import of its own.
        std::string key = StringExtension::GetMd5(text);
        // While key k is taken, k+ is tried, then k++, until a task is newly created; the steps
        // below therefore never join an import that is still running.
        std::shared_ptr<Execute::ParallelRunnable> task;
        while (Client::Running::TryGetOrCreate(key, task)) key += "+";
        SetElementData(task, config.items);
        // Added after the framing step. With no items this is the task's only step, so the event
        // still has a step to raise it.
        DoFinish(task, [] { Client::Events::Notify(EventNames::IMPORT_CONFIG_COMPLATED); });
    } catch (const std::exception& error) {
        Client::Console::WriteError(error.what());
        RaiseNotice(Client::Console::Format(ErrorInfo::IMPORT_AVATAR_CONFIG_FAIL, {error.what()}));
    }
}

void AvatarBuilded::Combine() {
    EnsureInitializeInterface();
    skinned = GameObjectExtension::Combine(*gameObject);
    const auto alive = alive_;
    // The parts are removed only at the end of the frame, while the event below is raised in this
    // call.
    Client::Tools::WaitFrameEnd([alive] {
        if (*alive) (*alive)->EmptySlots();
    });
    if (skinned) {
        const engine::Ref<engine::Object> parent =
            GameObjectExtension::FindChild(*gameObject, kCombinedParent);
        // The renderer's world pose is kept, so changing its parent does not move the body.
        skinned->object().SetParent(parent, engine::Keep::kWorldPose);
    }
    Client::Events::Notify(EventNames::COMBINE_AVATAR_COMPLATED, gameObject);
}

}  // namespace Tavrin::Avatar
