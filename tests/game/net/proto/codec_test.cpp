/*
 * Checks the encoder and decoder against hand-written wire bytes, where a tag byte is the field
 * number times eight plus the wire type. Messages are filled through their generated setters,
 * encoded and compared byte for byte; decoding is checked by reading back and by feeding it broken
 * input. The last test checks the order in which a player card is flattened into a join operation.
 */
#include "game/net/proto/codec.h"

#include <gmock/gmock.h>

#include "game/net/proto/battle_card.pb.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/join_op.h"
#include "game/net/proto/login.pb.h"
#include "game/net/proto/servers/pipe.pb.h"
#include "game/net/proto/servers/rpc.pb.h"

namespace game {
namespace {

using namespace std::string_literals;
namespace pb = protocol::game;

TEST(Codec, OptionalMembersAreWrittenByValueAtEveryDepth) {
    pb::smsg_checkdata message;
    message.mutable_player()->set_gold(0);
    message.mutable_player()->set_name("");
    message.add_roles()->set_level(0);
    // Both submessages appear with length 0, because the zeros and the empty name inside them are
    // dropped. The s suffix keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(Encode(message), "\x0a\x00\x12\x00"s);
    EXPECT_TRUE(message.player().has_gold()) << "the caller's message is left as it was";

    message.mutable_roles(0)->set_level(-1);
    // A negative number takes ten varint bytes, so with its tag 0x20 the role is 11 (0x0b) bytes
    // long.
    EXPECT_EQ(Encode(message), "\x0a\x00\x12\x0b\x20\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"s);
}

TEST(Codec, RequiredMembersAreWrittenEvenWhenNeverSet) {
    // Inside the missing state are a required number and a required flag.
    EXPECT_EQ(Encode(pb::cmsg_battle_state()), "\x08\x00\x12\x06\x08\x00\x40\x00\x48\x00"s);
    EXPECT_EQ(Encode(protocol::pipe::pmsg_recharge_ali()), "\x08\x00\x10\x00\x1a\x00\x25\x00\x00\x00\x00"s);

    rpcproto::rpc envelope;
    envelope.mutable_ph()->set_msg("");
    EXPECT_EQ(Encode(envelope), "\x08\x00\x22\x04\x0a\x00\x12\x00"s) << "empty bytes differ from absent ones";
}

TEST(Codec, ListsAreUnpacked) {
    pb::smsg_battle_kick kick;
    kick.add_guids(1);
    kick.add_guids(0);
    // Each element repeats the tag 0x10 and the zero is kept; a packed list would read 12 02 01
    // 00.
    EXPECT_EQ(Encode(kick), "\x08\x00\x10\x01\x10\x00"s);
}

TEST(Codec, AListOfIntegersIsWrittenAsARepeatedFirstMember) {
    // 40426 is 2·128² + 59·128 + 106, sent low group first: 0x6a and 0x3b with the top bit set,
    // then 2.
    EXPECT_EQ(EncodeList({40426}), "\x08\xea\xbb\x02"s);
    EXPECT_EQ(EncodeList({1, -1}), "\x08\x01\x08\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"s);
    EXPECT_EQ(EncodeList({}), "");
}

TEST(Codec, UnknownFieldsSurviveAndFollowTheKnownOnes) {
    // Field 15 (78 05) comes before field 1 (08 07) here, and the re-encoded message swaps them.
    const auto reply = Decode<pb::smsg_web_login>("\x0a\x04\x78\x05\x08\x07"s);
    pb::cmsg_login_player echo;
    *echo.mutable_acc() = reply.acc();
    EXPECT_EQ(Encode(echo), "\x0a\x04\x08\x07\x78\x05"s);
}

TEST(Codec, MissingMembersAreAcceptedButTruncationIsNot) {
    EXPECT_EQ(Decode<pb::smsg_error>({}).code(), 0);
    // In turn: a tag without a value, an unfinished varint, a length of 5 with four bytes left,
    // field number 0, and a group end that nothing opened.
    for (const std::string& body : {"\x08"s, "\x08\x80"s, "\x12\x05text"s, "\x00"s, "\x0c"s}) {
        EXPECT_THROW(Decode<pb::smsg_error>(body), DecodeError) << testing::PrintToString(body);
    }
}

TEST(JoinOp, LaysOutTheCard) {
    pb::msg_battle_player_info card;
    card.set_guid(1000001);
    card.set_name("Pip");
    card.set_camp(1);
    card.set_role_id(2);
    card.set_role_level(3);
    card.set_sex(4);
    card.set_avatar(5);
    card.set_cup(6);
    card.set_toukuang(7);
    card.set_region_id(8);
    card.set_name_color(10);
    card.add_attr_type(21);
    card.add_attr_param1(22);
    card.add_attr_param2(23);
    card.add_attr_param3(24);
    card.add_fashion(31);
    card.add_fashion(32);

    const pb::msg_battle_op op = MakeJoinOp(card, 9);
    EXPECT_EQ(op.guid(), 1000001u);
    EXPECT_THAT(op.param_strings(), testing::ElementsAre("Pip"));
    // The card's numbers are all distinct so that a swap shows. The 9 is the second argument, and
    // the 1 and 2 further on count the attributes and the fashions that follow them.
    EXPECT_THAT(op.param_ints(),
                testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 21, 22, 23, 24, 2, 31, 32));
}

}  // namespace
}  // namespace game
