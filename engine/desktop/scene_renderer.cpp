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
    : mesh(mesh), vertex_count(mesh->vertices().size()) {
    glBindVertexArray(layout.id());
    std::vector<PackedVertex> packed;
    packed.reserve(vertex_count);
    for (const Vertex& vertex : mesh->vertices()) packed.push_back(PackedVertex::Pack(vertex));
    Upload(GL_ARRAY_BUFFER, vertices, packed);
    Upload(GL_ELEMENT_ARRAY_BUFFER, indices, mesh->indices());
    SceneShader::SetAttributes();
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

void SceneRenderer::BeginFrame() {
    statistics_ = {};
    triangles_unsent_ = 0;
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
    if (picture.overlay || !picture.camera || !whole || !DrawStill(picture, moving)) {
        Clear(picture, area);
        moving.assign(opaque.begin(), opaque.end());
    }
    DrawRest(picture, moving);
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
                             std::span<const Drawing> unmasked) {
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
    for (const Drawing& drawing : opaque) draw(drawing);
    for (const Drawing& drawing : std::span(see_through, picture.drawings.end())) draw(drawing);

    glBindVertexArray(0);
    for (const GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST})
        glDisable(capability);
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

void SceneRenderer::Draw(const Drawing& drawing) {
    const Material& material = drawing.material;
    shaders_[!drawing.mesh->bones().empty() + 2 * (material.texture != nullptr)].Use(drawing);
    BindTexture(material.texture);
    glBindVertexArray(meshes_.try_emplace(drawing.mesh, drawing.mesh).first->second.layout.id());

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
        DrawRanges(drawing);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    DrawRanges(drawing);
}

void SceneRenderer::DrawRanges(const Drawing& drawing) {
    for (const IndexRange& range : drawing.ranges) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)));
        ++statistics_.draw_calls;
        statistics_.triangles += static_cast<int>(range.count / 3);
        triangles_unsent_ += static_cast<int>(range.count / 3);
    }
    if (hands_over_ && triangles_unsent_ >= kTrianglesAHandOver) {
        glFlush();
        triangles_unsent_ = 0;
    }
}

}  // namespace engine::desktop
