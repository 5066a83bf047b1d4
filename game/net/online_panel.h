#pragma once

#include <string>
#include <vector>

#include "game/net/direct_net_message.h"
#include "game/net/message.h"
#include "game/shell/b_event_listener.h"

namespace game {

/// The base of a panel that listens to the server or to local messages. Its registrations end with it.
///
///     OnReply(opclient_t::SMSG_POST_GET, &MailPanel::SMSG_POST_GET);  // void SMSG_POST_GET(const
///     smsg_post_get&) OnLocal("back_panel_msg", [this] { Back(); });
class OnlinePanel : public BEventListener {
protected:
    template <class Function>
    void OnReply(opclient_t opcode, Function function) {
        subscriptions_.push_back(Message::register_net_handle(opcode, Bind<NetMessage>(std::move(function))));
    }

    template <class Function>
    void OnLocal(const std::string& name, Function function) {
        subscriptions_.push_back(Message::register_handle(name, Bind<LocalMessage>(std::move(function))));
    }

    /// For battle traffic; see DirectNetMessage::AddDirectNetEvent.
    template <class Function>
    void OnDirect(opclient_t opcode, Function function, bool exp = false) {
        subscriptions_.push_back(
            DirectNetMessage::AddDirectNetEvent(opcode, Bind<NetMessage>(std::move(function)), exp));
    }

private:
    template <class Bound, class Method, class Panel>
    Bound Bind(Method Panel::*method) {
        return {static_cast<Panel*>(this), method};
    }

    template <class Bound, class Function>
    Bound Bind(Function function) {
        return {this, std::move(function)};
    }

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
