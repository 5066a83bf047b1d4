// The player's own requests: roles, looks and the level and daily tasks.

#include "game/data/rules/progress.h"
#include "game/data/rules/task_claims.h"
#include "game/net/proto/login.pb.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/reward.pb.h"
#include "localserver/storage/players.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

using game::Config;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kPip = 1001;
constexpr int kPipFragments = 10001001;
constexpr int kFirstDaily = 1;  ///< One solo battle, for 20 activity points.

template <class Contract>
std::shared_ptr<const google::protobuf::Message> Held(Contract message) {
    return std::make_shared<Contract>(std::move(message));
}

class Profile : public ServerFixture {
protected:
    Profile() { newcomer_ = link_.SignIn("token"); }

    void Edit(const std::function<void(kez::player_t&)>& edit) { server_->EditPlayer(link_.guid, edit); }
    std::uint64_t PipGuid() const { return newcomer_.roles(0).guid(); }

    GameLink link_{port()};
    pb::smsg_login_player newcomer_;
};

TEST_F(Profile, RequestsThatCannotBeHonouredAreRefusedAndChangeNothing) {
    const struct {
        opclient_t opcode;
        std::shared_ptr<const google::protobuf::Message> request;
        const char* refusal;
    } cases[] = {
        {CMSG_ROLE_ON, Held(Make<pb::cmsg_role_on>("role_guid: 424242")), "Server_not_owned"},
        {CMSG_ROLE_HECHENG, Held(Make<pb::cmsg_role_hecheng>("role_id: {}", kPip)), "Server_owned"},
        {CMSG_ROLE_HECHENG, Held(Make<pb::cmsg_role_hecheng>("role_id: 1003")), "Server_bad_request"},
        {CMSG_ROLE_LEVELUP, Held(Make<pb::cmsg_role_levelup>("role_guid: {}", PipGuid())),
         "Server_short_fragments"},
        {CMSG_AVATAR_ON, Held(Make<pb::cmsg_avatar_on>("id: 1011002")), "Server_not_owned"},
        {CMSG_TOUKUANG_ON, Held(Make<pb::cmsg_toukuang_on>("id: 2")), "Server_not_owned"},
        {CMSG_FASHION_ON, Held(Make<pb::cmsg_fashion_on>("id: 101 type: 3")), "Server_bad_request"},
        {CMSG_FASHION_ON, Held(Make<pb::cmsg_fashion_on>("id: 101 type: 1")), "Server_not_owned"},
        {CMSG_LEVEL_REWARD, Held(Make<pb::cmsg_level_reward>("level: 2")), "Server_not_earned"},
        {CMSG_TASK, Held(Make<pb::cmsg_task>("id: 101")), "Server_not_earned"},
        {CMSG_DAILY, Held(Make<pb::cmsg_daily>("id: {}", kFirstDaily)), "Server_not_earned"},
        {CMSG_DAILY_REWARD, Held(Make<pb::cmsg_daily_reward>("id: 1")), "Server_not_earned"},
    };
    const std::string before = link_.StoredPlayer().SerializeAsString();
    for (const auto& [opcode, request, refusal] : cases) {
        link_.Send(opcode, *request);
        EXPECT_THAT(link_.AwaitError(), Says(refusal)) << static_cast<int>(opcode);
    }
    EXPECT_EQ(link_.StoredPlayer().SerializeAsString(), before);
}

TEST_F(Profile, LevelUpChargesTheDiscountedPriceOfTheNewLevel) {
    const int price = Config::get_t_role_level(2)->suipian_cost;
    Edit([&](kez::player_t& player) {
        player.add_item_id(kPipFragments);
        player.add_item_num(price + 1);
        player.set_gold(1000);
    });
    link_.Send(CMSG_ROLE_LEVELUP, Make<pb::cmsg_role_levelup>("role_guid: {}", PipGuid()));
    link_.Await(SMSG_ROLE_LEVELUP);
    const auto balances = link_.Await<pb::smsg_notify_resource>(SMSG_NOTIFY_RESOURCE);
    const int gold =
        Config::get_t_role_level(2)->get_gold_cost(Config::get_t_role(kPip)->color, [](int) { return 0; });
    EXPECT_EQ(balances.gold(), 1000 - gold);
    const auto again = link_.SignIn("token");
    EXPECT_EQ(again.roles(0).level(), 2);
    EXPECT_THAT(again.player().item_num(), ElementsAre(1));
}

