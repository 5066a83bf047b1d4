#include "tests/processes/program/steps/team_steps.h"

#include "engine/ui/label.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"

namespace test::steps {
namespace {

using game::BattlePlayers;

const std::string kTeam = "TeamPanel/main_panel/";
const std::string kInvitations = kTeam + "Anchor_right/invert_view/content";
constexpr int kMembers = 5;
/// How often the recommendations are asked for again while the one wanted is missing.
constexpr float kRefreshSeconds = 1;
constexpr int kRefreshes = 30;
/// For pushes from the server, and its matching a team with robots, which takes a few seconds.
constexpr std::chrono::seconds kServerPatience{120};
/// The first end screen ignores clicks until then.
constexpr float kEndScreenSettles = 1.1f;

/// The recommended player's row, or "" when none matches.
std::string RecommendedRow(Driver& game, const std::string& name) {
    const engine::Ref<engine::Object> content = game.Find(kInvitations);
    if (!content) return "";
    for (const engine::Ref<engine::Object>& row : content->children()) {
        if (!row->active_in_hierarchy()) continue;
        if (name.empty() || row->Get<engine::ui::Label>("name").text() == name)
            return kInvitations + "/" + row->name();
    }
    return "";
}

}  // namespace

void FormTeam(Driver& game) {
    AskForOnlineBattle(game, "2");
    game.Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    game.Wait(kTeam);
}

std::string Invite(Driver& game, const std::string& name) {
    std::string row = RecommendedRow(game, name);
    for (int refresh = 0; row.empty() && refresh < kRefreshes; ++refresh) {
        game.Click(kTeam + "Anchor_right/random_btn");
        game.StepSeconds(kRefreshSeconds);
        row = RecommendedRow(game, name);
    }
    if (row.empty()) throw DriverError("the team screen recommends nobody called " + name);
    const std::string invited = game.Text(row + "/name");
    game.Click(row + "/invert_btn");
    // It runs once the server has sent the invitation.
    game.AwaitInRealTime(
        "the countdown", [&] { return game.Text(row + "/invert_btn/Label").ends_with("s)"); },
        kServerPatience);
    return invited;
}

void AcceptInvitation(Driver& game) {
    const std::string accept = "NoticePanel/Anchor_right/invert_view/grid/0/ok_btn";
    game.AwaitInRealTime(
        "the invitation", [&] { return game.IsShown(accept); }, kServerPatience);
    game.Click(accept);
    game.AwaitInRealTime(
        kTeam, [&] { return game.IsShown(kTeam); }, kServerPatience);
}

std::vector<std::string> TeamMembers(Driver& game) {
    std::vector<std::string> names;
    if (!game.IsShown(kTeam)) return names;
    for (int slot = 0; slot < kMembers; ++slot) {
        const std::string name = kTeam + "Ancheor_member/Grid/" + std::to_string(slot) + "/name";
        if (game.IsShown(name)) names.push_back(game.Text(name));
    }
    return names;
}

std::string TeamLine(Driver& game) {
    const std::string line = kTeam + "Anchor_left/chat_panel/ChatContent";
    return game.IsShown(line) ? game.Text(line) : "";
}

void SayToTeam(Driver& game, const std::string& text) {
    game.Type(kTeam + "Anchor_bottom_left/chat_input", text);
    game.Click(kTeam + "Anchor_bottom_left/chat_btn");
}

void StartMatch(Driver& game) { game.Click(kTeam + "Anchor_center/start_btn"); }

int FightToTheEnd(Driver& game, const std::function<void(const Brawler&)>& each_turn) {
    game.AwaitInRealTime(
        "the match", [] { return BattlePlayers::start; }, kServerPatience);
    AwaitBattle(game);
    Brawler brawler(game);
    while (!game::Battle::is_end) {
        brawler.Act();
        if (each_turn) each_turn(brawler);
    }
    return BattlePlayers::zhen;
}

std::vector<std::string> ReadResultOrder(Driver& game) {
    game.Wait("BattlePanel/end_panel");
    game.StepSeconds(kEndScreenSettles);
    OpenResultList(game);
    std::vector<std::string> order;
    const auto rows = game.Find("BattlePanel/result_panel/baseboard/Panel/view_01/content");
    for (int row = 0; rows && row < rows->child_count(); ++row)
        order.push_back(rows->child(row).Get<engine::ui::Label>("name").text());
    return order;
}

}  // namespace test::steps
