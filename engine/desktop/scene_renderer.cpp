#include "engine/desktop/scene_renderer.h"

#include <algorithm>
#include <cstring>
#include <glm/matrix.hpp>
#include <optional>
#include <stdexcept>

#include "engine/core/scene_changes.h"
#include "engine/core/screen.h"

namespace engine::desktop {
namespace {

/// The software renderer shades and sorts triangles into tiles on our thread and fills the tiles on its own
/// threads, which start only on the work handed to them: handed over in runs of this many, the first runs
/// are filled while the later ones are sorted, rather than all at the end of the frame.
constexpr int kTrianglesAHandOver = 8000;
/// The frame's first run goes over as soon as it is this long, even within a drawing, so that the driver's
/// threads start on the scenery while the rest is still being sorted.
constexpr int kFirstHandOver = 2000;

bool scenery_first = true;

/// A mesh that has been drawn in this many frames stays: one made for a single frame, as particles are, is
/// gone by then, and would only be fetched back by what tells frames apart.
constexpr int kFramesBeforeLettingGo = 2;

template <class T>
void Upload(GLenum target, const gl::Buffer& buffer, const std::vector<T>& items) {
    glBindBuffer(target, buffer.id());
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), GL_STATIC_DRAW);
}

/// What the buffer holds, or nothing when the driver will not say.
template <class T>
std::optional<std::vector<T>> ReadBack(GLuint buffer, size_t count) {
    std::vector<T> items(count);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(T));
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    const void* mapped =
        bytes == 0 ? nullptr : glMapBufferRange(GL_COPY_READ_BUFFER, 0, bytes, GL_MAP_READ_BIT);
    if (mapped) {
        std::memcpy(static_cast<void*>(items.data()), mapped, static_cast<size_t>(bytes));
        glUnmapBuffer(GL_COPY_READ_BUFFER);
    }
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    if (!mapped && bytes != 0) return std::nullopt;
    return items;
}

/// Limits drawing to `area`, or lets it fill the screen.
void Scissor(const PixelBox& area) {
    gl::SetEnabled(GL_SCISSOR_TEST, area != PixelBox{0, 0, Screen::width(), Screen::height()});
    glScissor(area.left, area.bottom, area.right - area.left, area.top - area.bottom);
}

