#include "engine/desktop/quad_batch.h"

#include <fmt/core.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/core/scene_changes.h"
#include "engine/desktop/disjoint_boxes.h"

namespace engine::desktop {
namespace {

constexpr size_t kIndicesPerQuad = 6;
constexpr size_t kCorners = 4;
constexpr float kSharpestEdge = 0.001f;
/// Pixels of a quad below which drawing it in its plain colour spares less than finding whether it may.
constexpr long kLeastPlain = 32 * 32;
/// Pixels hidden by an opaque quad that are too few to be worth cutting the changed area round.
constexpr int kLeastHidden = 32 * 32;
/// Boxes that the changed area may be cut into.
constexpr size_t kMostPieces = 16;
/// Pixels of a quad below which sampling it once saves too little to be worth a framebuffer.
constexpr long kLeastSampled = 160 * 160;
/// Runs of more quads than this are not sampled: whether they lie apart costs the square of their number.
constexpr size_t kMostSampledQuads = 16;
/// Rows of pixels in each strip by which the boxes that quads may touch are found.
constexpr int kStripRows = 32;
/// The corners of a quad's two triangles, as the index buffer gives them.
constexpr std::array<size_t, kIndicesPerQuad> kTriangleCorners{0, 1, 2, 0, 2, 3};

constexpr std::string_view kVertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 vertex_uv;
layout(location = 2) in vec4 vertex_color;
uniform vec2 half_screen;
uniform vec4 clip;
uniform vec2 softness;
out vec2 uv;
out vec4 color;
out vec4 inside;
void main() {
    uv = vertex_uv;
    color = vertex_color;
    inside = vec4(position - clip.xy, clip.zw - position) / softness.xyxy;
    gl_Position = vec4(position / half_screen, 0.0, 1.0);
})";

constexpr std::string_view kFragmentShader = R"(
uniform sampler2D picture;
in vec2 uv;
in vec4 color;
in vec4 inside;
out vec4 result;
void main() {
    result = color;
#if TEXTURED
    result *= texture(picture, uv);
    result.rgb = min(result.rgb, result.a);
#endif
#if SOFT
    vec2 nearest = min(inside.xy, inside.zw);
    result *= clamp(min(nearest.x, nearest.y), 0.0, 1.0);
#endif
})";

/// Draws with the colour of the pixel that the quad sampled from its picture, kept where it lands. Rows
/// stored top first count from `top_row`, the top's index; -1 where they run bottom first.
constexpr std::string_view kSampledShader = R"(
uniform sampler2D picture;
uniform int top_row;
in vec4 color;
out vec4 result;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    if (top_row >= 0) pixel.y = top_row - pixel.y;
    result = color * texelFetch(picture, pixel, 0);
    result.rgb = min(result.rgb, result.a);
})";

/// The pixels of a viewport of `pixel_size` that shows `unit_size` units with its centre at the origin.
glm::vec2 ToPixels(Vec2 point, Vec2 pixel_size, Vec2 unit_size) {
    return (point / unit_size + 0.5f) * pixel_size;
}

/// The pixels that what lies between `low` and `high` may colour: those whose centres lie inside, and one
/// more on each side against rounding.
PixelBox PixelsAround(Vec2 low, Vec2 high, Vec2 pixel_size, Vec2 unit_size) {
    const glm::ivec2 from = glm::floor(ToPixels(low, pixel_size, unit_size)) - 1.0f;
    const glm::ivec2 to = glm::ceil(ToPixels(high, pixel_size, unit_size)) + 1.0f;
    return {from.x, from.y, to.x, to.y};
}

/// The pixels of a viewport of `pixel_size`.
PixelBox Viewport(Vec2 pixel_size) {
    return {0, 0, static_cast<int>(pixel_size.x), static_cast<int>(pixel_size.y)};
}

/// Rows of pixels apart from one another, each as wide as the boxes that reach into it: together they hold
/// every pixel of the boxes, and of the box round them only what lies beside one.
std::vector<PixelBox> RowsAround(std::span<const PixelBox> boxes) {
    const std::vector<int> edges = BandEdges(boxes);
    std::vector<PixelBox> rows;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        PixelBox row;
        for (const PixelBox& box : boxes) {
            if (!box.empty() && box.bottom < edges[i + 1] && edges[i] < box.top)
                row = row.Union({box.left, edges[i], box.right, edges[i + 1]});
        }
        if (row.empty()) continue;
        if (!rows.empty() && rows.back().top == row.bottom && rows.back().left == row.left &&
            rows.back().right == row.right) {
            rows.back().top = row.top;
        } else {
            rows.push_back(row);
        }
    }
    return rows;
}

