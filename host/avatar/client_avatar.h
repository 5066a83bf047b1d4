/*
 * Inline functions that forward to the one AvatarInstance, so a caller can drive the editor
 * without holding an instance or naming the Element enum. No state is kept here: results, shared
 * records and failures are the instance's own. Any order the calls need, such as starting an
 * avatar before dressing it, is therefore for the caller to keep.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/avatar/avatar_instance.h"

/// The avatar editor's section of the launcher's facade. Each call goes unchanged to the avatar instance;
/// slots travel as integers.
namespace Tavrin::Client::Avatar {

using Tavrin::Avatar::AvatarInstance;
using Tavrin::Avatar::AvatarOptions;
using Tavrin::Avatar::Element;
using Tavrin::Avatar::ElementComponent;
using Tavrin::Avatar::ElementData;

inline bool EnsureInitializedAvatarBuilded() { return AvatarInstance::instance().EnsureAvatarInitialized(); }
inline bool EnsureAvatarBuildedGroupName(const std::string& group) {
    return AvatarInstance::instance().EnsureAvatarBuildedGroupName(group);
}
inline void Initialized(const AvatarOptions& options) { AvatarInstance::instance().Initialized(options); }
// The cast does not check its range: an integer that no Element names still reaches the instance.
// The same holds for the other functions here that take a slot.
inline void ClearElement(int element) {
    AvatarInstance::instance().ClearElement(static_cast<Element>(element));
}
inline void ShowInView(int element) { AvatarInstance::instance().ShowInView(static_cast<Element>(element)); }
inline void ExportConfig(const std::string& name) { AvatarInstance::instance().ExportConfig(name); }
inline std::shared_ptr<ElementData> GetElementData(int element) {
    return AvatarInstance::instance().GetElementData(static_cast<Element>(element));
}
inline std::shared_ptr<ElementComponent> GetElementComponent(int element) {
    return AvatarInstance::instance().GetElementComponent(static_cast<Element>(element));
}
inline void ImportConfig(const std::string& text) { AvatarInstance::instance().ImportConfig(text); }
// The pointer is passed on without being tested, so a null list arrives at the instance as null.
inline void SetElementData(const std::vector<std::shared_ptr<ElementData>>* list) {
    AvatarInstance::instance().SetElementData(list);
}
// `data` comes by value and is moved on, so a caller that moves its pointer in hands over its
// share of the record; `task` is only passed by reference.
inline void SetElementData(const std::shared_ptr<Execute::ParallelRunnable>& task,
                           std::shared_ptr<ElementData> data) {
    AvatarInstance::instance().SetElementData(task, std::move(data));
}
inline void Combine() { AvatarInstance::instance().Combine(); }
inline void UploadAsset(int element) {
    AvatarInstance::instance().UploadAsset(static_cast<Element>(element));
}
inline void PreviewAsset(int element) {
    AvatarInstance::instance().PreviewAsset(static_cast<Element>(element));
}
inline void DisableElement(int element) {
    AvatarInstance::instance().DisableElement(static_cast<Element>(element));
}
inline void EnableElement(int element) {
    AvatarInstance::instance().EnableElement(static_cast<Element>(element));
}
inline void PlayAction(const std::string& name) { AvatarInstance::instance().PlayAction(name); }
inline void PlayFaceAction(const std::vector<std::pair<int, float>>& weights) {
    AvatarInstance::instance().PlayFaceAction(weights);
}

}  // namespace Tavrin::Client::Avatar
