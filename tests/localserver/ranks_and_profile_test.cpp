#include "game/data/rules/possessions.h"
#include "game/data/rules/profile_rules.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/rank.pb.h"
#include "game/net/proto/social.pb.h"
#include "localserver/storage/database.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

using testing::ElementsAre;

class RanksAndProfile : public ServerFixture {
protected:
    RanksAndProfile() {
        ann_.SignIn("ann");
        bob_.SignIn("bob");
        cid_.SignIn("cid");
    }
    void Edit(GameLink& link, const std::function<void(kez::player_t&)>& edit) {
        server_->EditPlayer(link.guid, edit);
    }

    GameLink ann_{port()};
    GameLink bob_{port()};
    GameLink cid_{port()};
};

TEST_F(RanksAndProfile, EveryBoardRanksEveryPlayerBestFirstInListsOfOneLength) {
    Edit(ann_, [](kez::player_t& player) {
        player.set_max_sha(3);
        player.set_cup(9);
    });
    Edit(bob_, [](kez::player_t& player) {
        player.set_max_sha(12);
        player.set_cup(2);
    });
    Edit(cid_, [](kez::player_t& player) {
        player.set_max_sha(7);
        player.set_cup(5);
    });
    for (const auto& [board, order] : std::vector<std::pair<int, std::vector<std::uint64_t>>>{
             {0, {ann_.guid, cid_.guid, bob_.guid}}, {3, {bob_.guid, cid_.guid, ann_.guid}}}) {
        ann_.Send(CMSG_RANK, Make<pb::cmsg_rank>("id: {}", board));
        const kez::rank_t rank = ann_.Await<pb::smsg_rank>(SMSG_RANK).rank();
        EXPECT_THAT(rank.player_guid(), testing::ElementsAreArray(order)) << board;
        for (const int length :
             {rank.name_size(), rank.value_size(), rank.region_id_size(), rank.avatar_size()})
            EXPECT_EQ(length, 3);
    }
    ann_.Send(CMSG_RANK, Make<pb::cmsg_rank>("id: 9"));
    EXPECT_THAT(ann_.AwaitError(), Says("Server_bad_request"));
}

// One stored record that does not read, as a damaged disk leaves it, failed every board for everybody, and
// the naming of every newcomer, which draws on all the names: such lists now leave it out, and say so.
TEST_F(RanksAndProfile, ARecordThatDoesNotReadIsLeftOutOfTheBoardsAndNewcomersAreStillNamed) {
    Database(folder_.path())
        .Run("UPDATE players SET record = ? WHERE guid = ?", {std::string_view("\xff\xff\xff"), bob_.guid});
    ann_.Send(CMSG_RANK, Make<pb::cmsg_rank>("id: 0"));
    EXPECT_THAT(ann_.Await<pb::smsg_rank>(SMSG_RANK).rank().player_guid(),
                testing::UnorderedElementsAre(ann_.guid, cid_.guid));
    GameLink dan(port());
    EXPECT_FALSE(dan.SignIn("dan").player().name().empty());
    ann_.Send(CMSG_RANK, Make<pb::cmsg_rank>("id: 3"));
    EXPECT_EQ(ann_.Await<pb::smsg_rank>(SMSG_RANK).rank().player_guid_size(), 3);
    const std::string said = "the stored player " + std::to_string(bob_.guid) + " does not read";
    const std::string log = log_.text();
    EXPECT_NE(log.find(said), std::string::npos);
    EXPECT_EQ(log.find(said), log.rfind(said)) << "once, however often it is left out";
}