gl::Program Compile(bool textured, bool soft) {
    return {kVertexShader,
            fmt::format("#define TEXTURED {:d}\n#define SOFT {:d}\n{}", textured, soft, kFragmentShader)};
}

bool draw_plain_colors = true;

}  // namespace

void QuadBatch::DrawPlainColors(bool plain) { draw_plain_colors = plain; }

QuadBatch::QuadBatch()
    : programs_{Compile(false, false), Compile(true, false), Compile(false, true), Compile(true, true)},
      formats_(CopyableFormats()),
      fetch_program_(kVertexShader, kSampledShader) {
    for (const auto& [layout, vertices] :
         {std::pair(&layout_, &vertex_buffer_), std::pair(&sample_layout_, &sample_vertices_)}) {
        glBindVertexArray(layout->id());
        glBindBuffer(GL_ARRAY_BUFFER, vertices->id());
        gl::SetAttribute(0, 2, GL_FLOAT, sizeof(QuadVertex), offsetof(QuadVertex, position));
        gl::SetAttribute(1, 2, GL_FLOAT, sizeof(QuadVertex), offsetof(QuadVertex, uv));
        gl::SetAttribute(2, 4, GL_FLOAT, sizeof(QuadVertex), offsetof(QuadVertex, color));
    }
    glBindVertexArray(layout_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_.id());
    glBindVertexArray(0);
}

void QuadBatch::Add(GLuint texture, const std::array<QuadVertex, 4>& quad,
                    const std::optional<ui::Rect>& opaque, const std::optional<Vec4>& plain) {
    plain_.push_back(plain);
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().clip != clip_) {
        runs_.push_back({texture, clip_, vertices_.size() / quad.size()});
    }
    ++runs_.back().quads;
    quad_runs_.push_back(static_cast<uint32_t>(runs_.size() - 1));
    opaque_.push_back(opaque);
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
}

bool QuadBatch::SameQuad(size_t index, size_t last) const {
    const Run& run = runs_[quad_runs_[index]];
    const Run& flushed = flushed_runs_[flushed_quad_runs_[last]];
    // The corners bit for bit: a quad drawn again from the same numbers is the same quad.
    return run.texture == flushed.texture && run.clip == flushed.clip &&
           // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
           std::memcmp(&vertices_[index * kCorners], &flushed_vertices_[last * kCorners],
                       kCorners * sizeof(QuadVertex)) == 0;
}

RedrawArea QuadBatch::ChangedSinceFlush(Vec2 pixel_size, Vec2 unit_size) const {
    // Quads that are the same at both ends of the list cover each pixel outside the others in the same
    // order as before, so only the middle ones can change a pixel.
    const size_t count = quad_runs_.size();
    const size_t flushed = flushed_quad_runs_.size();
    size_t same_before = 0;
    while (same_before < std::min(count, flushed) && SameQuad(same_before, same_before)) ++same_before;
    size_t same_after = 0;
    while (same_after < std::min(count, flushed) - same_before &&
           SameQuad(count - 1 - same_after, flushed - 1 - same_after))
        ++same_after;

    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    const auto take = [&](const std::vector<QuadVertex>& vertices, size_t first, size_t end) {
        for (size_t i = first * kCorners; i < end * kCorners; ++i) {
            low = glm::min(low, vertices[i].position);
            high = glm::max(high, vertices[i].position);
        }
    };
    take(vertices_, same_before, count - same_after);
    take(flushed_vertices_, same_before, flushed - same_after);
    if (low.x > high.x) return {};
    RedrawArea changed(PixelsAround(low, high, pixel_size, unit_size).Intersection(Viewport(pixel_size)));
    // Where a quad that came after all that changed, and itself stayed the same, hides what is beneath
    // it, the pixels stay as they were. One pixel in from the edges of what they hide together, against
    // rounding.
    const std::vector<ui::Rect> hiding =
        JoinedOpaque(count - same_after, changed.bounds(), pixel_size, unit_size);
    for (const ui::Rect& opaque : hiding) {
        if (changed.boxes().size() > kMostPieces) break;
        const PixelBox inner = HiddenPixels(opaque, hiding, pixel_size, unit_size);
        if (!inner.empty() && Area(inner) >= kLeastHidden) changed.Subtract(inner);
    }
    return changed;
}

