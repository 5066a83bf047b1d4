#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/animator.h"
#include "engine/scene/mesh_renderer.h"
#include "host/avatar/avatar_records.h"
#include "host/avatar/element_component.h"
#include "host/core/parallel_runnable.h"

namespace Tavrin::Avatar {

/// The avatar being edited: a skeleton loaded from the network, the slots that hold its parts, and after
/// merging one skinned renderer for the whole body. Parts hang below the skeleton, so destroying it destroys
/// them all.
class AvatarBuilded {
public:
    using Slots = std::vector<std::pair<Element, std::shared_ptr<ElementComponent>>>;

    AvatarBuilded() = default;
    AvatarBuilded(const AvatarBuilded&) = delete;
    ~AvatarBuilded();

    /// Starts loading the skeleton; INITIALIZED_COMPLATED_EVENT follows once the load has ended, well or not.
    void Initialize(const std::string& skeleton, std::uint32_t version, std::uint32_t crc,
                    const std::string& address);
    void Dispose();
    /// Throws "the avatar is not instance skeleton data" until the skeleton is in place.
    void EnsureInitializeInterface() const;

    std::shared_ptr<ElementData> GetElementData(Element element);
    std::shared_ptr<ElementComponent> GetElementComponent(Element element);
    /// Adds one slot task per usable record to the parallel task, the first record of a slot winning, and
    /// a finishing step that frames the whole avatar.
    void SetElementData(const std::shared_ptr<Execute::ParallelRunnable>& task,
                        const std::vector<std::shared_ptr<ElementData>>& list);
    bool CheckerElementState(const ElementData& data) const;
    /// Slot None empties every slot, default ones too; another slot is emptied unless it is a default one.
    void ClearElement(Element element);
    void ShowInView(Element element);
    void SetElementActived(Element element, bool shown);
    void PreviewElement(Element element, const std::string& bytes);
    void UploadElementAsset(Element element, const std::string& name, const std::string& bytes);
    void ExportConfig(const std::string& name);
    void ImportConfig(const std::string& text);
    void Combine();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SkinnedMeshRenderer> skinned;
    std::string groupName;
    engine::Ref<engine::Object> gameObject;

    const Slots& components() const { return _components; }

private:
    static engine::Routine Export(std::shared_ptr<AvatarBuilded*> self, std::string name,
                                  std::shared_ptr<const std::string> icon);
    void EmptySlots();
    /// Drops the slots without touching their parts. A slot whose model is still on its way then finds that
    /// the avatar has gone.
    void ForgetSlots();
    /// Decodes the picked picture and shows it on the slot's part; none, with the notice raised, for bytes
    /// that are no picture.
    std::shared_ptr<engine::Texture> ShowPicked(Element element, const std::string& bytes);

    /// In the order the slots were first filled.
    Slots _components;
    /// Reads as null once the avatar is gone, for loads and uploads that end after it.
    std::shared_ptr<AvatarBuilded*> alive_ = std::make_shared<AvatarBuilded*>(this);
};

}  // namespace Tavrin::Avatar
