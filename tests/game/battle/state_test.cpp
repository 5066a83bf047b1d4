/*
 * Checks how a battle's state leaves and re-enters the arena: as wire messages, as a checksum and
 * as a final report. The snapshot tests change a message from TakeSnapshot and feed it back, while
 * one checksum test walks such a message by reflection and compares its own sum with
 * StateChecksum. The last tests rank a fixed set of players and amend their scores. The arena
 * outlives each test, so a test that connects a local host must disconnect it before returning.
 */
#include <numeric>
#include <set>

#include "game/battle/battle_result.h"
#include "game/battle/battle_state.h"
#include "game/battle/rankings.h"
#include "game/net/proto/battle_state.pb.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/units/type_transform.h"
#include "tests/game/battle/field_test.h"
#include "tests/game/battle/script/scripted_battle.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

using State = FieldTest;

/// Gives every field of the message a value of its own.
void FillEveryField(google::protobuf::Message& message, int& next) {
    // The fields come from the descriptor, so one added to a message later is visited without a
    // change here. Lists are handled for int32 and string only; a repeated bool, uint64 or message
    // would be a misuse of these reflection calls.
    const auto& access = *message.GetReflection();
    for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
        const auto* field = message.GetDescriptor()->field(i);
        const std::string type = field->cpp_type_name();
        const bool is_list = field->is_repeated();
        // The counter is shared with nested messages and moves on for every field, so the numbers
        // differ across the whole tree. An int32, a text and a bool at the start get 1, "2" and
        // true.
        ++next;
        if (type == "int32")
            is_list ? access.AddInt32(&message, field, next) : access.SetInt32(&message, field, next);
        if (type == "string")
            is_list ? access.AddString(&message, field, "a")
                    : access.SetString(&message, field, std::to_string(next));
        if (type == "bool") access.SetBool(&message, field, true);
        if (type == "uint64") access.SetUInt64(&message, field, 91);
        if (type == "message") FillEveryField(*access.MutableMessage(&message, field), next);
    }
}

template <typename Message>
Message Filled() {
    Message message;
    int next = 0;
    FillEveryField(message, next);
    return message;
}

TEST_F(State, EveryFieldOfTheWireSurvivesTheRecords) {
    using namespace protocol::game;
    using T = TypeTransform;
    const auto player = Filled<msg_battle_player>();
    const auto boss = Filled<msg_battle_boss>();
    const auto effect = Filled<msg_battle_effect>();
    auto monster = Filled<msg_battle_monster>();
    // The filler's running number need not name a penguin, and a monster is refused when its is_ai
    // is not a row of that table.
    monster.mutable_unit()->set_is_ai(1002);
    EXPECT_EQ(T::toMsgBattlePlayer(T::toBattlePlayer(player).value()).DebugString(), player.DebugString());
    EXPECT_EQ(T::toMsgBattleBoss(T::toBattleBoss(boss).value()).DebugString(), boss.DebugString());
    EXPECT_EQ(T::toMsgBattleMonster(T::toBattleMonster(monster).value()).DebugString(),
              monster.DebugString());
    EXPECT_EQ(T::toMsgBattleEffect(T::toBattleEffect(effect)).DebugString(), effect.DebugString());

    // Tagged pick-ups travel apart from the others and come back ahead of them.
    const battle_item_base three{1, 2, 3, 4, 5, 6, 3};
    // The seventh number is the birth_pos: 0 makes this item loose, so it goes to bases while the
    // other two go to items.
    const battle_item_base loose{7, 8, 9, 10, 11, 12, 0};
    const battle_item_base five{13, 14, 15, 16, 17, 18, 5};
    msg_battle_state state;
    T::toBattleItem({three, loose, five}, *state.mutable_items(), *state.mutable_bases());
    ASSERT_EQ(state.items_size(), 2);
    EXPECT_EQ(state.items(1).birth_pos(), 5);
    ASSERT_EQ(state.bases_size(), 1);
    EXPECT_EQ(state.bases(0).tid(), 7);
    EXPECT_THAT(T::toBattleItem(state.items(), state.bases()), ElementsAre(three, five, loose));
}

