/*
 * Shows the player's place on the end panel, and the table of all finishers on the result panel.
 * ShowTable clones a model row for each finisher and has initme fill it; initme leaves the rank
 * part to ShowTeamRank or ShowOwnRank, depending on the kind of battle. The same initme also fills
 * the player's pinned row, so a change there reaches both. The buttons wired in the constructor
 * call back into the BattlePanel.
 */
#include "game/aftermath/results/result_screen.h"

#include <array>

#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/rules/possessions.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/stride.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/units/guid.h"

namespace game {
namespace {

// The length of this list also decides in HasMedal how many places earn a medal.
constexpr std::array dicRankSpName = {"mc_one", "mc_two", "mc_three"};
/// The colour of the end panel's rosette, from first place down.
constexpr std::array kRosettes = {"rosette_gold", "rosette_silver", "rosette_bronze", "rosette_plain"};

constexpr char kPlainRow[] = "nxxt_001";
constexpr char kOwnRow[] = "nxxt_002";
constexpr char kWinnerRow[] = "nxxt_003";
constexpr char kWinningTeamRow[] = "nxxt_004";

constexpr int kPaidTeam = 2;
// An index among the children of "titles_02", so it depends on their order in the layout.
constexpr int kWinRateTitle = 5;

bool HasMedal(int rank) { return rank >= 1 && rank <= std::ssize(dicRankSpName); }

/// Null unless the server has reported on a match between paid teams.
const kez::battle_result_t* PaidMatch() {
    const auto& match = Battle::smsg_Match_Battle_Result;
    return match && match->team_type() == kPaidTeam ? &match->battle_result() : nullptr;
}

/// Empty for a player without a stake.
std::string WinningsText(const std::string& guid) {
    const kez::battle_result_t* match = PaidMatch();
    if (!match) return {};
    const tdic_resource* currency = Config::get_t_resource(kResourceTokenPoint);
    // The three lists run in parallel, and the shortest sets the bound in case they differ in
    // length. The loop runs from the last entry to the first, so the later of two entries for one
    // player counts; with no entries it does not run.
    for (int i = std::min({match->player_guids_size(), match->winrate_size(), match->winlose_size()});
         i-- > 0;) {
        if (match->player_guids(i) != GuidNumber(guid)) continue;
        // The win rate comes in tenths of a percent: 523 reads "52.3%".
        return fmt::format("{}%\n{}{}", match->winrate(i) / 10.0, self::getNumRate(match->winlose(i)),
                           currency ? currency->name : "");
    }
    return {};
}

/// An empty text hides the label.
void ShowText(Object& label, std::string text) {
    label.SetActive(!text.empty());
    label.Get<Label>().SetText(std::move(text));
}

}  // namespace

ResultScreen::ResultScreen(BattlePanel& hud, const BattleOutcome& outcome)
    : hud_(hud),
      outcome_(outcome),
      end_panel_(hud.Child("end_panel")),
      result_panel_(hud.Child("result_panel")) {
    hud.OnClick("end_panel/back", &BattlePanel::CountPlayerCup);
    hud.OnClick("result_panel/baseboard/return", &BattlePanel::hreturn);
    hud.AddButtonEvent("center/hornor_list_panel/hor_close", "click");
}

void ResultScreen::ShowPlace(int rank) {
    // In a team battle just the first place counts as a podium. Second place is silver with
    // confetti in a single battle, but plain and without confetti in a team battle.
    const bool on_podium = outcome_.team_battle ? rank == 1 : HasMedal(rank);
    end_panel_->Get<Label>("top/mid/text").SetText(std::to_string(rank));
    // A podium rank is at least 1, so the index stays in range; a rank of 0 takes the plain
    // rosette.
    end_panel_->Get<Sprite>("top/mid").SetSprite(on_podium ? kRosettes[rank - 1] : kRosettes.back());
    hud_.SetTextKey(end_panel_->Child("top/headline/Label"), rank == 1   ? "result_victory"
                                                             : on_podium ? "result_well_played"
                                                                         : "result_time_up");
    hud_.SetTextKey(end_panel_->Child("top/caption"),
                    outcome_.team_battle ? "result_team_place" : "result_place");
    end_panel_->Child("confetti").SetActive(on_podium);
    end_panel_->SetActive(true);
}

void ResultScreen::ShowTable() {
    const bool teams = outcome_.team_battle;
    Object& board = result_panel_->Child("baseboard");
    // Each kind of battle has its own titles and list. Both pairs are switched every time, so that
    // the other kind's do not stay on screen.
    for (const char* path : {"titles_01", "Panel/view"}) board.Child(path).SetActive(!teams);
    for (const char* path : {"titles_02", "Panel/view_01"}) board.Child(path).SetActive(teams);
    board.Child("titles_02").child(kWinRateTitle).SetActive(PaidMatch() != nullptr);
    result_panel_->SetActive(true);

    Object& model = board.Child(teams ? "item" : "me");
    Object& list = board.Child(teams ? "Panel/view_01/content" : "Panel/view/content");
    // Clears the rows of an earlier call, which would otherwise stand above the new ones.
    list.DestroyChildren();
    for (const Finisher& finisher : outcome_.finishers) {
        Object& row = model.Clone(list);
        initme(row, finisher);
        // The clone takes over the model's active state, and the model may be hidden.
        row.SetActive(true);
    }
    // The grid is laid out once, after the last row has been added.
    list.Get<Grid>().Reposition();

    // The model of a single battle's rows doubles as the player's own, pinned below the list.
    const bool pinned = !teams && outcome_.own;
    if (pinned) initme(model, *outcome_.own);
    // Also hides the model in a team battle, or when the player is not among the finishers.
    model.SetActive(pinned);
}

void ResultScreen::Hide() {
    end_panel_->SetActive(false);
    result_panel_->SetActive(false);
}

// A row may be a clone of a model that was already filled for the player, so each part is set for
// both cases, marks being switched off as well as on.
void ResultScreen::initme(Object& row, const Finisher& finisher) const {
    const battle_player& player = finisher.player;
    const bool is_own = player.guid == self::guid;
    outcome_.team_battle ? ShowTeamRank(row, finisher) : ShowOwnRank(row, finisher);

    const auto* role = Config::get_t_role(player.role_id);
    IconPanel::Instance->ModifyIcon(row.Child("head"), role ? role->icon : "");
    Label& name = row.Get<Label>("name");
    name.SetText(player.name);
    IconPanel::InitVipLabel(name, player.name_color);

    // The sign is dropped, so -120 reads 120. Widening to 64 bits first keeps the absolute value
    // of the lowest 32-bit number from overflowing.
    const std::string score = std::to_string(std::abs(std::int64_t{player.score}));
    row.Get<Label>("exp").SetText(outcome_.team_battle ? score : "[E4AC01FF]" + score + "[-]");
    row.Get<Label>("killDealth")
        .SetText(fmt::format("[00ff00]{}[-][B5F0EC]/[ff0000]{}[-]", player.sha, player.die));
    row.Get<Label>("cup_add").SetText(std::string(CupChangeText(finisher)));
    row.Child("own_mark").SetActive(is_own);
    // The reward is the player's own, so no other row may show its doubling.
    row.Child("double_label").SetActive(is_own && outcome_.reward().doubled);
    ShowBadges(row, player.guid);
}

void ResultScreen::ShowOwnRank(Object& row, const Finisher& finisher) const {
    const int rank = finisher.rank;
    row.Child("rankp").SetActive(HasMedal(rank));
    if (HasMedal(rank)) row.Get<Sprite>("rankp").SetSprite(dicRankSpName[rank - 1]);
    ShowText(row.Child("rank"), HasMedal(rank) ? "" : std::to_string(rank));
    // The own row is tested first, so a player who wins keeps the own background and not the
    // winner's.
    row.Get<Sprite>().SetSprite(finisher.player.guid == self::guid ? kOwnRow
                                : rank == 1                        ? kWinnerRow
                                                                   : kPlainRow);
}

void ResultScreen::ShowTeamRank(Object& row, const Finisher& finisher) const {
    // Each finisher ranked first gets the winning look, so all the members of a winning team can
    // have it.
    const bool won = finisher.rank == 1;
    row.Get<Sprite>().SetSprite(won ? kWinningTeamRow : kPlainRow);
    row.Get<Sprite>("result").SetSprite(won ? "lszj_win" : "lszj_lose");
    ShowText(row.Child("points_ratio"), WinningsText(finisher.player.guid));
    const t_teamid* team = Config::get_t_teamid(finisher.player.camp);
    ShowText(row.Child("name/team_name"), team ? team->name : "");
}

void ResultScreen::ShowBadges(Object& row, const std::string& guid) const {
    const Honours& honours = outcome_.honours;
    Object& shelf = row.Child("hornor_icons");
    // Refilling the pinned row would otherwise pile new badges on the old ones.
    shelf.DestroyChildren();
    const Stride places = Stride::Of(row.Child("badge_marks/badge_0"));
    size_t placed = 0;
    for (const auto& [holders, sprite] :
         {std::pair(&honours.mvpList, "zdjsbq_002"), std::pair(&honours.cgList, "zdjsbq_001"),
          std::pair(&honours.max_killList, "zdjsbq_003")}) {
        if (!rules::Contains(*holders, guid)) continue;
        Object& badge = Attach(row.Child("hor_item").Clone(), shelf);
        // The place advances with each badge given, not with each honour tested: a player with the
        // first and third honours gets places 0 and 1, with no gap.
        badge.SetLocalPosition(places.At(placed++));
        badge.Get<Sprite>().SetSprite(sprite);
        hud_.AddButtonEvent(badge, "click");
    }
}

std::string_view ResultScreen::CupChangeText(const Finisher& finisher) const {
    // Offline, only a beginner's own cup is at stake: the robots' rows have nothing to show.
    const bool at_stake =
        outcome_.Old_Self_Data.online || (finisher.player.guid == self::guid && outcome_.is_ranked());
    const int change = at_stake ? rules::CupChange(finisher.player.cup, outcome_.PlacingOf(finisher)) : 0;
    // Just the sign of the change is used. Each result is a string literal, so the returned view
    // stays valid after the call.
    return change > 0 ? "[00ff00]+1[-]" : change < 0 ? "[ff0000]-1[-]" : "--";
}

}  // namespace game
