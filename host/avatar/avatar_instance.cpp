/*
 * Takes the host's commands for the one avatar being edited and passes them on to it, raising a
 * notice for most of them when no avatar is held. Initialized creates the avatar and has to come
 * first; calling it again replaces the one held. Setting parts builds a parallel task whose
 * finishing step raises the event. Picking a file takes two steps: a one-time listener remembers
 * the slot and the purpose, then the window opens, and OnPicked handles the file when it arrives.
 */
#include "host/avatar/avatar_instance.h"

#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/error_info.h"
#include "host/avatar/event_names.h"
#include "host/avatar/notices.h"
#include "host/core/binary_extension.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/client_file.h"
#include "host/core/client_running.h"
#include "host/core/failures.h"
#include "host/core/runnable_extension.h"

namespace Tavrin::Avatar {
namespace {

/// A picked file's bytes: none is an empty file, and anything else no file at all.
std::string PickedBytes(const Value& data) {
    if (!data) return {};
    if (const auto* text = data.TryGet<std::string>()) return *text;
    const auto bytes = data.As<BinaryExtension::Bytes>();
    return {bytes.begin(), bytes.end()};
}

/// Counts the part lists set, to key each one's task. The count runs above every 32-bit number: a slot
/// without a name keys its task by its number, and a list's task under the same key would take the slot's
/// steps and wait for itself for good.
std::uint64_t NextListKey() {
    // Starts at 4294967296, so the first key is 4294967297, just past the largest 32-bit number,
    // 4294967295, plus one.
    static std::uint64_t key = std::uint64_t{1} << 32;
    return ++key;
}

}  // namespace

// True as soon as Initialized has created the avatar, even while its skeleton is still loading.
// Calls passed on in that time can still throw from the avatar's own check.
bool AvatarInstance::EnsureAvatarInitialized() {
    if (avatar) return true;
    RaiseNotice(ErrorInfo::NOT_INITIALIZED_AVATAR);
    return false;
}

// The group name is set when loading starts, so this can be answered before the skeleton arrives.
// The comparison is exact, including case.
bool AvatarInstance::EnsureAvatarBuildedGroupName(const std::string& group) {
    if (!EnsureAvatarInitialized()) return false;
    if (avatar->groupName == group) return true;
    RaiseNotice(Client::Console::Format(ErrorInfo::ELEMENT_GROUP_NOT_THE_SAME, {avatar->groupName, group}));
    return false;
}

void AvatarInstance::Initialized(const AvatarOptions& options) {
    // The mapping is read first, so that a malformed one leaves the avatar held as it was.
    if (!IsEmpty(options.config)) BonesConfig::instance().Initialized(*options.config);
    // The old skeleton has to be destroyed explicitly: the avatar's destructor only drops its
    // slots, and the old model would stay in the scene.
    if (avatar) avatar->Dispose();
    avatar = std::make_unique<AvatarBuilded>();
    // These settings are shared by all the avatar code, so they are in place before the load
    // starts.
    AvatarSetting::user = Str(options.userId);
    AvatarSetting::pid = options.pid;
    CameraCtrl::instance().Hide(ControllerState::Pen);
    avatar->Initialize(Str(options.skeleton), options.version, options.crc, Str(options.address));
}

void AvatarInstance::ClearElement(Element element) {
    if (EnsureAvatarInitialized()) avatar->ClearElement(element);
}

void AvatarInstance::ShowInView(Element element) {
    if (EnsureAvatarInitialized()) avatar->ShowInView(element);
}

void AvatarInstance::ExportConfig(const std::string& name) {
    if (EnsureAvatarInitialized()) avatar->ExportConfig(name);
}

void AvatarInstance::ImportConfig(const std::string& text) {
    if (EnsureAvatarInitialized()) avatar->ImportConfig(text);
}

void AvatarInstance::Combine() {
    if (EnsureAvatarInitialized()) avatar->Combine();
}

// Only hides the part; its slot and record stay, so EnableElement can show it again. None hides
// every part.
void AvatarInstance::DisableElement(Element element) {
    if (EnsureAvatarInitialized()) avatar->SetElementActived(element, false);
}

void AvatarInstance::EnableElement(Element element) {
    if (EnsureAvatarInitialized()) avatar->SetElementActived(element, true);
}

// None has two meanings here: no avatar, which also raises a notice, or a slot without a record.
std::shared_ptr<ElementData> AvatarInstance::GetElementData(Element element) {
    return EnsureAvatarInitialized() ? avatar->GetElementData(element) : nullptr;
}

std::shared_ptr<ElementComponent> AvatarInstance::GetElementComponent(Element element) {
    return EnsureAvatarInitialized() ? avatar->GetElementComponent(element) : nullptr;
}

void AvatarInstance::SetElementData(const std::vector<std::shared_ptr<ElementData>>* list) {
    if (!EnsureAvatarInitialized()) return;
    // Only a missing list is refused. An empty one passes, and its task gets just the step that
    // raises the event.
    if (!list) {
        RaiseNotice(ErrorInfo::THE_ELEMENT_DATA_CAN_NOT_BE_NULL_OR_EMPTY);
        return;
    }
    std::shared_ptr<Execute::ParallelRunnable> task;
    // The key is new on each call, so two lists set at the same time never share a task or its
    // finishing steps.
    Client::Running::TryGetOrCreate(std::to_string(NextListKey()), task);
    avatar->SetElementData(task, *list);
    Execute::ParallelRunnableExtension::DoFinish(
        task, [] { Client::Events::Notify(EventNames::SET_ELEMENT_DATA_COMPLATED); });
}

// Adds one record to a task that the caller made. Each call adds its own finishing steps, so three
// records set through one task add three steps that raise the event.
void AvatarInstance::SetElementData(const std::shared_ptr<Execute::ParallelRunnable>& task,
                                    std::shared_ptr<ElementData> data) {
    if (!EnsureAvatarInitialized()) return;
    if (!data) {
        RaiseNotice(ErrorInfo::THE_ELEMENT_DATA_CAN_NOT_BE_NULL_OR_EMPTY);
        return;
    }
    avatar->SetElementData(task, {std::move(data)});
    Execute::ParallelRunnableExtension::DoFinish(
        task, [] { Client::Events::Notify(EventNames::SET_ELEMENT_DATA_COMPLATED); });
}

void AvatarInstance::OnPicked(Element element, bool upload, const Value& data) {
    const std::string bytes = PickedBytes(data);
    // The file goes to the avatar held now, which may not be the one held when the window opened.
    if (!avatar) return;
    if (upload) {
        avatar->UploadElementAsset(element, "", bytes);
    } else {
        avatar->PreviewElement(element, bytes);
    }
}

void AvatarInstance::UploadAsset(Element element) {
    if (!EnsureAvatarInitialized()) return;
    // The listener is in place before the window opens, so the pick cannot be missed. It captures
    // only the slot and looks the instance up when the file arrives.
    Client::Events::Once(EventNames::OPEN_FILE_COMPLATED,
                         [element](Value data) { instance().OnPicked(element, true, data); });
    Client::File::OpenFileWindow();
}

void AvatarInstance::PreviewAsset(Element element) {
    if (!EnsureAvatarInitialized()) return;
    Client::Events::Once(EventNames::OPEN_FILE_COMPLATED,
                         [element](Value data) { instance().OnPicked(element, false, data); });
    Client::File::OpenFileWindow();
}

// Does nothing, without a notice, when there is no avatar, its skeleton has not loaded, or the
// skeleton has no animator.
void AvatarInstance::PlayAction(const std::string& name) {
    if (avatar && avatar->animator) avatar->animator->Play(name);
}

void AvatarInstance::PlayFaceAction(const std::vector<std::pair<int, float>>& weights) {
    // The merged renderer is set by Combine, so before merging this does nothing.
    if (!avatar || !avatar->skinned) return;
    if (avatar->skinned->blend_shape_count() == 0) {
        Client::Console::WriteError("Not find blend shape data with the skinned mesh renderer");
        return;
    }
    // Each pair is a blend shape's index and its new weight; if an index is repeated, the last
    // weight is the one set.
    for (const auto& [index, weight] : weights) avatar->skinned->SetBlendShapeWeight(index, weight);
}

}  // namespace Tavrin::Avatar
