#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/image.h"
#include "engine/desktop/frame_target.h"
#include "engine/desktop/gl.h"
#include "engine/desktop/redraw_area.h"
#include "engine/ui/painter.h"

namespace engine::desktop {

struct QuadVertex {
    Vec2 position;  ///< In interface space.
    Vec2 uv;
    Vec4 color;  ///< With premultiplied alpha.
};

/// Gathers the interface's quads and draws each run that shares a texture and a clip in one call.
class QuadBatch {
public:
    QuadBatch();

    /// Whether quads are drawn in their plain colour where they may be, as they are unless told otherwise:
    /// off, every quad samples its texture, which draws the same pixels at a higher cost.
    static void DrawPlainColors(bool plain);

    void SetClip(const std::optional<ui::Clip>& clip) { clip_ = clip; }
    /// Texture 0 draws plain colour. `opaque`, in interface space, is where the quad hides all beneath it.
    /// `plain` is the colour that the quad comes out in, premultiplied, where its texture is one colour
    /// under the whole of it: drawn without sampling, it costs the software renderer far less a pixel.
    void Add(GLuint texture, const std::array<QuadVertex, 4>& quad,
             const std::optional<ui::Rect>& opaque = std::nullopt,
             const std::optional<Vec4>& plain = std::nullopt);
    /// Where what was added would come out otherwise than what the last flush drew, in pixels of a viewport
    /// of `pixel_size` that shows `unit_size` units. Covers at least every pixel that would differ.
    RedrawArea ChangedSinceFlush(Vec2 pixel_size, Vec2 unit_size) const;
    /// Draws what was added within `area`, and forgets it; what was added stays what the next frame is told
    /// apart from. The viewport is `pixel_size`, and shows `unit_size` units. An area of several boxes is cut
    /// into boxes that do not overlap, each drawn on its own within its scissor, with only the quads that
    /// touch it: the software renderer shades every pixel of a quad that reaches it, but only inside the
    /// scissor, and a see-through quad must not blend twice where boxes overlap. A quad drawn from its
    /// sampled pixels is drawn in all of them at once.
    void Flush(Vec2 pixel_size, Vec2 unit_size, const RedrawArea& area);
    /// Of the last flush, the pixels drawn from those that a pulsing picture sampled.
    long sampled_pixels() const { return sampled_pixels_drawn_; }
    /// Of the last flush, the pixels of quads drawn in their plain colour.
    long plain_pixels() const { return plain_pixels_drawn_; }
    /// Forgets the pixels that a quad sampled, once its texture may have been drawn over.
    void ForgetSampled() {
        sampled_.reset();
        steady_.reset();
    }
    /// Forgets what was added, without drawing it.
    void Discard() {
        vertices_.clear();
        runs_.clear();
        quad_runs_.clear();
        opaque_.clear();
        plain_.clear();
    }

private:
    struct Run {
        GLuint texture;
        std::optional<ui::Clip> clip;
        size_t first_quad;
        size_t quads = 0;
    };
    /// The quads of a run as they sample their texture: which, where and at what texture positions, on what
    /// viewport.
    struct SampledQuad {
        GLuint texture = 0;
        std::vector<Vec4> corners;  ///< Position, then uv.
        Vec2 pixel_size{0};
        Vec2 unit_size{0};
        bool operator==(const SampledQuad&) const = default;
    };

    void Upload();
    struct Piece;
    /// Draws the sampled run within the pieces' boxes in one call, as rectangles that fetch its pixels, where
    /// the scissor would take a call for each box. False, drawing nothing, when its colour is not the same
    /// all over, which the rectangles would spread otherwise.
    bool DrawSampled(const Run& run, std::span<const Piece> pieces, Vec2 pixel_size, Vec2 unit_size);
    /// For the fetching program, in use: the pixels that the sampled quad left, and how their rows run.
    void BindSampledPixels(Vec2 pixel_size) const;
    /// Draws `count` indices from `first` of the bound index buffer, as the run says; `plain`, in the
    /// quads' own colour without sampling.
    void Draw(const Run& run, size_t first, size_t count, Vec2 pixel_size, Vec2 unit_size,
              const PixelBox& area, bool plain = false) const;
    /// Readies the run's program, clip and scissor within `area`, sampling its texture unless `plain`;
    /// false when the run's clip leaves nothing of the area.
    bool Use(const Run& run, bool plain, Vec2 pixel_size, Vec2 unit_size, const PixelBox& area) const;

    /// Of a run drawn within one box, the indices in `plain_indices_` of its quads drawn in their plain
    /// colour before the others, of the rest, and of those drawn plain after them.
    struct PlainRun {
        size_t run;
        size_t first_before, before;
        size_t first_rest, rest;
        size_t first_after, after;
    };
    /// Into `plain_runs_`, the runs that draw quads in their plain colour within `box`: each such quad that
    /// is large enough, and that can be drawn before all the rest of its run or after it without changing
    /// which of two quads is drawn over the other where they share a pixel. Those quads get corners of
    /// their own in that colour, after all the others, before the corners are sent.
    void FindPlain(Vec2 pixel_size, Vec2 unit_size, const PixelBox& box);
    /// The rectangle that the quad covers, when it is upright.
    std::optional<ui::Rect> Upright(size_t quad) const;

