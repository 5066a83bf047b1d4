#include "game/shell/hook.h"

#include <fmt/format.h>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace game {

void HookBase::ReportEmptyCall() const {
    if (when_empty_ == WhenEmpty::kError) {
        engine::ReportFault(fmt::format("{} was called, but nothing has filled it", name_));
    } else {
        engine::Log::Info("{} is not filled here, so the call does nothing", name_);
    }
}

void HookBase::StandInForTheLayersAbove() {
    for (HookBase* hook : Registry()) hook->StandIn();
}

std::vector<HookBase*>& HookBase::Registry() {
    // Built on first use: hooks register while statics are being initialised.
    static std::vector<HookBase*> hooks;
    return hooks;
}

}  // namespace game