void Clear(const CameraPicture& picture, const PixelBox& area) {
    const glm::ivec4& viewport = picture.area;
    Scissor({std::max(area.left, viewport[0]), std::max(area.bottom, viewport[1]),
             std::min(area.right, viewport[0] + viewport[2]), std::min(area.top, viewport[1] + viewport[3])});
    glDepthMask(GL_TRUE);
    glClearColor(picture.background.r, picture.background.g, picture.background.b, 1);
    // The stencil starts empty under a camera's picture, as boxes redrawn over it expect; an overlay keeps
    // the boxes marked in it.
    glClear(GL_DEPTH_BUFFER_BIT | (picture.overlay ? 0 : GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    Scissor(area);
}

}  // namespace

SceneRenderer::UploadedMesh::UploadedMesh(const std::shared_ptr<const Mesh>& mesh)
    : mesh(mesh),
      vertex_count(mesh->vertices().size()),
      index_count(static_cast<std::uint32_t>(mesh->indices().size())) {
    glBindVertexArray(layout.id());
    std::vector<PackedVertex> packed;
    packed.reserve(vertex_count);
    for (const Vertex& vertex : mesh->vertices()) packed.push_back(PackedVertex::Pack(vertex));
    Upload(GL_ARRAY_BUFFER, vertices, packed);
    Upload(GL_ELEMENT_ARRAY_BUFFER, indices, mesh->indices());
    SceneShader::SetAttributes();
}

GLuint SceneRenderer::UploadedMesh::ReversedLayout() {
    if (reversed_layout) return reversed_layout->id();
    // From the driver's copy when the mesh has let go of its own, which asking it would fetch back for good.
    const std::shared_ptr<const Mesh> held = mesh.lock();
    std::optional<std::vector<std::uint32_t>> corners;
    if (!held || !held->holds_vertices()) corners = ReadBack<std::uint32_t>(indices.id(), index_count);
    if (!corners) corners = held ? held->indices() : std::vector<std::uint32_t>{};
    std::vector<std::uint32_t> reversed;
    reversed.reserve(corners->size());
    for (size_t end = corners->size() - corners->size() % 3; end >= 3; end -= 3)
        reversed.insert(reversed.end(), corners->begin() + static_cast<std::ptrdiff_t>(end - 3),
                        corners->begin() + static_cast<std::ptrdiff_t>(end));
    reversed_layout.emplace();
    glBindVertexArray(reversed_layout->id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
    Upload(GL_ELEMENT_ARRAY_BUFFER, reversed_indices, reversed);
    SceneShader::SetAttributes();
    return reversed_layout->id();
}

SceneRenderer::UploadedMesh::~UploadedMesh() {
    // The map's own hold on the mesh is the one that is left when nobody else wants it.
    const std::shared_ptr<const Mesh> held = mesh.lock();
    if (held && mesh.use_count() > 2) held->TakeBackVertices();
}

bool SceneRenderer::ReadsBuffersBack() {
    const gl::Buffer probe;
    const std::vector<std::uint32_t> written{0x12345678u, 0x9ABCDEF0u};
    Upload(GL_ARRAY_BUFFER, probe, written);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const bool reads = ReadBack<std::uint32_t>(probe.id(), written.size()) == written;
    glGetError();
    return reads;
}

void SceneRenderer::DrawSceneryFirst(bool first) { scenery_first = first; }

void SceneRenderer::BeginFrame() {
    statistics_ = {};
    triangles_unsent_ = 0;
    handed_over_ = false;
    copied_still_ = false;
    // Whatever the copies held is gone with the scene, and a new scene comes behind a loading screen.
    if (const int scene = SceneChanges::Current(); scene != scene_) {
        stills_.clear();
        spare_copy_.reset();
        scene_ = scene;
    }
    std::erase_if(meshes_, [](const auto& entry) { return entry.first.use_count() == 1; });
    std::erase_if(textures_, [](const auto& entry) { return entry.second.source.expired(); });
    if (!reads_buffers_) return;
    for (auto& [mesh, uploaded] : meshes_) {
        if (++uploaded.frames != kFramesBeforeLettingGo) continue;
        mesh->LetGoOfVertices([vertices = uploaded.vertices.id(), count = uploaded.vertex_count,
                               indices = uploaded.indices.id(), index_count = mesh->whole().count] {
            const std::optional<std::vector<PackedVertex>> packed = ReadBack<PackedVertex>(vertices, count);
            std::optional<std::vector<std::uint32_t>> corners = ReadBack<std::uint32_t>(indices, index_count);
            if (!packed || !corners)
                throw std::runtime_error("the graphics driver no longer gives a mesh's vertices back");
            Mesh::Geometry geometry{.vertices = {}, .indices = std::move(*corners)};
            geometry.vertices.reserve(packed->size());
            for (const PackedVertex& vertex : *packed) geometry.vertices.push_back(vertex.Unpack());
            return geometry;
        });
    }
}

void SceneRenderer::BindTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    const std::shared_ptr<const Image>& image = texture->shown();
    const auto [entry, fresh] = textures_.try_emplace(image.get());
    UploadedTexture& uploaded = entry->second;
    const bool same = !fresh && uploaded.source.lock() == image && uploaded.width == image->width &&
                      uploaded.height == image->height;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, uploaded.name.id());
    if (same && uploaded.revision == image->revision) return;

    // Only what changed since the last upload, when the picture still knows; image rows run bottom up, as
    // texture rows do.
    const std::optional<PixelBox> changed = same ? image->ChangedSince(uploaded.revision) : std::nullopt;
    uploaded.source = image;
    uploaded.revision = image->revision;
    uploaded.width = image->width;
    uploaded.height = image->height;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image->width);
    if (changed) {
        if (!changed->empty())
            glTexSubImage2D(GL_TEXTURE_2D, 0, changed->left, changed->bottom, changed->right - changed->left,
                            changed->top - changed->bottom, GL_RGBA, GL_UNSIGNED_BYTE,
                            &image->at(changed->left, changed->bottom));
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    ++statistics_.texture_uploads;
}

void SceneRenderer::Draw(const CameraPicture& picture, const PixelBox& area) {
    if ((picture.drawings.empty() && picture.overlay) || area.empty()) return;

    const auto see_through = std::ranges::find_if(
        picture.drawings, [](const Drawing& drawing) { return drawing.material.IsSeeThrough(); });
    const std::span opaque(picture.drawings.begin(), see_through);
    std::vector<Drawing> moving;
    // A frame drawn only in part leaves the rest as it was, and has nothing to copy.
    const bool whole = area == PixelBox{0, 0, Screen::width(), Screen::height()};
    glViewport(picture.area[0], picture.area[1], picture.area[2], picture.area[3]);
    const bool cleared = picture.overlay || !picture.camera || !whole || !DrawStill(picture, moving);
    if (cleared) {
        Clear(picture, area);
        moving.assign(opaque.begin(), opaque.end());
    }
    DrawRest(picture, moving, {}, cleared);
}

