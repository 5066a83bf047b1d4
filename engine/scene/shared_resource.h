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
    std::map<std::string, std::shared_ptr<const T>> built;
    std::set<std::string> being_built;
};

/// Builds a T from `data` with `build`. When `data` is the path of a resource, that is built once per world.
template <class T>
std::shared_ptr<const T> ReadShared(const Data& data, T (*build)(const Data&)) {
    if (!data.IsString()) return std::make_shared<const T>(build(data));
    const auto path = data.As<std::string>();
    auto& cache = World::Current().Service<SharedResources<T>>();
    auto& shared = cache.built[path];
    if (!shared) {
        if (!cache.being_built.insert(path).second) data.Fail("\"" + path + "\" refers to itself");
        const Subscription finished([&] { cache.being_built.erase(path); });
        if (!Assets::Locate(path, ".json")) data.Fail("there is no \"" + path + "\"");
        const Data resource = Data::Load(path);
        T built = build(resource);
        resource.RejectUnread();
        shared = std::make_shared<const T>(std::move(built));
    }
    return shared;
}

}  // namespace engine
