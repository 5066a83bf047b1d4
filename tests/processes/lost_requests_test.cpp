// Each kind of lobby request, and the launcher's start-up, against a server that is killed while they are on
// their way: the player is told, gets back in once the server is, and nothing answered is lost or paid twice.

#include <fmt/core.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <functional>

#include "game/data/rules/possessions.h"
#include "game/data/rules/progress.h"
#include "game/data/self.h"
#include "game/data/tables/text_tables.h"
#include "game/lobby/social/rank_panel.h"
#include "game/lobby/social/team_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "localserver/storage/players.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/processes/support/server_process.h"
#include "tests/processes/support/social_client.h"
#include "tests/processes/support/throttled_relay.h"

namespace test {
namespace {

using namespace game;
using localserver::Database;
using testing::StartsWith;

constexpr int kHorn = 50010001;
constexpr int kHornRow = 1001;
constexpr int kParcel = 30010001;  ///< A box, which the bag both opens and sells.
constexpr int kStarterRole = 1001;
constexpr int kStarterFragment = 10001001;
constexpr int kFriendKind = 2;
/// Long enough that a team stays in its search until the test cancels it.
const Process::Arguments kSlowTeamSearch = {"--team-search-ms", "600000"};
const std::string kBox = "MsgBox/ani/";
/// What the launcher's request for its package list names.
constexpr const char* kPackageListName = "_files";
constexpr std::int64_t kUnlimited = -1;
const std::string kFriends = "FriendPanel/";
const std::string kTeam = "TeamPanel/main_panel/";
constexpr int kChecksBetweenRefreshes = 30;
const std::string kInvitation = "NoticePanel/Anchor_right/invert_view/grid/0/ok_btn";

/// The second player of the case under way: one that the database alone knows, or one signed in through a
/// program of its own.
struct Bramble {
    std::uint64_t guid = 0;
    SocialClient* online = nullptr;
} bramble;

/// What a request may change, as the client's store or the server's database holds it.
struct View {
    const kez::player_t& player;
    const rules::Roles& roles;
    Database& database;
    std::uint64_t me, other;

    std::uint64_t Count(const char* sql) const { return database.FirstRow(sql, {me, other})->number(0); }
};

/// The stored player before the test starts, and the database around them.
struct Seed {
    localserver::Player& me;
    localserver::Players& players;
    Database& database;
    std::uint64_t other;

