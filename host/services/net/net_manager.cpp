/*
 * Closes and looks up registered channels, and ties the registry to the launcher's quit event for
 * as long as the manager lives.
 */
#include "host/services/net/net_manager.h"

#include "host/core/client_events.h"

namespace Tavrin::Transport {

namespace {

constexpr const char* kQuit = "APP_QUIT";

}  // namespace

NetManager::NetManager() {
    Client::Events::Register(kQuit, Client::Events::PlainCallback(this, &NetManager::CloseAll));
}

NetManager::~NetManager() {
    Client::Events::Unregister(kQuit, Client::Events::PlainCallback(this, &NetManager::CloseAll));
}

Task<> NetManager::CloseConnect(const std::string& name) {
    const auto found = channels.find(name);
    if (found == channels.end()) return Task<>::FromResult(true);
    Task<> closed;
    // The continuation holds its own copy of the name and completes the task already returned to
    // the caller. A failed close leaves the channel registered, so it can be tried again.
    found->second->Close().ContinueWith([this, name, closed](const Task<>& done) mutable {
        if (done.IsFaulted()) return (void)closed.TrySetException(done.Exception());
        channels.erase(name);
        closed.TrySetResult(true);
    });
    return closed;
}

std::shared_ptr<IChannel> NetManager::GetChannel(const std::string& name) const {
    const auto found = channels.find(name);
    return found == channels.end() ? nullptr : found->second;
}

void NetManager::CloseAll() {
    // A channel whose Close throws ends the pass.
    for (const auto& [name, channel] : std::map(channels)) (void)channel->Close();
}

}  // namespace Tavrin::Transport