PixelBox QuadBatch::HiddenPixels(const ui::Rect& opaque, std::span<const ui::Rect> hiding, Vec2 pixel_size,
                                 Vec2 unit_size) {
    const glm::vec2 from = ToPixels(opaque.min, pixel_size, unit_size);
    const glm::vec2 to = ToPixels(opaque.max, pixel_size, unit_size);
    glm::ivec2 inner_from = glm::ceil(from) + 1.0f;
    glm::ivec2 inner_to = glm::floor(to) - 1.0f;
    // A side along which another goes on, and on past it, is no edge of what they hide: one pixel in from
    // each side of the seam, their holes would leave a sliver between them, which the frame's boxes then
    // take back with the holes beside it.
    for (const ui::Rect& other : hiding) {
        if (&other == &opaque) continue;
        const glm::vec2 other_from = ToPixels(other.min, pixel_size, unit_size);
        const glm::vec2 other_to = ToPixels(other.max, pixel_size, unit_size);
        for (int axis = 0; axis < 2; ++axis) {
            const int across = 1 - axis;
            if (other_from[across] > from[across] || other_to[across] < to[across]) continue;
            if (other_from[axis] <= to[axis] && other_to[axis] >= std::ceil(to[axis]) + 2)
                inner_to[axis] = static_cast<int>(std::ceil(to[axis])) + 1;
            if (other_to[axis] >= from[axis] && other_from[axis] <= std::floor(from[axis]) - 2)
                inner_from[axis] = static_cast<int>(std::floor(from[axis])) - 1;
        }
    }
    return {inner_from.x, inner_from.y, inner_to.x, inner_to.y};
}

void QuadBatch::Flush(Vec2 pixel_size, Vec2 unit_size, const RedrawArea& area) {
    sampled_pixels_drawn_ = 0;
    plain_pixels_drawn_ = 0;
    if (!area.empty()) {
        sampled_run_ = SampledRun(pixel_size, unit_size);
        const bool one_box = area.boxes().size() == 1;
        if (one_box) FindPlain(pixel_size, unit_size, area.boxes().front());
        glBindVertexArray(layout_.id());
        Upload();
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (one_box) {
            if (sampled_run_) {
                sampled_pixels_drawn_ = Area(RunPixels(runs_[*sampled_run_], pixel_size, unit_size)
                                                 .Intersection(area.boxes().front()));
            }
            const PixelBox& box = area.boxes().front();
            if (!plain_runs_.empty()) {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, plain_index_buffer_.id());
                glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(plain_indices_.size() * sizeof(GLuint)),
                             plain_indices_.data(), GL_STREAM_DRAW);
            }
            auto plain = plain_runs_.begin();
            for (size_t i = 0; i < runs_.size(); ++i) {
                const Run& run = runs_[i];
                if (plain == plain_runs_.end() || plain->run != i) {
                    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_.id());
                    Draw(run, run.first_quad * kIndicesPerQuad, run.quads * kIndicesPerQuad, pixel_size,
                         unit_size, box);
                    continue;
                }
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, plain_index_buffer_.id());
                Draw(run, plain->first_before, plain->before, pixel_size, unit_size, box, /*plain=*/true);
                Draw(run, plain->first_rest, plain->rest, pixel_size, unit_size, box);
                Draw(run, plain->first_after, plain->after, pixel_size, unit_size, box, /*plain=*/true);
                ++plain;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_.id());
        } else {
            FindTouching(pixel_size, unit_size, DisjointBoxes(area.boxes()));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, touching_buffer_.id());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(touching_.size() * sizeof(GLuint)),
                         touching_.data(), GL_STREAM_DRAW);
            for (auto piece = pieces_.begin(); piece != pieces_.end();) {
                const auto run_end = std::find_if(
                    piece, pieces_.end(), [&](const Piece& other) { return other.run != piece->run; });
                if (sampled_run_ == piece->run &&
                    DrawSampled(runs_[piece->run], std::span(piece, run_end), pixel_size, unit_size)) {
                    piece = run_end;
                    continue;
                }
                Draw(runs_[piece->run], piece->first, piece->count, pixel_size, unit_size, piece->box);
                ++piece;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_.id());
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        sampled_run_.reset();
    }
    std::swap(vertices_, flushed_vertices_);
    std::swap(runs_, flushed_runs_);
    std::swap(quad_runs_, flushed_quad_runs_);
    Discard();
}

