/*
 * Helpers for scene objects: placing and finding them, merging skinned meshes, measuring bounds,
 * aiming cameras, taking pictures and filling in UI text and images. World bounds come from
 * transformed mesh corners; the camera functions build on them, and Screenshot builds on the
 * camera functions. Combine packs the skins' textures into an atlas and remaps vertices, bones and
 * blend shapes to one renderer. Asynchronous image loads are numbered per object in two static
 * registries, so that a late result cannot replace a newer picture.
 */
#include "host/core/game_object_extension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>
#include "engine/core/data.h"
#include "engine/core/render_target.h"
#include "engine/core/screen.h"
#include "engine/scene/mesh.h"

#include "engine/scene/snapshot.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "host/core/asset_loader.h"
#include "host/core/client_console.h"

namespace Tavrin::GameObjectExtension {
namespace {

/// What a clone's name ends with; pictures drop it.
constexpr std::string_view kCloneSuffix = "(Clone)";

/// The renderers' world bounds at and below the object, among what is active.
std::vector<engine::Bounds> RendererBounds(const Object& object) {
    std::vector<engine::Bounds> found;
    object.Visit(engine::Search::kActive, [&](const Object& node) {
        const auto own = OwnRendererBounds(node);
        found.insert(found.end(), own.begin(), own.end());
    });
    return found;
}

// The box is axis-aligned, so taking in its two extreme corners takes in all of it.
void Grow(engine::Bounds& box, const engine::Bounds& by) {
    box.Enclose(by.least);
    box.Enclose(by.most);
}

/// An empty box at a point: both corners there.
engine::Bounds At(const Vec3& point) {
    engine::Bounds box;
    box.Enclose(point);
    return box;
}

/// The textures of several skins in one picture, stacked bottom to top, with a white corner for skins that
/// have none. One texture shared by every skin is used as it is.
class TextureAtlas {
public:
    // Textures are told apart by pointer, and a missing one counts as one more entry. For textures
    // of 256x128 and 64x64 plus a plain skin, the picture is 256 wide and 128 + 64 + 2 = 194 high.
    explicit TextureAtlas(const std::vector<Ref<engine::SkinnedMeshRenderer>>& skins) {
        std::vector<std::shared_ptr<engine::Texture>> distinct;
        for (const auto& skin : skins) {
            const auto& texture = skin->material().texture;
            if (std::ranges::find(distinct, texture) == distinct.end()) distinct.push_back(texture);
        }
        // Also the case when no skin has a texture: the single entry is null, and so is the
        // result. Regions cover the full 0 to 1 range, so coordinates inside it are unchanged.
        if (distinct.size() == 1) {
            texture_ = distinct.front();
            regions_.assign(skins.size(), {0, 0, 1, 1});
            return;
        }
        constexpr int kPlainSize = 2;
        int width = kPlainSize, height = 0;
        for (const auto& texture : distinct) {
            width = std::max(width, texture ? texture->width() : kPlainSize);
            height += texture ? texture->height() : kPlainSize;
        }
        engine::Image image(width, height);
        std::vector<engine::Vec4> placed;
        int bottom = 0;
        for (const auto& texture : distinct) {
            const engine::Image plain(kPlainSize, kPlainSize, {255, 255, 255, 255});
            // A texture narrower than the picture fills only the left part of its rows; its region
            // ends at its own width, so the rest is not addressed.
            const engine::Image& source = texture ? texture->image() : plain;
            for (int y = 0; y < source.height; ++y)
                std::copy_n(&source.at(0, y), source.width, &image.at(0, bottom + y));
            // Plain skins read the middle of their white block, away from its neighbours.
            const float inset = texture ? 0.0f : 0.5f;
            // A region holds the lower corner in x and y and the upper corner in z and w, as
            // fractions of the whole picture. In a picture of 256x194, a plain block starting at
            // row 192 gets x from 0.5/256 to 1.5/256 and y from 192.5/194 to 193.5/194.
            placed.push_back(
                {inset / static_cast<float>(width),
                 (static_cast<float>(bottom) + inset) / static_cast<float>(height),
                 (static_cast<float>(source.width) - inset) / static_cast<float>(width),
                 (static_cast<float>(bottom + source.height) - inset) / static_cast<float>(height)});
            bottom += source.height;
        }
        for (const auto& skin : skins) {
            // The search cannot fail, since the distinct list was built from these same skins.
            const auto at = std::ranges::find(distinct, skin->material().texture) - distinct.begin();
            regions_.push_back(placed[static_cast<std::size_t>(at)]);
        }
        texture_ = std::make_shared<engine::Texture>(std::move(image), "Combined");
    }

