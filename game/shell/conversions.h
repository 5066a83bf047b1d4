#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/shell/engine_names.h"

namespace game {

/// A toolbox of conversions, lookups and folders.
class Util {
public:
    /// Rounded to the nearest, ties to even. These throw on text that is no number and on values that do not
    /// fit.
    static int32_t Int(double value);
    static int32_t Int(std::string_view text);
    static int64_t Long(double value);
    static int64_t Long(std::string_view text);
    /// Rounded to two decimals, ties to even.
    static float Float(double value);
    static float Float(std::string_view text);

    /// Not the battle's shared sequence. The integer form never gives `max`.
    static int Random(int min, int max);
    static float Random(float min, float max);

    /// What follows the last "_", or all of it.
    static std::string Uid(std::string_view text);
    /// Milliseconds since 1970 UTC.
    static int64_t GetTime();

    static Ref<Object> Child(const Object& object, std::string_view path) { return object.Find(path); }
    /// The path is followed from the object's parent.
    static Ref<Object> Peer(const Object& object, std::string_view path);
    static void ClearChild(Ref<Object> object);

    /// Replaces every T on the object by one new one.
    template <class T>
    static Ref<T> Add(Ref<Object> object) {
        if (!object) return nullptr;
        for (const Ref<T>& old : object->GetComponents<T>()) old->Remove();
        return object->AddComponent<T>();
    }

    template <class T>
    static Ref<T> Get(Ref<Object> object, std::string_view path) {
        const Ref<Object> holder = object ? object->Find(path) : nullptr;
        return holder ? holder->GetComponent<T>() : nullptr;
    }

    /// Adds the component type that templates know by that name; empty when there is none.
    static Ref<Component> AddComponent(Object& object, std::string_view class_name);
    static Ref<const Object> LoadPrefab(std::string_view path);
    /// There is no script layer to call.
    static std::nullptr_t CallMethod(std::string_view /*module*/, std::string_view /*function*/) {
        return nullptr;
    }

    static std::string md5(std::string_view text);
    static std::string md5file(const std::string& path);

    /// Gives freed memory back to the system.
    static void ClearMemory();

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    /// The packaged and the writable folder; both end with a slash.
    static std::string AppContentPath();
    static std::string DataPath();
};

}  // namespace game
