#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/renderer.h"
#include "engine/scene/texture.h"
#include "host/avatar/avatar_records.h"
#include "host/core/action.h"
#include "host/core/runnable.h"

namespace Tavrin::Avatar {

class AvatarBuilded;

/// One occupied slot of the avatar: loads the part's model, hangs it on its bone, applies its texture or
/// composites its saved painting onto it, and uploads a new texture with a fresh icon. A slot's requests run
/// one after another in one task named after the slot.
class ElementComponent : public std::enable_shared_from_this<ElementComponent> {
public:
    using Completion = Action<void(std::shared_ptr<ElementData>)>;

    explicit ElementComponent(AvatarBuilded* builded) : _builded(builded) {}
    ElementComponent(const ElementComponent&) = delete;

    /// The slot's task, which loads the record's model and then its texture. A record without a model or a
    /// texture gets a task that fails a moment later.
    std::shared_ptr<Execute::Runnable<>> SetElementData(std::shared_ptr<ElementData> data);
    /// Puts the texture on the first shown renderer at or below the part; records a failure on the slot's
    /// task when there is no part yet.
    void SetElementTexture(std::shared_ptr<engine::Texture> texture);
    /// The part's texture as a picture: a texture that is drawn into comes back as a new copy. None without a
    /// shown renderer or a texture.
    std::shared_ptr<engine::Texture> GetElementTexture() const;
    /// Uploads a 256 x 256 icon of the part and then the bytes; the completion gets the new record, or none
    /// when either upload failed.
    void UploadElementData(std::string id, std::string name, std::shared_ptr<const std::string> bytes,
                           PublishState state, Completion completion);
    void Dispose();

    /// The part's model, hung below the skeleton. None until a model has loaded.
    engine::Ref<engine::Object> gameObject;
    /// The record last applied in full.
    std::shared_ptr<ElementData> elementData;
    AvatarBuilded* _builded = nullptr;
    std::shared_ptr<Execute::Runnable<>> runnable;

private:
    using Task = Execute::Runnable<>;

    static engine::Routine CreateSettingElementModelRunnable(std::shared_ptr<ElementComponent> self,
                                                             std::shared_ptr<Task> task,
                                                             std::shared_ptr<ElementData> data);
    static engine::Routine CreateSettingElementTextureRunnable(std::shared_ptr<ElementComponent> self,
                                                               std::shared_ptr<ElementData> data);
    void OnLoadElementModelCompleted(engine::Ref<engine::Object> loaded, std::exception_ptr failure,
                                     const std::shared_ptr<Task>& task, const ElementData& data);
    void OnLoadElementTextureCompleted(std::shared_ptr<engine::Texture> texture, std::exception_ptr failure,
                                       std::shared_ptr<ElementData> data);
    static engine::Routine CombineDrawingData(std::shared_ptr<ElementComponent> self,
                                              std::shared_ptr<ElementData> data);
    static engine::Routine Upload(std::shared_ptr<ElementComponent> self, std::string id, std::string name,
                                  std::shared_ptr<const std::string> bytes, PublishState state,
                                  Completion completion);
    /// The first renderer that is shown, depth first from the part.
    engine::Renderer* FirstRenderer() const;
    /// Records the failure on the slot's task.
    void Fail(const std::string& text);
};

}  // namespace Tavrin::Avatar
