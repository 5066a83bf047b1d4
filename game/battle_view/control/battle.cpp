// A battle's entry, its frames and its exit.

#include "game/battle_view/control/battle.h"

#include <chrono>

#include "engine/core/launch_resets.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/picture_room.h"
#include "game/aftermath/achievements/battle_achieve.h"
#include "game/aftermath/tutorial/new_player_guide.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle_task.h"
#include "game/battle_view/control/hud_feed.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/self.h"
#include "game/flow/battle_state_tcp.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/state.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/widgets/load_panel.h"
#include "game/net/network_manager.h"
#include "game/net/prompts.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"

namespace game {

const bool Battle::kReset = engine::LaunchResets::Keep(
    "Battle", isPause, ch_pause, turnTime, offline_frames, exTime, battle_panel, smsg_Match_Battle_Result,
    ready_to_start_, ready_time_, offlinet_, rebuild_time_, relink_time_, IsScore, ScoreCount, end_held_,
    is_hold_, move_hold_r_, attack_hold_r_, key_hold_r_, need_send_move_stop, need_send_move_stop_action,
    need_send_move_stop_r, need_send_attackr, need_send_attackr_r);

namespace {

constexpr char kTaskName[] = "Battle";
constexpr double kFramesPerMinute = 1200;
constexpr float kFrameSeconds = 0.05f;
/// The pictures and letters that a battle's interface shows in its first minutes, the knock-out feed's, the
/// skills' and the boss's among them, in screens' worth of pixels: at 1280x720 they reach past row 1,152 of
/// their page, which is 2,048 pixels wide.
constexpr float kInterfacePictureScreens = 2.75f;

class Host final : public WorldHost {
    void send_state() override { Battle::send_state(); }
    void send_code() override { Battle::send_code(); }
    void send_reset() override { Battle::send_reset(); }
    void send_move_stop_true() override { Battle::send_move_stop_true(); }
    void send_attackr_true() override { Battle::send_attackr_true(); }
    void ChangeSkill(int pos) override { Battle::ChangeSkill(pos); }
};

/// Whom the lockstep world calls. They hold scene objects, so they last as long as the engine's world.
struct Observers {
    static Observers& Current() { return engine::World::Current().Service<Observers>(); }

    ~Observers() { BattlePlayers::Connect(nullptr, nullptr, nullptr); }
    void Connect() { BattlePlayers::Connect(&view, &BattleAchieve::progress(), &host); }

