#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/avatar/avatar_builded.h"
#include "host/core/singleton.h"

namespace Tavrin::Avatar {

/// The avatar being edited, behind the checks that every request passes: an avatar must have been started,
/// and problems go to the page as ERROR_MESSAGE_NOTICE.
class AvatarInstance : public Singleton<AvatarInstance> {
public:
    bool EnsureAvatarInitialized();
    bool EnsureAvatarBuildedGroupName(const std::string& group);
    /// Disposes the avatar held, starts a new one on the options' skeleton and takes their settings.
    void Initialized(const AvatarOptions& options);
    void ClearElement(Element element);
    void ShowInView(Element element);
    void ExportConfig(const std::string& name);
    std::shared_ptr<ElementData> GetElementData(Element element);
    std::shared_ptr<ElementComponent> GetElementComponent(Element element);
    void ImportConfig(const std::string& text);
    /// SET_ELEMENT_DATA_COMPLATED follows once every part has ended loading.
    void SetElementData(const std::vector<std::shared_ptr<ElementData>>* list);
    /// Within the caller's task.
    void SetElementData(const std::shared_ptr<Execute::ParallelRunnable>& task,
                        std::shared_ptr<ElementData> data);
    void Combine();
    /// The next file that the page picks becomes the slot's uploaded texture.
    void UploadAsset(Element element);
    /// The next file that the page picks is shown on the slot's part.
    void PreviewAsset(Element element);
    void DisableElement(Element element);
    void EnableElement(Element element);
    void PlayAction(const std::string& name);
    /// By blend shape number, on the merged mesh.
    void PlayFaceAction(const std::vector<std::pair<int, float>>& weights);

    std::unique_ptr<AvatarBuilded> avatar;

private:
    void OnPicked(Element element, bool upload, const Value& data);
};

}  // namespace Tavrin::Avatar
