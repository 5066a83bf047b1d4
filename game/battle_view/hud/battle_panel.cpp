#include "game/battle_view/hud/battle_panel.h"

#include "game/aftermath/results/cup_screen.h"
#include "game/aftermath/results/detail_screen.h"
#include "game/aftermath/results/result_screen.h"
#include "game/aftermath/tutorial/guide_overlays.h"
#include "game/aftermath/tutorial/new_player_guide.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/boss_info.h"
#include "game/battle_view/hud/boss_warning.h"
#include "game/battle_view/hud/death_report.h"
#include "game/battle_view/hud/exp_bar.h"
#include "game/battle_view/hud/flight_effects.h"
#include "game/battle_view/hud/flight_player.h"
#include "game/battle_view/hud/floating_numbers.h"
#include "game/battle_view/hud/guide_arrows.h"
#include "game/battle_view/hud/hud_clock.h"
#include "game/battle_view/hud/hud_support.h"
#include "game/battle_view/hud/kill_feed.h"
#include "game/battle_view/hud/overhead_bars.h"
#include "game/battle_view/hud/quality_panel.h"
#include "game/battle_view/hud/quick_messages.h"
#include "game/battle_view/hud/rank_board.h"
#include "game/battle_view/hud/skill_buttons.h"
#include "game/battle_view/hud/standings.h"
#include "game/battle_view/hud/state_icons.h"
#include "game/battle_view/hud/talent_balls.h"
#include "game/battle_view/hud/talent_page.h"
#include "game/battle_view/hud/talent_roll.h"
#include "game/battle_view/hud/team_arrows.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/self.h"
#include "game/net/direct_net_message.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/mobile_keyboard.h"

namespace game {
namespace {

constexpr double kReadoutSeconds = 0.1;

}  // namespace

BattlePanel::BattlePanel() = default;

BattlePanel::~BattlePanel() = default;

void BattlePanel::OnInit() {
    object().AddComponent<GameMobileKeyBoard>();
    self::pre_battle_num = self::player->box_zd_num();
    self_player_level = self::player->level();

    pool_ = std::make_unique<bobjpool>();
    standings_ = std::make_unique<Standings>();
    clock_ = std::make_unique<HudClock>(*this);
    rank_board_ = std::make_unique<RankBoard>(*this, *standings_);
    quality_ = std::make_unique<QualityPanel>(*this);
    bars_ = std::make_unique<OverheadBars>(*this, *standings_);
    numbers_ = std::make_unique<FloatingNumbers>(*this);
    kill_feed_ = std::make_unique<KillFeed>(*this);
    death_report_ = std::make_unique<DeathReport>(*this);
    guide_arrows_ = std::make_unique<GuideArrows>(*this, *standings_);
    team_arrows_ = std::make_unique<TeamArrows>(*this);
    quick_messages_ = std::make_unique<QuickMessages>(*this);
    boss_info_ = std::make_unique<BossInfo>(*this);
    boss_warning_ = std::make_unique<BossWarning>(*this);
    InitSkills();
    InitEndScreens();
    guide_ = std::make_unique<GuideOverlays>(*this);
    NewPlayerGuide::OnInit(*this);

    RegisterMessage();
}

void BattlePanel::RegisterMessage() {
    // Nothing in a battle shows a profile; the hub still gets the reply.
    Hold(DirectNetMessage::AddDirectNetEvent(opclient_t::SMSG_PLAYER_LOOK,
                                             {this, [](const s_net_message&) {}}, true));
    OnMessage(GameMobileKeyBoard::kMessage, &BattlePanel::MobileKeyBoardEvent);
}

void BattlePanel::InitBattlePanel() {
    if (!BattlePlayers::me) return;
    // The players are known once the local one is in, while the loading screen still hides the battle.
    const bool prepare = !std::exchange(pictures_prepared_, true);
    if (prepare) {
        kill_feed_->Prepare();
        death_report_->Prepare();
        skill_buttons_->Prepare();
        boss_info_->Prepare();
        bars_->Prepare();
    }
    // A replay short enough to be played between two steps would leave no mark on them.
    IsCatchingUp();
    quick_messages_->Reset();
    kill_feed_->Reset();
    rank_board_->WriteCaptions();
    skill_buttons_->Reset(*BattlePlayers::me);
    zhimang(*BattlePlayers::me, BattlePlayers::me->attr->is_zhimang());
    state_icons_->InitUnNormalState();
    ResetGrowth();
    if (BattlePlayers::me->is_die) {
        show_die(nullptr);
    } else {
        HideDeathReport();
    }
    RefreshRankList();
    // What the skills, their flights and the boss's bar hide until they first come, as the battle starts.
    if (prepare) {
        for (const char* part : {"bottomright", "bottomleft/effectpanel", "topleft"})
            PrepareHidden(Child(part));
    }
}

bool BattlePanel::IsCatchingUp() {
    is_catching_up_ |= BattlePlayers::jiasu;
    return BattlePlayers::jiasu;
}

void BattlePanel::UpdateBattlePanel() {
    if (IsCatchingUp()) return;
    // Even without a local unit, or there would be no way past the end screens.
    end_time_ = std::max(0.0, end_time_ - Time::real_delta());
    if (!BattlePlayers::me) return;
    // A replay levels the local player, spends its points and knocks it out while nothing counts down.
    if (std::exchange(is_catching_up_, false)) {
        ResetGrowth();
        death_report_->CountFromKnockOut();
    }
    bars_->update_min_pro();
    pool_->update();
    Battle::scene().pool().update();
    death_report_->Update();
    numbers_->Update();
    if (IsTeamBattle()) quick_messages_->Update();
    exp_bar_->UpdateExpProgress();
    Animation();
    state_icons_->UnNormalStateAnimation();
    kill_feed_->Update();
    if (Battle::is_newplayer_guide) NewPlayerGuide::UpdateGuide();
    if (Battle::is_newplayer_guide) skill_buttons_->CheckSkIcon(*BattlePlayers::me);
    clock_->Update();

    tick_ += Time::real_delta();
    if (tick_ > kReadoutSeconds) {
        tick_ = 0;
        RefreshReadouts();
    }
}

void BattlePanel::RefreshReadouts() {
    death_report_->Refresh();
    skill_buttons_->update_cd(*BattlePlayers::me);
    exp_bar_->ShowLevel(BattlePlayers::me->player.level);
    clock_->Refresh();
    // The tutorial has no end to count to.
    if (!Battle::is_newplayer_guide) boss_warning_->EndPast(HudClock::SecondsLeft());
    if (IsTeamBattle()) {
        RefreshRankByTeam();
        team_arrows_->update_teamer_guide_arrow();
    } else {
        RefreshRankList();
        guide_arrows_->SetGuidArrow();
    }
    rank_board_->RefreshRankUI();
    boss_info_->UpdateBossInfo();
    boss_info_->XueGuaiBuff();
}

void BattlePanel::fuhuoInit() {
    if (!BattlePlayers::me) return;
    // A report opened in the last second has no countdown to close it.
    HideDeathReport();
    ResetGrowth();
}

}  // namespace game
