/*
 * Free functions that forward to the one DrawingInstance, so a caller needs neither its type nor a
 * handle to it. No state is kept and no argument is checked here: refusals, notices and exceptions
 * come from the instance's methods, and outcomes come back as events rather than return values.
 */
#pragma once

#include <string>

#include "host/avatar/drawing/drawing_instance.h"

/// The painting's section of the launcher's facade: each call goes on to the drawing instance.
namespace Tavrin::Client::Drawing {

inline Paint::DrawingInstance& Instance() { return Paint::DrawingInstance::instance(); }

// A malformed record ends in a notice, as the instance catches the parse error itself.
inline void ElementGraffiti(const std::string& record) { Instance().ElementGraffiti(record); }
inline void ExitGraffiti() { Instance().ExitGraffiti(); }
inline void Save(const std::string& name) { Instance().Save(name); }
inline void PublishGraffiti(const std::string& name) { Instance().PublishGraffiti(name); }
inline void SetPaintbrushType(int brush) { Instance().SetPaintbrushType(brush); }
inline void SetPaintbrushColor(const std::string& colour) { Instance().SetPaintbrushColor(colour); }
inline void SetPaintbrushWidth(float width) { Instance().SetPaintbrushWidth(width); }
inline void ImportGraffitiTexture() { Instance().ImportGraffitiTexture(); }
inline void NewLayer(const std::string& name) { Instance().NewLayer(name); }
inline void SelectionLayer(const std::string& name) { Instance().SelectionLayer(name); }
// Throws std::logic_error when a painting is open but has no layer selected.
inline void DeleteLayer() { Instance().DeleteLayer(); }
inline void SetLayerAlpha(float alpha) { Instance().SetLayerAlpha(alpha); }
inline void SetLayerSize(float size) { Instance().SetLayerSize(size); }
inline void Undo(bool redo) { Instance().Undo(redo); }
inline void SetSort(int index) { Instance().SetSort(index); }

}  // namespace Tavrin::Client::Drawing
