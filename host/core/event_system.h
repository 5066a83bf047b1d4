#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "host/core/action.h"
#include "host/core/class_ref.h"
#include "host/core/singleton.h"
#include "host/core/value.h"

namespace Tavrin::Event {

using EventCallback = Action<void(Value)>;

/// One receiver of the bus's operations.
class IEventHandle : public Instance {
public:
    virtual void Register(const std::string& name, bool once, EventCallback callback) = 0;
    virtual void Unregister(const std::string& name, const EventCallback& callback) = 0;
    virtual void Notify(const std::string& name, const Value& data) = 0;
    virtual void Clear(const std::string& name) = 0;
    virtual void Dispose() = 0;
};

/// One registration. Shared, so that a notification walking a snapshot can see that it was removed.
struct ActionUnlit {
    bool isOnce = false;
    EventCallback callback;
    bool removed = false;
};

/// The registrations of one name, oldest first.
class GameEventHandler {
public:
    void Add(EventCallback callback, bool once);
    /// Removes the oldest registration of an equal callback.
    void Remove(const EventCallback& callback);
    /// Newest first. A callback that throws is logged and the walk goes on; entries added meanwhile wait for
    /// the next notification, and entries removed meanwhile are skipped. A one-shot is taken out as it runs.
    void OnTigger(const Value& data);

    std::size_t size() const { return actions.size(); }

    std::vector<std::shared_ptr<ActionUnlit>> actions;
};

/// The standard handle: registrations kept per name.
class GameEventDispatcher : public IEventHandle {
public:
    void Register(const std::string& name, bool once, EventCallback callback) override;
    void Unregister(const std::string& name, const EventCallback& callback) override;
    void Notify(const std::string& name, const Value& data) override;
    /// An empty name removes every name's registrations.
    void Clear(const std::string& name) override;
    void Dispose() override { Clear({}); }

    std::map<std::string, std::shared_ptr<GameEventHandler>> handles;
};

/// The named event bus. It hands every operation to its handles; the first is a GameEventDispatcher.
class EventSystem : public Singleton<EventSystem> {
public:
    EventSystem();

    /// Logs the event, then notifies the handles from the last subscribed to the first.
    void NotiflyEvent(const std::string& name, const Value& data);

    /// A new handle of the class, which replaces one of the same class (not disposed). A class that is no
    /// handle is a cast failure.
    std::shared_ptr<IEventHandle> Subscribe(const Class& type);
    template <class T>
    T& Subscribe() {
        return static_cast<T&>(*Subscribe(Class::Of<T>()));
    }
    /// The first handle of exactly that class leaves, undisposed.
    void Unsubscribe(const Class& type);
    template <class T>
    void Unsubscribe() {
        Unsubscribe(Class::Of<T>());
    }

    void Register(const std::string& name, bool once, EventCallback callback);
    void Unregister(const std::string& name, const EventCallback& callback);
    void Clear(const std::string& name);
    /// Disposes every handle and leaves the bus without any.
    void Dispose();

    struct Subscriber {
        std::type_index type;
        std::shared_ptr<IEventHandle> handle;
    };
    std::vector<Subscriber> subscribers;

private:
    std::vector<std::shared_ptr<IEventHandle>> Snapshot() const;
};

}  // namespace Tavrin::Event
