/*
 * Holds one part's painting: the original texture, a list of layers and the render target shown on
 * the part in the texture's place. Each frame OnUpdate turns the pointer into a texture coordinate
 * on the part's mesh, and the chosen brush changes the selected layer there. Apply then composes
 * original and layers into the target, so a change to a layer shows only after it. DrawingRecord
 * gets a Start before a stroke or resize and an Ended after it. SetOriginal must come before
 * painting, and Dispose gives the part its texture back.
 */
#include "host/avatar/drawing/element_drawing.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/input.h"
#include "engine/desktop/image_codec.h"
#include "engine/desktop/image_decode.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_ray.h"
#include "engine/ui/pointers.h"
#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/client_avatar.h"
#include "host/avatar/error_info.h"
#include "host/avatar/event_names.h"
#include "host/avatar/notices.h"
#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/avatar/paint/render_target_extension.h"
#include "host/avatar/paint/saved_painting.h"
#include "host/core/binary_extension.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/contacts.h"
#include "host/core/game_object_extension.h"

namespace Tavrin::Paint {
namespace {

namespace EventNames = Avatar::EventNames;
namespace ErrorInfo = Avatar::ErrorInfo;
using Avatar::ControllerState;

constexpr const char* kNotSelectionLayer = "not selection layer";

using Avatar::RaiseNotice;

}  // namespace

engine::Ref<engine::Object> ElementDrawing::gameObject() const {
    return component ? component->gameObject : nullptr;
}

// The texture must not be null. Its picture is copied, so the composite starts from the untouched
// original each time, however much is painted.
void ElementDrawing::SetOriginal(std::shared_ptr<engine::Texture> texture) {
    original = std::move(texture);
    *original_picture_.image = original->image();
    // The assignment brought the source's revision and change list along; the copy starts with its
    // own.
    original_picture_.image->revision = 0;
    original_picture_.image->changes = {};
    render_ = std::make_unique<engine::RenderTarget>(original->width(), original->height(), "render");
    // Filled with the original at once, so the part looks unchanged until the first Apply.
    GameObjectExtension::DrawTexture(*render_, {0, 0, float(original->width()), float(original->height())},
                                     *original_picture_.image);
    shown_ = std::make_shared<engine::Texture>(render_->shown(), "render");
}

// Throws instead of raising a notice, so an operation that calls it first stops before it has
// changed anything.
void ElementDrawing::EnsureSelectionLayer() const {
    if (!current) throw std::logic_error(kNotSelectionLayer);
}

void ElementDrawing::Apply() {
    if (render_) composite_.Apply(*render_, original_picture_, layers);
}

// Gives the texture coordinate under the pointer, or none when there is no part or camera, when
// the interface lies in between, or when the ray misses.
std::optional<engine::Vec2> ElementDrawing::PointerHit() const {
    const engine::Ref<engine::Object> part = gameObject();
    const engine::Ref<engine::Camera> camera = engine::Camera::Main();
    if (!part || !camera) return std::nullopt;
    const engine::Vec2 pointer = engine::Input::Current().mouse_position();
    // The interface over the scene takes what lands on it, before anything behind it.
    if (engine::ui::Pointers::HitTest(pointer)) return std::nullopt;
    const engine::Ray ray = engine::ScreenPointToRay(*camera, pointer);
    // Against the part's mesh collider, as it is posed where it is drawn.
    std::optional<engine::MeshHit> nearest;
    // A part may have several meshes, and the pointer paints the one in front: with hits at
    // distances 2.0 and 1.5, the coordinate of the second is returned.
    for (const auto& collider : part->GetComponentsInChildren<MeshCollider>()) {
        const auto renderer = collider->object().GetComponent<engine::Renderer>();
        if (!renderer) continue;
        const auto hit = engine::RaycastRenderer(*renderer, ray);
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
    }
    if (!nearest) return std::nullopt;
    return nearest->uv;
}

void ElementDrawing::OnUpdate() {
    if (!current || Avatar::CameraCtrl::instance().state() != ControllerState::Pen) return;
    const engine::Input& input = engine::Input::Current();
    constexpr int kButton = engine::kLeftMouseButton;
    // For a quick click, pressed and released are set and held is not: the stroke starts, paints
    // once and ends. With all three set, the old stroke ends first, then a new one starts and
    // stays open.
    const bool pressed = input.WasPointerPressed(kButton), released = input.WasPointerReleased(kButton);
    const bool held = input.IsPointerHeld(kButton);
    // Both edges may come in one frame. Let go and pressed again, the last stroke ends before the next
    // begins; pressed and let go, the stroke ends once it has painted, so that its step holds its paint.
    if (released && held) StrokeEnd();
    if (pressed) {
        if (const auto hit = PointerHit()) StrokeStart(hit->x, hit->y);
    }
    if (held || pressed) {
        if (const auto hit = PointerHit()) OnBeginDarwing(hit->x, hit->y);
    }
    if (released && !held) StrokeEnd();
}

void ElementDrawing::ImportTexture(const std::string& bytes) {
    EnsureSelectionLayer();
    std::string error;
    const auto picture = engine::desktop::DecodeImage(bytes, &error);
    if (!picture) {
        // An undecodable file changes nothing.
        Client::Console::WriteError(std::string(ErrorInfo::NOT_AN_IMAGE) + ": " + error);
        return RaiseNotice(ErrorInfo::NOT_AN_IMAGE);
    }
    // The hash is taken over the file's bytes and not the decoded pixels, so the same file gives
    // the same value each time.
    current->Import(*picture, BinaryExtension::GetMd5(BinaryExtension::GetBytes(bytes)));
    Apply();
    Client::Events::Notify(EventNames::IMPORT_GRAFFITI_TEXTURE_COMPLETED);
}

// Answers with SAVED_GRAFFITI_DATA_COMPLETED in each case: the stored record as JSON, or an empty
// string when nothing was stored. An empty name uploads nothing but still marks the painting as
// saved, which lets an entry waiting in ElementGraffiti go on without the changes.
void ElementDrawing::Save(const std::string& name) {
    changed = Changed::Saved;
    if (name.empty() || !component)
        return Client::Events::Notify(EventNames::SAVED_GRAFFITI_DATA_COMPLETED, std::string());
    const std::vector<unsigned char> draft = DraftBytes();
    // The upload may finish after the painting has been closed. A weak pointer lets the drawing go
    // meanwhile, and the event is sent whether it still exists or not.
    const std::weak_ptr<ElementDrawing> self = weak_from_this();
    component->UploadElementData(
        id, name, std::make_shared<const std::string>(draft.begin(), draft.end()),
        Avatar::PublishState::Drafts,
        Avatar::ElementComponent::Completion(this, [self](std::shared_ptr<Avatar::ElementData> record) {
            const auto drawing = self.lock();
            if (drawing) {
                // Nothing stored means the painting still waits to be saved.
                drawing->changed = record ? Changed::Saved : Changed::WaitSave;
            }
            Client::Events::Notify(EventNames::SAVED_GRAFFITI_DATA_COMPLETED,
                                   record ? Avatar::ToJsonText(*record) : std::string());
        }));
}

// Uploads the flattened picture, where Save uploads the layers. The saved state is left as it is,
// so a painting published without a save still asks for one before the next entry.
void ElementDrawing::Publishing(const std::string& name) {
    if (!render_ || !component)
        return Client::Events::Notify(EventNames::PUBLISHING_GRAFFITI_COMPLETED, std::string());
    // The whole composite, at the size of the part's texture, which every layer shares.
    const auto png = std::make_shared<const std::string>(engine::desktop::EncodePng(render_->image()));
    component->UploadElementData(
        id, name, png, Avatar::PublishState::Process,
        Avatar::ElementComponent::Completion(this, [](std::shared_ptr<Avatar::ElementData> record) {
            Client::Events::Notify(EventNames::PUBLISHING_GRAFFITI_COMPLETED,
                                   record ? Avatar::ToJsonText(*record) : std::string());
        }));
}

// The drawing must already be owned by a shared_ptr, or the weak pointer is empty and no frame
// reaches OnUpdate. The callback is kept as a member because Dispose needs the same one to remove
// it.
void ElementDrawing::Attach() {
    const std::weak_ptr<ElementDrawing> self = weak_from_this();
    on_update_ = Client::Tools::Callback(this, [self] {
        if (const auto drawing = self.lock()) drawing->OnUpdate();
    });
    Client::Tools::AddUpdate(on_update_);
}

void ElementDrawing::StrokeStart(float u, float v) {
    if (DrawingSetting::instance().paintBrush == PaintBrush::Drag) current->OnStartDrag(u, v);
    // Opened before the first paint of the stroke, so the step begins with the layer as it was.
    DrawingRecord::Start(current->shared_texture());
}

void ElementDrawing::StrokeEnd() {
    if (!current) return;
    DrawingRecord::Ended(current->texture());
    current->OnDrawingCompleted();
}

// Runs for each frame in which the button is down over the part, not just for the first one.
void ElementDrawing::OnBeginDarwing(float u, float v) {
    EnsureSelectionLayer();
    changed = Changed::WaitSave;
    const DrawingSetting& setting = DrawingSetting::instance();
    // Tested before the import check, so an imported picture can be dragged, while the other
    // brushes leave it alone.
    if (setting.paintBrush == PaintBrush::Drag) {
        current->DragDrawing(u, v);
    } else if (current->isImport()) {
        return;
    } else if (setting.paintBrush == PaintBrush::Pen || setting.paintBrush == PaintBrush::Brush) {
        current->Drawing(u, v);
    } else if (setting.paintBrush == PaintBrush::PaintBucket) {
        current->SetColor(u, v, setting.material.color);
    } else if (setting.paintBrush == PaintBrush::Rubber) {
        current->Abrasion(u, v);
    }
    Apply();
}

// The first match from the front wins; none gives null.
std::shared_ptr<DrawingData> ElementDrawing::FindLayer(const std::string& name) const {
    const auto found =
        std::find_if(layers.begin(), layers.end(), [&](const auto& layer) { return layer->name() == name; });
    return found == layers.end() ? nullptr : *found;
}

void ElementDrawing::NewLayer(const std::string& name) {
    // Tested before the insert: with a limit of 3, a third layer is taken, as 2 >= 3 is false, and
    // a fourth is refused.
    if (static_cast<int>(layers.size()) >= DrawingSetting::instance().layerLimit)
        return RaiseNotice(ErrorInfo::LAYER_OUT_LIMIT_COUNT);
    const int width = original ? original->width() : 0, height = original ? original->height() : 0;
    layers.insert(layers.begin(), std::make_shared<DrawingData>(width, height, name));
    // The lookup by name finds the new layer even if an older one has the same name, because it
    // was inserted at the front. The clearing below depends on this, as it empties whatever is
    // selected.
    SelectionLayer(name);
    GameObjectExtension::Clear(current->texture());
    Apply();
    Client::Events::Notify(EventNames::CREATE_LAYER_COMPLETED, name);
}

// An unknown name raises a notice and keeps the present selection.
void ElementDrawing::SelectionLayer(const std::string& name) {
    if (auto found = FindLayer(name)) {
        current = std::move(found);
    } else {
        RaiseNotice(Client::Console::Format(ErrorInfo::NOT_FIND_TATH_LAYER, {name}));
    }
}

void ElementDrawing::DeleteLayer() {
    EnsureSelectionLayer();
    const auto found = std::find(layers.begin(), layers.end(), current);
    if (found == layers.end()) return;
    // Copied now, since the selection moves to another layer, or to none, before the event is
    // sent.
    const std::string name = current->name();
    layers.erase(found);
    // The last layer in the list takes over. With none left the selection is null, and operations
    // that need a layer throw until one is made.
    current = layers.empty() ? nullptr : layers.back();
    Apply();
    Client::Events::Notify(EventNames::DELETE_LAYER_COMPLETED, name);
}

void ElementDrawing::ChangeLayer(int index) {
    // With nothing selected there is no name to report.
    if (!current)
        return RaiseNotice(Client::Console::Format(ErrorInfo::NOT_FIND_TATH_LAYER, {std::string()}));
    if (index < 0 || index >= static_cast<int>(layers.size()))
        return RaiseNotice("ArgumentOutOfRangeException");
    std::erase(layers, current);
    // The index is the final place, counted with the layer already taken out: for a, b, c with a
    // selected and index 2, the list shrinks to b, c and becomes b, c, a.
    layers.insert(layers.begin() + std::min<std::ptrdiff_t>(index, std::ssize(layers)), current);
    Apply();
    Client::Events::Notify(EventNames::SORT_LAYER_SUCCESSFLY, std::string());
}

// No history step is opened here, unlike in ResizeLayer.
void ElementDrawing::SetLayerAlpha(float alpha) {
    EnsureSelectionLayer();
    current->SetAlpha(alpha);
    Apply();
}

void ElementDrawing::ResizeLayer(float size) {
    EnsureSelectionLayer();
    // Refused before the step opens, which nothing would close.
    current->EnsureResizable(size);
    DrawingRecord::Start(current->shared_texture());
    current->Resize(size);
    // Closes the step opened above, just as for a brush stroke, and tells the layer that the
    // change is complete.
    StrokeEnd();
    Apply();
}

// The layers go in list order, which DecompressDrawingData keeps when it reads them back. The slot
// is stored as a single byte.
std::vector<unsigned char> ElementDrawing::DraftBytes() {
    const auto record = component ? component->elementData : nullptr;
    const SavedPainting draft{static_cast<std::uint8_t>(element),
                              record ? Avatar::ToJsonText(*record) : std::string("null"), layers};
    return draft.Write();
}

// The frame callback goes first, so no stroke can reach a part that is being put back. A drawing
// that never got its part has no texture to return.
void ElementDrawing::Dispose() {
    if (on_update_) Client::Tools::RemoveCallback(on_update_);
    on_update_ = nullptr;
    GameObjectExtension::DestroyMeshCollider(gameObject());
    // Shown first: a hidden part has no renderer to take its texture back.
    Client::Avatar::EnableElement(static_cast<int>(Avatar::Element::None));
    if (component && original) component->SetElementTexture(original);
}

}  // namespace Tavrin::Paint
