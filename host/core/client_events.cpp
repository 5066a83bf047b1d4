#include "host/core/client_events.h"

namespace Tavrin::Client::Events {
namespace {

Callback Ignoring(const PlainCallback& callback) {
    return Callback::Adapt(callback, [callback](const Value&) { callback(); });
}

Event::EventSystem& Bus() { return Event::EventSystem::instance(); }

}  // namespace

void Register(const std::string& name, Callback callback) {
    Bus().Register(name, false, std::move(callback));
}
void Register(const std::string& name, PlainCallback callback) {
    Bus().Register(name, false, Ignoring(callback));
}
void Once(const std::string& name, Callback callback) { Bus().Register(name, true, std::move(callback)); }
void Once(const std::string& name, PlainCallback callback) { Bus().Register(name, true, Ignoring(callback)); }
void Unregister(const std::string& name, const Callback& callback) { Bus().Unregister(name, callback); }
void Unregister(const std::string& name, const PlainCallback& callback) {
    Bus().Unregister(name, Ignoring(callback));
}

void Notify(const std::string& name, const Value& data) { Bus().NotiflyEvent(name, data); }
void Clear(const std::string& name) { Bus().Clear(name); }
void Clear() { Bus().Dispose(); }

std::shared_ptr<Event::IEventHandle> Subscribe(const Class& type) { return Bus().Subscribe(type); }
void Unsubscribe(const Class& type) { Bus().Unsubscribe(type); }

}  // namespace Tavrin::Client::Events
