#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

/// What re-parenting leaves unchanged.
enum class Keep { kLocalPose, kWorldPose };

/// Whether a search enters inactive objects.
enum class Search { kActive, kAll };

/// A node of the one tree that holds the interface and the 3D scene. The world owns every object:
/// pass `Object&` around within a frame, and store `Ref<Object>`.
class Object final : public Tracked {
public:
    /// A new, empty, active object; a root when it has no parent.
    static Object& Create(std::string name, Ref<Object> parent = nullptr);

    Object(const Object&) = delete;
    ~Object();

    /// A deep copy with the same name, active flag and local pose. Creation hooks run once it is in place.
    Object& Clone(Ref<Object> parent = nullptr) const;

    /// The object and all below it leave the tree, lookups and updates at once, their Refs read as empty and
    /// their callbacks fall silent. Destruction hooks run, and memory is freed, at frame end.
    void Destroy();
    /// The same, but the destruction hooks run before this returns.
    void DestroyNow();
    /// Scaled time.
    void DestroyAfter(float seconds);
    void DestroyChildren();
    /// Matters for roots only: children go where their root goes.
    void KeepAcrossScenes() { kept_across_scenes_ = true; }
    bool kept_across_scenes() const { return kept_across_scenes_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    Layer layer() const { return layer_; }
    void SetLayer(Layer layer) { layer_ = layer; }
    void SetLayerRecursively(Layer layer);
    /// The names from the root down to this object, for messages.
    std::string Path() const;

    /// The object's own flag.
    bool active() const { return active_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool active);
    /// How often it has gone inactive in the hierarchy, for components that were disabled at the time.
    int deactivations() const { return deactivations_; }

    // The tree.

    Ref<Object> parent() const { return parent_; }
    Object& root();
    /// Becomes the last child, or a root. Throws if that would make a loop.
    void SetParent(Ref<Object> parent, Keep keep = Keep::kLocalPose);
    /// True for the object itself too.
    bool IsWithin(const Object& ancestor) const;

    int child_count() const { return static_cast<int>(children_.size()); }
    Object& child(int index) const { return *children_.at(index); }
    /// A snapshot, safe to walk while destroying or moving them.
    std::vector<Ref<Object>> children() const;
    int sibling_index() const;
    void SetSiblingIndex(int index);

    /// Follows "a/b/c" through active and inactive children. ".." is the parent, "" and "." the object
    /// itself.
    Ref<Object> Find(std::string_view path) const;
    /// The same for a child that must exist: throws a ContentError naming the template and the path.
    Object& Child(std::string_view path) const;
    /// The first object of that name at or below this one, depth first.
    Ref<Object> FindDescendant(std::string_view name, Search search = Search::kActive) const;

    /// Calls `visit(Object&)` on this object and all below it, parents first. It must not change the tree.
    template <class Visitor>
    void Visit(Search search, Visitor&& visit) const {
        if (search == Search::kActive && !active_) return;
        visit(const_cast<Object&>(*this));
        for (const auto& child : children_) child->Visit(search, visit);
    }

    /// Visit(Search::kActive, visit), but only through the objects that hold a gathered component or have one
    /// below them.
    template <class Visitor>
    void VisitGathered(Visitor&& visit) const {
        if (!active_ || gathered_ == 0) return;
        visit(const_cast<Object&>(*this));
        for (const auto& child : children_) child->VisitGathered(visit);
    }

    // Components.

    /// Constructs a T from the arguments and runs its creation hook.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), &CopyComponent<T>);
        return added;
    }

    /// The first component that is a T.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& component : components_) {
            if (T* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    /// The T that must be on the object at `path`: `Get<Label>("title")`. Throws a ContentError otherwise.
    template <class T>
    T& Get(std::string_view path = {}) const {
        const Object& holder = Child(path);
        if (const Ref<T> component = holder.GetComponent<T>()) return *component;
        holder.Fail("has no " + TypeName(typeid(T)));
    }

    template <class T>
    T& GetOrAddComponent() {
        const Ref<T> component = GetComponent<T>();
        return component ? *component : AddComponent<T>();
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        Collect(found);
        return found;
    }

    /// On this object and all below it, depth first.
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Search search = Search::kActive) const {
        std::vector<Ref<T>> found;
        Visit(search, [&](const Object& object) { object.Collect(found); });
        return found;
    }

