#pragma once

#include <string>
#include <vector>

#include "game/battle_view/hud/hud_support.h"

namespace game {

enum class RankType { None, SCORE, KILL_TEAMSCORE };

/// The board of the leaders, with the local player's own row below them.
class RankBoard {
public:
    RankBoard(BattlePanel& hud, Standings& standings);

    /// The second tab ranks kills in a single battle and camps in a team battle.
    void ChooseTab(RankType tab);
    void WriteCaptions();
    void RefreshRankUI();
    void UpdateRankMeColor();
    void Show() { rankObj_->SetActive(true); }

private:
    struct rank_info {
        explicit rank_info(Object& row);
        void Write(std::string name_text, std::string score_text) const;
        /// A team battle's board is written in white, its own row as well, whatever the single battle's is.
        void Whiten() const;

        Ref<Object> obj;
        Ref<Label> rank;
        Ref<Label> name;
        Ref<Label> score;
    };

    void refresh_ui_single();
    void refresh_ui_team();
    /// Calls `write(row, rank)` down the board until it gives false, and hides the rows from there on.
    void FillRows(auto write);

    Standings& standings_;
    Ref<Object> rankObj_;
    std::vector<rank_info> rank_lists_;
    rank_info rank_me_;
    Ref<Label> score_label;
    Ref<Label> kill_label;
    RankType rank_type_ = RankType::SCORE;
};

}  // namespace game