std::vector<ui::Rect> QuadBatch::JoinedOpaque(size_t first, const PixelBox& over, Vec2 pixel_size,
                                              Vec2 unit_size) const {
    std::vector<ui::Rect> joined;
    for (size_t i = first; i < opaque_.size(); ++i) {
        if (!opaque_[i]) continue;
        const glm::vec2 from = ToPixels(opaque_[i]->min, pixel_size, unit_size);
        const glm::vec2 to = ToPixels(opaque_[i]->max, pixel_size, unit_size);
        if (from.x < over.right && over.left < to.x && from.y < over.top && over.bottom < to.y)
            joined.push_back(*opaque_[i]);
    }
    // The patches of a sliced picture meet edge to edge, and together hide more than their margins leave.
    const auto meet = [](const ui::Rect& a, const ui::Rect& b) {
        const bool across =
            a.min.y == b.min.y && a.max.y == b.max.y && (a.max.x == b.min.x || b.max.x == a.min.x);
        const bool along =
            a.min.x == b.min.x && a.max.x == b.max.x && (a.max.y == b.min.y || b.max.y == a.min.y);
        return across || along;
    };
    JoinWhileTheyMeet(joined, meet);
    // The largest first, as the changed area may be cut only so often.
    std::ranges::sort(joined, std::greater{}, [](const ui::Rect& rect) {
        const Vec2 size = rect.max - rect.min;
        return size.x * size.y;
    });
    return joined;
}

void QuadBatch::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    if (vertices_.size() / 4 <= indexed_quads_) return;
    indexed_quads_ = vertices_.size() / 2;  // Twice the need, so that this is rare.
    std::vector<GLuint> indices;
    for (GLuint first = 0; first < indexed_quads_ * 4; first += 4) {
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
}

PixelBox QuadBatch::QuadPixels(size_t quad, Vec2 pixel_size, Vec2 unit_size) const {
    glm::vec2 low(INFINITY), high(-INFINITY);
    for (size_t i = quad * kCorners; i < (quad + 1) * kCorners; ++i) {
        low = glm::min(low, vertices_[i].position);
        high = glm::max(high, vertices_[i].position);
    }
    return PixelsAround(low, high, pixel_size, unit_size);
}

PixelBox QuadBatch::RunPixels(const Run& run, Vec2 pixel_size, Vec2 unit_size) const {
    PixelBox around;
    for (size_t quad = run.first_quad; quad < run.first_quad + run.quads; ++quad)
        around = around.Union(QuadPixels(quad, pixel_size, unit_size));
    return around;
}

std::optional<ui::Rect> QuadBatch::Upright(size_t quad) const {
    const auto corners = std::span(vertices_).subspan(quad * kCorners, kCorners);
    // Corners from the bottom left round an upright rectangle, either way round.
    const Vec2 low = corners[0].position, high = corners[2].position;
    const bool upright =
        (corners[1].position == Vec2(high.x, low.y) && corners[3].position == Vec2(low.x, high.y)) ||
        (corners[1].position == Vec2(low.x, high.y) && corners[3].position == Vec2(high.x, low.y));
    if (!upright) return std::nullopt;
    return ui::Rect{glm::min(low, high), glm::max(low, high)};
}