TEST_F(Profile, CraftingTakesTheFragmentsAndGivesTheRoleWithItsAvatar) {
    const game::t_role& pip = *Config::get_t_role(kPip);
    server_->EditPlayer(link_.guid, [&](Player& player) {
        player.roles.clear();
        player.record.clear_role_guid();
        player.record.clear_avatar();
        player.record.add_item_id(pip.suipian_id);
        player.record.add_item_num(pip.suipian_cost - 1);
    });
    const auto craft = Make<pb::cmsg_role_hecheng>("role_id: {}", kPip);
    link_.Send(CMSG_ROLE_HECHENG, craft);
    EXPECT_THAT(link_.AwaitError(), Says("Server_short_fragments"));
    Edit([](kez::player_t& player) { player.set_item_num(0, player.item_num(0) + 2); });
    link_.Send(CMSG_ROLE_HECHENG, craft);
    EXPECT_EQ(link_.Await<pb::smsg_role_hecheng>(SMSG_ROLE_HECHENG).role().template_id(), kPip);
    link_.Send(CMSG_ROLE_HECHENG, craft);
    EXPECT_THAT(link_.AwaitError(), Says("Server_owned"));

    const auto again = link_.SignIn("token");
    EXPECT_THAT(again.player().item_num(), ElementsAre(1));
    EXPECT_THAT(again.player().avatar(), ElementsAre(Config::get_t_avatar_id(kPip)->id));
    EXPECT_EQ(again.roles_size(), 1);
}

TEST_F(Profile, FashionIsWornAndTakenOffBySlot) {
    Edit([](kez::player_t& player) { player.add_fashion_id(101); });
    link_.Send(CMSG_FASHION_ON, Make<pb::cmsg_fashion_on>("id: 101 type: 1"));
    link_.Await(SMSG_FASHION_ON);
    EXPECT_EQ(link_.StoredPlayer().fashion_on(1), 101);
    link_.Send(CMSG_FASHION_ON, Make<pb::cmsg_fashion_on>("id: 0 type: 1"));
    link_.Await(SMSG_FASHION_ON);
    EXPECT_EQ(link_.StoredPlayer().fashion_on(1), 0);
}

TEST_F(Profile, ADailyPaysItsActivityOnceAndTheDayEndsAtMidnightInUtc8) {
    Edit([](kez::player_t& player) {
        player.add_daily_id(kFirstDaily);
        player.add_daily_num(1);
    });
    link_.Send(CMSG_DAILY, Make<pb::cmsg_daily>("id: {}", kFirstDaily));
    link_.Await(SMSG_DAILY);
    const int points = game::rules::ActivityPointsOf(*Config::get_t_daily(kFirstDaily));
    ASSERT_GT(points, 0);
    EXPECT_EQ(link_.StoredPlayer().daily_point(), points);
    link_.Send(CMSG_DAILY, Make<pb::cmsg_daily>("id: {}", kFirstDaily));
    EXPECT_THAT(link_.AwaitError(), Says("Server_claimed"));
    link_.Send(CMSG_DAILY_REWARD, Make<pb::cmsg_daily_reward>("id: 1"));
    link_.Await(SMSG_DAILY_REWARD);

    now_ = kSaturdayNoon + 12 * kHour - 1;
    EXPECT_THAT(link_.SignIn("token").player().daily_reward(), ElementsAre(kFirstDaily));
    now_ = kSaturdayNoon + 12 * kHour;
    const kez::player_t tomorrow = link_.SignIn("token").player();
    EXPECT_THAT(tomorrow.daily_reward(), IsEmpty());
    EXPECT_THAT(tomorrow.daily_get_id(), IsEmpty());
    EXPECT_EQ(tomorrow.daily_point(), 0);
}

}  // namespace
}  // namespace localserver
