/*
 * Writes the leaders' rows and the local player's own row from the standings. RefreshRankUI picks
 * the layout by the kind of battle; each layout looks at the open tab, hands FillRows a function
 * that writes the entry of one rank, and then fills the own row separately. Most colours are codes
 * put in front of the text, while the labels' own colour is reset for team battles. The leaders'
 * rank labels are not written, so their numbers come from the panel itself.
 */
#include "game/battle_view/hud/rank_board.h"

#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/hud_texts.h"
#include "game/battle_view/hud/standings.h"

namespace game {
namespace {

constexpr int kMostRows = 11;

constexpr char kChosenTab[] = "[D0A851]";
constexpr char kOtherTab[] = "[B5F0EC]";
constexpr char kOwnRow[] = "[D0A851FF]";
constexpr char kOwnScoreInTeam[] = "[B5F0ECFF]";

}  // namespace

RankBoard::rank_info::rank_info(Object& row)
    : obj(row), rank(row.Get<Label>("rank")), name(row.Get<Label>("name")), score(row.Get<Label>("score")) {}

void RankBoard::rank_info::Write(std::string name_text, std::string score_text) const {
    name->SetText(std::move(name_text));
    score->SetText(std::move(score_text));
}

void RankBoard::rank_info::Whiten() const {
    for (const Ref<Label>& label : {name, score}) label->SetColor(Color());
}

RankBoard::RankBoard(BattlePanel& hud, Standings& standings)
    : standings_(standings),
      rankObj_(hud.Child("topright/rank")),
      rank_me_(rankObj_->Child("rank_list_me")),
      score_label(rankObj_->Get<Label>("toggle/scoreRankBtn/scoreRank")),
      kill_label(rankObj_->Get<Label>("toggle/killRankBtn/killRank")) {
    for (int i = 0; i < kMostRows; ++i) {
        // The panel may hold fewer rows than the limit. A row's rank follows from its position in
        // the list, so a gap in the numbering would move the later rows up by one.
        if (const Ref<Object> row = rankObj_->Find(fmt::format("rank_list{}", i)))
            rank_lists_.emplace_back(*row);
    }
    // The board starts hidden in the new player's guide, until Show is called.
    rankObj_->SetActive(!Battle::is_newplayer_guide);
    hud.AddButtonEvent(rankObj_->Child("toggle/scoreRankBtn"), "click");
    hud.AddButtonEvent(rankObj_->Child("toggle/killRankBtn"), "click");
    UpdateRankMeColor();
    WriteCaptions();
}

void RankBoard::ChooseTab(RankType tab) {
    // The tab has to be stored first, since both the captions and the rows are worked out from it.
    rank_type_ = tab;
    WriteCaptions();
    RefreshRankUI();
}

void RankBoard::WriteCaptions() {
    const bool by_score = rank_type_ == RankType::SCORE;
    score_label->SetText((by_score ? kChosenTab : kOtherTab) + ScriptText("BattlePanel_003"));
    kill_label->SetText((by_score ? kOtherTab : kChosenTab) +
                        ScriptText(IsTeamBattle() ? "BattlePanel_001" : "BattlePanel_002"));
}

void RankBoard::RefreshRankUI() {
    // Both layouts read the local player without a check, so the board stays as it is until there
    // is one.
    if (!BattlePlayers::me) return;
    if (IsTeamBattle()) {
        refresh_ui_team();
    } else {
        refresh_ui_single();
    }
}

void RankBoard::UpdateRankMeColor() {
    if (!IsTeamBattle()) return;
    for (const Ref<Label>& label : {rank_me_.rank, rank_me_.name, rank_me_.score}) label->SetColor(Color());
}

void RankBoard::FillRows(auto write) {
    bool shown = true;
    int rank = 0;
    for (const rank_info& row : rank_lists_) {
        // Once `write` gives false, it is not called again. With three entries, ranks 1 to 3 are
        // written, rank 4 gives false, and the fourth row and all below it are hidden.
        shown = shown && write(row, ++rank);
        row.obj->SetActive(shown);
    }
}

void RankBoard::refresh_ui_single() {
    const bool by_score = rank_type_ == RankType::SCORE;
    const auto value = [&](const battle_player& player) {
        return std::to_string(by_score ? player.score : player.sha);
    };
    FillRows([&](const rank_info& row, int rank) {
        // Each tab has its own order in the standings: by score, or by the number that the other
        // tab shows. Null means that no one holds the rank, which ends the list.
        const auto* bp = by_score ? standings_.get_rank_by_rank(rank) : standings_.get_info_by_rank_num(rank);
        if (bp) row.Write(bp->player.name, value(bp->player));
        return bp != nullptr;
    });

    // The place is the one that the battle is won by, whichever tab is open.
    const battle_player& me = BattlePlayers::me->player;
    rank_me_.rank->SetText(kOwnRow + std::to_string(standings_.get_rank_by_guid(me.guid)));
    rank_me_.Write(kOwnRow + me.name, kOwnRow + value(me));
}

void RankBoard::refresh_ui_team() {
    const bool by_score = rank_type_ == RankType::SCORE;
    const auto write_player = [&](const rank_info& row, int rank) {
        const BattleAnimalPlayer* bp = standings_.get_rank_by_rank(rank);
        if (!bp) return false;
        row.Whiten();
        row.Write(ColorOfTeam(TeamName(bp->player.camp)) + bp->player.name, std::to_string(bp->player.score));
        return true;
    };
    const auto write_camp = [&](const rank_info& row, int rank) {
        const int camp = standings_.get_team_id_by_num(rank);
        const std::string name = TeamName(camp);
        row.Whiten();
        row.Write(name, std::to_string(Standings::get_team_score(camp)));
        // An empty team name marks the end of the camps. The texts already written to that row
        // stay unseen, because FillRows hides it.
        return !name.empty();
    };
    if (by_score) {
        FillRows(write_player);
    } else {
        FillRows(write_camp);
    }

    const battle_player& me = BattlePlayers::me->player;
    // On the camp tab the own row mixes two things: the player's name stands beside the place and
    // the score of the whole camp.
    const int rank =
        by_score ? standings_.get_rank_by_guid(me.guid) : standings_.get_rank_by_team_id(me.camp);
    // A negative rank means no place, and the own row then keeps its last texts.
    if (rank < 0) return;
    const std::string color = ColorOfTeam(TeamName(me.camp));
    const int score = by_score ? me.score : Standings::get_team_score(me.camp);
    rank_me_.rank->SetText(color + std::to_string(rank));
    rank_me_.Write(color + me.name, kOwnScoreInTeam + std::to_string(score));
}

}  // namespace game