namespace {

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

bool QuadBatch::Apart(const Run& run) const {
    if (run.quads == 1) return true;
    std::vector<ui::Rect> rects;
    for (size_t quad = run.first_quad; quad < run.first_quad + run.quads; ++quad) {
        const std::optional<ui::Rect> rect = Upright(quad);
        if (!rect) return false;
        if (std::ranges::any_of(rects, [&](const ui::Rect& other) { return Overlap(*rect, other); }))
            return false;
        rects.push_back(*rect);
    }
    return true;
}

void QuadBatch::FindPlain(Vec2 pixel_size, Vec2 unit_size, const PixelBox& box) {
    plain_runs_.clear();
    plain_indices_.clear();
    if (!draw_plain_colors) return;
    const float pixels_per_unit = pixel_size.x / unit_size.x;
    // Any pixel that a quad colours has its centre inside the box round its corners. An upright one meets
    // another only at its edges, which give each pixel to one of them; a slanted one may reach into the
    // pixels round that box as the driver rounds its corners.
    const float margin = unit_size.x / pixel_size.x;
    for (size_t i = 0; i < runs_.size(); ++i) {
        const Run& run = runs_[i];
        if (run.texture == 0 || sampled_run_ == i) continue;
        const size_t first = run.first_quad, end = first + run.quads;
        const auto plain_begin = plain_.begin() + static_cast<std::ptrdiff_t>(first);
        if (std::none_of(plain_begin, plain_begin + static_cast<std::ptrdiff_t>(run.quads),
                         [](const std::optional<Vec4>& plain) { return plain.has_value(); }))
            continue;
        // Upright ones only, as the panels are, whose size their corners tell at once.
        std::vector<size_t> candidates;
        for (size_t quad = first; quad < end; ++quad) {
            if (!plain_[quad]) continue;
            const std::optional<ui::Rect> rect = Upright(quad);
            if (!rect) continue;
            const Vec2 size = rect->size() * pixels_per_unit;
            if (size.x * size.y >= kLeastPlain) candidates.push_back(quad);
        }
        if (candidates.empty()) continue;
        const auto offset = [&](size_t quad) { return quad - first; };
        // The box round each quad's pixels, side by side, for scanning many at once.
        for (auto* side : {&low_x_, &low_y_, &high_x_, &high_y_}) side->resize(run.quads);
        for (size_t quad = first; quad < end; ++quad) {
            const QuadVertex* corners = &vertices_[quad * kCorners];
            Vec2 low = corners[0].position, high = low;
            for (size_t corner = 1; corner < kCorners; ++corner) {
                low = glm::min(low, corners[corner].position);
                high = glm::max(high, corners[corner].position);
            }
            const float reach = Upright(quad) ? 0 : margin;
            const size_t at = offset(quad);
            low_x_[at] = low.x - reach, low_y_[at] = low.y - reach;
            high_x_[at] = high.x + reach, high_y_[at] = high.y + reach;
        }
        // Whether any quad of [from, to) may share a pixel with `quad`. Each quad moved out of the rest is
        // taken out of the scans after it by a box that meets nothing.
        const auto blocked = [&](size_t quad, size_t from, size_t to) {
            const size_t at = offset(quad);
            const float left = low_x_[at], bottom = low_y_[at], right = high_x_[at], top = high_y_[at];
            int shared = 0;
            for (size_t other = offset(from); other < offset(to); ++other) {
                shared += static_cast<int>(low_x_[other] < right) & static_cast<int>(left < high_x_[other]) &
                          static_cast<int>(low_y_[other] < top) & static_cast<int>(bottom < high_y_[other]);
            }
            return shared > 0;
        };
        const auto take_out = [&](size_t quad) { low_x_[offset(quad)] = INFINITY; };
        // Before the rest, where every quad before it that it may share a pixel with goes before too; else
        // after the rest, where every quad after it that it may share a pixel with goes after too. A quad
        // that goes before shares no pixel with any quad before it that stays, so it bars none from going
        // after.
        before_.assign(run.quads, 0);
        after_.assign(run.quads, 0);
        for (const size_t quad : candidates) {
            before_[offset(quad)] = !blocked(quad, first, quad);
            if (before_[offset(quad)]) take_out(quad);
        }
        for (auto quad = candidates.rbegin(); quad != candidates.rend(); ++quad) {
            if (before_[offset(*quad)]) continue;
            after_[offset(*quad)] = !blocked(*quad, *quad + 1, end);
            if (after_[offset(*quad)]) take_out(*quad);
        }
        PlainRun plain{.run = i};
        const auto add_indices = [&](size_t quad) {
            const auto corner = static_cast<GLuint>(quad * kCorners);
            plain_indices_.insert(plain_indices_.end(),
                                  {corner, corner + 1, corner + 2, corner, corner + 2, corner + 3});
        };
        const auto add_plain = [&](const std::vector<std::uint8_t>& which, size_t& from, size_t& count) {
            from = plain_indices_.size();
            for (const size_t quad : candidates) {
                if (!which[offset(quad)]) continue;
                plain_pixels_drawn_ += Area(QuadPixels(quad, pixel_size, unit_size).Intersection(box));
                add_indices(vertices_.size() / kCorners);
                for (size_t corner = 0; corner < kCorners; ++corner) {
                    QuadVertex plain_corner = vertices_[quad * kCorners + corner];
                    plain_corner.color = *plain_[quad];
                    vertices_.push_back(plain_corner);
                }
            }
            count = plain_indices_.size() - from;
        };
        add_plain(before_, plain.first_before, plain.before);
        add_plain(after_, plain.first_after, plain.after);
        if (plain.before + plain.after == 0) continue;
        plain.first_rest = plain_indices_.size();
        plain_indices_.resize(plain.first_rest + (run.quads * kIndicesPerQuad));
        GLuint* index = plain_indices_.data() + plain.first_rest;
        for (size_t quad = first; quad < end; ++quad) {
            if (before_[offset(quad)] || after_[offset(quad)]) continue;
            const auto corner = static_cast<GLuint>(quad * kCorners);
            for (const size_t step : kTriangleCorners) *index++ = corner + static_cast<GLuint>(step);
        }
        plain_indices_.resize(static_cast<size_t>(index - plain_indices_.data()));
        plain.rest = plain_indices_.size() - plain.first_rest;
        plain_runs_.push_back(plain);
    }
}

void QuadBatch::FindTouching(Vec2 pixel_size, Vec2 unit_size, std::span<const PixelBox> boxes) {
    quad_pixels_.clear();
    for (size_t quad = 0; quad < quad_runs_.size(); ++quad)
        quad_pixels_.push_back(QuadPixels(quad, pixel_size, unit_size));
    touching_.clear();
    pieces_.clear();

    // Each box is listed in the strips of rows that it spans, so that a quad is tried only against the boxes
    // in its own strips, where a run of glyphs would otherwise try each of its quads against every box.
    int lowest = INT_MAX, highest = INT_MIN;
    for (const PixelBox& box : boxes) {
        if (box.empty()) continue;
        lowest = std::min(lowest, box.bottom);
        highest = std::max(highest, box.top);
    }
    if (lowest >= highest) return;
    const auto strip = [&](int row) { return static_cast<size_t>((row - lowest) / kStripRows); };
    const size_t strips = strip(highest - 1) + 1;
    strip_starts_.assign(strips + 1, 0);
    for (const PixelBox& box : boxes) {
        if (box.empty()) continue;
        for (size_t s = strip(box.bottom); s <= strip(box.top - 1); ++s) ++strip_starts_[s + 1];
    }
    for (size_t s = 0; s < strips; ++s) strip_starts_[s + 1] += strip_starts_[s];
    strip_boxes_.resize(strip_starts_.back());
    box_counts_.assign(strips, 0);  // Filled so far, for each strip.
    for (size_t b = 0; b < boxes.size(); ++b) {
        if (boxes[b].empty()) continue;
        for (size_t s = strip(boxes[b].bottom); s <= strip(boxes[b].top - 1); ++s)
            strip_boxes_[strip_starts_[s] + box_counts_[s]++] = static_cast<uint32_t>(b);
    }

    // The boxes do not overlap, so each run may be drawn in all of them before the next.
    for (size_t i = 0; i < runs_.size(); ++i) {
        // Each quad that touches a box, in the order of the quads; then sorted by box, keeping that order.
        touches_.clear();
        box_counts_.assign(boxes.size() + 1, 0);
        for (size_t quad = runs_[i].first_quad; quad < runs_[i].first_quad + runs_[i].quads; ++quad) {
            const PixelBox& pixels = quad_pixels_[quad];
            if (pixels.empty() || pixels.top <= lowest || pixels.bottom >= highest) continue;
            const size_t first_strip = strip(std::max(pixels.bottom, lowest));
            const size_t last_strip = strip(std::min(pixels.top, highest) - 1);
            for (size_t s = first_strip; s <= last_strip; ++s) {
                for (size_t k = strip_starts_[s]; k < strip_starts_[s + 1]; ++k) {
                    const uint32_t b = strip_boxes_[k];
                    // A box that shares several strips with the quad is tried in the first of them alone.
                    if (s != std::max(first_strip, strip(boxes[b].bottom))) continue;
                    if (pixels.Intersection(boxes[b]).empty()) continue;
                    touches_.push_back({b, static_cast<uint32_t>(quad)});
                    ++box_counts_[b + 1];
                }
            }
        }
        if (touches_.empty()) continue;
        for (size_t b = 0; b < boxes.size(); ++b) box_counts_[b + 1] += box_counts_[b];
        sorted_quads_.resize(touches_.size());
        for (const auto& [b, quad] : touches_) sorted_quads_[box_counts_[b]++] = quad;
        // Each box's count now ends where the next one's quads begin.
        size_t begin = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            const size_t end = box_counts_[b];
            if (end == begin) continue;
            const size_t first = touching_.size();
            for (size_t k = begin; k < end; ++k) {
                const auto corner = static_cast<GLuint>(sorted_quads_[k] * kCorners);
                touching_.insert(touching_.end(),
                                 {corner, corner + 1, corner + 2, corner, corner + 2, corner + 3});
            }
            pieces_.push_back({i, boxes[b], first, touching_.size() - first});
            begin = end;
        }
    }
}

