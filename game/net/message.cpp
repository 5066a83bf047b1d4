#include "game/net/message.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/self.h"
#include "game/net/message_manager.h"
#include "game/net/network_manager.h"
#include "game/net/prompts.h"
#include "game/shell/lua_helper.h"
#include "game/shell/message_handlers.h"
#include "game/shell/platform_config.h"
#include "game/shell/timer_manager.h"

namespace game {
namespace {

constexpr float kTickSeconds = 1;
constexpr int kTicksPerBeat = 5;
constexpr int kTicksPerDataCheck = 2;

std::vector<opclient_t> cur_reopcode_;  ///< The replies that end the wait.
int beat_time_ = 0;
int send_time_ = 0;  ///< Seconds left of the wait; 0 when there is none.
int adjust_time_ = 0;

/// Counts one tick; true on every `period`th.
bool IsDue(int& counter, int period) {
    counter = (counter + 1) % period;
    return counter == 0;
}

}  // namespace

void Message::Init() {
    // A wait left over from an earlier launch has lost its mask and must not time out in this one.
    send_time_ = 0;
    LuaHelper::GetTimerManager()->AddRepeatTimer("Message", {kForever, &Update}, kTickSeconds, kTickSeconds);
}

Subscription Message::register_net_handle(opclient_t opcode, NetMessage handler) {
    return MessageHandlers::Add(opcode, std::move(handler));
}

Subscription Message::register_handle(const std::string& name, LocalMessage handler) {
    return MessageHandlers::Add(name, std::move(handler));
}

void Message::add_message(s_message message) {
    engine::Log::Info("message.name:{}", message.name);
    LuaHelper::GetMessageManager()->AddMessage(std::move(message));
}

void Message::OnMask(std::vector<opclient_t> replies, const std::string& text, int seconds) {
    send_time_ = seconds;
    cur_reopcode_ = std::move(replies);
    prompts::ShowMask(text);
}

void Message::EndWait() {
    prompts::HideMask();
    send_time_ = 0;
    cur_reopcode_.clear();
}

void Message::ShowTimeOut() {
    prompts::ShowDialogKey("Message_002", "Message_003");
    prompts::HideMask();
}

void Message::OnMessage(const s_message& message) { MessageHandlers::Deliver(message); }

void Message::OnNetMessage(const s_net_message& message) {
    // Before the handlers, so that one of them can start the next wait.
    if (std::ranges::count(cur_reopcode_, message.opcode) > 0) EndWait();
    MessageHandlers::Deliver(message);
}

void Message::Update() {
    NetworkManager& network = *LuaHelper::GetNetManager();
    if (!network.Isconnect(kGameLink)) return;

    if (IsDue(beat_time_, kTicksPerBeat)) network.SendMessageNull(kGameLink, opclient_t::CMSG_BEAT);
    if (send_time_ > 0 && --send_time_ == 0) ShowTimeOut();
    if (self::player && platform_config_common::m_debug && IsDue(adjust_time_, kTicksPerDataCheck)) {
        network.SendMessageNull(kGameLink, opclient_t::CMSG_CHECKDATA);
    }
}

}  // namespace game
