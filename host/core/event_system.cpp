#include "host/core/event_system.h"

#include <algorithm>

#include "host/core/client_console.h"
#include "host/core/failures.h"

namespace Tavrin::Event {

void GameEventHandler::Add(EventCallback callback, bool once) {
    actions.push_back(std::make_shared<ActionUnlit>(ActionUnlit{once, std::move(callback)}));
}

void GameEventHandler::Remove(const EventCallback& callback) {
    const auto found =
        std::ranges::find_if(actions, [&](const auto& entry) { return entry->callback == callback; });
    if (found == actions.end()) return;
    (*found)->removed = true;
    actions.erase(found);
}

void GameEventHandler::OnTigger(const Value& data) {
    const auto snapshot = actions;
    for (auto entry = snapshot.rbegin(); entry != snapshot.rend(); ++entry) {
        ActionUnlit& action = **entry;
        if (action.removed) continue;
        // A one-shot leaves as it is called, so that its own event raised inside it does not reach it again.
        if (action.isOnce) {
            action.removed = true;
            std::erase(actions, *entry);
        }
        Client::Console::Guarded([&] {
            if (action.callback) action.callback(data);
        });
    }
}

void GameEventDispatcher::Register(const std::string& name, bool once, EventCallback callback) {
    auto& handler = handles[name];
    if (!handler) handler = std::make_shared<GameEventHandler>();
    handler->Add(std::move(callback), once);
}

void GameEventDispatcher::Unregister(const std::string& name, const EventCallback& callback) {
    if (const auto found = handles.find(name); found != handles.end()) found->second->Remove(callback);
}

void GameEventDispatcher::Notify(const std::string& name, const Value& data) {
    const auto found = handles.find(name);
    if (found == handles.end()) return;
    const std::shared_ptr<GameEventHandler> handler = found->second;  // outlives a Clear from a callback
    handler->OnTigger(data);
}

void GameEventDispatcher::Clear(const std::string& name) {
    const auto drop = [](GameEventHandler& handler) {
        for (const auto& entry : handler.actions) entry->removed = true;
    };
    if (name.empty()) {
        for (auto& [_, handler] : handles) drop(*handler);
        handles.clear();
    } else if (const auto found = handles.find(name); found != handles.end()) {
        drop(*found->second);
        handles.erase(found);
    }
}

EventSystem::EventSystem() { Subscribe<GameEventDispatcher>(); }

std::vector<std::shared_ptr<IEventHandle>> EventSystem::Snapshot() const {
    std::vector<std::shared_ptr<IEventHandle>> handles;
    for (const auto& subscriber : subscribers) handles.push_back(subscriber.handle);
    return handles;
}

void EventSystem::NotiflyEvent(const std::string& name, const Value& data) {
    Client::Console::WriteLine("[NOTIFLY EVENT]" + name + " [EVENT DATA]:" + data.ToText());
    const auto handles = Snapshot();
    for (auto handle = handles.rbegin(); handle != handles.rend(); ++handle) (*handle)->Notify(name, data);
}

std::shared_ptr<IEventHandle> EventSystem::Subscribe(const Class& type) {
    Unsubscribe(type);
    if (!type.make) throw std::invalid_argument("No parameterless constructor defined for " + type.fullName);
    auto handle = std::dynamic_pointer_cast<IEventHandle>(type.make());
    if (!handle) throw InvalidCastException(type.fullName + " is not an IEventHandle");
    subscribers.push_back({type.type, handle});
    return handle;
}

void EventSystem::Unsubscribe(const Class& type) {
    const auto found =
        std::ranges::find_if(subscribers, [&](const auto& entry) { return entry.type == type.type; });
    if (found != subscribers.end()) subscribers.erase(found);
}

void EventSystem::Register(const std::string& name, bool once, EventCallback callback) {
    for (const auto& handle : Snapshot()) handle->Register(name, once, callback);
}

void EventSystem::Unregister(const std::string& name, const EventCallback& callback) {
    for (const auto& handle : Snapshot()) handle->Unregister(name, callback);
}

void EventSystem::Clear(const std::string& name) {
    for (const auto& handle : Snapshot()) handle->Clear(name);
}

void EventSystem::Dispose() {
    for (const auto& handle : Snapshot()) handle->Dispose();
    subscribers.clear();
}

}  // namespace Tavrin::Event