    void Befriend() const {
        for (const auto& [owner, target] :
             {std::pair(me.record.guid(), other), std::pair(other, me.record.guid())})
            database.Run("INSERT INTO relations (owner, target, kind, guid) VALUES (?, ?, ?, ?)",
                         {owner, target, std::uint64_t{kFriendKind}, database.NewGuid()});
    }
};

/// A request that a player sends from one of the lobby's screens.
struct Request {
    const char* kind;
    std::function<void(const Seed&)> seed;
    std::function<void(Driver&)> open;
    std::function<void(Driver&)> send;
    std::function<std::string(const View&)> held;
    /// When the answer has come; by default, once what is held has changed.
    std::function<bool(Driver&)> answered = {};
    /// Teams live in the server's memory: a restarted server has none, and the client is back in the hall.
    bool outlives_server = true;
    /// Whether the second player must be in the game.
    bool online_company = false;
};

std::string Balances(const View& view) {
    return fmt::format("gold {} jewels {} horns {}", view.player.gold(), view.player.jewel(),
                       rules::ItemCount(view.player, kHorn));
}

/// Everything that claims and openings pay with or pay out.
std::string Possessions(const View& view) {
    const kez::player_t& player = view.player;
    std::vector<std::string> items;
    for (int i = 0; i < player.item_id_size() && i < player.item_num_size(); ++i)
        items.push_back(fmt::format("{}x{}", player.item_id(i), player.item_num(i)));
    std::vector<std::string> roles;
    for (const auto& role : view.roles)
        roles.push_back(fmt::format("{}@{}", role->template_id(), role->level()));
    return fmt::format("gold {} jewels {} exp {} items {} roles {} deployed {} chest {} dailies {} points {}",
                       player.gold(), player.jewel(), player.exp(), fmt::join(items, ","),
                       fmt::join(roles, ","), player.role_on(), player.box_zd_opened(),
                       fmt::join(player.daily_reward(), ","), player.daily_point());
}

std::string Friendship(const View& view) {
    return fmt::format("asked {} asking {} friends {}",
                       view.Count("SELECT COUNT(*) FROM friend_requests WHERE sender = ?1 AND receiver = ?2"),
                       view.Count("SELECT COUNT(*) FROM friend_requests WHERE sender = ?2 AND receiver = ?1"),
                       view.Count("SELECT COUNT(*) FROM relations WHERE kind = 2 AND "
                                  "((owner = ?1 AND target = ?2) OR (owner = ?2 AND target = ?1))"));
}

std::string Gifts(const View& view) {
    return fmt::format("{} gold waiting {} gifts {}", Balances(view),
                       view.Count("SELECT COALESCE(SUM(gold), 0) FROM relations WHERE owner = ?2"),
                       view.player.social_golds_size());
}

std::string PrivateLines(const View& view) {
    return std::to_string(
        view.Count("SELECT COUNT(*) FROM private_lines WHERE sender = ?1 AND receiver = ?2"));
}

/// What the client shows of its team; a server holds teams only until it stops.
std::string TeamState() {
    const Ref<Object> panel = GUIRoot::GetPanel("TeamPanel");
    if (!panel || panel->Get<TeamPanel>().leader() == 0) return "no team";
    return panel->Get<TeamPanel>().matching() ? "searching" : "in a team";
}
std::string Team(const View&) { return TeamState(); }

std::string Nothing(const View&) { return "nothing to keep"; }

void OpenCodeForm(Driver& game) {
    game.Click(InHall(hall_button::kSettings));
    game.Click(InSettingsMenu("code_btn"));
    game.Type("SetPanel/code_panel/code_input", "SNOWDAY");
}

void OpenFriends(Driver& game) {
    game.Click(InHall(hall_button::kFriends));
    game.Wait(kFriends + "friend_panel");
    game.WaitGone("MaskPanel");
}

/// The second player's row in a list of the friends' screen, once the list has come.
std::string FriendRow(Driver& game, const std::string& list) {
    const std::string row = kFriends + list + "/" + std::to_string(bramble.guid);
    game.Wait(row);
    return row;
}

void FormTeam(Driver& game) {
    AskForOnlineBattle(game, "2");
    game.Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    game.WaitUntil("the team", [] { return TeamState() == "in a team"; });
}

void StartTeamSearch(Driver& game) { game.Click(kTeam + "Anchor_center/start_btn"); }

/// The second player, asked by the team screen's recommendations, once they are among them.
std::string CompanyRow(Driver& game) {
    const std::string content = kTeam + "Anchor_right/invert_view/content";
    const auto find = [&]() -> std::string {
        for (const Ref<Object>& row : game.Find(content)->children())
            if (row->active_in_hierarchy() && row->Get<Label>("name").text() == bramble.online->name())
                return content + "/" + row->name();
        return "";
    };
    // The list is asked for again about once a second of the game's clock until they are on it.
    std::string row;
    int checks = 0;
    game.WaitUntil("the second player among those recommended", [&] {
        if (!(row = find()).empty()) return true;
        if (checks++ % kChecksBetweenRefreshes == 0) game.Click(kTeam + "Anchor_right/random_btn");
        return false;
    });
    game.WaitGone("MaskPanel");
    return row;
}

/// A team of one, with its invitation on its way to the second player, or not.
std::string Invitation(const View&) {
    const std::string team = TeamState();
    const Ref<Object> panel = GUIRoot::GetPanel("TeamPanel");
    if (team != "in a team") return team;
    for (const Ref<Object>& row : panel->Find("main_panel/Anchor_right/invert_view/content")->children())
        if (row->active_in_hierarchy() && row->Get<Label>("invert_btn/Label").text().ends_with("s)"))
            return "inviting";
    return team;
}

/// Opening or selling a parcel, through the bag's dialog that one of its buttons brings.
Request ParcelDialog(const char* kind, const std::string& button, const std::string& dialog) {
    return {kind, [](const Seed& seed) { rules::AddItem(seed.me.record, kParcel, 2); },
            [=](Driver& game) {
                game.Click(InHall(hall_button::kItems));
                game.Click("ItemPanel/Anchor_top_right/double_sell_panel/" + button);
                game.Wait(dialog + "/main_panel/ok_btn");
            },
            [=](Driver& game) { game.Click(dialog + "/main_panel/ok_btn"); }, Possessions};
}

const Request kRequests[] = {
    {"gift code",
     {},
     OpenCodeForm,
     [](Driver& game) { game.Click("SetPanel/code_panel/get_btn"); },
     Balances},
    {"mail",
     {},
     [](Driver& game) {
         const std::string rows = "MailPanel/mail_panel/mail_view/content/";
         game.Click(InHall(hall_button::kMail));
         game.Wait("MailPanel/mail_panel");
         game.WaitGone("MaskPanel");
         game.Click(rows + game.Find(rows)->children().back()->name());
     },
     [](Driver& game) { game.Click("MailPanel/detail_panel/get_btn"); },
     Balances},
    {"sign-in",
     {},
     [](Driver& game) {
         game.Click(InHall(hall_button::kSignIn));
         game.Wait("SignPanel/main_panel/sign_btn");
     },
     [](Driver& game) { game.Click("SignPanel/main_panel/sign_btn"); },
     [](const View& view) { return fmt::format("{} signed {}", Balances(view), view.player.sign_finish()); }},
    {"profile details",
     {},
     [](Driver& game) {
         game.Click("TopPanel/Anchor_top_left/account_info/avatar_inf/avatar");
         game.Click("ZonePanel/home_panel/self_panel/alter_data_btn");
         game.Click("ZonePanel/data_panel/sex_inf/girl");
         game.Click("ZonePanel/data_panel/country_show/cells/5");
     },
     [](Driver& game) { game.Click("ZonePanel/data_panel/confirm_btn"); },
     [](const View& view) {
         return fmt::format("sex {} region {}", view.player.sex(), view.player.region_id());
     }},
    {"shop purchase", [](const Seed& seed) { seed.me.record.set_jewel(100); },
     [](Driver& game) {
         GUIRoot::ShowGUI("ShopPanel", {});
         game.Click("ShopPanel/view_root/shop_view/shop_res/" + std::to_string(kHornRow));
     },
     [](Driver& game) { game.Click("BuyPanel/buy_panel/ok_btn"); }, Balances},
    {"friend request",
     {},
     [](Driver& game) {
         OpenFriends(game);
         game.Click(kFriends + "friend_panel/tuijian_btn");
         game.WaitGone("MaskPanel");
     },
     [](Driver& game) {
         game.Click(FriendRow(game, "tuijian_panel/tuijian_view") + "/add_btn");
         game.Click("NoticePanel/verify_panel/ok");
     },
     Friendship},
    {"friend acceptance",
     [](const Seed& seed) {
         seed.database.Run("INSERT INTO friend_requests (receiver, sender, greeting) VALUES (?, ?, ?)",
                           {seed.me.record.guid(), seed.other, std::string_view("Snow?")});
     },
     [](Driver& game) {
         OpenFriends(game);
         game.Click(kFriends + "friend_panel/apply_btn");
         game.WaitGone("MaskPanel");
     },
     [](Driver& game) { game.Click(FriendRow(game, "apply_panel/apply_view") + "/ok"); }, Friendship},
    {"friend gift", [](const Seed& seed) { seed.Befriend(); }, OpenFriends,
     [](Driver& game) { game.Click(FriendRow(game, "social_view") + "/gold_btn"); }, Gifts},
    {"private chat", [](const Seed& seed) { seed.Befriend(); },
     [](Driver& game) {
         OpenFriends(game);
         game.Click(FriendRow(game, "social_view"));
         game.Type(kFriends + "chat_panel/chat_input", "Snowball by the pond?");
     },
     [](Driver& game) { game.Click(kFriends + "chat_panel/send_btn"); }, PrivateLines},
    {"world chat by horn", [](const Seed& seed) { rules::AddItem(seed.me.record, kHorn, 2); },
     [](Driver& game) {
         game.Click(InHall(hall_button::kChat));
         game.Click("ChatPanel/main_panel/Anchor_bottom_left/input_panel/horn_btn");
         game.Type("ChatPanel/main_panel/horn_panel/horn_input", "Snow fight at the pond!");
     },
     [](Driver& game) { game.Click("ChatPanel/main_panel/horn_panel/horn_send_btn"); }, Balances},
    {"team creation",
     {},
     [](Driver& game) {
         AskForOnlineBattle(game, "2");
         game.Wait("TeamPanel/Team_type_panel/Teams/free_c_btn");
     },
     [](Driver& game) { game.Click("TeamPanel/Team_type_panel/Teams/free_c_btn"); },
     Team,
     {},
     /*outlives_server=*/false},
    {"team search", {}, FormTeam, StartTeamSearch, Team, {}, /*outlives_server=*/false},
    {"team search cancelled",
     {},
     [](Driver& game) {
         FormTeam(game);
         StartTeamSearch(game);
         game.WaitUntil("the search", [] { return TeamPanel::Instance->matching(); });
     },
     StartTeamSearch,
     Team,
     {},
     /*outlives_server=*/false},
    {"team invitation",
     {},
     [](Driver& game) {
         FormTeam(game);
         CompanyRow(game);
     },
     [](Driver& game) { game.Click(CompanyRow(game) + "/invert_btn"); },
     Invitation,
     {},
     /*outlives_server=*/false,
     /*online_company=*/true},
    {"team joining",
     {},
     [](Driver& game) {
         SocialClient& company = *bramble.online;
         EXPECT_EQ(company.Ask("team"), "formed");
         EXPECT_EQ(company.Ask("invite " + self::player->name()), "invited " + self::player->name());
         game.Wait(kInvitation);
     },
     [](Driver& game) { game.Click(kInvitation); },
     Team,
     {},
     /*outlives_server=*/false,
     /*online_company=*/true},
    {"leaderboard",
     {},
     [](Driver& game) {
         game.Click(InHall(hall_button::kRanks));
         game.Wait("RankPanel/bottom_anchor/self_info");
         game.WaitGone("MaskPanel");
     },
     [](Driver& game) { game.Click("RankPanel/left_anchor/left_panel/hs_btn"); },
     Nothing,
     [](Driver&) {
         const Ref<Object> panel = GUIRoot::GetPanel("RankPanel");
         return panel && panel->Get<RankPanel>().Board(RankPanel::kScore, "world") != nullptr;
     }},
    {"battle chest", [](const Seed& seed) { seed.me.record.set_box_zd_num(1000); },
     [](Driver& game) {
         game.Click(InHall(hall_button::kChests));
         game.Click("ChestShowPanel/main_panel/battle_chest/icon");
         game.Wait("ChestPanel/open_panel/open_btn");
     },
     [](Driver& game) { game.Click("ChestPanel/open_panel/open_btn"); }, Possessions},
    {"daily task",
     [](const Seed& seed) { rules::AddProgressOfType(seed.me.record, rules::kProgressSingleBattle, 1); },
     [](Driver& game) {
         game.Click(InHall(hall_button::kTasks));
         game.Wait("LevelTask/daily_task_page/daily_task_panel/content/1/daily_get_btn");
     },
     [](Driver& game) { game.Click("LevelTask/daily_task_page/daily_task_panel/content/1/daily_get_btn"); },
     Possessions},
    {"role level-up",
     [](const Seed& seed) {
         rules::AddResource(seed.me.record, kResourceGold, 100'000);
         rules::AddItem(seed.me.record, kStarterFragment, 100);
     },
     [](Driver& game) {
         game.Click(InHall(hall_button::kRoles));
         game.Click("RolePanel/Anchor_right/pack_panel/role_view/content/role_res/role_icon/" +
                    std::to_string(kStarterRole));
         game.Click("RolePanel/Anchor_bottom_left/operate_panel/upgrade_panel/upgrade_btn");
         game.Wait("RolePanel/detail_panel/up_btn");
     },
     [](Driver& game) { game.Click("RolePanel/detail_panel/up_btn"); }, Possessions},
    ParcelDialog("bag opening", "use_btn", "UsePanel"),
    ParcelDialog("bag sale", "sell_btn", "SellPanel"),
};

void PrintTo(const Request& request, std::ostream* out) { *out << request.kind; }

class LostRequests : public GameTest, public testing::WithParamInterface<Request> {
protected:
    void SetUp() override {
        server_.Start(kSlowTeamSearch);
        options_.server_url = server_.url();
        LaunchToHall();
        me_ = std::stoull(self::guid);
        // Whatever the request needs, laid into the database while the server is down.
        Quit();
        server_.process().Kill();
        database_.emplace(server_.data_dir());
        localserver::Players players(*database_);
        localserver::Player me = players.Load(me_);
        if (!GetParam().online_company) {
            localserver::Player other = me;
            other.record.set_guid(database_->NewGuid());
            other.record.set_name("Bramble");
            players.Save(other);
            bramble = {other.record.guid()};
        }
        if (GetParam().seed) GetParam().seed(Seed{me, players, *database_, bramble.guid});
        players.Save(me);
        server_.Start(kSlowTeamSearch);
        if (GetParam().online_company) {
            company_.emplace(server_, company_data_.path(), "bramble");
            bramble = {std::stoull(company_->guid()), &*company_};
        }
    }

    void TearDown() override {
        GameTest::TearDown();
        bramble = {};
    }

    void ToHall() {
        LaunchToHall();
        game().WaitGone("MessagePanel");
    }

    std::string Held() {
        return GetParam().held(View{*self::player, self::roles, *database_, me_, bramble.guid});
    }
    std::string Stored() {
        const localserver::Player stored = localserver::Players(*database_).Load(me_);
        return GetParam().held(View{stored.record, stored.roles, *database_, me_, bramble.guid});
    }
    /// What the client holds, which must be what the server stored, for a change that outlives the server.
    std::string Agreed() {
        const std::string held = Held();
        if (GetParam().outlives_server) {
            EXPECT_EQ(Stored(), held) << "the client and the server disagree";
        }
        return held;
    }

    void AwaitDialog(const char* key) {
        game().WaitUntil(key, [&] {
            return game().IsShown("SelectPanel") && !game().IsShown("MaskPanel") &&
                   game().Text("SelectPanel/des") == ScriptText(key);
        });
    }

    /// From the dialog that a dead server brings, back into the game once it serves again.
    void Recover() {
        AwaitDialog("GameTcp_004");
        server_.Start(kSlowTeamSearch);
        const auto stale = self::player;
        game().Click("SelectPanel/single_panel/single");
        game().WaitUntil("the player to be reloaded", [&] { return self::player != stale; });
        game().WaitGone("MaskPanel");
        EXPECT_FALSE(game().IsShown("SelectPanel"));
        // The second player's program lost the server too.
        if (company_) company_->Restart();
    }

    ServerProcess server_;
    std::optional<Database> database_;
    std::uint64_t me_ = 0;
    const TempFolder company_data_;
    std::optional<SocialClient> company_;
};

TEST_P(LostRequests, ChangeNothingUntilAnsweredAndKeepWhatWasAnsweredOnce) {
    const Request& request = GetParam();
    ToHall();
    request.open(game());
    const std::string before = Agreed();

    // Written to a server that never reads it.
    server_.process().Pause();
    request.send(game());
    game().Step(3);
    server_.process().Kill();
    Recover();
    const std::string untouched = request.outlives_server ? before : "no team";
    EXPECT_EQ(Agreed(), untouched) << "the lost request changed nothing";

    // Killed before or after it answers: the client and the database agree on which.
    ToHall();
    request.open(game());
    request.send(game());
    server_.process().Kill();
    Recover();
    std::string after = Agreed();

    if (after == untouched) {
        ToHall();
        request.open(game());
        request.send(game());
        game().WaitUntil("the answer",
                         [&] { return request.answered ? request.answered(game()) : Held() != before; });
        game().WaitGone("MaskPanel");
        after = Agreed();
    }

    // What was answered outlives the server.
    server_.process().Kill();
    Recover();
    EXPECT_EQ(Agreed(), request.outlives_server ? after : "no team");
}

INSTANTIATE_TEST_SUITE_P(EachKind, LostRequests, testing::ValuesIn(kRequests),
                         [](const testing::TestParamInfo<Request>& info) {
                             std::string name;
                             for (const char* c = info.param.kind; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

class LostBoot : public GameTest {
protected:
    LostBoot() {
        options_.launcher = true;
        server_.Start();
        options_.server_url = server_.url();
    }

    /// The next start, straight to the server, which asks to update and then goes in.
    void StartAgain() {
        server_.Start();
        options_.server_url = server_.url();
        Launch();
        game().Wait(kBox + "btn_entry");
        EXPECT_THAT(game().Text(kBox + "info"), StartsWith("Detected"));
        game().Click(kBox + "btn_entry");
        game().Wait("HallPanel");
    }

    ServerProcess server_;
};

TEST_F(LostBoot, AVersionCheckCutOffEndsInItsBoxAndTheNextStartGoesIn) {
    server_.process().Pause();
    Launch().Step(2);  // The check has gone out, to a server that never answers it.
    server_.process().Kill();
    game().Wait(kBox + "btn_entry");
    EXPECT_EQ(game().Text(kBox + "info"), " Version check failed. Please try again!");
    game().Click(kBox + "btn_entry");
    game().WaitUntil("the program to quit", [&] { return !game().application().running(); });
    StartAgain();
}

TEST_F(LostBoot, APackageListCutOffEndsInItsBoxAndTheNextStartGoesIn) {
    ThrottledRelay relay(server_.http_port, kUnlimited);
    relay.LoseRequestsFrom(kPackageListName);
    options_.server_url = relay.url();
    Launch();
    game().WaitUntil("the package list to be asked for", [&] { return relay.losing(); });
    server_.process().Kill();
    game().Wait(kBox + "btn_entry");
    EXPECT_EQ(game().Text(kBox + "info"),
              "Failed to check for resource updates! Please check your network and try again！");
    game().Click(kBox + "btn_entry");
    game().WaitUntil("the program to quit", [&] { return !game().application().running(); });
    StartAgain();
}

}  // namespace
}  // namespace test
