/*
 * Runs start-up in a fixed order and measures the frame rate. Init leads through the tables, the
 * label translator, the recharge platform and the word filter to Game::Init, which opens the
 * sign-in. OnUpdate then counts frames on its own.
 */
#include "game/flow/game_manager.h"

#include "engine/core/launch_resets.h"
#include "engine/ui/label.h"
#include "game/data/tables/config.h"
#include "game/data/tables/dfa.h"
#include "game/flow/global_messages.h"
#include "game/flow/state.h"
#include "game/net/message.h"
#include "game/shell/app_facade.h"
#include "game/shell/conversions.h"
#include "game/shell/gui_root.h"
#include "game/shell/platform.h"
#include "game/shell/platform_config.h"
#include "game/shell/server_clock.h"

namespace game {

const bool GameManager::kReset = engine::LaunchResets::Keep("GameManager", initialize, mLastFps);

namespace {

/// A template's label may name a text of either table.
std::string LabelText(const std::string& key) {
    // The label table wins when both tables hold the key; a key in neither comes back unchanged
    // from the script lookup.
    return Config::t_ui_labels.contains(key) ? Config::get_t_ui_string(key) : Config::get_t_script_str(key);
}

}  // namespace

void GameManager::Init() {
    InitGui();
    object().KeepAcrossScenes();
}

void GameManager::InitGui() {
    Config::Init(platform_config_common::languageType);
    // The translator reads the text tables, so it is set after Config::Init.
    engine::ui::Label::SetTranslator(LabelText);
    platform_recharge::_instance().init();
    UpdateComplete();
}

void GameManager::UpdateComplete() {
    Util::ClearMemory();
    InitLogic();
    OnResourceInited();
}

void GameManager::InitLogic() { DFA::_instance().init(); }

void GameManager::OnResourceInited() {
    if (!AppFacade::_instance->test) Game::Init();
    // Set last, so it stays false if an earlier step throws.
    initialize = true;
}

void GameManager::OnUpdate() {
    ++mFrameCount;
    const auto now = static_cast<int64_t>(ServerClock::native_now());
    // The first frame only starts the clock; measuring from 0 would make the first interval far
    // too long.
    if (mLastFrameTime == 0) mLastFrameTime = now;
    const int64_t elapsed = now - mLastFrameTime;
    if (elapsed < kSecondMs) return;
    // Divides by the time that really passed, not by a flat second, and drops the fraction: with
    // kSecondMs at 1000, 61 frames in 1016 ms give 60.
    mLastFps =
        static_cast<int64_t>(static_cast<float>(mFrameCount) / (static_cast<float>(elapsed) / kSecondMs));
    mFrameCount = 0;
    mLastFrameTime = now;
}

void Game::Init() {
    Message::Init();
    // Comes before the panels and the sign-in state, so that these handlers are registered ahead
    // of theirs.
    GlobalMessages::Init();
    GUIRoot::Init();
    State::ChangeState(GameState::ss_login);
}

}  // namespace game