TEST_F(State, MalformedUnitsAreLeftOutOfARestoredWorld) {
    for (const char* guid : {"2", "3", "4"}) AddPlayer(guid);
    AddPenguin(1001);
    auto state = TakeSnapshot();
    // This adds a buff without an end time, so the two lists no longer match and the unit is
    // refused. Clearing lattr_value below does not have that effect: guid 3 still comes back.
    state.mutable_players(0)->mutable_unit()->add_buffs(buff_ids::kCocoa);
    state.mutable_players(1)->clear_lattr_value();
    state.mutable_players(2)->mutable_unit()->set_guid(3);
    state.mutable_monsters(0)->mutable_unit()->set_is_ai(55);
    ASSERT_TRUE(Arena::Init(""));
    RestoreSnapshot(state);
    EXPECT_THAT(Arena::players, ElementsAre(testing::Key("3")));
    for (const char* complaint : {"unit 2 do not pair up", "e: the guid 3", "row 55 of t_penguin"}) {
        EXPECT_THAT(log_.text(), HasSubstr(complaint));
    }
}

/// The wrapping sum of the values that a message carries: a number as its 32 low bits, a text by its bytes,
/// a guid by the digits of its text.
std::uint32_t SumOfValues(const google::protobuf::Message& message) {
    using google::protobuf::FieldDescriptor;
    const auto& access = *message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    access.ListFields(message, &fields);
    std::uint32_t sum = 0;
    // Bytes are widened as unsigned: 0xE9 must add 233, while a signed char would add -23.
    const auto bytes = [](const std::string& text) {
        return std::accumulate(
            text.begin(), text.end(), std::uint32_t{0},
            [](std::uint32_t total, char byte) { return total + static_cast<unsigned char>(byte); });
    };
    for (const FieldDescriptor* field : fields) {
        const int count = field->is_repeated() ? access.FieldSize(message, field) : 1;
        for (int i = 0; i < count; ++i) {
            const bool one = !field->is_repeated();
            switch (field->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32:
                    // A negative number adds its two's complement bits, so -1 adds 4294967295,
                    // which after wrapping equals taking 1 away.
                    sum += static_cast<std::uint32_t>(one ? access.GetInt32(message, field)
                                                          : access.GetRepeatedInt32(message, field, i));
                    break;
                case FieldDescriptor::CPPTYPE_BOOL:
                    sum += one ? access.GetBool(message, field) : access.GetRepeatedBool(message, field, i);
                    break;
                case FieldDescriptor::CPPTYPE_UINT64:
                    // A guid counts as text: 12 adds 49 + 50 = 99, not 12.
                    sum += bytes(std::to_string(one ? access.GetUInt64(message, field)
                                                    : access.GetRepeatedUInt64(message, field, i)));
                    break;
                case FieldDescriptor::CPPTYPE_STRING:
                    sum += bytes(one ? access.GetString(message, field)
                                     : access.GetRepeatedString(message, field, i));
                    break;
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    sum += SumOfValues(one ? access.GetMessage(message, field)
                                           : access.GetRepeatedMessage(message, field, i));
                    break;
                default:
                    ADD_FAILURE() << "no rule for " << field->full_name();
            }
        }
    }
    return sum;
}

TEST_F(State, TheChecksumCountsEveryValueOfTheSnapshotButTheClockAndRegions) {
    // This host recomputes the sum whenever send_code is called. The kinds it collects prove that
    // the compared states held a boss, a tagged item and an effect with hits, without which equal
    // sums would say little.
    struct Checks : WorldHost {
        void send_code() override {
            auto state = TakeSnapshot();
            // The checksum skips region_id, zhen, tid and init_item. The region is blanked in the
            // snapshot; the other three are subtracted afterwards, which works because wrapping
            // addition can be undone.
            for (auto& player : *state.mutable_players()) player.clear_region_id();
            const auto clock = static_cast<std::uint32_t>(state.zhen() + state.tid() + state.init_item());
            const auto sum = static_cast<int>(SumOfValues(state) - clock);
            EXPECT_EQ(StateChecksum(), sum) << "at frame " << Arena::zhen;
            if (state.boss_size() > 0) kinds.insert("boss");
            if (state.items_size() > 0) kinds.insert("item of a spawn point");
            for (const auto& effect : state.effects()) {
                if (effect.hit_guids_size() > 0) kinds.insert("effect that hit");
            }
        }
        std::set<std::string> kinds;
    } checks;
    Arena::Connect(nullptr, nullptr, &checks);
    Arena::settings.local_guid = kMe;
    PlayScriptedBattle({});
    // Only a restored snapshot tags items with their spawn point.
    ASSERT_THAT(Arena::items, Not(IsEmpty()));
    Arena::items.begin()->second->item.birth_pos = 3;
    checks.send_code();
    Arena::Connect(nullptr, nullptr, nullptr);
    EXPECT_THAT(checks.kinds, ElementsAre("boss", "effect that hit", "item of a spawn point"));
}