    /// The pixels that the quad may colour, with one to spare against rounding.
    PixelBox QuadPixels(size_t quad, Vec2 pixel_size, Vec2 unit_size) const;
    /// Round all the run's quads, as `QuadPixels`.
    PixelBox RunPixels(const Run& run, Vec2 pixel_size, Vec2 unit_size) const;
    /// Whether no pixel lies under two of the run's quads: one quad, or upright ones that at most meet at
    /// their edges, as a picture's bands do.
    bool Apart(const Run& run) const;
    /// Into `touching_`, for each run in turn, the indices of its quads that touch each of the boxes, and
    /// into `pieces_` where they lie, for each run and box that has any.
    void FindTouching(Vec2 pixel_size, Vec2 unit_size, std::span<const PixelBox> boxes);
    /// Where the quads from `first` on are opaque over pixels of `over`, those that meet edge to edge
    /// joined, largest first.
    std::vector<ui::Rect> JoinedOpaque(size_t first, const PixelBox& over, Vec2 pixel_size,
                                       Vec2 unit_size) const;
    /// The pixels that `opaque`, one of the rectangles `hiding` that hide what is beneath them, surely hides.
    static PixelBox HiddenPixels(const ui::Rect& opaque, std::span<const ui::Rect> hiding, Vec2 pixel_size,
                                 Vec2 unit_size);
    /// Whether the quad `index` of this frame is the quad `last` of the last flush.
    bool SameQuad(size_t index, size_t last) const;
    /// The run that this flush draws from the pixels that its quads sampled, which it samples first if need
    /// be: the largest unclipped textured run of quads that lie apart, a picture or its bands, once it stays
    /// where it was in the last flush and changes only its colour.
    std::optional<size_t> SampledRun(Vec2 pixel_size, Vec2 unit_size);
    /// Draws the run's quads, white, into `sampled_pixels_` as they would be drawn into the bound
    /// framebuffer.
    bool Sample(const Run& run, const PixelBox& pixels, Vec2 pixel_size, Vec2 unit_size);

    /// A software renderer pays for every shader instruction, so each run gets only those it needs.
    /// Indexed by textured + 2 * soft.
    std::array<gl::Program, 4> programs_;
    gl::VertexArray layout_;
    gl::Buffer vertex_buffer_;
    gl::Buffer index_buffer_;
    size_t indexed_quads_ = 0;
    /// The quads of one run that touch one box, drawn within it.
    struct Piece {
        size_t run;
        PixelBox box;
        size_t first;  ///< In `touching_`.
        size_t count;
    };
    gl::Buffer touching_buffer_;
    std::vector<GLuint> touching_;
    std::vector<Piece> pieces_;
    std::vector<PixelBox> quad_pixels_;  ///< Each quad's, while they are found.
    std::vector<size_t> strip_starts_;   ///< Where each strip of rows' boxes begin in `strip_boxes_`.
    std::vector<uint32_t> strip_boxes_;  ///< The boxes that reach into each strip, in their order.
    std::vector<size_t> box_counts_;     ///< For the strips, then for the boxes, while they are counted.
    struct Touch {
        uint32_t box, quad;
    };
    std::vector<Touch> touches_;          ///< The run's quads that touch a box, as they are found.
    std::vector<uint32_t> sorted_quads_;  ///< Those quads, box by box.

    std::optional<ui::Clip> clip_;
    std::vector<QuadVertex> vertices_;
    std::vector<Run> runs_;
    std::vector<uint32_t> quad_runs_;              ///< Each quad's run.
    std::vector<std::optional<ui::Rect>> opaque_;  ///< Each quad's.
    std::vector<std::optional<Vec4>> plain_;       ///< Each quad's.

    std::vector<PlainRun> plain_runs_;
    std::vector<GLuint> plain_indices_;
    std::vector<std::uint8_t> before_, after_;  ///< Of the quads of a run, while they are found.
    /// Round the pixels that each quad of the run may colour.
    std::vector<float> low_x_, low_y_, high_x_, high_y_;
    gl::Buffer plain_index_buffer_;
    long plain_pixels_drawn_ = 0;

    /// What a large picture that stays where it is samples from its texture, pixel for pixel, in a
    /// framebuffer like the window's, so that while only its colour changes, as the hall's pulsing halo does,
    /// each frame fetches one texel a pixel: filtering a shrunken picture costs the software renderer far
    /// more, and gives the same pixels. None where the window's buffers cannot be matched.
    std::optional<FrameFormats> formats_;
    gl::Program fetch_program_;
    FrameTarget sampled_pixels_{/*sampled=*/true, /*with_depth=*/false};
    int sampled_scene_ = 0;  ///< The scene that they were last drawn in.
    gl::VertexArray sample_layout_;
    gl::Buffer sample_vertices_;
    std::optional<SampledQuad> sampled_;  ///< The quads whose pixels it holds.
    std::optional<SampledQuad> steady_;   ///< The last flush's candidate.
    std::vector<Vec4> steady_colors_;     ///< Its corners' colours.
    std::vector<Vec4> colors_;            ///< This flush's candidate's, while they are compared.
    std::optional<size_t> sampled_run_;   ///< This flush's run that draws from them.
    /// Rows apart that hold every pixel that the sampled quads may colour.
    std::vector<PixelBox> sampled_rows_;
    long sampled_pixels_drawn_ = 0;
    std::vector<QuadVertex> sampled_boxes_;  ///< The rectangles that it is drawn in, or the white quads.

    std::vector<QuadVertex> flushed_vertices_;
    std::vector<Run> flushed_runs_;
    std::vector<uint32_t> flushed_quad_runs_;
};

}  // namespace engine::desktop
