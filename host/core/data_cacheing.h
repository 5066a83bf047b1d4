#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/datable.h"
#include "host/core/failures.h"
#include "host/core/singleton.h"

namespace Tavrin {

/// Keeps named objects for a while after their last user let them go, and disposes those that stay
/// unclaimed for the configured idle time (real time).
class DataCacheing : public Singleton<DataCacheing> {
public:
    struct CacheObject {
        float time = 0;
        std::shared_ptr<IDatable> context;

        bool HasUnload() const;
        void Refresh();
        void Dispose();
    };

    DataCacheing();

    /// An object whose name is cached already only refreshes that entry.
    void Enqueue(std::shared_ptr<IDatable> object);

    /// Takes out the first entry of that name: the caller owns the object again.
    template <class T>
    bool TryGetAndRemove(const std::string& name, std::shared_ptr<T>& object) {
        return TakeOut(
            object, [&](const IDatable& entry) { return entry.name() == name; }, true);
    }
    /// Takes out the first T for which the test holds; entries of other types are passed over.
    template <class T>
    bool TryGetAndRemove(const std::function<bool(const T&)>& test, std::shared_ptr<T>& object) {
        return TakeOut(
            object,
            [&](const IDatable& entry) {
                return dynamic_cast<const T*>(&entry) && test(dynamic_cast<const T&>(entry));
            },
            false);
    }

    /// Disposes the entries idle for the configured time.
    void OnUpdate();

    std::vector<CacheObject> _cacheDataList;

private:
    template <class T>
    bool TakeOut(std::shared_ptr<T>& object, const std::function<bool(const IDatable&)>& matches,
                 bool cast_fails) {
        for (auto entry = _cacheDataList.begin(); entry != _cacheDataList.end(); ++entry) {
            if (!entry->context || !matches(*entry->context)) continue;
            auto typed = std::dynamic_pointer_cast<T>(entry->context);
            if (!typed && cast_fails)
                throw InvalidCastException("the cached " + entry->context->name() + " is another type");
            LogDequeue(entry->context->name());
            _cacheDataList.erase(entry);
            object = std::move(typed);
            return true;
        }
        return false;
    }
    static void LogDequeue(const std::string& name);
};

/// Named objects made on demand, and text values kept in the device settings.
class DatableManager : public Singleton<DatableManager> {
public:
    template <class T>
    std::shared_ptr<T> GetDatable(const std::string& name) {
        auto& entry = datables[name];
        if (!entry) entry = std::make_shared<T>();
        auto typed = std::dynamic_pointer_cast<T>(entry);
        if (!typed) throw InvalidCastException("the datable " + name + " is another type");
        return typed;
    }
    /// Forgets the object without disposing it.
    void Remove(const std::string& name) { datables.erase(name); }

    void SetUserDatable(const std::string& key, const std::string& text);
    /// "" for a key never set.
    std::string GetUserDatable(const std::string& key) const;

    std::map<std::string, std::shared_ptr<Instance>> datables;
};

}  // namespace Tavrin