    // Coordinates are clamped first, because a value beyond 0 to 1 would land in a neighbour's
    // region. A texture that repeats therefore shows its edge instead: 1.7 is read as 1.
    engine::Vec2 Place(std::size_t skin, engine::Vec2 uv) const {
        const engine::Vec4& region = regions_[skin];
        return {region.x + glm::clamp(uv.x, 0.0f, 1.0f) * (region.z - region.x),
                region.y + glm::clamp(uv.y, 0.0f, 1.0f) * (region.w - region.y)};
    }
    const std::shared_ptr<engine::Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<engine::Texture> texture_;
    std::vector<engine::Vec4> regions_;
};

/// The latest picture asked for each object beside the frame. Loads end in any order, and a list's reused row
/// asks for its new item's picture while its last item's may still be loading: only the latest request, or a
/// picture set at once after it, is shown.
class LatestPictures {
public:
    std::uint64_t Ask(Object& object) {
        // Entries of objects that are gone are dropped here, so requests that were never answered
        // do not pile up.
        std::erase_if(requests_, [](const auto& entry) { return !entry.second.object; });
        // One counter serves all objects, so a number is not handed out twice, even when an
        // object's entry has been erased and made anew.
        const std::uint64_t number = ++asked_;
        requests_.insert_or_assign(&object, Request{Ref<Object>(object), number});
        return number;
    }
    /// True, and the request settled, when it is still the latest for its object.
    bool Answer(const Object& object, std::uint64_t number) {
        // The key is a bare address, which a later object may reuse, so the stored reference has
        // to point to this object too. If requests 5 and 6 were made for one object, answering 5
        // returns false and leaves the entry, and answering 6 returns true and erases it.
        const auto found = requests_.find(&object);
        if (found == requests_.end() || found->second.object.get() != &object ||
            found->second.number != number)
            return false;
        requests_.erase(found);
        return true;
    }
    // With the entry gone, a load still under way gets false from Answer and its picture is
    // discarded.
    void Forget(const Object& object) { requests_.erase(&object); }

private:
    struct Request {
        Ref<Object> object;
        std::uint64_t number;
    };
    std::unordered_map<const Object*, Request> requests_;
    std::uint64_t asked_ = 0;
};

LatestPictures& SpriteRequests() {
    static LatestPictures requests;
    return requests;
}

// Kept apart from the sprite requests, so that an object with both kinds of component can wait for
// one of each without either cancelling the other.
LatestPictures& TextureRequests() {
    static LatestPictures requests;
    return requests;
}

}  // namespace

// Measures this object alone, active or not. Meshes that are missing or have empty bounds add no
// box.
std::vector<engine::Bounds> OwnRendererBounds(const Object& object) {
    std::vector<engine::Bounds> found;
    const auto add = [&](const std::shared_ptr<const engine::Mesh>& mesh) {
        if (!mesh || mesh->bounds().empty()) return;
        engine::Bounds world;
        const engine::Bounds& local = mesh->bounds();
        // All eight corners are transformed, since under rotation any of them may become an
        // extreme. The bits of the number choose the side on each axis: corner 5, binary 101,
        // takes the most x, the least y and the most z.
        for (int corner = 0; corner < 8; ++corner)
            world.Enclose(object.PointToWorld({corner & 1 ? local.most.x : local.least.x,
                                               corner & 2 ? local.most.y : local.least.y,
                                               corner & 4 ? local.most.z : local.least.z}));
        found.push_back(world);
    };
    for (const auto& renderer : object.GetComponents<engine::MeshRenderer>()) add(renderer->mesh());
    for (const auto& renderer : object.GetComponents<engine::SkinnedMeshRenderer>()) add(renderer->mesh());
    return found;
}

Object& Instantiate(const Object& object, Ref<Object> parent, const Vec3& position, const Vec3& rotation,
                    const Vec3& scale) {
    Object& clone = object.Clone();
    SetParent(&clone, parent, position, rotation, scale);
    return clone;
}

// Position, rotation and scale are local to the parent the object ends up with. A null parent does
// not detach the object; it stays where it is in the tree and only its local pose changes.
Ref<Object> SetParent(Ref<Object> object, Ref<Object> parent, const Vec3& position, const Vec3& rotation,
                      const Vec3& scale) {
    if (!object) return nullptr;
    if (parent) object->SetParent(parent, engine::Keep::kWorldPose);
    // These must follow the change of parent, which keeps the world pose by rewriting the local
    // one and would undo values set earlier.
    object->SetLocalPosition(position);
    object->SetLocalEulerAngles(rotation);
    object->SetLocalScale(scale);
    return object;
}

Object& AsName(Object& object, std::string name) {
    object.SetName(std::move(name));
    return object;
}
Object& AsChildOf(Object& object, Ref<Object> parent) {
    object.SetParent(parent, engine::Keep::kWorldPose);
    return object;
}
Object& AsPosition(Object& object, const Vec3& position) {
    // A world position, whereas AsRectPosition sets a local one.
    object.SetPosition(position);
    return object;
}
Ref<Object> AsRectPosition(Ref<Object> object, const Vec3& position) {
    if (object) object->SetLocalPosition(position);
    return object;
}
Object& AsRotation(Object& object, const engine::Quat& rotation) {
    object.SetRotation(rotation);
    return object;
}
Object& AsScale(Object& object, const Vec3& scale) {
    object.SetLocalScale(scale);
    return object;
}
Object& Activate(Object& object) {
    object.SetActive(true);
    return object;
}
Object& Deactivate(Object& object) {
    object.SetActive(false);
    return object;
}

Ref<Object> FindChild(const Object& object, std::string_view path) {
    // Refuses paths that lead to the object itself or start by going up. The test is on the first
    // two characters, so a child whose name begins with two dots is not found either.
    if (path.empty() || path == "." || path.starts_with("..")) return nullptr;
    return object.Find(path);
}

// The search starts at the parent, so the object itself never matches, and the nearest ancestor
// with exactly this name wins.
Ref<Object> FindParent(const Object& object, std::string_view name) {
    for (Ref<Object> up = object.parent(); up; up = up->parent())
        if (up->name() == name) return up;
    return nullptr;
}

// Builds one mesh under a new child and switches off the renderers it took in. Vertices are
// appended skin by skin, so indices, bone numbers and blend-shape offsets are all shifted to the
// merged lists.
Ref<engine::SkinnedMeshRenderer> Combine(Object& object) {
    const auto skins = object.GetComponentsInChildren<engine::SkinnedMeshRenderer>();
    if (skins.empty()) return nullptr;
    const TextureAtlas atlas(skins);
    std::vector<engine::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Ref<Object>> bones;
    std::vector<std::string> names;
    std::vector<engine::BlendShape> shapes;
    // Maps a bone to its place in the merged list, so a bone shared by several skins is listed
    // once. Handles are ordered by slot and then generation, only to give the map a strict order.
    std::map<engine::Handle, int, bool (*)(const engine::Handle&, const engine::Handle&)> bone_index(
        [](const engine::Handle& a, const engine::Handle& b) {
            return a.slot != b.slot ? a.slot < b.slot : a.generation < b.generation;
        });
    Object& combined = Object::Create("Combined", &object);
    const engine::Mat4 to_combined = glm::inverse(combined.local_to_world());
    for (std::size_t skin_index = 0; skin_index < skins.size(); ++skin_index) {
        const auto& skin = skins[skin_index];
        const auto mesh = skin->drawn_mesh();
        // A skin with nothing to draw adds no vertices and keeps its renderer's enabled state.
        if (!mesh) continue;
        const engine::Mat4 own_to_combined = to_combined * skin->object().local_to_world();
        // The number of vertices already merged, which is added to this mesh's indices below.
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (engine::Vertex vertex : mesh->vertices()) {
            // A pose of 0 means the vertex follows no bone, so it is moved into the combined
            // object's space. Other vertices keep their coordinates and only have their bone
            // renumbered.
            if (vertex.pose == 0) {
                vertex.position = own_to_combined * engine::Vec4(vertex.position, 1);
                // The fourth component is 0 so that translation does not affect the normal, and
                // normalizing removes the effect of scale on its length.
                vertex.normal =
                    glm::normalize(engine::Vec3(own_to_combined * engine::Vec4(vertex.normal, 0)));
            } else {
                const Ref<Object>& bone = skin->bones().at(static_cast<std::size_t>(vertex.pose - 1));
                // Poses count from 1 because 0 is taken. The first bone met is stored at place 0
                // and gives pose 1; meeting it again in another skin finds the same entry and adds
                // nothing.
                auto [at, fresh] = bone_index.try_emplace(bone.handle(), static_cast<int>(bones.size()));
                if (fresh) {
                    bones.push_back(bone);
                    names.push_back(bone ? bone->name() : std::string());
                }
                vertex.pose = at->second + 1;
            }
            vertex.uv = atlas.Place(skin_index, vertex.uv);
            vertices.push_back(vertex);
        }
        // Blend shapes of one name move the vertices of every skin that has it.
        for (const engine::BlendShape& shape : mesh->blend_shapes()) {
            auto found = std::ranges::find(shapes, shape.name, &engine::BlendShape::name);
            if (found == shapes.end()) found = shapes.insert(shapes.end(), {shape.name, {}});
            // Fills in zero offsets for the vertices of earlier skins without this shape. If the
            // first skin has 100 vertices and only the second, with 50, has the shape, the list
            // gets 100 zeros and then 50 offsets.
            found->offsets.resize(first);
            for (std::size_t i = 0; i < shape.offsets.size(); ++i) {
                // Offsets are treated like the positions they move: turned into combined space for
                // boneless vertices, unchanged for the rest.
                const bool own = mesh->vertices()[i].pose == 0;
                found->offsets.push_back(
                    own ? engine::Vec3(own_to_combined * engine::Vec4(shape.offsets[i], 0))
                        : shape.offsets[i]);
            }
        }
        for (const std::uint32_t index : mesh->indices()) indices.push_back(first + index);
        skin->SetEnabled(false);
    }
    // Shapes missing from the last skins are padded too, so that each list is as long as the
    // vertex list.
    for (engine::BlendShape& shape : shapes) shape.offsets.resize(vertices.size());
    auto& renderer = combined.AddComponent<engine::SkinnedMeshRenderer>();
    // The first skin's material stands for all of them; only the texture is replaced by the atlas.
    renderer.material() = skins.front()->material();
    renderer.material().texture = atlas.texture();
    renderer.SetSkin(std::make_shared<engine::Mesh>(std::move(vertices), std::move(indices), std::move(names),
                                                    std::move(shapes)),
                     std::move(bones));
    return &renderer;
}

// Skinned meshes take precedence over plain ones, and only the first renderer found gets a
// collider, on its own object. A null object gives null, but an object without either kind of
// renderer throws.
Ref<MeshCollider> GenericMeshCollider(Ref<Object> object) {
    if (!object) return nullptr;
    const auto skins = object->GetComponentsInChildren<engine::SkinnedMeshRenderer>(engine::Search::kAll);
    if (!skins.empty()) {
        auto& collider = skins.front()->object().AddComponent<MeshCollider>();
        collider.SetSharedMesh(skins.front()->mesh());
        return &collider;
    }
    const auto meshes = object->GetComponentsInChildren<engine::MeshRenderer>(engine::Search::kAll);
    if (meshes.empty()) throw std::invalid_argument(object->name() + " has no mesh to collide with");
    auto& collider = meshes.front()->object().AddComponent<MeshCollider>();
    collider.SetSharedMesh(meshes.front()->mesh());
    object->SetActive(true);
    return &collider;
}

void DestroyMeshCollider(Ref<Object> object) {
    if (!object) return;
    for (const auto& collider : object->GetComponentsInChildren<MeshCollider>()) collider->Remove();
}

// With nothing to measure, the result is a point at the world origin.
engine::Bounds GetBoundingBox(Ref<Object> object) {
    if (!object) return At(Vec3(0));
    const auto all = RendererBounds(*object);
    if (all.empty()) return At(Vec3(0));
    Vec3 centre(0);
    for (const auto& bounds : all) centre += bounds.centre();
    // The average of the centres lies within the union of the boxes, so starting there does not
    // enlarge the result. Boxes centred at x = 0 and x = 4 start it at 2.
    engine::Bounds box = At(centre / static_cast<float>(all.size()));
    for (const auto& bounds : all) Grow(box, bounds);
    return box;
}

// The object's own position is always part of the box, even when its meshes lie to one side, and
// is the whole box when there are none.
engine::Bounds CalculateBounds(const Object& object) {
    engine::Bounds box = At(object.position());
    for (const auto& bounds : RendererBounds(object)) Grow(box, bounds);
    return box;
}

Vec3 Calculate_CenterPoint(const Object& object) {
    const auto all = RendererBounds(object);
    if (all.empty()) return Vec3(0);
    if (all.size() == 1) return all.front().centre();
    engine::Bounds box = At(Vec3(0));
    for (const auto& bounds : all) Grow(box, bounds);
    return box.centre();
}

// Moves the camera back along its local z until a sphere around the box fits the view. The
// returned z is the positive distance, although the camera is put at the negative one.
Vec3 FocusCameraOnGameObject(engine::Camera& camera, Ref<Object> object) {
    constexpr float kMargin = 0.4f;
    const engine::Bounds box = GetBoundingBox(object);
    const float radius = glm::length(box.most - box.least) / 2;
    const float vertical = camera.field_of_view;
    const float aspect = engine::Screen::aspect() * camera.viewport[2] / camera.viewport[3];
    // The view is narrower sideways when the aspect is below 1, so the horizontal angle is worked
    // out and the smaller of the two decides.
    const float horizontal = 2 * std::atan(std::tan(glm::radians(vertical) * 0.5f) * aspect) * 57.29578f;
    // The sphere touches the sides of the view, hence the sine rather than the tangent. A box of
    // 2x2x1 has a diagonal of 3 and a radius of 1.5; at 60 degrees the distance is 1.5 / 0.5 + 0.4
    // = 3.4.
    const float distance = radius / std::sin(glm::radians(std::min(vertical, horizontal)) * 0.5f) + kMargin;
    Object& eye = camera.object();
    eye.SetLocalPosition({eye.local_position().x, eye.local_position().y, -distance});
    if (camera.orthographic_size > 0) camera.orthographic_size = radius;
    return {eye.local_position().x, eye.local_position().y, distance};
}

void ToViewCenter(Ref<engine::Camera> camera, Ref<Object> object) {
    if (!camera || !object) return;
    const engine::Bounds box = GetBoundingBox(object);
    const Vec3 focus = FocusCameraOnGameObject(*camera, object);
    Object& eye = camera->object();
    const Vec3 centre = box.centre(), size = box.most - box.least;
    eye.SetLocalPosition({centre.x, centre.y, focus.z});
    // Needs the position set just before, since the direction is taken from where the camera now
    // stands.
    eye.SetRotation(engine::LookRotation(centre - eye.position(), engine::kUp));
    // Fits the angle to the larger of width and height. For a size of 2 seen from a distance of 4
    // it is 2 * atan(1 / 4), about 28 degrees. The old angle has already been used to find the
    // distance.
    camera->field_of_view =
        2 * std::atan(std::max(size.y, size.x) * 0.5f / glm::distance(eye.position(), centre)) * 57.29578f;
}

void ToCameraCenter(Ref<Object> object) { ToViewCenter(engine::Camera::Main(), object); }

void ResetMaterialShader(Object& object, const std::string& fallback) {
    // A shader is a material resource's shading: what it lights, blends and sorts by.
    const auto shading = [](std::string_view name) -> std::optional<engine::Material> {
        if (name.empty()) return std::nullopt;
        try {
            engine::Material found;
            // Dumping the name through the JSON library adds the quotes and escapes that make it a
            // valid document.
            found.Read(engine::Data::Parse(nlohmann::json(name).dump(), std::string(name)));
            return found;
        } catch (const std::exception&) {
            // A failure to read counts as not found, which lets the caller try the fallback.
            return std::nullopt;
        }
    };
    for (const auto& renderer : object.GetComponentsInChildren<engine::Renderer>()) {
        engine::Material& material = renderer->material();
        std::optional<engine::Material> found = shading(material.shader);
        if (!found) found = shading(fallback);
        if (!found) {
            Client::Console::WriterWarning("no shader " + std::string(material.shader) + " nor " + fallback +
                                           " for " + renderer->object().name());
            continue;
        }
        // Only the shading fields are copied, so the material keeps its texture and whatever else
        // it holds.
        material.lit = found->lit;
        material.blend = found->blend;
        material.rim = found->rim;
        material.two_sided = found->two_sided;
        material.depth_test = found->depth_test;
        material.order = found->order;
        material.shader = found->shader;
    }
}

std::shared_ptr<engine::Texture> Screenshot(engine::Camera& camera, int width, int height,
                                            Ref<Object> object) {
    if (!object) throw std::invalid_argument("Screenshot of no object");
    Object& eye = camera.object();
    const Vec3 position = eye.position();
    const engine::Quat rotation = eye.rotation();
    const Vec3 scale = eye.local_scale();
    const float field_of_view = camera.field_of_view;
    const auto restore = [&] {
        eye.SetPosition(position);
        eye.SetRotation(rotation);
        eye.SetLocalScale(scale);
        camera.field_of_view = field_of_view;
    };
    ToViewCenter(&camera, object);
    std::optional<engine::Image> drawn = engine::TakeSnapshot(camera, width, height);
    // Runs before the result is checked, so the camera's pose and field of view are also put back
    // when nothing was drawn.
    restore();
    if (!drawn) throw std::runtime_error("nothing draws a picture of " + object->name());
    engine::RenderTarget target(width, height);
    target.Assign(*drawn);
    std::string name = object->name();
    // Removes the suffix wherever it occurs and as often as it does: a clone of a clone,
    // "Hero(Clone)(Clone)", becomes "Hero".
    for (auto clone = name.find(kCloneSuffix); clone != std::string::npos; clone = name.find(kCloneSuffix))
        name.erase(clone, kCloneSuffix.size());
    return std::make_shared<engine::Texture>(target.image(), std::move(name));
}

void SetText(Ref<Object> object, const Value& value) {
    if (!object) return;
    if (const auto label = object->GetComponent<engine::ui::Label>()) label->SetText(value.ToText());
}

void SetSprite(Ref<Object> object, const std::string& path) {
    const auto sprite = object ? object->GetComponent<engine::ui::Sprite>() : nullptr;
    if (!sprite) return;
    if (const auto art = Client::Loader::LoadSprite(path)) {
        sprite->SetArt(art);
        // Only a sprite that was actually set cancels a pending request; if the load fails, the
        // earlier request may still deliver its picture.
        SpriteRequests().Forget(*object);
    }
}

void SetTexture2D(Ref<Object> object, const std::string& path) {
    const auto texture = object ? object->GetComponent<engine::ui::Texture>() : nullptr;
    if (!texture) return;
    if (auto image = Client::Loader::LoadTexture(path)) {
        texture->SetImage(std::move(image));
        TextureRequests().Forget(*object);
    }
}

void SetSpriteAsync(Ref<Object> object, const std::string& path) {
    if (!object || !object->GetComponent<engine::ui::Sprite>()) return;
    // The number is taken before loading starts, so the callback already has a request to answer
    // however soon it runs.
    const std::uint64_t request = SpriteRequests().Ask(*object);
    Client::Loader::LoadSpriteAsync(path, object, [object, request](const engine::ui::SpriteArt* art) {
        if (!SpriteRequests().Answer(*object, request)) return;
        // The component is looked up again, since it may have been removed while the sprite was
        // loading.
        if (const auto sprite = object->GetComponent<engine::ui::Sprite>()) sprite->SetArt(art);
    });
}

void SetTexture2DAsync(Ref<Object> object, const std::string& path) {
    if (!object || !object->GetComponent<engine::ui::Texture>()) return;
    const std::uint64_t request = TextureRequests().Ask(*object);
    auto show = [object, request](std::shared_ptr<const engine::Image> image) {
        // A result that has been overtaken by a later request or by SetTexture2D is dropped here.
        if (!TextureRequests().Answer(*object, request)) return;
        if (const auto texture = object->GetComponent<engine::ui::Texture>())
            texture->SetImage(std::move(image));
    };
    Client::Loader::LoadTextureAsync(path, object, std::move(show));
}

}  // namespace Tavrin::GameObjectExtension
