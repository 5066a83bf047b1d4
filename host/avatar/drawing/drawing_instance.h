#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "host/avatar/avatar_records.h"
#include "host/avatar/drawing/element_drawing.h"
#include "host/core/singleton.h"

namespace Tavrin::Paint {

/// The one way into painting: enters painting on a part, afresh or from a draft, leaves it, and passes on the
/// brush, the layers, undo and redo, saving and publishing. Every answer is an event on the launcher's bus.
class DrawingInstance : public Singleton<DrawingInstance> {
public:
    /// Reports a missing avatar or painting; the other operations stop after it.
    void EnsureInitializedGraffiti() { Ready(); }
    /// The part's record as JSON.
    void ElementGraffiti(const std::string& text);
    /// Gives the part its texture back and every slot its place; nothing when nothing is painted.
    void ExitGraffiti();
    void Save(const std::string& name);
    void PublishGraffiti(const std::string& name);
    void SetPaintbrushType(int brush);
    /// Hexadecimal; text that is no colour throws and changes nothing.
    void SetPaintbrushColor(const std::string& text);
    void SetPaintbrushWidth(float width);
    /// The next file the page picks goes into the selected layer.
    void ImportGraffitiTexture();
    void NewLayer(const std::string& name);
    void SelectionLayer(const std::string& name);
    void DeleteLayer();
    void SetLayerAlpha(float alpha);
    void SetLayerSize(float size);
    /// True redoes.
    void Undo(bool redo);
    void SetSort(int index);

    /// Starts a part drawing on the slot, from the draft's bytes when there are any.
    static void Generate(const std::string& id, Avatar::Element element, std::optional<std::string> bytes);
    static engine::Routine Executed(std::string id, Avatar::Element element,
                                    std::optional<std::string> bytes);
    /// Puts the drawing on its part; false, with the notice, when the part is not there to paint.
    static bool InitializedDrawing(const std::string& id, const std::shared_ptr<ElementDrawing>& drawing,
                                   Avatar::Element element);
    static engine::Routine DecompressDrawingData(std::string id, std::shared_ptr<ElementDrawing> drawing,
                                                 std::string bytes);

    std::shared_ptr<ElementDrawing> drawing;

private:
    bool Ready();
    void EnterAfresh(std::shared_ptr<Avatar::ElementData> record);
    void OnInitialized(const Value& data);
};

}  // namespace Tavrin::Paint