std::optional<size_t> QuadBatch::SampledRun(Vec2 pixel_size, Vec2 unit_size) {
    if (!formats_) return std::nullopt;
    const PixelBox screen = Viewport(pixel_size);
    std::optional<size_t> largest;
    PixelBox largest_pixels;
    for (size_t i = 0; i < runs_.size(); ++i) {
        const Run& run = runs_[i];
        if (run.texture == 0 || run.clip || run.quads > kMostSampledQuads) continue;
        const PixelBox pixels = RunPixels(run, pixel_size, unit_size).Intersection(screen);
        if (Area(pixels) >= std::max(kLeastSampled, Area(largest_pixels) + 1) && Apart(run)) {
            largest = i;
            largest_pixels = pixels;
        }
    }
    if (!largest) {
        // A screen's colour is too much to keep for nothing, but it stays for the next such quad of the same
        // scene, as the lobby's panels come and go: the software renderer keeps what it drew with in its
        // spare lists of work until it uses them again, and pixels let go and made anew each time were as
        // likely to stay in memory. A new scene comes behind a loading screen.
        ForgetSampled();
        if (sampled_pixels_.size() != glm::ivec2(0) && SceneChanges::Current() != sampled_scene_)
            sampled_pixels_ = FrameTarget(true, false);
        return std::nullopt;
    }
    const Run& run = runs_[*largest];
    SampledQuad quad{.texture = run.texture, .pixel_size = pixel_size, .unit_size = unit_size};
    colors_.clear();
    for (size_t i = run.first_quad * kCorners; i < (run.first_quad + run.quads) * kCorners; ++i) {
        quad.corners.emplace_back(vertices_[i].position, vertices_[i].uv);
        colors_.push_back(vertices_[i].color);
    }
    // Only one that stays where it is and changes colour is drawn again and again over the same pixels:
    // one that moves would be drawn twice, and one that stays as it is is seldom drawn again at all.
    const bool pulses = steady_ == quad && steady_colors_ != colors_;
    steady_ = std::move(quad);
    std::swap(steady_colors_, colors_);
    const SampledQuad& steady = *steady_;
    if (sampled_ != steady) {
        if (!pulses || !Sample(run, largest_pixels, pixel_size, unit_size)) return std::nullopt;
        sampled_ = steady;
    }
    return largest;
}

