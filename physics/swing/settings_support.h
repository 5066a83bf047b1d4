#pragma once

// What the swing components share in reading, checking and cloning their settings.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/data.h"
#include "physics/swing/swing_math.h"

namespace swing {

/// A list that a template may leave out, which is not the same as leaving it empty.
template <class T>
using OptionalList = std::optional<std::vector<T>>;

using Objects = std::vector<Ref<Object>>;

template <class T>
const std::vector<T>& OrEmpty(const OptionalList<T>& list) {
    static const std::vector<T> kEmpty;
    return list ? *list : kEmpty;
}

template <class List>
bool Reaches(const List& list, int index) {
    return index >= 0 && index < std::ssize(list);
}

/// Reads a component's settings. Objects are given as paths from the component's own; null is a missing one.
class SettingsReader {
public:
    SettingsReader(const Data& data, const Object& origin) : data_(data), origin_(origin) {}

    template <class T>
    void operator()(std::string_view key, T& value) const {
        if (const Data member = data_[key]) Convert(member, value);
    }

private:
    template <class T>
    void Convert(const Data& data, T& value) const {
        value = data.As<T>();
    }
    template <class T>
    void Convert(const Data& data, OptionalList<T>& list) const {
        Convert(data, list.emplace());
    }
    template <class T>
    void Convert(const Data& data, std::vector<Ref<T>>& list) const {
        list.clear();
        for (const Data& item : data.Items()) Convert(item, list.emplace_back());
    }
    template <class T>
    void Convert(const Data& path, Ref<T>& component) const {
        if (path) component = origin_.Get<T>(path.As<std::string>());
    }
    void Convert(const Data& path, Ref<Object>& object) const {
        if (path) object = origin_.Child(path.As<std::string>());
    }

    const Data& data_;
    const Object& origin_;
};

template <class T>
void RemapOne(const CloneMap& map, Ref<T>& ref) {
    map.Apply(ref);
}
template <class T>
void RemapOne(const CloneMap& map, std::vector<Ref<T>>& list) {
    for (Ref<T>& ref : list) map.Apply(ref);
}
template <class T>
void RemapOne(const CloneMap& map, OptionalList<Ref<T>>& list) {
    if (list) RemapOne(map, *list);
}
template <class... References>
void RemapAll(const CloneMap& map, References&... references) {
    (RemapOne(map, references), ...);
}

/// Steps over the entry after each one it removes: of two missing neighbours, the second waits for the next
/// pass.
template <class T>
void RemoveMissing(std::vector<Ref<T>>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) list.erase(list.begin() + i);
    }
}

/// The components of these objects themselves, not of their descendants. Missing objects are skipped.
template <class T>
std::vector<Ref<T>> ComponentsOn(const Objects& objects) {
    std::vector<Ref<T>> found;
    for (const Ref<Object>& object : objects) {
        if (!object) continue;
        for (const Ref<T>& component : object->GetComponents<T>()) found.push_back(component);
    }
    return found;
}

/// Logs `message` if the value has to be brought into range.
void EnforceRange(float& value, float low, float high, std::string_view message);

/// `root` and its descendants, depth first; each is logged for proofreading.
Objects CollectJoints(Object& root, engine::Search search);

}  // namespace swing
