// A newcomer's road under the server's own rules, with nothing turned off: in through the launcher's first
// start, the tutorial, a Free-for-All and a team battle of two players, each played to the end of its time.
// After each, the hall, the profile and the boards show what the result screens announced.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cctype>
#include <set>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/aftermath/achievements/battle_achieve.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/net/proto/records/player.pb.h"
#include "localserver/server.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/e2e/support/brawler.h"
#include "tests/e2e/support/problem_log.h"
#include "tests/e2e/support/tutorial_player.h"
#include "tests/localserver/scripted_client.h"
#include "tests/processes/support/process.h"

namespace test {
namespace {

using namespace game;
using namespace std::chrono_literals;

const std::string kBox = "MsgBox/ani/";
const std::string kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";
const std::string kEnd = "BattlePanel/end_panel";
const std::string kDetail = "BattlePanel/detail_panel/main_panel";
const std::string kBoard = "BattlePanel/result_panel/baseboard";
const std::string kAccount = "TopPanel/Anchor_top_left/account_info/";
const std::string kProfile = "ZonePanel/home_panel/";
const std::string kOwnBoardRow = "RankPanel/bottom_anchor/self_info/";
const std::string kTeam = "TeamPanel/main_panel/";
const std::string kTeamCard = "HallPanel/mode_panel/main_panel/mode_view/2";
const std::string kAchievementToast = "AchieveAnimation/Bottom/normal_res/content/ok_btn";
const std::string kAchievementName = "AchieveAnimation/Bottom/normal_res/content/tiaodai/label";
/// For a match, and for the mate's program to start and sign in.
constexpr std::chrono::seconds kServerPatience{120};

/// The number that a label shows after its colour code, if it has one: "[00ff00]58[-] (double)" is 58.
int Figure(const std::string& text) {
    const std::size_t start = text.starts_with('[') ? text.find(']') + 1 : 0;
    return std::stoi(text.substr(start));
}

/// A change of cup as the result table writes it: "[00ff00]+1[-]", "[ff0000]-1[-]" or "--".
int CupChange(const std::string& text) { return text == "--" ? 0 : Figure(text); }

/// The experience of every level below, and the level's own.
int TotalExp(int level, int exp) {
    for (int below = 2; below <= level; ++below) exp += Config::get_t_exp(below)->exp;
    return exp;
}

/// A cup badge as the hall, the profile and the boards draw it: the tier's name and its lit stars.
struct Badge {
    std::string name;
    int stars = 0;
    bool operator==(const Badge&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Badge& badge) {
    return out << badge.name << " with " << badge.stars << " stars";
}

/// What the tables draw for a cup count.
Badge BadgeOf(int cup) {
    const t_cup* row = Config::get_t_cup(cup);
    return {row->name, row->star};
}

/// All that a battle's end screens announce, and what the player stood at before it.
struct Announced {
    int exp = 0;
    int gold = 0;
    int cup_change = 0;
    int score = 0;
};

/// The player as the screens show him, and as the server keeps him.
struct Standing {
    int total_exp = 0;
    int gold = 0;
    int battle_gold = 0;  ///< Of the week, which the profile shows.
    int cup = 0;
    int jewels = 0;
    int best_score = 0;
    int battles = 0;
    std::set<std::string> achievements;  ///< By name.
};

class Road : public GameTest {
protected:
    Road() {
        options_.launcher = true;
        options_.local_server.tutorial = true;
        // The boards as a newcomer finds them.
        options_.local_server.robots = localserver::Settings{}.robots;
        // Whole battles at ten times the pace, which a client still follows frame by frame.
        options_.local_server.battle.tick = 5ms;
    }

    /// The profile's badge holds its stars itself; the others in "star_root".
    Badge ShownBadge(const std::string& path) {
        const engine::Ref<engine::Object> badge = game().Find(path);
        const engine::Ref<engine::Object> slots = badge->Find("star_root") ? badge->Find("star_root") : badge;
        int stars = 0;
        for (const engine::Ref<engine::Object>& star : slots->children()) {
            const bool slot =
                !star->name().empty() && std::isdigit(static_cast<unsigned char>(star->name()[0]));
            stars += slot && star->active_in_hierarchy() &&
                     star->Get<engine::ui::Sprite>().sprite_name() == "star_icon1";
        }
        return {game().Text(path + "/name"), stars};
    }

