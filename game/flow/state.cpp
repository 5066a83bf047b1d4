/*
 * Switches the game between login, hall and the battle states. ChangeState tears down the old
 * state, records the new one and enters it. The hall and the battles load a scene behind
 * LoadPanel, and LoadEnd finishes the entry when the map manager calls back, choosing its branch
 * by cur_state. The current state is therefore shared by both halves of a change and has to be set
 * before loading starts.
 */
#include "game/flow/state.h"

#include <array>
#include <string_view>

#include "engine/core/launch_resets.h"
#include "engine/core/log.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/connect_tcp.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/game_tcp.h"
#include "game/flow/login_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"
#include "game/shell/resource_manager.h"
#include "game/shell/sound_manager.h"

namespace game {
namespace {

using enum GameState;

/// Where a state plays.
struct Stage {
    const char* scene;
    const char* music;
    Vec3 camera_offset;
    Vec3 camera_angles;
    MapManager::CameraMode camera_mode;
};

constexpr Stage kHall{"vb_start", "hall", {0, 0.6f, 3}, {-5, 180, 0}, MapManager::kLobbyCamera};
constexpr Stage kArena{"vb_fight001", "fight_001", {0, 17, -16.2f}, {45, 0, 0}, MapManager::kBattleCamera};

// Indexed by the number of the state, so the order must match that of GameState.
constexpr std::array kStateNames = {"ss_null",   "ss_login",    "ss_hall",
                                    "ss_battle", "ss_ofbattle", "ss_newplayerguide"};

// The tutorial counts as a battle: it uses the same arena, start and end.
bool IsBattle(GameState state) {
    return state == ss_battle || state == ss_ofbattle || state == ss_newplayerguide;
}

void LoadBehindLoadPanel(const Stage& stage) {
    LuaHelper::GetMapManager()->LoadScene(stage.scene, {kForever, &State::LoadEnd});
    GUIRoot::ShowGUI("LoadPanel", {/*autoclose=*/false, stage.music});
}

void PlaceCamera(const Stage& stage) {
    LuaHelper::GetMapManager()->SetInitCam(stage.camera_offset, stage.camera_angles, stage.camera_mode);
}

/// Each launch begins before any state.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Add("State", [] { State::cur_state = ss_null; });

}  // namespace

void State::ChangeState(GameState state_1) {
    engine::Log::Info("ChangeState{}", static_cast<int>(state_1));
    // The old state is left while cur_state still names it. The new value is set before
    // EnterState, since LoadEnd reads it.
    LeaveState(cur_state);
    cur_state = state_1;
    EnterState(state_1);
}

void State::LeaveState(GameState state) {
    if (state == ss_login) {
        LoginPanel::Instance().Fini();
        GUIRoot::HideGUI("StartPanel", true);
    } else if (state == ss_hall) {
        GUIRoot::HideGUI("HallPanel", true);
        LobbyHooks::drop_invitations();
        LobbyHooks::remove_hall_models();
    } else if (IsBattle(state)) {
        BattleHooks::end();
    }
}

void State::EnterState(GameState state_1) {
    // A state without an entry in kStateNames makes at() throw here, after cur_state has already
    // changed.
    engine::Log::Info("state_1:{}", kStateNames.at(static_cast<size_t>(state_1)));
    if (state_1 == ss_login) {
        GUIRoot::ShowGUI("StartPanel", {});
        LuaHelper::GetSoundManager()->play_mus(kHall.music);
    } else if (state_1 == ss_hall) {
        LoadBehindLoadPanel(kHall);
    } else if (IsBattle(state_1)) {
        LoadBehindLoadPanel(kArena);
    }
}

void State::LoadEnd() {
    if (cur_state == ss_hall) {
        PlaceCamera(kHall);
        // HallPanel opens from the callback, once the load panel has closed, and not straight
        // away.
        LobbyHooks::close_load_panel({kForever, &LoadEndHall});
    } else if (IsBattle(cur_state)) {
        // Effects, camera and the copied player data are all in place before the battle starts.
        PreLoad();
        PlaceCamera(kArena);
        InitSelfData();
        BattleHooks::start(kArena.scene, cur_state == ss_battle, cur_state == ss_newplayerguide);
    }
}

void State::LoadEndHall() { GUIRoot::ShowGUI("HallPanel", {}); }

void State::PreLoad() {
    const Ref<ResourceManager> resources = LuaHelper::GetResManager();
    // Each effect is created and released at once to fill the pool: a row with num 3 leaves three
    // separate instances there.
    for (const tdic_preload& row : Config::t_preload) {
        // A released effect takes a second to reach its pool, so none is handed out twice here.
        for (int i = 0; i < row.num; ++i) resources->DeleteEffect(resources->CreateEffect(row.name, false));
    }
}

void State::InitSelfData() {
    // Whole records: the lobby goes on reading these copies after the battle.
    if (self::player) self::player = std::make_shared<kez::player_t>(*self::player);
    // Replaces each pointer in the list with one to a fresh copy, so holders of the old pointers
    // keep the earlier record. The entries must not be null.
    for (self::RolePtr& role : self::roles) role = std::make_shared<kez::role_t>(*role);
    self::eff_quatity = self::eff_quality;
}

// Closes both links before clearing the data. It leaves cur_state alone and opens no screen.
void State::Reset() {
    ConnectTcp::Disconnect();
    GameTcp::Disconnect();
    self::ClearData();
}

// Changes only the local record and sends nothing; without a loaded player it does nothing.
void State::set_playerguide(int32_t state) {
    if (self::player) self::player->set_is_guide(state);
}

}  // namespace game
