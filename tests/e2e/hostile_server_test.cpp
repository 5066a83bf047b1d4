// A game server that answers with absurd values: every message shape of the wire, filled with extreme
// numbers, long texts and long lists, under every opcode that a server sends, in the hall, on the screens
// that ask the server for what they show, and in a battle. And a battle server that falls silent.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>

#include <climits>
#include <functional>
#include <memory>
#include <utility>

#include "engine/io/event_loop.h"
#include "engine/io/rudp/peer.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/data/tables/config.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/state.h"
#include "game/lobby/social/notice_panel.h"
#include "game/net/direct_net_message.h"
#include "game/net/message_manager.h"
#include "game/net/network_manager.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/battle_msg.h"
#include "game/net/proto/battle_op.pb.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/error.pb.h"
#include "game/shell/lua_helper.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"

namespace test {
namespace {

using namespace game;
namespace pb = google::protobuf;

constexpr const char* kDialogButton = "SelectPanel/single_panel/single";

/// The client's wire, by the files that the program links.
constexpr const char* kWireFiles[] = {
    "battle_card", "battle_entry", "battle_link", "battle_op", "battle_state", "chat",
    "chest",       "error",        "login",       "mail",      "profile",      "rank",
    "reward",      "room",         "shop",        "social",    "team",         "token",
};

struct Extreme {
    std::int64_t number;
    int list_length;
    std::string text;
};

/// Every field set, down to a depth at which a message still fits a frame; lists shorter below the top.
void Fill(pb::Message& message, const Extreme& extreme, int depth = 0) {
    constexpr int kDeepest = 3;
    constexpr int kListsBelowTheTop = 3;
    const pb::Reflection& set = *message.GetReflection();
    const pb::Descriptor& shape = *message.GetDescriptor();
    for (int i = 0; i < shape.field_count(); ++i) {
        const pb::FieldDescriptor* field = shape.field(i);
        if (field->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE && depth == kDeepest) continue;
        const int count = !field->is_repeated() ? 1
                          : depth == 0          ? extreme.list_length
                                                : std::min(extreme.list_length, kListsBelowTheTop);
        const bool many = field->is_repeated();
        const std::int64_t n = extreme.number;
        for (int k = 0; k < count; ++k) {
            switch (field->cpp_type()) {
                using enum pb::FieldDescriptor::CppType;
                case CPPTYPE_INT32:
                    many ? set.AddInt32(&message, field, static_cast<std::int32_t>(n))
                         : set.SetInt32(&message, field, static_cast<std::int32_t>(n));
                    break;
                case CPPTYPE_INT64:
                    many ? set.AddInt64(&message, field, n) : set.SetInt64(&message, field, n);
                    break;
                case CPPTYPE_UINT32:
                    many ? set.AddUInt32(&message, field, static_cast<std::uint32_t>(n))
                         : set.SetUInt32(&message, field, static_cast<std::uint32_t>(n));
                    break;
                case CPPTYPE_UINT64:
                    many ? set.AddUInt64(&message, field, static_cast<std::uint64_t>(n))
                         : set.SetUInt64(&message, field, static_cast<std::uint64_t>(n));
                    break;
                case CPPTYPE_DOUBLE:
                    many ? set.AddDouble(&message, field, static_cast<double>(n))
                         : set.SetDouble(&message, field, static_cast<double>(n));
                    break;
                case CPPTYPE_FLOAT:
                    many ? set.AddFloat(&message, field, static_cast<float>(n))
                         : set.SetFloat(&message, field, static_cast<float>(n));
                    break;
                case CPPTYPE_BOOL:
                    many ? set.AddBool(&message, field, n) : set.SetBool(&message, field, n);
                    break;
                case CPPTYPE_ENUM: {
                    const pb::EnumDescriptor& values = *field->enum_type();
                    const pb::EnumValueDescriptor* value = values.value(n < 0 ? values.value_count() - 1 : 0);
                    many ? set.AddEnum(&message, field, value) : set.SetEnum(&message, field, value);
                    break;
                }
                case CPPTYPE_STRING:
                    many ? set.AddString(&message, field, extreme.text)
                         : set.SetString(&message, field, extreme.text);
                    break;
                case CPPTYPE_MESSAGE:
                    Fill(many ? *set.AddMessage(&message, field) : *set.MutableMessage(&message, field),
                         extreme, depth + 1);
                    break;
            }
        }
    }
}

std::vector<std::string> ExtremeBodies() {
    const Extreme extremes[] = {
        {INT_MAX, 200, std::string(4096, 'W')}, {-1, 1, "../../x"}, {INT_MIN, 0, ""}, {1000000, 2, "0"}};
    pb::DynamicMessageFactory factory;
    std::vector<std::string> bodies;
    for (const char* name : kWireFiles) {
        const std::string path = fmt::format("game/net/proto/{}.proto", name);
        // A file whose messages the client never reads is not linked.
        const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName(path);
        if (!file) continue;
        for (int i = 0; i < file->message_type_count(); ++i) {
            for (const Extreme& extreme : extremes) {
                const std::unique_ptr<pb::Message> message(
                    factory.GetPrototype(file->message_type(i))->New());
                Fill(*message, extreme);
                bodies.push_back(message->SerializePartialAsString());
            }
        }
    }
    return bodies;
}

std::vector<opclient_t> ServerOpcodes() {
    std::vector<opclient_t> opcodes;
#define OPCODE(name, value) \
    if (std::string_view(#name).starts_with("SMSG_")) opcodes.push_back(opclient_t::name);
#include "game/net/proto/opcodes.inc"
#undef OPCODE
    return opcodes;
}

/// As the network manager routes a frame.
void Arrives(s_net_message message) {
    MessageManager& messages = MessageManager::Instance();
    if (DirectNetMessage::IsDirectOnly(message.opcode))
        return messages.AddDirectNetMessage(std::move(message));
    if (DirectNetMessage::IsForBoth(message.opcode)) messages.AddDirectNetMessage(message);
    messages.AddNetMessage(std::move(message));
}

class HostileServer : public GameTest {
protected:
    /// Each opcode's batch, then a world line that is heard in the same frame only if everything before it
    /// was dealt with in that frame.
    void SendEverything() {
        const std::vector<std::string> bodies = ExtremeBodies();
        int batch = 0;
        for (const opclient_t opcode : ServerOpcodes()) {
            SCOPED_TRACE(OpcodeName(opcode));
            for (const std::string& body : bodies) Arrives({.opcode = opcode, .buffer = body});
            protocol::game::smsg_chat after;
            after.set_text(fmt::format("after batch {}", ++batch));
            Arrives({.opcode = opclient_t::SMSG_CHAT, .buffer = Encode(after)});
            game().application().Step(1 / 60.0f);
            ASSERT_EQ(NoticePanel::Instance->GetMsg().back().data.text(), after.text());
        }
        // The handlers refuse what they cannot use by throwing, which the frame loop reports.
        ForgiveExceptions();
    }
};

TEST_F(HostileServer, WhatTheHallIsSentIsTakenOrRefusedInTheFrameItArrives) {
    LaunchToHall();
    SendEverything();
}

TEST_F(HostileServer, WhatABattleIsSentIsTakenOrRefusedInTheFrameItArrives) {
    AskForOnlineBattle(LaunchToHall());
    AwaitBattle(game());
    SendEverything();
}

TEST_F(HostileServer, AnOperationStampedFarAheadHoldsUpNothingOfTheBattle) {
    AskForOnlineBattle(LaunchToHall());
    AwaitBattle(game());
    for (const int frame : {INT_MAX, BattlePlayers::max_zhen + 60 * kFramesPerSecond}) {
        protocol::game::msg_battle_op far_ahead;
        far_ahead.set_zhen(frame);
        far_ahead.set_opcode(static_cast<int>(e_battle_msg::MSG_BATTLE_STOP));
        far_ahead.set_guid(Battle::LocalGuid());
        far_ahead.add_param_ints(0);
        Arrives({.opcode = opclient_t::SMSG_BATTLE_OP, .buffer = Encode(far_ahead)});
    }

    // Walking is the server's relayed orders played in their frames.
    game().SetKey(engine::Key::kA, true);
    const battle_player& me = BattlePlayers::me->player;
    game().WaitUntil("the walk", [&] { return me.is_move && me.r == 180; });
    game().SetKey(engine::Key::kA, false);
    // Ended once the walk is in: what is looked at is that the held operations stop neither the walk nor
    // the end, and the server's replay of what was played pays it, as at the end of the time.
    EndOnlineBattleNow(game());
    EXPECT_NE(game().Text("BattlePanel/end_panel/top/mid/text"), "-1");
}

/// A battle server that keeps its link up and answers nothing of its own accord: the test speaks for it.
class SilentBattleServer : public GameTest {
protected:
    SilentBattleServer() { options_.local_server.public_battle_port = peer_.port(); }

    /// Into a battle that the test has started afresh with robots alone, and past its loading screen.
    void Enter() {
        AskForOnlineBattle(LaunchToHall());
        // The battle hears its server once its scene has loaded.
        game().WaitUntil("the battle", [] { return static_cast<bool>(Battle::battle_panel); });
        protocol::game::smsg_battle_link reply;
        reply.set_battle_guid(1);
        reply.set_team_num(6);
        reply.set_member_num(1);
        reply.set_seed(7);
        reply.set_seed_add(3);
        reply.mutable_state()->set_zhen(0);
        Arrives({.opcode = opclient_t::SMSG_BATTLE_LINK, .buffer = Encode(reply)});
        game().WaitGone("LoadPanel");
        Tick(kFramesPerSecond);
        game().WaitUntil("the first second", [] { return BattlePlayers::zhen == kFramesPerSecond; });
    }

    /// The server finds the player out of step, and the battle asks for a link behind its mask.
    void KickOutOfStep() {
        protocol::game::smsg_battle_kick kick;
        kick.set_type(1);
        kick.add_guids(Battle::LocalGuid());
        Arrives({.opcode = opclient_t::SMSG_BATTLE_KICK, .buffer = Encode(kick)});
        game().Wait("MaskPanel");
    }

    /// Releases that many more frames.
    static void Tick(int frames) {
        protocol::game::smsg_battle_zhen tick;
        tick.set_maxzhen(INT_MAX);
        for (int i = 0; i < frames; ++i)
            Arrives({.opcode = opclient_t::SMSG_BATTLE_ZHEN, .buffer = Encode(tick)});
    }

private:
    engine::io::EventLoop loop_;
    engine::io::rudp::Peer peer_{loop_, {.local = {"127.0.0.1", 0}, .max_incoming = 2}, [](auto) {}};
};

TEST_F(SilentBattleServer, AnEndHeldForARebuildThatNeverComesLeadsBackToTheHall) {
    for (const bool is_link_cut : {false, true}) {
        SCOPED_TRACE(is_link_cut ? "link cut" : "link kept");
        Enter();
        // Far enough ahead for the world to be cleared and its rebuild asked for, which never comes.
        Tick(BattlePlayers::kMaxFramesBehind + 1);
        game().WaitUntil("the rebuild", [] { return !BattlePlayers::start; });
        Arrives({.opcode = opclient_t::SMSG_BATTLE_FINISH});
        // A server may take its time over a rebuild as over a first link, but no longer; a link that is gone
        // will bring none.
        if (is_link_cut) {
            LuaHelper::GetNetManager()->Disconnect(kBattleLink);
        } else {
            game().StepSeconds(static_cast<float>(Battle::MAX_READY_TIME) - 1);
            ASSERT_TRUE(BattleTcp::Isconnect());
            EXPECT_FALSE(game().IsShown(kDialogButton));
        }

        game().Wait(kDialogButton, 2);
        // The battle was under way: the player is told its link was lost, not that it never started.
        EXPECT_EQ(game().Text("SelectPanel/des"), Config::get_t_script_str("BattleTcp_004"));
        EXPECT_FALSE(game().IsShown("BattlePanel/end_panel"));
        game().Click(kDialogButton);
        game().Wait("HallPanel");
        game().WaitGone("LoadPanel");
    }
}

TEST_F(SilentBattleServer, AKickWhoseRelinkIsNeverAnsweredLeadsBackToTheHall) {
    for (const bool is_link_cut : {false, true}) {
        SCOPED_TRACE(is_link_cut ? "link cut" : "link kept");
        Enter();
        KickOutOfStep();
        // The mask covers the battle, its leave button and its settings until the relink is answered.
        if (is_link_cut) {
            LuaHelper::GetNetManager()->Disconnect(kBattleLink);
        } else {
            game().StepSeconds(static_cast<float>(Battle::MAX_READY_TIME) - 1);
            ASSERT_TRUE(BattleTcp::Isconnect());
            EXPECT_TRUE(game().IsShown("MaskPanel"));
            EXPECT_FALSE(game().IsShown(kDialogButton));
        }

        game().Wait(kDialogButton, 2);
        EXPECT_EQ(game().Text("SelectPanel/des"), Config::get_t_script_str("BattleTcp_004"));
        game().Click(kDialogButton);
        game().Wait("HallPanel");
        game().WaitGone("LoadPanel");
        EXPECT_FALSE(game().IsShown("MaskPanel"));
    }
}

// A kick that comes before the battle is ready asks for a link as the first link did; its mask goes with the
// battle once the ready limit gives the battle up, and the player is not left behind it.
TEST_F(SilentBattleServer, AKickBeforeTheBattleIsReadyEndsWithinTheReadyLimit) {
    for (const bool is_first_answered : {false, true}) {
        SCOPED_TRACE(is_first_answered ? "the first link answered" : "no link answered");
        AskForOnlineBattle(LaunchToHall());
        game().WaitUntil("the battle", [] { return static_cast<bool>(Battle::battle_panel); });
        KickOutOfStep();
        if (is_first_answered) {
            // Taken as the kick's answer: it amends the scores of a world that has none.
            protocol::game::smsg_battle_link reply;
            reply.set_battle_guid(1);
            reply.mutable_state()->set_zhen(0);
            Arrives({.opcode = opclient_t::SMSG_BATTLE_LINK, .buffer = Encode(reply)});
            game().WaitGone("MaskPanel");
        }
        game().Wait(kDialogButton, static_cast<float>(Battle::MAX_READY_TIME) + 2);
        game().StepSeconds(1);
        EXPECT_EQ(game().Text("SelectPanel/des"), Config::get_t_script_str("BattleTcp_008"));
        EXPECT_FALSE(game().IsShown("MaskPanel"));
        game().Click(kDialogButton);
        game().Wait("HallPanel");
        game().WaitGone("LoadPanel");
        EXPECT_FALSE(game().IsShown("MaskPanel"));
    }
}

TEST_F(SilentBattleServer, AReplyAwaitedWhenTheBattleIsClosedForAReasonKeepsThatReason) {
    const std::pair<const char*, std::function<void()>> waits[] = {
        {"rebuild",
         [this] {
             Tick(BattlePlayers::kMaxFramesBehind + 1);
             game().WaitUntil("the rebuild", [] { return !BattlePlayers::start; });
         }},
        {"kick's relink", [this] { KickOutOfStep(); }},
    };
    for (const auto& [name, ask] : waits) {
        SCOPED_TRACE(name);
        Enter();
        ask();
        // Signed in elsewhere while the reply is awaited: the battle's links close for that reason, and the
        // player is told that one.
        protocol::game::smsg_error elsewhere;
        elsewhere.set_code(static_cast<int>(opclient_t::ERROR_LOGIN_OTHER));
        Arrives({.opcode = opclient_t::SMSG_ERROR, .buffer = Encode(elsewhere)});
        game().Wait(kDialogButton, 2);
        game().StepSeconds(1);
        EXPECT_EQ(game().Text("SelectPanel/des"), Config::get_t_script_str("BattleTcp_007"));
        game().Click(kDialogButton);
        game().Wait("HallPanel");
        game().WaitGone("LoadPanel");
        EXPECT_FALSE(game().IsShown("MaskPanel"));
    }
}

struct Screen {
    const char* name;
    std::vector<std::string> clicks;
    const char* shown;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

/// The screens that ask the server for what they show, each opened as the player opens it.
const Screen kScreens[] = {
    {"Friends", {InHall(hall_button::kFriends)}, "FriendPanel/friend_panel"},
    {"Chat", {InHall(hall_button::kChat)}, "ChatPanel/main_panel"},
    {"Mail", {InHall(hall_button::kMail)}, "MailPanel/mail_panel"},
    {"Team", {InHall(hall_button::kPlay), "HallPanel/mode_panel/main_panel/mode_view/2"}, "TeamPanel"},
    {"Boards", {InHall(hall_button::kRanks)}, "RankPanel/bottom_anchor/self_info"},
    {"Chests", {InHall(hall_button::kChests)}, "ChestShowPanel/main_panel"},
    {"Roles", {InHall(hall_button::kRoles)}, "RolePanel"},
    {"Bag", {InHall(hall_button::kItems)}, "ItemPanel/Anchor_right/pack_panel"},
    {"Tasks", {InHall(hall_button::kTasks)}, "LevelTask/daily_task_page"},
    {"Achievements", {InHall(hall_button::kAchievements)}, "NewAchievePanel"},
    {"SignIn", {InHall(hall_button::kSignIn)}, "SignPanel/main_panel"},
};

class HostileServerOnAScreen : public HostileServer, public testing::WithParamInterface<Screen> {};

TEST_P(HostileServerOnAScreen, WhatItIsSentIsTakenOrRefusedInTheFrameItArrives) {
    LaunchToHall();
    for (const std::string& click : GetParam().clicks) game().Click(click);
    game().Wait(GetParam().shown);
    SendEverything();
}

INSTANTIATE_TEST_SUITE_P(Every, HostileServerOnAScreen, testing::ValuesIn(kScreens),
                         [](const auto& screen) { return std::string(screen.param.name); });

}  // namespace
}  // namespace test