    /// Through the end screens to the hall, reading what they announce.
    Announced ReadResults() {
        game().Wait(kEnd);
        game().StepSeconds(1.1f);
        game().Click(kEnd + "/back");
        if (game().IsShown("BattlePanel/cup_panel")) game().Click("BattlePanel/cup_panel/bg");
        game().Wait(kDetail);
        Announced announced{.exp = Figure(game().Text(kDetail + "/exp")),
                            .gold = Figure(game().Text(kDetail + "/battle_gold")),
                            .score = std::stoi(game().Text(kDetail + "/score"))};
        game().Click(kDetail + "/ok_btn");
        game().Wait("BattlePanel/result_panel");
        for (const char* list : {"/Panel/view/content", "/Panel/view_01/content"}) {
            const engine::Ref<engine::Object> rows = game().Find(kBoard + list);
            if (!rows || !rows->active_in_hierarchy()) continue;
            for (const engine::Ref<engine::Object>& row : rows->children()) {
                // Every row has the same name.
                if (row->Child("own_mark").active())
                    announced.cup_change = CupChange(row->Get<engine::ui::Label>("cup_add").text());
            }
        }
        game().Click(kBoard + "/return");
        game().Wait("HallPanel");
        game().WaitGone("LoadPanel");
        AcknowledgeInHall();
        return announced;
    }

    /// New levels and achievements, which the hall celebrates and claims.
    void AcknowledgeInHall() {
        constexpr float kEntranceSeconds = 2;
        for (;;) {
            game().StepSeconds(kEntranceSeconds);
            if (game().IsShown("LevelUpPanel/bg")) {
                game().Click("LevelUpPanel/bg");
            } else if (game().IsShown(kAchievementToast)) {
                announced_achievements_.insert(game().Text(kAchievementName));
                game().Click(kAchievementToast);
            } else {
                return game().WaitGone("MaskPanel");
            }
        }
    }

    /// The hall, the profile and the boards, each of which must show what the server keeps.
    void ExpectShown(const Standing& expected, const std::string& after) {
        SCOPED_TRACE("after " + after);
        const kez::player_t stored = Stored();
        EXPECT_EQ(TotalExp(stored.level(), stored.exp()), expected.total_exp);
        EXPECT_EQ(stored.gold(), expected.gold);
        EXPECT_EQ(stored.battle_gold(), expected.battle_gold);
        EXPECT_EQ(stored.cup(), expected.cup);
        EXPECT_EQ(stored.jewel(), expected.jewels);
        EXPECT_EQ(stored.max_score(), expected.best_score);
        EXPECT_EQ(stored.battle_num(), expected.battles);
        std::set<std::string> claimed;
        for (const int id : stored.achieve_reward()) claimed.insert(Config::get_t_achievement(id)->name);
        EXPECT_EQ(claimed, expected.achievements);

        const int level = stored.level();
        const int next = Config::get_t_exp(level + 1) ? Config::get_t_exp(level + 1)->exp : 0;
        EXPECT_EQ(game().Text(kAccount + "lv/Label"), std::to_string(level));
        EXPECT_EQ(game().Text(kAccount + "exp/Label"), fmt::format("{}/{}", stored.exp(), next));
        EXPECT_EQ(ShownBadge(kAccount + "cup_btn"), BadgeOf(expected.cup));
        EXPECT_EQ(game().Text("TopPanel/Anchor_top_right/jewel_pro/num"), std::to_string(expected.jewels));

        game().Click(kAccount + "avatar_inf/avatar");
        game().Wait(kProfile + "rank_panel");
        game().WaitGone("MaskPanel");
        EXPECT_EQ(game().Text(kProfile + "data_panel/lv"), std::to_string(level));
        EXPECT_EQ(ShownBadge(kProfile + "rank_panel/cup_panel/cur_cup"), BadgeOf(expected.cup));
        EXPECT_EQ(game().Text(kProfile + "rank_panel/total_panel/battle_num"),
                  std::to_string(expected.battles));
        EXPECT_THAT(game().Text(kProfile + "rank_panel/add_panel/battle_gold"),
                    testing::HasSubstr(fmt::format("{}/", expected.battle_gold)));
        game().Click(kBack);
        game().Wait("HallPanel");

        game().Click(InHall(hall_button::kRanks));
        game().Wait(kOwnBoardRow + "cup_btn");
        game().WaitGone("MaskPanel");
        EXPECT_EQ(game().Text(kOwnBoardRow + "player_info/icon/lb"), std::to_string(level));
        EXPECT_EQ(ShownBadge(kOwnBoardRow + "cup_btn"), BadgeOf(expected.cup));
        game().Click("RankPanel/left_anchor/left_panel/hs_btn");
        game().WaitGone("MaskPanel");
        game().Wait(kOwnBoardRow + "final_lb");
        EXPECT_EQ(game().Text(kOwnBoardRow + "final_lb"), std::to_string(expected.best_score));
        game().Click(kBack);
        game().Wait("HallPanel");
    }

