#include "game/lobby/widgets/request_guard.h"

#include "engine/core/time.h"
#include "game/flow/game_tcp.h"

namespace game {
namespace {

/// A little past the wait of the mask, after which the request counts as lost.
constexpr double kLostAfterSeconds = GameTcp::kDefaultWaitSeconds + 1;

}  // namespace

void RequestGuard::Watch(BEventListener& panel, const std::vector<opclient_t>& replies) {
    for (const opclient_t reply : replies) panel.OnReply(reply, [this] { End(); });
    panel.OnReply(opclient_t::SMSG_ERROR, [this] { End(); });
}

bool RequestGuard::busy() const {
    return busy_ && link_ == GameTcp::Links() && engine::Time::real_now() - since_ < kLostAfterSeconds;
}

bool RequestGuard::TryBegin() {
    if (busy()) return false;
    busy_ = true;
    link_ = GameTcp::Links();
    since_ = engine::Time::real_now();
    return true;
}

}  // namespace game
