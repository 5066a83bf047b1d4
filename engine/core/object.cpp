/*
 * Keeps the object tree. An object in the world sits in one owning list, its parent's children or
 * the world's roots, and changes places through Detach and Adopt, which keep the ancestors'
 * gathered counts right; Adopt also refreshes pose and active state. Destroy hands the detached
 * tree to the world's graveyard instead of freeing it. Clone builds the whole copy outside the
 * tree, adopts it, and only then runs creation hooks. Hooks may change the tree, so loops that run
 * them hold Refs and test each one first.
 */
#include "engine/core/object.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/world.h"

namespace engine {
namespace {

Routine DestroyLater(Object& object, float seconds) {
    co_await Seconds(seconds);
    object.Destroy();
}

// `wanted` must be in `owners`, since the search result is used unchecked. The others keep their
// order.
template <class T>
std::unique_ptr<T> Extract(std::vector<std::unique_ptr<T>>& owners, const T* wanted) {
    const auto place = std::ranges::find(owners, wanted, &std::unique_ptr<T>::get);
    std::unique_ptr<T> extracted = std::move(*place);
    owners.erase(place);
    return extracted;
}

}  // namespace

Object::Object(Key, std::string name) : name_(std::move(name)) {}

Object::~Object() = default;

Object& Object::Create(std::string name, Ref<Object> parent) {
    auto object = std::make_unique<Object>(Key(), std::move(name));
    if (parent) object->layer_ = parent->layer_;
    return Adopt(std::move(object), parent.get());
}

Object& Object::Clone(Ref<Object> parent) const {
    Object& copy = Adopt(CopyTree(), parent.get());
    copy.RunCreationHooks();
    return copy;
}

void Object::Destroy() {
    if (prototype_) Fail("belongs to a template and cannot be destroyed");
    // A second call finds the object no longer alive and does nothing.
    if (IsAlive()) World::Current().graveyard_.Bury(Detach());
}

void Object::DestroyNow() {
    Destroy();
    World::Current().graveyard_.Finalize(*this);
}

void Object::DestroyAfter(float seconds) {
    World::Current().routines().Start(this, DestroyLater(*this, seconds));
}

void Object::DestroyChildren() {
    // The loop ends only because each Destroy takes its child out of the list, which it does for
    // living children alone.
    if (!IsAlive()) return;
    while (!children_.empty()) children_.front()->Destroy();
}

void Object::SetLayerRecursively(Layer layer) {
    Visit(Search::kAll, [layer](Object& object) { object.layer_ = layer; });
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void Object::SetActive(bool active) {
    if (std::exchange(active_, active) != active) RefreshActive();
}

Object& Object::root() { return parent_ ? parent_->root() : *this; }

void Object::SetParent(Ref<Object> parent, Keep keep) {
    if (!IsAlive()) throw std::logic_error(fmt::format("\"{}\" is destroyed and cannot be moved", Path()));
    if (parent && parent->IsWithin(*this))
        throw std::logic_error(fmt::format("\"{}\" cannot hold itself", Path()));
    // Moving under a dying parent means sharing its fate.
    if (parent && !parent->IsAlive()) return Destroy();
    // Taken before the move, because the world pose depends on the old parent.
    const WorldPose before = keep == Keep::kWorldPose ? world() : WorldPose();
    Adopt(Detach(), parent.get());
    if (keep == Keep::kLocalPose) return;

    SetPosition(before.matrix[3]);
    SetRotation(before.rotation);
    // The local scale is what the new parent leaves to make up: a world scale of 2 under a parent
    // of 4 becomes 0.5. Where the parent's scale is 0 no value could restore it, so that axis
    // keeps its local scale.
    const Vec3 above = parent_ ? parent_->world_scale() : Vec3(1);
    for (int axis = 0; axis < 3; ++axis) {
        if (above[axis] != 0) local_scale_[axis] = before.scale[axis] / above[axis];
    }
    // The scale was written directly, so the world pose must be marked stale here.
    MarkMoved();
}

bool Object::IsWithin(const Object& ancestor) const {
    return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

std::vector<Ref<Object>> Object::children() const {
    std::vector<Ref<Object>> snapshot;
    snapshot.reserve(children_.size());
    for (const auto& child : children_) snapshot.emplace_back(*child);
    return snapshot;
}

int Object::sibling_index() const {
    const Siblings& all = siblings();
    return static_cast<int>(std::ranges::find(all, this, &std::unique_ptr<Object>::get) - all.begin());
}

void Object::SetSiblingIndex(int index) {
    if (!IsAlive()) return;
    Siblings& all = siblings();
    // Taken out first, so the index counts the other siblings: in A, B, C, moving A to 2 gives B,
    // C, A, and any larger index does the same.
    std::unique_ptr<Object> self = Extract(all, this);
    all.insert(all.begin() + Clamp(index, 0, static_cast<int>(all.size())), std::move(self));
}

Ref<Object> Object::Find(std::string_view path) const {
    if (path.empty()) return const_cast<Object*>(this);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    if (first == ".") return Find(rest);
    if (first == "..") return parent_ ? parent_->Find(rest) : nullptr;
    for (const auto& child : children_) {
        if (child->name_ != first) continue;
        // Siblings may share a name, so a dead end moves on to the next: with two children "a",
        // "a/b" finds the "b" under the second if the first has none.
        if (const Ref<Object> found = child->Find(rest)) return found;
    }
    return nullptr;
}

Object& Object::Child(std::string_view path) const {
    if (const Ref<Object> found = Find(path)) return *found;
    // A Ref to a destroyed object reads as empty, even the one Find makes for the object itself,
    // so a failed lookup may mean that this object is gone.
    Fail(handle().IsUsable() ? fmt::format("has no child \"{}\"", path) : "is used after its destruction");
}

Ref<Object> Object::FindDescendant(std::string_view name, Search search) const {
    // Tests the object's own flag, so an inactive object hides all below it, but inactive
    // ancestors of the starting object do not matter.
    if (search == Search::kActive && !active_) return nullptr;
    if (name_ == name) return const_cast<Object*>(this);
    for (const auto& child : children_) {
        if (const Ref<Object> found = child->FindDescendant(name, search)) return found;
    }
    return nullptr;
}

void Object::Fail(std::string_view problem) const {
    const std::string file = template_path_ ? *template_path_ + ".json: " : "";
    throw ContentError(fmt::format("{}\"{}\" {}", file, Path(), problem));
}

// The answer follows `parent_`, so Adopt sets `parent_` before asking, and Detach asks before
// clearing it.
Object::Siblings& Object::siblings() const { return parent_ ? parent_->children_ : World::Current().roots_; }

Object& Object::Adopt(std::unique_ptr<Object> object, Object* parent) {
    Object& adopted = *object;
    // What a destruction hook hangs on its own dying tree goes with it.
    if (parent && !parent->IsAlive()) {
        World::Current().graveyard_.Bury(std::move(object));
        return adopted;
    }
    adopted.parent_ = parent;
    // Marks only the top of the adopted tree; RunCreationHooks spreads the mark after a clone.
    adopted.prototype_ = parent && parent->prototype_;
    adopted.siblings().push_back(std::move(object));
    // `gathered_` already covers the whole adopted tree, so one addition per ancestor is enough.
    if (parent) parent->CountGathered(adopted.gathered_);
    adopted.MarkMoved();
    // Comes last, since it can run hooks, which must find the object in its place.
    adopted.RefreshActive();
    return adopted;
}

// Leaves the object's own count, flags and children as they are; the caller must pass the result
// to Adopt or the graveyard.
std::unique_ptr<Object> Object::Detach() {
    std::unique_ptr<Object> self = Extract(siblings(), this);
    if (parent_) parent_->CountGathered(-gathered_);
    parent_ = nullptr;
    return self;
}

void Object::RefreshActive() {
    const bool now = active_ && IsAlive() && (!parent_ || parent_->active_in_hierarchy_);
    if (now == active_in_hierarchy_) return;
    // All flags are settled before any hook runs, since hooks may rearrange the tree.
    std::vector<Ref<Component>> affected;
    active_in_hierarchy_ = now;
    deactivations_ += !now;
    Collect(affected);
    for (const auto& child : children_) {
        // Children switched off by their own flag are skipped with all below them: they were
        // inactive in the hierarchy before and stay so.
        child->Visit(Search::kActive, [&](Object& below) {
            below.active_in_hierarchy_ = now;
            below.deactivations_ += !now;
            below.Collect(affected);
        });
    }
    for (const Ref<Component>& component : affected) {
        // An earlier hook may have destroyed this component.
        if (component) component->RefreshRunning();
    }
}

void Object::CountGathered(int change) {
    for (Object* object = this; object; object = object->parent_) object->gathered_ += change;
}

void Object::Attach(std::unique_ptr<Component> component, CopyFunction copy) {
    if (!IsAlive())
        throw std::logic_error(fmt::format("\"{}\" is destroyed and takes no components", Path()));
    // Both are set before the creation hook runs. `copy_` remembers the concrete type, which
    // CopyNodes can no longer see.
    component->object_ = this;
    component->copy_ = copy;
    Component& attached = *components_.emplace_back(std::move(component));
    if (attached.gathered()) CountGathered(1);
    if (!prototype_) attached.Create();
}

std::unique_ptr<Component> Object::Release(Component& component) {
    if (component.gathered()) CountGathered(-1);
    return Extract(components_, &component);
}

std::unique_ptr<Object> Object::CopyTree() const {
    CloneMap map;
    std::unique_ptr<Object> copy = CopyNodes(map);
    // A second pass, because a component may refer to an object copied after it; Remap needs the
    // full map. Parents come first, so each parent's flag is ready for its children. The top has
    // no parent yet, and Adopt corrects its state later.
    copy->Visit(Search::kAll, [&](Object& object) {
        object.active_in_hierarchy_ =
            object.active_ && (!object.parent_ || object.parent_->active_in_hierarchy_);
        for (const auto& component : object.components_) component->Remap(map);
    });
    return copy;
}

// Copies this node and those below it, recording each original and its twin in `map`. The template
// mark, the scene-keeping flag and the deactivation count are not copied, so a copy of a template
// starts as an ordinary object.
std::unique_ptr<Object> Object::CopyNodes(CloneMap& map) const {
    auto copy = std::make_unique<Object>(Key(), name_);
    map.copies_[this] = copy.get();
    copy->tag_ = tag_;
    copy->template_path_ = template_path_;
    copy->layer_ = layer_;
    copy->active_ = active_;
    copy->local_position_ = local_position_;
    copy->local_rotation_ = local_rotation_;
    copy->local_scale_ = local_scale_;
    for (const auto& component : components_) {
        std::unique_ptr<Component> twin = component->copy_(*component);
        // A type that can be neither copied nor default-constructed is left out of the copy.
        if (!twin) continue;
        twin->object_ = copy.get();
        twin->copy_ = component->copy_;
        map.copies_[component.get()] = twin.get();
        copy->gathered_ += twin->gathered();
        copy->components_.push_back(std::move(twin));
    }
    for (const auto& child : children_) {
        Object& twin = *copy->children_.emplace_back(child->CopyNodes(map));
        twin.parent_ = copy.get();
        // Counts add up from below: one gathered component here and children holding 2 and 0 make
        // 3.
        copy->gathered_ += twin.gathered_;
    }
    return copy;
}

void Object::RunCreationHooks() {
    // A copy placed inside a template becomes part of it, and its hooks stay unrun.
    if (prototype_) {
        Visit(Search::kAll, [](Object& object) { object.prototype_ = true; });
        return;
    }
    // Inactive objects get their creation hooks too. The list is gathered beforehand, so hooks may
    // add or destroy components.
    for (const Ref<Component>& component : GetComponentsInChildren<Component>(Search::kAll)) {
        if (component) component->Create();
    }
}

}  // namespace engine
