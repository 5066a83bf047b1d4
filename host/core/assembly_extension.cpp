#include "host/core/assembly_extension.h"

#include <algorithm>

#include "host/core/failures.h"

namespace Tavrin::AssemblyExtension {
namespace {

std::vector<std::shared_ptr<const Assembly>>& Loaded() {
    static std::vector<std::shared_ptr<const Assembly>> assemblies;
    return assemblies;
}

}  // namespace

void Load(Assembly assembly) {
    auto loaded = std::make_shared<const Assembly>(std::move(assembly));
    auto& assemblies = Loaded();
    const auto same =
        std::ranges::find_if(assemblies, [&](const auto& a) { return a->name == loaded->name; });
    if (same != assemblies.end()) {
        *same = std::move(loaded);
    } else {
        assemblies.push_back(std::move(loaded));
    }
}

const std::vector<std::shared_ptr<const Assembly>>& Assemblies() { return Loaded(); }

const Assembly* GetAssembly(const std::string& name) {
    for (const auto& assembly : Loaded())
        if (assembly->name == name) return assembly.get();
    return nullptr;
}

void Clear() { Loaded().clear(); }

const TypeInfo* GetTypeWithFullName(const std::string& fullName) {
    for (const auto& assembly : Loaded())
        for (const TypeInfo& type : assembly->types)
            if (type.fullName == fullName) return &type;
    return nullptr;
}

const TypeInfo::StaticMethod* GetMethod(const Assembly* assembly, const std::string& typeName,
                                        const std::string& methodName) {
    if (!assembly) throw ArgumentNullException("assembly");
    if (typeName.empty()) throw ArgumentNullException("typeName");
    if (methodName.empty()) throw ArgumentNullException("methodName");
    for (const TypeInfo& type : assembly->types) {
        if (type.fullName != typeName) continue;
        const auto method = type.methods.find(methodName);
        return method == type.methods.end() ? nullptr : &method->second;
    }
    return nullptr;
}

Value InvokeMethod(const Assembly* assembly, const std::string& methodName, const Objects& arguments) {
    if (!assembly) throw ArgumentNullException("assembly");
    if (methodName.empty()) throw ArgumentNullException("methodName");
    for (const TypeInfo& type : assembly->types) {
        const auto method = type.methods.find(methodName);
        if (method == type.methods.end()) continue;
        if (!type.factory)
            throw std::invalid_argument("No parameterless constructor defined for " + type.fullName);
        type.factory();
        return method->second(arguments);
    }
    return nullptr;
}

}  // namespace Tavrin::AssemblyExtension
