#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "host/core/value.h"

namespace Tavrin::Execute {

/// A keyed bag of values.
class QueryDataList {
public:
    /// A key already present fails and leaves the bag as it was.
    void SetData(const std::string& key, Value value) {
        if (!map.emplace(key, std::move(value)).second)
            throw std::invalid_argument("the key is already exist");
    }
    /// None for an absent key or a null value; a value of another type is a cast failure.
    template <class T>
    T GetData(const std::string& key) const {
        const auto found = map.find(key);
        return found == map.end() ? T{} : found->second.As<T>();
    }
    void Dispose() { map.clear(); }

    std::map<std::string, Value> map;
};

}  // namespace Tavrin::Execute
