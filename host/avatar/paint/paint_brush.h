#pragma once

namespace Tavrin::Paint {

/// Pen and Brush paint alike.
enum class PaintBrush { Pen = 1, Brush = 2, Rubber = 3, Drag = 4, PaintBucket = 5 };

}  // namespace Tavrin::Paint
