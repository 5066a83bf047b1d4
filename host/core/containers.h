#pragma once

#include <map>
#include <memory>

#include "host/core/class_ref.h"
#include "host/core/datable.h"
#include "host/core/failures.h"

/// A map of maps: reading a missing first key makes its inner map.
template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    /// Creates nothing.
    bool ContainsKey(const K1& first, const K2& second) const {
        const auto inner = this->find(first);
        return inner != this->end() && inner->second.contains(second);
    }
};

namespace Tavrin {

/// The base of an object pool.
template <class T>
class ObjectPooled {
public:
    virtual ~ObjectPooled() = default;
    virtual std::shared_ptr<T> Create() = 0;
    virtual void Enqueue(std::shared_ptr<T> item) = 0;
    virtual std::shared_ptr<T> Dequeue() = 0;
    virtual void Dispose() = 0;
};

/// Reserved for a JSON record type.
class ZData : public IDatable {
public:
    std::string name() const override { throw NotImplementedException(); }
    void Dispose() override { throw NotImplementedException(); }
};

/// Reserved for a JSON reader of its own: it reads and writes nothing yet.
namespace ZJson {
inline std::shared_ptr<ZData> Parse(const std::string& /*text*/) { return nullptr; }
template <class T>
T Parse(const std::string& /*text*/) {
    return T{};
}
inline Value Parse(const std::string& /*text*/, const Class& /*type*/) { return nullptr; }
inline std::string ToJson(const ZData& /*data*/) { return {}; }
inline std::vector<unsigned char> ToBytes(const ZData& /*data*/) { return {}; }
}  // namespace ZJson

}  // namespace Tavrin
