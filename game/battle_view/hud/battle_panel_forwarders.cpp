/*
 * Passes the panel's calls about bars, reports, warnings and rankings on to the members that do
 * the work, so that callers need to know only the panel. The members are created in OnInit, and
 * nothing here checks for them, so OnInit has to come first. Calls are passed on during a
 * fast-forward too, although UpdateBattlePanel does not step the members then.
 */
#include "game/battle_view/hud/battle_panel.h"

#include "game/battle_view/hud/boss_warning.h"
#include "game/battle_view/hud/death_report.h"
#include "game/battle_view/hud/floating_numbers.h"
#include "game/battle_view/hud/hud_clock.h"
#include "game/battle_view/hud/kill_feed.h"
#include "game/battle_view/hud/overhead_bars.h"
#include "game/battle_view/hud/quick_messages.h"
#include "game/battle_view/hud/rank_board.h"
#include "game/battle_view/hud/standings.h"
#include "game/battle_view/hud/team_arrows.h"

namespace game {

void BattlePanel::add_min_pro(BattleAnimalPlayer& bp) { bars_->add_min_pro(bp); }
void BattlePanel::add_monster_min_pro(BattleAnimalMonster& bp) { bars_->add_monster_min_pro(bp); }
void BattlePanel::add_min_boss_pro(BattleAnimalBoss& bp) { bars_->add_min_boss_pro(bp); }
void BattlePanel::del_min_pro(const std::string& guid) { bars_->del_min_pro(guid); }
void BattlePanel::clear_min_pro() { bars_->clear_min_pro(); }
Ref<Object> BattlePanel::BarOf(const std::string& guid) const { return bars_->BarOf(guid); }

void BattlePanel::add_text(BattleAnimal& bp, const std::string& text, FloatingText style) {
    numbers_->add_text(bp, text, style);
}

void BattlePanel::show_kill(BattleAnimal& bp, BattleAnimal& re_bp, int lsha) {
    kill_feed_->show_kill(bp, re_bp, lsha);
}

void BattlePanel::show_die(BattleAnimal* re_bp) {
    death_report_->show_die(re_bp);
    // Called for its side effect: it notes a fast-forward that may begin and end between two
    // steps. The next normal step then sees the mark and has the death report count from the
    // knock-out.
    IsCatchingUp();
}

void BattlePanel::HideDeathReport() { death_report_->Hide(); }

void BattlePanel::ShowBattleInsideMsg(BattleAnimalPlayer& sender, const t_battle_msg& row) {
    // The sender's label belongs to the team arrows, so it is looked up here by guid for each
    // message and handed over.
    quick_messages_->ShowBattleInsideMsg(sender, row, team_arrows_->LabelOf(sender.player.guid));
}

void BattlePanel::refresh_self_teamer_info() { team_arrows_->refresh_self_teamer_info(); }

void BattlePanel::show_boss_tips(const std::string& text, int count, bool sound) {
    boss_warning_->show_boss_tips(text, count, sound);
}

void BattlePanel::ClosePlayertime() { boss_warning_->ClosePlayertime(); }

// The rank board, the overhead bars and the guide arrows were all given this same Standings, so
// one refresh serves them all. RefreshReadouts runs it before it redraws the board.
void BattlePanel::RefreshRankList() {
    standings_->UpdatePersonScore();
    standings_->UpdatePersonKill();
}

// Used in place of RefreshRankList in team battles; it brings the players' scores and kills up to
// date before the teams' scores.
void BattlePanel::RefreshRankByTeam() {
    RefreshRankList();
    standings_->UpdateTeamScore();
}

int BattlePanel::get_rank_by_guid(const std::string& guid) { return standings_->get_rank_by_guid(guid); }
BattleAnimalPlayer* BattlePanel::get_rank_by_rank(int rank) { return standings_->get_rank_by_rank(rank); }
int BattlePanel::get_killrank_by_guid(const std::string& guid) {
    return standings_->get_killrank_by_guid(guid);
}
BattleAnimalPlayer* BattlePanel::get_info_by_rank_num(int rank) {
    return standings_->get_info_by_rank_num(rank);
}
int BattlePanel::get_rank_by_team_id(int camp) { return standings_->get_rank_by_team_id(camp); }
int BattlePanel::get_team_id_by_num(int rank) { return standings_->get_team_id_by_num(rank); }
// Standings works this out in a static method, so unlike its neighbours it does not need
// `standings_` to exist.
int BattlePanel::get_team_score(int camp) const { return Standings::get_team_score(camp); }
void BattlePanel::UpdateRankMeColor() { rank_board_->UpdateRankMeColor(); }

void BattlePanel::ShowRankPanel() {
    rank_board_->Show();
    clock_->Show();
}

}  // namespace game
