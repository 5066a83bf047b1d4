#pragma once

#include <memory>
#include <string>

#include "host/core/event_system.h"
#include "host/core/type_names.h"

/// The named event bus. Registrations made through an adapter are found again by the caller's callback.
namespace Tavrin::Client::Events {

using Callback = Action<void(Value)>;
using PlainCallback = Action<void()>;

/// Heard until unregistered.
void Register(const std::string& name, Callback callback);
void Register(const std::string& name, PlainCallback callback);
/// Heard by the next event of the name only.
void Once(const std::string& name, Callback callback);
void Once(const std::string& name, PlainCallback callback);
void Unregister(const std::string& name, const Callback& callback);
void Unregister(const std::string& name, const PlainCallback& callback);

void Notify(const std::string& name, const Value& data = nullptr);
/// Removes every registration of the name.
void Clear(const std::string& name);
/// Disposes every handle: until one is subscribed again, events are only logged.
void Clear();

/// Heard under T's class name, with the data as T.
template <class T>
void Register(Action<void(T)> callback) {
    Event::EventSystem::instance().Register(
        SimpleNameOf<T>(), false,
        Callback::Adapt(callback, [callback](Value data) { callback(data.As<T>()); }));
}
template <class T>
void Register(PlainCallback callback) {
    Register(SimpleNameOf<T>(), std::move(callback));
}

/// Sends a record that names its own event, with the record as the data.
template <class T>
void Notify(const std::shared_ptr<T>& record) {
    Notify(record->name, Value(record));
}

/// Adds a fresh handle of the class, replacing one of the same class.
std::shared_ptr<Event::IEventHandle> Subscribe(const Class& type);
template <class T>
T& Subscribe() {
    return Event::EventSystem::instance().Subscribe<T>();
}
void Unsubscribe(const Class& type);
template <class T>
void Unsubscribe() {
    Event::EventSystem::instance().Unsubscribe<T>();
}

}  // namespace Tavrin::Client::Events