// Each of these is drawn from every stored player on the server's one thread, so one link that asked again
// and again held up everybody else's answers, the longer the more players the server keeps.
TEST_F(RanksAndProfile, WhatIsDrawnFromEveryPlayerIsAskedForOnlySoOften) {
    struct Case {
        opclient_t request;
        std::string body;
        opclient_t answer;
    };
    const Case cases[] = {
        {CMSG_RANK, game::Encode(Make<pb::cmsg_rank>("id: 0")), SMSG_RANK},
        {CMSG_SOCIAL_SEARCH, game::Encode(Make<pb::cmsg_soical_search>("name: 'nobody'")),
         SMSG_SOCIAL_SEARCH},
        {CMSG_SOCIAL_TUIJIAN, "", SMSG_SOCIAL_TUIJIAN},
    };
    // True when it was answered. The three take turns, for they share what one may ask.
    const auto ask = [&](GameLink& link, int turn) {
        const Case& each = cases[turn % std::size(cases)];
        link.SendBytes(game::BuildFrame(each.request, each.body));
        for (;;) {
            const game::Frame frame = link.Next();
            if (frame.opcode == each.answer) return true;
            if (frame.opcode != SMSG_ERROR) continue;
            EXPECT_THAT(game::Decode<pb::smsg_error>(frame.body), Says("Server_asking_too_often"));
            return false;
        }
    };
    std::vector<int> answered;
    for (GameLink* link : {&ann_, &bob_, &cid_}) {
        int turn = 0;
        while (turn < 100 && ask(*link, turn)) ++turn;
        answered.push_back(turn);
    }
    EXPECT_GE(answered[0], 10) << "a screen's worth at once";
    EXPECT_LT(answered[0], 100);
    EXPECT_LT(answered[0] + answered[1] + answered[2], 3 * answered[0]) << "and one address not much more";
    for (const Case& each : cases) {
        EXPECT_EQ(AskFrom(port(), "127.0.0.2", "elsewhere", each.request, each.body, each.answer),
                  each.answer)
            << "while another is answered";
    }
    now_ += 60'000;
    EXPECT_TRUE(ask(cid_, 0)) << "and more later";
}

TEST_F(RanksAndProfile, FirstRenameIsFreeAndEveryLaterOneTakesACard) {
    ann_.Send(CMSG_CHANGE_NAME, Make<pb::cmsg_player_name>("name: '雪球_Ann'"));
    ann_.Await(SMSG_CHANGE_NAME);
    EXPECT_EQ(ann_.StoredPlayer().name(), "雪球_Ann");
    ann_.Send(CMSG_CHANGE_NAME, Make<pb::cmsg_player_name>("name: 'Ann2'"));
    EXPECT_THAT(ann_.AwaitError(), Says("Server_no_rename_card"));

    Edit(ann_, [](kez::player_t& player) { game::rules::AddItem(player, game::rules::kRenameCard, 1); });
    for (const char* bad : {"", "two words", "Ann!", "ThisNameIsFarTooLong"}) {
        ann_.Send(CMSG_CHANGE_NAME, Make<pb::cmsg_player_name>("name: '{}'", bad));
        EXPECT_THAT(ann_.AwaitError(), Says("Server_bad_text")) << bad;
    }
    ann_.Send(CMSG_CHANGE_NAME, Make<pb::cmsg_player_name>("name: 'Ann2'"));
    ann_.Await(SMSG_CHANGE_NAME);
    const kez::player_t stored = ann_.StoredPlayer();
    EXPECT_EQ(std::pair(stored.name(), stored.change_name_num()), std::pair(std::string("Ann2"), 2));
    EXPECT_EQ(game::rules::ItemCount(stored, game::rules::kRenameCard), 0);
}

TEST_F(RanksAndProfile, DetailsAndSignatureAreStoredOnlyWhenSound) {
    ann_.Send(CMSG_MODIFY_DATA, Make<pb::cmsg_player_data>("sex: 1 region_id: 3"));
    ann_.Await(SMSG_MODIFY_DATA);
    for (const auto& [sex, region] : {std::pair(2, 3), std::pair(0, 100000)}) {
        ann_.Send(CMSG_MODIFY_DATA, Make<pb::cmsg_player_data>("sex: {} region_id: {}", sex, region));
        EXPECT_THAT(ann_.AwaitError(), Says("Server_bad_request")) << sex << " " << region;
    }
    const std::string longest(60, 'a');
    ann_.Send(CMSG_INFOMATION, Make<pb::cmsg_infomation>("info: 'snow at dawn 雪'"));
    ann_.Await(SMSG_INFOMATION);
    for (const std::string& bad : {longest + "a", std::string("hi!")}) {
        ann_.Send(CMSG_INFOMATION, Make<pb::cmsg_infomation>("info: '{}'", bad));
        EXPECT_THAT(ann_.AwaitError(), Says("Server_bad_text")) << bad;
    }
    const kez::player_t stored = ann_.StoredPlayer();
    EXPECT_EQ(std::tuple(stored.sex(), stored.region_id(), stored.infomation()),
              std::tuple(1, 3, std::string("snow at dawn 雪")));
}

}  // namespace
}  // namespace localserver