bool SceneRenderer::KeepsStill(const CameraPicture& picture) const {
    const auto still = stills_.find(picture.camera);
    // The boxes drawn over it are marked in the stencil.
    if (!picture.camera || picture.overlay || still == stills_.end() || !still->second.usable() ||
        !still->second.stenciled())
        return false;
    if (picture.area != glm::ivec4(0, 0, Screen::width(), Screen::height())) return false;
    std::vector<Drawing> moving;
    const std::vector<Drawing> standing = still->second.Standing(picture, moving);
    return !standing.empty() && still->second.Holds(picture, standing) && !still->second.outgrown();
}

std::optional<std::vector<Drawing>> SceneRenderer::StillMoving(const CameraPicture& picture) {
    StillScene& still = stills_[picture.camera];
    std::vector<Drawing> moving;
    const std::vector<Drawing> standing = still.Sort(picture, moving);
    if (!still.Holds(picture, standing)) return std::nullopt;
    return still.Unheld(picture);
}

bool SceneRenderer::RestoreStill(const CameraPicture& picture, const RedrawArea& area,
                                 std::span<const PixelBox> flat, std::span<const PixelBox> deep) {
    StillScene& still = stills_[picture.camera];
    if (!still.CopyOut(flat, deep)) return false;
    statistics_.copied += static_cast<int>(still.held_count());
    statistics_.boxes = static_cast<int>(area.boxes().size());
    statistics_.box_pixels += Area(area.boxes());
    copied_still_ = true;
    return true;
}

void SceneRenderer::DrawOver(const CameraPicture& picture, std::span<const Drawing> moving,
                             const PixelBox& area, std::span<const Drawing> unmasked) {
    glViewport(picture.area[0], picture.area[1], picture.area[2], picture.area[3]);
    Scissor(area);
    // What is drawn in a few boxes over the copy is soon filled however it is handed over, and each hand-over
    // wakes every one of the driver's threads: in the idle hall, whose role alone is a run, that cost more
    // than the wait it saved.
    hands_over_ = false;
    DrawRest(picture, moving, unmasked);
    hands_over_ = true;
}

void SceneRenderer::DrawRest(const CameraPicture& picture, std::span<const Drawing> opaque,
                             std::span<const Drawing> unmasked, bool cleared) {
    const auto see_through = std::ranges::find_if(
        picture.drawings, [](const Drawing& drawing) { return drawing.material.IsSeeThrough(); });
    SetScene(picture);
    glDepthFunc(GL_LEQUAL);
    const auto draw = [&](const Drawing& drawing) {
        if (!unmasked.empty()) {
            gl::SetEnabled(GL_STENCIL_TEST, std::ranges::none_of(unmasked, [&](const Drawing& free) {
                               return SameDrawing(free, drawing);
                           }));
        }
        Draw(drawing);
    };
    if (cleared && hands_over_) {
        DrawOpaque(opaque);
    } else {
        for (const Drawing& drawing : opaque) draw(drawing);
    }
    for (const Drawing& drawing : std::span(see_through, picture.drawings.end())) draw(drawing);

    glBindVertexArray(0);
    for (const GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST})
        glDisable(capability);
}

void SceneRenderer::DrawOpaque(std::span<const Drawing> opaque) {
    // The scenery is the most of the driver's threads' work, and nearest first it comes after every body,
    // whose triangles they would wait for. Those nearer than it, drawn after it last to first and only
    // where they are strictly nearer than what is there, leave every pixel and every depth as before: of
    // the fragments nearest at a pixel, the one that was drawn last still shows. That holds over depth
    // cleared, not over a copy drawn earlier, nor with a drawing that ignores depth.
    const auto scenery =
        std::ranges::find_if(opaque, [](const Drawing& drawing) { return drawing.mesh->tiled(); });
    const bool by_depth =
        std::ranges::all_of(opaque, [](const Drawing& drawing) { return drawing.material.depth_test; });
    if (!scenery_first || !by_depth || scenery == opaque.end() || scenery == opaque.begin()) {
        for (const Drawing& drawing : opaque) Draw(drawing);
        return;
    }
    Draw(*scenery);
    statistics_.drawn_after_scenery += static_cast<int>(scenery - opaque.begin());
    glDepthFunc(GL_LESS);
    for (auto nearer = scenery; nearer != opaque.begin();) Draw(*--nearer, /*reversed=*/true);
    glDepthFunc(GL_LEQUAL);
    for (auto further = scenery + 1; further != opaque.end(); ++further) Draw(*further);
}