bool QuadBatch::Sample(const Run& run, const PixelBox& pixels, Vec2 pixel_size, Vec2 unit_size) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const glm::ivec2 size(pixel_size);
    sampled_scene_ = SceneChanges::Current();
    // Of the window's size and formats, so that the quad lands on the same pixels at the same texture
    // positions: the driver rounds otherwise in a buffer whose rows run the other way.
    if (sampled_pixels_.size() != size && !sampled_pixels_.Allocate(size, *formats_)) {
        formats_.reset();
        sampled_pixels_ = FrameTarget(true, false);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sampled_pixels_.id());
    std::vector<PixelBox> quads;
    for (size_t quad = run.first_quad; quad < run.first_quad + run.quads; ++quad)
        quads.push_back(QuadPixels(quad, pixel_size, unit_size).Intersection(Viewport(pixel_size)));
    sampled_rows_ = RowsAround(quads);
    std::vector<QuadVertex>& white = sampled_boxes_;
    white.clear();
    for (size_t quad = run.first_quad; quad < run.first_quad + run.quads; ++quad) {
        for (const size_t corner : kTriangleCorners) {
            white.push_back(vertices_[quad * kCorners + corner]);
            white.back().color = Vec4(1);
        }
    }
    glBindVertexArray(sample_layout_.id());
    glBindBuffer(GL_ARRAY_BUFFER, sample_vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(white.size() * sizeof(QuadVertex)), white.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.left, pixels.bottom, pixels.right - pixels.left, pixels.top - pixels.bottom);
    // What the quad leaves of its pixels, at its edges, blends to nothing where boxes draw from them whole.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, size.x, size.y);
    const gl::Program& textured = programs_[1];
    textured.Use();
    glUniform2f(textured.Uniform("half_screen"), unit_size.x / 2, unit_size.y / 2);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(white.size()));
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    return true;
}

