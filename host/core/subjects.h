#pragma once

#include <deque>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/launch_resets.h"
#include "engine/core/ref.h"
#include "host/core/action.h"
#include "host/core/client_console.h"
#include "host/core/singleton.h"
#include "host/core/value.h"

namespace Tavrin {

/// A subscriber of a typed channel.
class ISubscribe {
public:
    virtual ~ISubscribe() = default;
    virtual void Execute(const Value& arguments) = 0;
    virtual void Dispose() {}
};

/// The subscribers of each typed channel, in subscribing order.
class SubjectManager : public Singleton<SubjectManager> {
public:
    template <class T>
    void Add(std::shared_ptr<ISubscribe> subscription) {
        _subs[typeid(T)].push_back(std::move(subscription));
    }
    /// Its first occurrence in every channel.
    void Remove(const std::shared_ptr<ISubscribe>& subscription);
    template <class T>
    void Clear() {
        _subs.erase(typeid(T));
    }
    /// In subscribing order; a subscriber that throws is logged and stops the channel, and the failure
    /// reaches the caller.
    template <class T>
    void Execute(const std::shared_ptr<T>& arguments) {
        const auto found = _subs.find(typeid(T));
        if (found == _subs.end()) return;
        const auto snapshot = found->second;
        for (const auto& subscription : snapshot) {
            try {
                subscription->Execute(arguments);
            } catch (...) {
                Client::Console::WriteLine(std::current_exception());
                throw;
            }
        }
    }

    std::map<std::type_index, std::vector<std::shared_ptr<ISubscribe>>> _subs;
};

/// A typed channel: the class derived from it is the channel, and an instance carries one event's parameters.
template <class T>
class GameEventArgs : public Instance {
public:
    using Callback = Action<void(std::shared_ptr<T>)>;

    class DefaultSubscribe : public ISubscribe {
    public:
        static std::shared_ptr<DefaultSubscribe> Create(Callback callback) {
            // A new launch forgets every type's subscriptions, as it drops the manager that runs them.
            [[maybe_unused]] static const bool kReset =
                engine::LaunchResets::Add(engine::TypeName(typeid(T)), [] { _list.clear(); });
            if (GetSubscribe(callback)) Client::Console::WriteLine("The Event Subscribe is already exits");
            auto subscription = std::make_shared<DefaultSubscribe>();
            subscription->callback = std::move(callback);
            _list.push_back(subscription);
            return subscription;
        }
        static std::shared_ptr<DefaultSubscribe> GetSubscribe(const Callback& callback) {
            for (const auto& entry : _list) {
                if (entry->callback == callback) return entry;
            }
            return nullptr;
        }
        static void Remove(const Callback& callback) {
            if (const auto found = GetSubscribe(callback)) std::erase(_list, found);
        }

        void Execute(const Value& arguments) override {
            if (!callback) return;
            try {
                callback(arguments.As<std::shared_ptr<T>>());
            } catch (...) {
                Client::Console::WriteLine(std::current_exception());
                throw;
            }
        }
        void Dispose() override { callback = nullptr; }

        Callback callback;
        static inline std::vector<std::shared_ptr<DefaultSubscribe>> _list;
    };

    static void Subscribe(Callback callback) { Subscribe(DefaultSubscribe::Create(std::move(callback))); }
    static void Subscribe(std::shared_ptr<ISubscribe> subscription) {
        SubjectManager::instance().Add<T>(std::move(subscription));
    }
    static void Unsubscribe(const Callback& callback) {
        if (const auto subscription = DefaultSubscribe::GetSubscribe(callback))
            SubjectManager::instance().Remove(subscription);
        DefaultSubscribe::Remove(callback);
    }
    static void Unsubscribe(const std::shared_ptr<ISubscribe>& subscription) {
        SubjectManager::instance().Remove(subscription);
    }
    static void Clear() { SubjectManager::instance().Clear<T>(); }
    static void ExecuteSubscribe(const std::shared_ptr<T>& arguments) {
        SubjectManager::instance().Execute<T>(arguments);
    }
    static void ExecuteSubscribe(const Objects& parameters) {
        auto arguments = std::make_shared<T>();
        for (const Value& parameter : parameters) arguments->paramsList.push_back(parameter);
        SubjectManager::instance().Execute<T>(arguments);
    }

    /// The next parameter, as TR; none when there are no more.
    template <class TR>
    TR GetEventData() {
        if (paramsList.empty()) return TR{};
        const Value next = std::move(paramsList.front());
        paramsList.pop_front();
        return next.As<TR>();
    }

    void Dispose() { paramsList.clear(); }

    std::deque<Value> paramsList;
};

/// A record that names the event under which it is sent.
template <class T>
class EventArgsData : public Instance {
public:
    static std::shared_ptr<T> Create(const Objects& parameters) {
        auto record = std::make_shared<T>();
        if (!parameters.empty()) record->Initialize(parameters);
        return record;
    }

    virtual void Initialize(const Objects& /*parameters*/) {}
    virtual void Dispose() {
        name.clear();
        value = nullptr;
    }

    std::string name;
    Value value;
};

}  // namespace Tavrin
