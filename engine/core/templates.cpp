/*
 * Turns JSON nodes into prototype trees and keeps one per path in a cache that is a service of the
 * current world. A build has two stages: BuildNode creates the objects and components and queues
 * the settings, then the queue is loaded and validated. The component factories live outside the
 * world, so registrations outlast it.
 */
#include "engine/core/templates.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "engine/core/world.h"

namespace engine {
namespace {

/// Any other member of a node names a component type.
constexpr std::string_view kNodeFields[] = {"name",     "tag",      "layer", "active",
                                            "position", "rotation", "scale", "children"};

// A static inside the function exists by the first registration, even when that runs during the
// initialisation of other statics.
std::map<std::string, Component& (*)(Object&), std::less<>>& Factories() {
    static std::map<std::string, Component& (*)(Object&), std::less<>> factories;
    return factories;
}

void ReadNodeFields(Object& object, const Data& node) {
    object.SetName(node["name"].Or(object.name()));
    if (object.name().find('/') != std::string::npos) node.Fail("nothing was inherited at this path");
    object.SetTag(node["tag"].Or(std::string()));
    if (const Data layer = node["layer"]) object.SetLayer(ReadLayer(layer));
    object.SetActive(node["active"].Or(true));
    object.SetLocalPosition(node["position"].Or(Vec3()));

    // Flat things turn about z alone and keep their depth.
    const Data rotation = node["rotation"];
    object.SetLocalEulerAngles(rotation.IsNumber() ? kForward * rotation.As<float>() : rotation.Or(Vec3()));
    const Data scale = node["scale"];
    // Two numbers scale x and y and leave z at 1: [2, 3] gives (2, 3, 1).
    object.SetLocalScale(scale.IsArray() && scale.size() == 2 ? Vec3(scale.As<Vec2>(), 1)
                                                              : scale.Or(Vec3(1)));
}

}  // namespace

Ref<const Object> Templates::Find(std::string_view path) {
    Cache& cache = World::Current().Service<Cache>();
    auto found = cache.find(path);
    if (found == cache.end()) {
        if (!Assets::Locate(path, ".json")) return nullptr;
        // Build runs before anything is inserted, so a file that throws leaves no entry behind and
        // the next call tries again.
        found = cache.emplace(path, Build(path)).first;
    }
    return found->second.prototype.get();
}

const Object& Templates::Require(std::string_view path) {
    if (const Ref<const Object> prototype = Find(path)) return *prototype;
    throw ContentError(fmt::format("{}.json: no such template", path));
}

std::unique_ptr<const Object> Templates::Take(std::string_view path) {
    Cache& cache = World::Current().Service<Cache>();
    if (const auto found = cache.find(path); found != cache.end()) {
        std::unique_ptr<const Object> prototype = std::move(found->second.prototype);
        // The entry goes with its prototype, or a later Find would return an empty one as if it
        // were cached. What Find returned earlier now lives only as long as the caller keeps the
        // prototype.
        cache.erase(found);
        return prototype;
    }
    if (!Assets::Locate(path, ".json")) throw ContentError(fmt::format("{}.json: no such template", path));
    return std::move(Build(path).prototype);
}

std::vector<AssetReference> Templates::References(std::string_view path) {
    // Called for its effect: it either fills the cache or throws, so the lookup below cannot miss.
    Require(path);
    return World::Current().Service<Cache>().find(path)->second.references;
}

void Templates::RegisterType(std::string_view name, Factory factory) {
    // A second registration under the same name replaces the first.
    Factories()[std::string(name)] = factory;
}

Ref<Component> Templates::AddComponent(Object& object, std::string_view type_name) {
    const auto factory = Factories().find(type_name);
    return factory == Factories().end() ? nullptr : &factory->second(object);
}

Object& Templates::Instantiate(const Data& data, std::string name, Ref<Object> parent) {
    // Copied here because the next line moves the name away.
    auto path = std::make_shared<const std::string>(name);
    const Entry entry = Build(data, std::move(name), std::move(path));
    return entry.prototype->Clone(parent);
}

Templates::Entry Templates::Build(std::string_view path) {
    // The name is what follows the last slash: "ui/button" gives "button". Without a slash, rfind
    // gives npos, which wraps to 0 when 1 is added, and the whole path is the name.
    return Build(Data::Load(path), std::string(path.substr(path.rfind('/') + 1)),
                 std::make_shared<const std::string>(path));
}

Templates::Entry Templates::Build(const Data& data, std::string name,
                                  std::shared_ptr<const std::string> path) {
    auto prototype = std::make_unique<Object>(Object::Key(), std::move(name));
    prototype->prototype_ = true;
    prototype->template_path_ = std::move(path);

    PendingLoads loads;
    BuildNode(*prototype, data, loads);
    // The whole tree exists before the first Load, so a component may look for objects that come
    // later in the description.
    for (const auto& [component, settings] : loads) {
        component->SetEnabled(settings["enabled"].Or(true));
        component->Load(settings);
    }
    // Must follow the loads: until then the components' settings have not been read.
    data.RejectUnread();
    for (const auto& load : loads) load.first->Validate();
    return {std::move(prototype), data.references()};
}

void Templates::BuildNode(Object& object, const Data& node, PendingLoads& loads) {
    ReadNodeFields(object, node);
    for (const auto& [key, value] : node.Members()) {
        if (!value || std::ranges::find(kNodeFields, key) != std::end(kNodeFields)) continue;
        const auto factory = Factories().find(Factories().contains(key) || !value.IsObject() ? key : "");
        if (factory == Factories().end()) node.Fail(fmt::format("unknown component or field \"{}\"", key));
        // An array adds one component of the type for each item, so a list of two settings gives
        // two components.
        for (const Data& settings : value.IsArray() ? value.Items() : std::vector{value}) {
            loads.emplace_back(&factory->second(object), settings);
        }
    }
    for (const Data& child_node : node["children"].Items()) {
        if (!child_node) continue;
        Object& child = Object::Create("", object);
        child.template_path_ = object.template_path_;
        // The child's components are queued behind its parent's, so Load and Validate reach
        // parents first.
        BuildNode(child, child_node, loads);
    }
}

}  // namespace engine
