#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/core/data_cacheing.h"
#include "host/core/type_names.h"

/// The timed cache of named objects.
namespace Tavrin::Client::Cache {

inline void Enqueue(std::shared_ptr<IDatable> object) { DataCacheing::instance().Enqueue(std::move(object)); }

template <class T>
bool TryDequeue(const std::string& name, std::shared_ptr<T>& object) {
    return DataCacheing::instance().TryGetAndRemove<T>(name, object);
}
template <class T>
bool TryDequeue(const std::function<bool(const T&)>& test, std::shared_ptr<T>& object) {
    return DataCacheing::instance().TryGetAndRemove<T>(test, object);
}

}  // namespace Tavrin::Client::Cache

/// Named objects made on demand, and texts kept on the device.
namespace Tavrin::Client::Datable {

/// Without a name, T's class name is the name.
template <class T>
std::shared_ptr<T> GetDatable(const std::string& name = SimpleNameOf<T>()) {
    return DatableManager::instance().GetDatable<T>(name);
}
template <class T>
void Remove(const std::string& name = SimpleNameOf<T>()) {
    DatableManager::instance().Remove(name);
}

inline void UpdateUserCacheData(const std::string& key, const std::string& text) {
    DatableManager::instance().SetUserDatable(key, text);
}
inline std::string GetUserCacheData(const std::string& key) {
    return DatableManager::instance().GetUserDatable(key);
}

}  // namespace Tavrin::Client::Datable