bool SceneRenderer::holds_still() const {
    return std::ranges::any_of(stills_, [](const auto& entry) { return entry.second.held_count() > 0; });
}

void SceneRenderer::KeepOnly(const std::vector<CameraPicture>& pictures) {
    for (auto entry = stills_.begin(); entry != stills_.end();) {
        const auto taken = [&](const CameraPicture& picture) { return picture.camera == entry->first; };
        if (std::ranges::any_of(pictures, taken)) {
            ++entry;
            continue;
        }
        if (!spare_copy_) spare_copy_ = entry->second.LetGo();
        entry = stills_.erase(entry);
    }
}

bool SceneRenderer::DrawStill(const CameraPicture& picture, std::vector<Drawing>& moving) {
    StillScene& still = stills_[picture.camera];
    if (!still.usable()) return false;
    const std::vector<Drawing> standing = still.Sort(picture, moving);
    still.ForgetStale(picture);
    if (standing.empty()) return false;
    // Until the copy is worth drawing again, what stopped is drawn over it.
    const bool held = still.Holds(picture, standing) && !(still.outgrown() && still.worth_drawing());
    if (!held && !still.worth_drawing()) return false;
    if (held) moving = still.Unheld(picture);
    if (!held) {
        if (still.BeginDrawing(picture, standing, spare_copy_)) ++statistics_.copy_buffers_made;
        ++statistics_.copies_drawn;
        Clear(picture, {0, 0, Screen::width(), Screen::height()});
        SetScene(picture);
        glDepthFunc(GL_LEQUAL);
        for (const Drawing& drawing : standing) Draw(drawing);
        for (const GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST}) glDisable(capability);
    }
    if (still.CopyOut()) {
        if (held) statistics_.copied += static_cast<int>(still.held_count());
        copied_still_ = true;
        return true;
    }
    moving.clear();
    return false;
}

void SceneRenderer::SetScene(const CameraPicture& picture) const {
    for (const SceneShader& shader : shaders_) shader.SetScene(picture.view, picture.light);
}

void SceneRenderer::Draw(const Drawing& drawing, bool reversed) {
    const Material& material = drawing.material;
    shaders_[!drawing.mesh->bones().empty() + 2 * (material.texture != nullptr)].Use(drawing);
    BindTexture(material.texture);
    UploadedMesh& uploaded = meshes_.try_emplace(drawing.mesh, drawing.mesh).first->second;
    glBindVertexArray(reversed ? uploaded.ReversedLayout() : uploaded.layout.id());
    const std::uint32_t reversed_from = reversed ? uploaded.index_count : 0;

    const bool solid = material.blend == Material::Blend::kOpaque;
    gl::SetEnabled(GL_DEPTH_TEST, material.depth_test);
    glDepthMask(solid);
    gl::SetEnabled(GL_CULL_FACE, !material.two_sided);
    glFrontFace(glm::determinant(drawing.poses[0]) < 0 ? GL_CCW : GL_CW);
    gl::SetEnabled(GL_BLEND, material.IsSeeThrough());
    glBlendFunc(GL_SRC_ALPHA, material.blend == Material::Blend::kAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);

    if (solid && material.IsSeeThrough()) {
        // Depth first, so that a fading body shows only its nearest surface and not the shapes inside it.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawRanges(drawing, reversed_from);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    DrawRanges(drawing, reversed_from);
}

void SceneRenderer::DrawRanges(const Drawing& drawing, std::uint32_t reversed_from) {
    const auto draw = [&](const IndexRange& range) {
        // The same triangles in the reversed list end where they began in the mesh's own.
        const std::uint32_t first =
            reversed_from > 0 ? reversed_from - range.first - range.count : range.first;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
        ++statistics_.draw_calls;
        statistics_.triangles += static_cast<int>(range.count / 3);
        triangles_unsent_ += static_cast<int>(range.count / 3);
        if (hands_over_ && !handed_over_ && triangles_unsent_ >= kFirstHandOver) HandOver();
    };
    if (reversed_from > 0) {
        std::for_each(drawing.ranges.rbegin(), drawing.ranges.rend(), draw);
    } else {
        std::ranges::for_each(drawing.ranges, draw);
    }
    if (hands_over_ && triangles_unsent_ >= kTrianglesAHandOver) HandOver();
}

void SceneRenderer::HandOver() {
    glFlush();
    triangles_unsent_ = 0;
    handed_over_ = true;
}

}  // namespace engine::desktop