bool QuadBatch::DrawSampled(const Run& run, std::span<const Piece> pieces, Vec2 pixel_size, Vec2 unit_size) {
    const auto corners = std::span(vertices_).subspan(run.first_quad * kCorners, run.quads * kCorners);
    const Vec4 color = corners.front().color;
    if (!std::ranges::all_of(corners, [&](const QuadVertex& corner) { return corner.color == color; }))
        return false;
    // A rectangle that ends on pixel edges colours the pixels inside it and no others.
    const auto corner = [&](int x, int y) {
        return QuadVertex{
            .position = (Vec2(x, y) / pixel_size - 0.5f) * unit_size, .uv = Vec2(0), .color = color};
    };
    sampled_boxes_.clear();
    for (const Piece& piece : pieces) {
        // What lies beside the quads' rows is clear in the sampled pixels, and would blend to nothing.
        for (const PixelBox& row : sampled_rows_) {
            const PixelBox box = piece.box.Intersection(row);
            if (box.empty()) continue;
            sampled_pixels_drawn_ += Area(box);
            const QuadVertex low = corner(box.left, box.bottom), high = corner(box.right, box.top);
            const QuadVertex right = corner(box.right, box.bottom), left = corner(box.left, box.top);
            sampled_boxes_.insert(sampled_boxes_.end(), {low, right, high, low, high, left});
        }
    }
    fetch_program_.Use();
    glUniform2f(fetch_program_.Uniform("half_screen"), unit_size.x / 2, unit_size.y / 2);
    BindSampledPixels(pixel_size);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(sample_layout_.id());
    glBindBuffer(GL_ARRAY_BUFFER, sample_vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sampled_boxes_.size() * sizeof(QuadVertex)),
                 sampled_boxes_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sampled_boxes_.size()));
    glBindVertexArray(layout_.id());
    return true;
}

void QuadBatch::BindSampledPixels(Vec2 pixel_size) const {
    glUniform1i(fetch_program_.Uniform("top_row"),
                formats_->top_down ? static_cast<int>(pixel_size.y) - 1 : -1);
    glBindTexture(GL_TEXTURE_2D, sampled_pixels_.color_texture());
}

void QuadBatch::Draw(const Run& run, size_t first, size_t count, Vec2 pixel_size, Vec2 unit_size,
                     const PixelBox& area, bool plain) const {
    if (count == 0 || !Use(run, plain, pixel_size, unit_size, area)) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(GLuint)));
}

bool QuadBatch::Use(const Run& run, bool plain, Vec2 pixel_size, Vec2 unit_size, const PixelBox& area) const {
    const bool soft = run.clip && run.clip->softness != Vec2(0);
    const bool sampled = !plain && sampled_run_ && &run == &runs_[*sampled_run_];
    const gl::Program& program =
        sampled ? fetch_program_ : programs_[(run.texture != 0 && !plain) + 2 * soft];
    program.Use();
    glUniform2f(program.Uniform("half_screen"), unit_size.x / 2, unit_size.y / 2);
    PixelBox scissor = area;
    if (run.clip) {
        const auto to_pixels = [&](Vec2 point) {
            return glm::ivec2(glm::round(glm::clamp(point / unit_size + 0.5f, 0.0f, 1.0f) * pixel_size));
        };
        const glm::ivec2 corner = to_pixels(run.clip->area.min);
        const glm::ivec2 end = glm::max(to_pixels(run.clip->area.max), corner);
        scissor = scissor.Intersection({corner.x, corner.y, end.x, end.y});
    }
    if (scissor.empty()) return false;
    gl::SetEnabled(GL_SCISSOR_TEST, scissor != Viewport(pixel_size));
    glScissor(scissor.left, scissor.bottom, scissor.right - scissor.left, scissor.top - scissor.bottom);
    if (run.clip) {
        const ui::Rect& clip = run.clip->area;
        const Vec2 softness = glm::max(run.clip->softness, kSharpestEdge);
        glUniform4f(program.Uniform("clip"), clip.min.x, clip.min.y, clip.max.x, clip.max.y);
        glUniform2f(program.Uniform("softness"), softness.x, softness.y);
    }
    if (sampled) {
        BindSampledPixels(pixel_size);
    } else if (!plain) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
    }
    return true;
}

}  // namespace engine::desktop
