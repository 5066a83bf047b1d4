#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/object.h"

namespace engine {

/// Object trees described in JSON (docs/templates.md). Each is built once, as a dormant prototype that lasts
/// as long as the world, and cloned for every use; a scene's is built for each visit.
class Templates {
public:
    /// Lets templates name these component types, by their kTypeName, for the rest of the program.
    template <class... Types>
    static void Register() {
        (RegisterType(Types::kTypeName,
                      [](Object& object) -> Component& { return object.AddComponent<Types>(); }),
         ...);
    }

    /// Adds a component of the type registered under that name; none when there is no such type.
    static Ref<Component> AddComponent(Object& object, std::string_view type_name);

    /// For tools that do not link the game: any component type that is not registered becomes a `Type`.
    template <class Type>
    static void RegisterFallback() {
        RegisterType("", [](Object& object) -> Component& { return object.AddComponent<Type>(); });
    }

    /// The prototype, or none if there is no such file. Throws a ContentError if the file is malformed.
    static Ref<const Object> Find(std::string_view path);
    /// The same for a template that must exist.
    static const Object& Require(std::string_view path);
    /// The same, taken out of the cache, or built for the caller alone: for a scene, which is copied once a
    /// visit, and whose prototype would hold all its scenery for as long as the world.
    static std::unique_ptr<const Object> Take(std::string_view path);

    static Object& Instantiate(std::string_view path, Ref<Object> parent = nullptr) {
        return Require(path).Clone(parent);
    }
    /// An object tree from a description that is no file, such as one downloaded, named `name`. Nothing is
    /// kept of it. Throws a ContentError when it is malformed.
    static Object& Instantiate(const Data& data, std::string name, Ref<Object> parent = nullptr);

    /// The sprites, sounds, texts and templates that a template names.
    static std::vector<AssetReference> References(std::string_view path);

private:
    using Factory = Component& (*)(Object&);
    using PendingLoads = std::vector<std::pair<Component*, Data>>;

    struct Entry {
        std::unique_ptr<Object> prototype;
        std::vector<AssetReference> references;
    };
    using Cache = std::map<std::string, Entry, std::less<>>;

    static void RegisterType(std::string_view name, Factory factory);
    static Entry Build(std::string_view path);
    static Entry Build(const Data& data, std::string name, std::shared_ptr<const std::string> path);
    static void BuildNode(Object& object, const Data& node, PendingLoads& loads);
};

}  // namespace engine
