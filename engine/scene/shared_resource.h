#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/data.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
struct SharedResources {
    /// Not kept for the world: the arena's scenery would outlast its battle, and the hall's every battle.
    std::map<std::string, std::weak_ptr<const T>> built;
    std::set<std::string> being_built;
};

/// Builds a T from `data` with `build`. When `data` is the path of a resource, that is built once for as long
/// as anything holds it.
template <class T>
std::shared_ptr<const T> ReadShared(const Data& data, T (*build)(const Data&)) {
    if (!data.IsString()) return std::make_shared<const T>(build(data));
    const auto path = data.As<std::string>();
    auto& cache = World::Current().Service<SharedResources<T>>();
    if (std::shared_ptr<const T> held = cache.built[path].lock()) return held;
    if (!cache.being_built.insert(path).second) data.Fail("\"" + path + "\" refers to itself");
    const Subscription finished([&] { cache.being_built.erase(path); });
    if (!Assets::Locate(path, ".json")) data.Fail("there is no \"" + path + "\"");
    const Data resource = Data::Load(path);
    T built = build(resource);
    resource.RejectUnread();
    auto shared = std::make_shared<const T>(std::move(built));
    cache.built[path] = shared;
    return shared;
}

}  // namespace engine
