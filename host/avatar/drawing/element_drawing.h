#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/render_target.h"
#include "engine/scene/texture.h"
#include "host/avatar/avatar_records.h"
#include "host/avatar/element_component.h"
#include "host/avatar/paint/drawing_data.h"
#include "host/avatar/paint/layer_composite.h"
#include "host/avatar/paint/texture_2d.h"
#include "host/core/client_tools.h"
#include "host/core/value.h"

namespace Tavrin::Paint {

enum class Changed { WaitSave = 0, Saved = 1 };

/// The painting of one avatar part: its texture as it was, the composite the part shows meanwhile, and up to
/// five layers, one of them selected. The pointer paints the selected layer; the painting saves as a draft
/// and publishes as a PNG picture.
class ElementDrawing : public Instance, public std::enable_shared_from_this<ElementDrawing> {
public:
    ElementDrawing() = default;
    ElementDrawing(const ElementDrawing&) = delete;

    /// Lays the part's texture and every layer, bottom first, into the picture the part shows.
    void Apply();
    /// The pointer, once a frame while painting.
    void OnUpdate();
    /// Handles the pointer each frame from now on, until disposed.
    void Attach();
    /// Adds a layer at the bottom and selects it.
    void NewLayer(const std::string& name);
    /// The first layer of that name.
    void SelectionLayer(const std::string& name);
    void DeleteLayer();
    /// Moves the selected layer to the index, counted without it.
    void ChangeLayer(int index);
    void SetLayerAlpha(float alpha);
    /// One undoable step.
    void ResizeLayer(float size);
    /// A PNG or JPEG file laid over the selected layer; bytes that are no picture change nothing.
    void ImportTexture(const std::string& bytes);
    /// Uploads a draft under the name; an empty name saves nothing. SAVED_GRAFFITI_DATA_COMPLETED follows.
    void Save(const std::string& name);
    /// Uploads the composite as a PNG picture; PUBLISHING_GRAFFITI_COMPLETED follows.
    void Publishing(const std::string& name);
    /// Gives the part its texture back and every slot its place.
    void Dispose();
    /// Throws "not selection layer" when none is.
    void EnsureSelectionLayer() const;
    /// A press on the part at a texture coordinate.
    void StrokeStart(float u, float v);
    void StrokeEnd();
    /// The brush at a texture coordinate of the part.
    void OnBeginDarwing(float u, float v);
    /// The bytes of a draft of the painting as it is now.
    std::vector<unsigned char> DraftBytes();

    engine::Ref<engine::Object> gameObject() const;
    /// The painted slot's name.
    std::string ToString() const override { return Avatar::ElementName(element); }
    /// Sets `original` and makes the composite of its size, showing it first.
    void SetOriginal(std::shared_ptr<engine::Texture> texture);
    const std::shared_ptr<engine::Texture>& render() const { return shown_; }

    Changed changed = Changed::Saved;
    Avatar::Element element = Avatar::Element::None;
    std::shared_ptr<DrawingData> current;
    std::shared_ptr<engine::Texture> original;
    std::shared_ptr<Avatar::ElementComponent> component;
    std::vector<std::shared_ptr<DrawingData>> layers;
    std::string id;

private:
    std::shared_ptr<DrawingData> FindLayer(const std::string& name) const;
    /// Where the pointer's ray meets the part, as a texture coordinate.
    std::optional<engine::Vec2> PointerHit() const;

    /// Where the composite is drawn; the part shows it through `shown_`.
    std::unique_ptr<engine::RenderTarget> render_;
    std::shared_ptr<engine::Texture> shown_;
    Texture2D original_picture_{0, 0, "original"};
    LayerComposite composite_;
    Client::Tools::Callback on_update_;
};

}  // namespace Tavrin::Paint