    /// On this object or the nearest one above it.
    template <class T>
    Ref<T> GetComponentInParent() const {
        const Ref<T> own = GetComponent<T>();
        return own || !parent_ ? own : parent_->GetComponentInParent<T>();
    }

    int component_count() const { return static_cast<int>(components_.size()); }
    Component& component(int index) const { return *components_.at(index); }

    // The transform. World values are current after every write.

    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    Vec3 local_euler_angles() const { return EulerAngles(local_rotation_); }
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

    const Mat4& local_to_world() const { return world().matrix; }
    Vec3 position() const { return world().matrix[3]; }
    Quat rotation() const { return world().rotation; }
    /// The product of the scales down to here; exact unless a turned child sits under an uneven scale.
    Vec3 world_scale() const { return world().scale; }
    Vec3 euler_angles() const { return EulerAngles(rotation()); }
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 forward() const { return rotation() * kForward; }

    /// Points are scaled, turned and moved; directions are only turned.
    Vec3 PointToWorld(const Vec3& local) const { return world().matrix * Vec4(local, 1); }
    Vec3 PointToLocal(const Vec3& point) const;
    Vec3 DirectionToWorld(const Vec3& local) const { return rotation() * local; }
    Vec3 DirectionToLocal(const Vec3& direction) const { return Inverse(rotation()) * direction; }

private:
    friend class Component;
    friend class Graveyard;
    friend class Templates;
    friend class World;

    using Siblings = std::vector<std::unique_ptr<Object>>;
    using CopyFunction = std::unique_ptr<Component> (*)(const Component&);

    struct WorldPose {
        Mat4 matrix;
        Quat rotation;
        Vec3 scale;
    };

    /// Only objects make objects, but std::make_unique needs a public constructor.
    struct Key {};

public:
    Object(Key, std::string name);

private:
    template <class T>
    static std::unique_ptr<Component> CopyComponent(const Component& source) {
        if constexpr (requires { T::kTypeName; }) {
            return std::make_unique<T>(static_cast<const T&>(source));
        } else if constexpr (std::is_default_constructible_v<T>) {
            return std::make_unique<T>();
        } else {
            return nullptr;
        }
    }

    template <class T>
    void Collect(std::vector<Ref<T>>& found) const {
        for (const auto& component : components_) {
            if (T* match = dynamic_cast<T*>(component.get())) found.emplace_back(match);
        }
    }

    [[noreturn]] void Fail(std::string_view problem) const;

    Siblings& siblings() const;
    static Object& Adopt(std::unique_ptr<Object> object, Object* parent);
    std::unique_ptr<Object> Detach();
    void RefreshActive();
    /// Adds to the count of gathered components of this object and of all above it.
    void CountGathered(int change);

    void Attach(std::unique_ptr<Component> component, CopyFunction copy);
    std::unique_ptr<Component> Release(Component& component);

    std::unique_ptr<Object> CopyTree() const;
    std::unique_ptr<Object> CopyNodes(CloneMap& map) const;
    void RunCreationHooks();

    const WorldPose& world() const;
    void MarkMoved();

    std::string name_;
    std::string tag_;
    std::shared_ptr<const std::string> template_path_;
    int deactivations_ = 0;
    Layer layer_ = Layer::kDefault;
    bool active_ = true;
    bool active_in_hierarchy_ = true;
    bool kept_across_scenes_ = false;
    bool prototype_ = false;  ///< Part of a loaded template: outside the world, and its hooks never run.
    mutable bool world_is_stale_ = true;

    /// Gathered components on this object and below it, active or not.
    int gathered_ = 0;

    Object* parent_ = nullptr;
    Siblings children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 local_position_;
    Quat local_rotation_;
    Vec3 local_scale_{1};
    mutable WorldPose world_;
};

}  // namespace engine