    HudFeed view;
    Host host;
};

}  // namespace

std::string& Battle::name = BattlePlayers::settings.map_name;
bool& Battle::is_online = BattlePlayers::settings.is_online;
bool& Battle::is_newplayer_guide = BattlePlayers::settings.is_newplayer_guide;
bool& Battle::is_end = BattlePlayers::settings.is_end;

BattleScene& Battle::scene() { return Observers::Current().view; }

void Battle::Awake(const std::string& map_name, bool online, bool is_guide) {
    BattlePlayers::settings = {.map_name = map_name, .is_online = online, .is_newplayer_guide = is_guide};
    isPause = false;
    ch_pause = false;
    // An online battle's end is the server's, and its clock counts down from the battles' own length.
    const int frames = online ? rules::kBattleFrames : offline_frames;
    turnTime = (is_guide ? rules::TutorialFightFrames(frames) : frames) / kFramesPerMinute;
    exTime = 0;
    offlinet_ = 0;
    rebuild_time_.reset();
    relink_time_.reset();
    IsScore = false;
    end_held_ = false;
    smsg_Match_Battle_Result = nullptr;
    ForgetInput();
    ForgetOrders();

    // The display is built now, for the world to fill as it catches up, and shown once it has.
    engine::ui::PictureRoom::Reserve(kInterfacePictureScreens);
    GUIRoot::HideGUI("HallPanel", true);
    ShowBattlePanel();
    GUIRoot::HideGUI(BattlePanel::kName, false);
    battle_panel = GUIRoot::GetPanel(BattlePanel::kName)->GetComponent<BattlePanel>();

    Observers::Current().Connect();
    AppFacade::_instance->BattleTask()->AddUpdate(kTaskName, {kForever, &Update});
    // The talent roll may draw before any frame has filled the list.
    BattleOperation::set_random_seed(0, 50);
    RegisterMessage();
    Start();
}

bool Battle::WorldCaughtUp() {
    return BattlePlayers::start && !BattlePlayers::jiasu && BattlePlayers::zhen > BattlePlayers::max_zhen;
}

void Battle::Start() {
    ready_time_ = 0;
    ready_to_start_ = true;
    send_link();
}

void Battle::Update() {
    if (ready_to_start_ && !AwaitReadiness()) return;
    if (!is_online && !AdvanceOfflineClock()) return;
    if (is_online && BattleTcp::Isconnect() && !LuaHelper::GetNetManager()->Isconnect(kBattleStateLink)) {
        BattleStateTcp::Connect();
    }
    // A rebuild that never comes would hold the battle, and an end that waits for it, for ever; a kick's
    // relink that is never answered would leave its mask over the battle. The battle is given up once.
    const auto gives_up = [](std::optional<double>& waited) {
        return waited && GiveUpUnansweredLink(*waited, &BattleTcp::Disconnect4);
    };
    if (gives_up(rebuild_time_) || gives_up(relink_time_)) {
        // The relink's mask awaits a reply that will not come now, and would cover the hall.
        if (relink_time_) prompts::HideMask();
        rebuild_time_.reset();
        relink_time_.reset();
    }
    BattlePlayers::Update();
    if (end_held_ && WorldCaughtUp()) Finish();
    battle_panel->UpdateBattlePanel();
    AchieveAnimation::UpdateFightAchieve();
    if (BattlePlayers::me) ReadInput();
}

bool Battle::AwaitReadiness() {
    if (GiveUpUnansweredLink(ready_time_, &BattleTcp::Disconnect3)) return false;
    if (BattlePlayers::start && !BattlePlayers::jiasu) {
        ready_to_start_ = false;
        LoadPanel::Instance ? LoadPanel::Instance->directclose() : LanGan();
    }
    return true;
}

bool Battle::GiveUpUnansweredLink(double& waited, void (*close)()) {
    if (waited >= MAX_READY_TIME) return false;
    // Links closed meanwhile for a reason of the game's own tell the player that reason: the wait ends
    // with them, where giving it up would tell another.
    if (is_online && BattleTcp::IsClosedOnPurpose()) {
        waited = MAX_READY_TIME;
        return true;
    }
    const bool is_link_lost = is_online && !BattleTcp::Isconnect();
    waited = is_link_lost ? MAX_READY_TIME : waited + engine::Time::real_delta();
    if (waited < MAX_READY_TIME) return false;
    close();
    // A link that is gone already reports no closing, and the player would be left where it stands.
    if (is_link_lost) BattleTcp::OnDisconnect();
    return true;
}

bool Battle::AdvanceOfflineClock() {
    const int last_frame = BattleOperation::toInt(turnTime * BattlePlayers::FPS * 60) + exTime;
    offlinet_ += engine::Time::real_delta();
    while (offlinet_ >= kFrameSeconds) {
        offlinet_ -= kFrameSeconds;
        if (!is_newplayer_guide && BattlePlayers::max_zhen >= last_frame) {
            EndOffline();
            return false;
        }
        if (!isPause) ++BattlePlayers::max_zhen;
    }
    return true;
}

void Battle::EndOffline() {
    if (!is_end) {
        is_end = true;
        // The views, which set the scale, stop here.
        engine::Time::SetScale(1);
        battle_panel->show_end();
        send_offline_state(0);
    }
    battle_panel->UpdateBattlePanel();
}

void Battle::LanGan() {
    send_in();
    ShowBattlePanel();
}

void Battle::ShowBattlePanel() { GUIRoot::ShowGUI(BattlePanel::kName); }

void Battle::hreturn() {
    if (!is_newplayer_guide) return Leave();
    NewPlayerGuide::CMSG_GUIDE(true);
    battle_panel->HideGuideSkipPanel();
}

void Battle::Leave() {
    if (is_online) BattleTcp::Disconnect2();
    State::ChangeState(GameState::ss_hall);
}

void Battle::OnDestroy() {
    if (const Ref<AppFacade> root = AppFacade::_instance; root && root->BattleTask()) {
        root->BattleTask()->RemoveUpdate(kTaskName);
    }
    RemoveRegisterMessage();
    ForgetInput();
    GUIRoot::HideGUI(BattlePanel::kName, true);
    BattlePlayers::Fini();
    battle_panel = nullptr;
    AchieveAnimation::ClearFightQueue();
}

void Battle::UpdateSelfData(std::shared_ptr<kez::player_t> player, const std::string& guid,
                            const std::string& battle_code, std::vector<std::shared_ptr<kez::role_t>> roles,
                            int quality, const std::string& share_url, int eff_quatity) {
    self::guid = guid;
    self::battle_code = battle_code;
    self::player = std::move(player);
    self::roles = std::move(roles);
    self::quality = quality;
    self::share_url = share_url;
    self::eff_quatity = eff_quatity;
}

std::string Battle::GetTimeStr() {
    constexpr int kDigits = 6;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string ticks = std::to_string(std::chrono::duration_cast<Ticks>(now).count());
    return {ticks.rbegin(), ticks.rbegin() + kDigits};
}

}  // namespace game
