#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/value.h"

namespace Tavrin {

/// A class of loaded logic as the launcher may reach it by name: how to make one, its static methods and
/// the attributes it carries. No code is ever loaded from a file: every class is compiled in and listed
/// here by the program.
struct TypeInfo {
    using StaticMethod = std::function<Value(const Objects&)>;

    /// "Namespace.Class".
    std::string fullName;
    /// Null for a class without a parameterless constructor.
    std::function<std::shared_ptr<Instance>()> factory;
    std::map<std::string, StaticMethod> methods;
    Objects attributes;
};

/// One unit of compiled-in logic: its classes in order.
struct Assembly {
    std::string name;
    std::vector<TypeInfo> types;
};

namespace AssemblyExtension {

/// Adds an assembly after those already loaded; one of the same name is replaced in its place.
void Load(Assembly assembly);
/// The loaded assemblies, in loading order.
const std::vector<std::shared_ptr<const Assembly>>& Assemblies();
const Assembly* GetAssembly(const std::string& name);
void Clear();

/// The first class of that full name over all loaded assemblies; null when absent.
const TypeInfo* GetTypeWithFullName(const std::string& fullName);
/// The class's static method; null when the class or the method is absent. Empty names fail.
const TypeInfo::StaticMethod* GetMethod(const Assembly* assembly, const std::string& typeName,
                                        const std::string& methodName);
/// Makes one of the first class that has the static method and calls it with the arguments as one array.
/// None when no class has it.
Value InvokeMethod(const Assembly* assembly, const std::string& methodName, const Objects& arguments);

/// The attributes of type T that the classes carry, in assembly and class order.
template <class T>
std::vector<T> GetAttributes() {
    std::vector<T> found;
    for (const auto& assembly : Assemblies())
        for (const TypeInfo& type : assembly->types)
            for (const Value& attribute : type.attributes)
                if (attribute.Is<T>()) found.push_back(attribute.As<T>());
    return found;
}
template <class T>
std::vector<const TypeInfo*> GetAttributesWithType() {
    std::vector<const TypeInfo*> found;
    for (const auto& assembly : Assemblies())
        for (const TypeInfo& type : assembly->types)
            for (const Value& attribute : type.attributes)
                if (attribute.Is<T>()) {
                    found.push_back(&type);
                    break;
                }
    return found;
}

}  // namespace AssemblyExtension
}  // namespace Tavrin