    /// What the battle announced, added to where the player stood.
    void Book(Standing& standing, const Announced& announced, bool online) {
        standing.total_exp += announced.exp;
        standing.gold += announced.gold;
        standing.battle_gold += announced.gold;
        standing.cup = std::max(0, standing.cup + announced.cup_change);
        if (online) {
            standing.best_score = std::max(standing.best_score, announced.score);
            ++standing.battles;
        }
        standing.achievements = announced_achievements_;
    }

    void FightToTheEnd() {
        Brawler brawler(game());
        while (!Battle::is_end) brawler.Act();
        EXPECT_TRUE(brawler.deeds().threw);
    }

    kez::player_t Stored() {
        kez::player_t copy;
        game().application().server().EditPlayer(self::player->guid(),
                                                 [&](kez::player_t& player) { copy = player; });
        return copy;
    }

    /// Forms a team on the team screen, invites the mate that it recommends, and starts the match once the
    /// mate has joined.
    void LeadTeamWith(Process& mate) {
        game().Click(InHall(hall_button::kPlay));
        game().Click(kTeamCard);
        game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
        game().Wait(kTeam);
        const std::string row = kTeam + "Anchor_right/invert_view/content/0";
        game().AwaitInRealTime(
            "the mate among the recommended",
            [&] {
                if (game().IsShown(row)) return true;
                game().Click(kTeam + "Anchor_right/random_btn");
                return false;
            },
            kServerPatience);
        game().Click(row + "/invert_btn");
        mate.Send("a");
        mate.AwaitOutput("joined a team", kServerPatience);
        game().AwaitInRealTime(
            "the mate in the team", [&] { return game().IsShown(kTeam + "Ancheor_member/Grid/1/name"); },
            kServerPatience);
        game().Click(kTeam + "Anchor_center/start_btn");
        game().AwaitInRealTime(
            "the match", [] { return BattlePlayers::start; }, kServerPatience);
        AwaitBattle(game());
    }

    std::set<std::string> announced_achievements_;
    ProblemLog log_;
};

TEST_F(Road, EachBattlePlayedToItsEndPaysWhatItsScreensAnnounce) {
    Launch();
    game().Wait(kBox + "btn_entry");
    game().Click(kBox + "btn_entry");
    TutorialPlayer pupil(game());
    pupil.AwaitWelcome();
    Standing standing;
    standing.gold = self::player->gold();
    standing.jewels = self::player->jewel();

    pupil.PlayToEnd();
    FightToTheEnd();
    Book(standing, ReadResults(), /*online=*/false);
    ExpectShown(standing, "the tutorial");

    AskForOnlineBattle(game());
    AwaitBattle(game());
    FightToTheEnd();
    Book(standing, ReadResults(), /*online=*/true);
    ExpectShown(standing, "a Free-for-All");

    {  // The mate has played the tutorial before.
        localserver::GameLink mate(game().application().server().settings().game_port);
        mate.SignIn("mate");
        mate.Send(opclient_t::CMSG_GUIDE);
        mate.Await(opclient_t::SMSG_GUIDE);
    }
    const TempFolder mate_data;
    Process mate("glimmock-bot", {"--server-url", game().application().server().url(), "--token", "mate",
                                  "--data-dir", mate_data.path()});
    mate.AwaitOutput("in the hall", kServerPatience);
    LeadTeamWith(mate);
    FightToTheEnd();
    Book(standing, ReadResults(), /*online=*/true);
    ExpectShown(standing, "a team battle");
    EXPECT_EQ(mate.AwaitExit(kServerPatience), EXIT_SUCCESS) << mate.output();
    EXPECT_THAT(mate.output(), testing::HasSubstr("battles paid: 1\n"));

    Quit();
    EXPECT_THAT(log_.problems(), testing::ElementsAre());
}

}  // namespace
}  // namespace test
