#include "host/avatar/drawing/element_drawing.h"

#include <algorithm>
#include <stdexcept>

#include "host/avatar/error_info.h"
#include "host/avatar/event_names.h"
#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/avatar/paint/render_target_extension.h"
#include "host/avatar/paint/saved_painting.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"

namespace Tavrin::Paint {
namespace {

namespace EventNames = Avatar::EventNames;
namespace ErrorInfo = Avatar::ErrorInfo;

constexpr const char* kNotSelectionLayer = "not selection layer";

void Notice(const std::string& text) { Client::Events::Notify(EventNames::ERROR_MESSAGE_NOTICE, text); }

}  // namespace

engine::Ref<engine::Object> ElementDrawing::gameObject() const {
    return component ? component->gameObject : nullptr;
}

void ElementDrawing::SetOriginal(std::shared_ptr<engine::Texture> texture) {
    original = std::move(texture);
    *original_picture_.image = original->image();
    original_picture_.image->revision = 0;
    original_picture_.image->changes = {};
    render_ = std::make_unique<engine::RenderTarget>(original->width(), original->height(), "render");
    GameObjectExtension::DrawTexture(*render_, {0, 0, float(original->width()), float(original->height())},
                                     *original_picture_.image);
    shown_ = std::make_shared<engine::Texture>(render_->image(), "render", true);
    copied_revision_ = render_->image().revision;
}

void ElementDrawing::EnsureSelectionLayer() const {
    if (!current) throw std::logic_error(kNotSelectionLayer);
}

void ElementDrawing::Apply() {
    if (!render_) return;
    composite_.Apply(*render_, original_picture_, layers);
    // The part shows its own texture: copy over what changed in the composite since it last did.
    const engine::Image& picture = render_->image();
    const auto changed = picture.ChangedSince(copied_revision_);
    engine::Image& shown = shown_->pixels();
    if (!changed) {
        shown.pixels = picture.pixels;
    } else if (!changed->empty()) {
        for (int y = changed->bottom; y < changed->top; ++y)
            std::copy(&picture.at(changed->left, y), &picture.at(0, y) + changed->right,
                      &shown.at(changed->left, y));
    }
    if (!changed || !changed->empty()) shown_->Changed();
    copied_revision_ = picture.revision;
}

void ElementDrawing::StrokeStart(float u, float v) {
    if (DrawingSetting::instance().paintBrush == PaintBrush::Drag) current->OnStartDrag(u, v);
    DrawingRecord::Start(current->shared_texture());
}

void ElementDrawing::StrokeEnd() {
    if (!current) return;
    DrawingRecord::Ended(current->texture());
    current->OnDrawingCompleted();
}

void ElementDrawing::OnBeginDarwing(float u, float v) {
    EnsureSelectionLayer();
    changed = Changed::WaitSave;
    const DrawingSetting& setting = DrawingSetting::instance();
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

std::shared_ptr<DrawingData> ElementDrawing::FindLayer(const std::string& name) const {
    const auto found =
        std::find_if(layers.begin(), layers.end(), [&](const auto& layer) { return layer->name() == name; });
    return found == layers.end() ? nullptr : *found;
}

void ElementDrawing::NewLayer(const std::string& name) {
    if (static_cast<int>(layers.size()) >= DrawingSetting::instance().layerLimit)
        return Notice(ErrorInfo::LAYER_OUT_LIMIT_COUNT);
    const int width = original ? original->width() : 0, height = original ? original->height() : 0;
    layers.insert(layers.begin(), std::make_shared<DrawingData>(width, height, name));
    SelectionLayer(name);
    GameObjectExtension::Clear(current->texture());
    Apply();
    Client::Events::Notify(EventNames::CREATE_LAYER_COMPLETED, name);
}

void ElementDrawing::SelectionLayer(const std::string& name) {
    if (auto found = FindLayer(name)) {
        current = std::move(found);
    } else {
        Notice(Client::Console::Format(ErrorInfo::NOT_FIND_TATH_LAYER, {name}));
    }
}

void ElementDrawing::DeleteLayer() {
    EnsureSelectionLayer();
    const auto found = std::find(layers.begin(), layers.end(), current);
    if (found == layers.end()) return;
    const std::string name = current->name();
    layers.erase(found);
    current = layers.empty() ? nullptr : layers.back();
    Apply();
    Client::Events::Notify(EventNames::DELETE_LAYER_COMPLETED, name);
}

void ElementDrawing::ChangeLayer(int index) {
    // With nothing selected there is no name to report.
    if (!current) return Notice(Client::Console::Format(ErrorInfo::NOT_FIND_TATH_LAYER, {std::string()}));
    if (index < 0 || index >= static_cast<int>(layers.size())) return Notice("ArgumentOutOfRangeException");
    std::erase(layers, current);
    layers.insert(layers.begin() + std::min<std::size_t>(index, layers.size()), current);
    Apply();
    Client::Events::Notify(EventNames::SORT_LAYER_SUCCESSFLY, std::string());
}

void ElementDrawing::SetLayerAlpha(float alpha) {
    EnsureSelectionLayer();
    current->SetAlpha(alpha);
    Apply();
}

void ElementDrawing::ResizeLayer(float size) {
    EnsureSelectionLayer();
    DrawingRecord::Start(current->shared_texture());
    current->Resize(size);
    StrokeEnd();
    Apply();
}

std::vector<unsigned char> ElementDrawing::DraftBytes() {
    const auto record = component ? component->elementData : nullptr;
    const SavedPainting draft{static_cast<std::uint8_t>(element),
                              record ? Avatar::ToJsonText(*record) : std::string("null"), layers};
    return draft.Write();
}

void ElementDrawing::Dispose() {
    if (component && original) component->SetElementTexture(original);
    layers.clear();
    current = nullptr;
}

}  // namespace Tavrin::Paint