TEST_F(State, TheChecksumIsAWrappingSumOfFieldsAndTextBytes) {
    EXPECT_EQ(StateChecksum(), 1);
    battle_player& player = AddPlayer("12").player;
    // The guid's bytes, camp, re_tid, role, position, rtime, hp and three levels of 1.
    const int sum = '1' + '2' + 12 + 12000 + 1001 + 2 * kMid - 100 + 1000 + 3;
    player.region_id = Arena::tid = 77;
    EXPECT_EQ(StateChecksum(), sum);

    const auto digest = StateDigest();
    player.name = "雪";
    player.is_move = true;
    player.bhit_tids = {2000000000, 2000000000};
    // The name's three UTF-8 bytes add 233 + 155 + 170 = 558, is_move adds 1, and the two tids add
    // 4000000000, which wraps by 4294967296 to -294967296.
    EXPECT_EQ(StateChecksum(), sum + 0xE9 + 0x9B + 0xAA + 1 - 294967296);
    EXPECT_NE(StateDigest(), digest);
}

class Results : public FieldTest {
protected:
    // Players 2, 3 and 4 tie on score and kills but differ in deaths or streaks, so that the
    // handling of ties shows. The map sorts its keys as text, so kMe is added first.
    Results() {
        // Camp, score, kills, deaths, best streak.
        const std::map<std::string, std::array<int, 5>> standings = {{kMe, {0, 50, 1, 0, 1}},
                                                                     {"2", {1, 40, 9, 2, 8}},
                                                                     {"3", {1, 40, 9, 1, 7}},
                                                                     {"4", {1, 40, 9, 1, 0}},
                                                                     {"5", {0, 60, 0, 0, 0}}};
        for (const auto& [guid, values] : standings) AddPlayer(guid);
        for (const auto& [guid, values] : standings) {
            battle_player& player = Arena::FindPlayer(guid)->player;
            std::tie(player.camp, player.score, player.sha, player.die, player.max_lsha) =
                std::tuple_cat(values);
        }
    }
};

TEST_F(Results, TheReportRanksPlayersOrTeamsAndAwardsHonours) {
    const test::LogCapture log;
    auto report = BuildResultReport();
    EXPECT_THAT(report.player_guids(), ElementsAre(5, 1000001, 2, 3, 4));
    EXPECT_THAT(log.text(), testing::HasSubstr("bp.player.guid:5\nbp.player.guid:1000001\n"));
    EXPECT_THAT(report.ranks(), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(report.achieves(), ElementsAre(0, 0, 6, 4, 4));
    // Places count from one: the three players with nine kills stand before kMe with one, which
    // gives 4. An unknown guid gives -1.
    EXPECT_EQ(PlaceOf(RankByKills(), kMe), 4);
    EXPECT_EQ(PlaceOf(RankByKills(), "77"), -1);

    // The same standings are now ranked by camp: 3 * 40 = 120 beats 50 + 60 = 110, so camp 1 comes
    // first although player 5 has the best score. Within it, player 2 with two deaths falls to
    // last, while the solo report kept the tied players in guid order.
    Arena::battle_type = battle_kind::kTeam;
    report = BuildResultReport();
    EXPECT_THAT(RankCamps(), ElementsAre(CampScore{1, 120}, CampScore{0, 110}));
    EXPECT_THAT(report.player_guids(), ElementsAre(3, 4, 2, 5, 1000001));
    EXPECT_THAT(report.achieves(), ElementsAre(5, 5, 6, 0, 0));
}

TEST_F(Results, AnAmendmentTakesScoresOnly) {
    auto state = TakeSnapshot();
    state.mutable_players(1)->set_score(999);
    state.mutable_players(1)->set_sha(0);
    state.mutable_players(2)->mutable_unit()->set_guid(77);
    EXPECT_FALSE(AmendScores(state));
    EXPECT_EQ(std::pair(Arena::FindPlayer("2")->player.score, Arena::FindPlayer("2")->player.sha),
              std::pair(999, 9));
    // The first call gave false though player 2's score changed; this one changes kMe's and gives
    // true. The unknown guid 77 is in both, so it neither decides the result nor stops the other
    // amendments.
    state.mutable_players(0)->set_score(0);
    EXPECT_TRUE(AmendScores(state));
}

}  // namespace
}  // namespace test
