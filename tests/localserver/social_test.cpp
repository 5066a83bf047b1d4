/*
 * Plays clients against a running server to check search, friend requests, blocking, gifts,
 * private and world chat, mail, and robots that stand in as players. A test sends a request over
 * one GameLink, awaits the answer there and the notice on the other player's link, then confirms
 * the outcome through a list or the stored player. Two connections have no order between them, so
 * a step that depends on another player's step comes after that one's reply has been awaited. The
 * tests share the fixture's server, its clock now_ and the two links, and they drop a link or
 * restart the server to see what outlasts it.
 */
#include <fmt/format.h>

#include <map>

#include "game/data/rules/possessions.h"
#include "game/data/rules/social.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/mail.pb.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/rank.pb.h"
#include "game/net/proto/social.pb.h"
#include "localserver/storage/database.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

// Seven days in milliseconds, the unit of now_: 7 * 86,400,000 = 604,800,000.
constexpr std::uint64_t kWeek = 604'800'000;
// The value that both a friend card's sflag and a status notice's stat carry while that friend is
// signed in; a stat of 0 tells that he has left.
constexpr int kOnlineFlag = 2;

// Counts in pieces, not bytes or characters: a four-byte emoji repeated 3 times gives 12 bytes.
// Zero times gives an empty string.
std::string Repeated(std::string_view piece, std::size_t times) {
    std::string text;
    while (times-- > 0) text += piece;
    return text;
}

/// Ann and Bob, signed in, with names that a search can find.
class Social : public ServerFixture {
protected:
    // The names matter to the tests: the search looks for the front part of Bob's name, and world
    // chat must show Ann's.
    Social() {
        SignIn(ann_, "ann", "Annika");
        SignIn(bob_, "bob", "Bobby_77");
    }

    // Replaces the connection that the link held, if there was one. The sign-in has to come before
    // the edit, which finds the player by link->guid. The same token brings back the same player,
    // so a test can drop a link and call this again to have him return.
    void SignIn(std::optional<GameLink>& link, const std::string& token, const std::string& name) {
        link.emplace(port());
        link->SignIn(token);
        server_->EditPlayer(link->guid, [&](kez::player_t& player) { player.set_name(name); });
    }

    // Asks for one of a player's lists: 1 holds the requests waiting for him, 2 his friends, 3
    // those he has blocked. Looking at friends is not a mere read, because it also hands over
    // their unread lines and marks them as delivered.
    static pb::smsg_social_look Look(GameLink& link, int type) {
        link.Send(CMSG_SOCIAL_LOOK, Make<pb::cmsg_social_look>("type: {}", type));
        return link.Await<pb::smsg_social_look>(SMSG_SOCAIL_LOOK);
    }
    // Takes the guid of the player that a card is about, not the card's own guid, and keeps the
    // server's order, on which the ElementsAre checks rely.
    static std::vector<std::uint64_t> Guids(const pb::smsg_social_look& look) {
        std::vector<std::uint64_t> guids;
        for (const kez::social_t& card : look.socials()) guids.push_back(card.target_guid());
        return guids;
    }

    // Ann asks and Bob agrees. Bob answers after the request has reached him, since an agreement
    // without a waiting request is refused, and both notices of the new friendship are awaited so
    // that either side may act next.
    void BecomeFriends() {
        ann_->Send(CMSG_SOCIAL_APPLY,
                   Make<pb::cmsg_social_apply>("target_guid: {} verify: 'hi'", bob_->guid));
        ann_->Await(SMSG_SOCIAL_APPLY);
        bob_->Await(SMSG_SOCIAL_APPLY_RECEIVE);
        bob_->Send(CMSG_SOCIAL_ADD, Make<pb::cmsg_social_add>("target_guid: {} agree: true", ann_->guid));
        bob_->Await(SMSG_SOCIAL_ADD);
        ann_->Await(SMSG_SOCIAL_ADD);
    }

    // Returns after the server has answered the sender, so lines from successive calls arrive in
    // that order. The text is placed between single quotes in a protobuf text message, so it must
    // hold no bare apostrophe, and a backslash in it would start an escape.
    void Say(GameLink& from, std::uint64_t to, const std::string& text) {
        from.Send(CMSG_SOCIAL_CHAT, Make<pb::cmsg_social_chat>("target_guid: {} text: '{}'", to, text));
        from.Await(SMSG_SOCIAL_CHAT);
    }

    // Optional so that a test can take a player offline with reset(). The guid goes with the link,
    // so a test that needs it afterwards copies it first.
    std::optional<GameLink> ann_, bob_;
};

TEST_F(Social, FoundPlayerAcceptsAndBothSeeEachOtherOnlineUntilBlocked) {
    // Part of a name is enough: "Bobby" finds "Bobby_77".
    ann_->Send(CMSG_SOCIAL_SEARCH, Make<pb::cmsg_soical_search>("name: 'Bobby'"));
    EXPECT_THAT(Guids(ann_->Await<pb::smsg_social_look>(SMSG_SOCIAL_SEARCH)), ElementsAre(bob_->guid));
    ann_->Send(CMSG_SOCIAL_APPLY, Make<pb::cmsg_social_apply>("target_guid: {} verify: 'hi'", bob_->guid));
    ann_->Await(SMSG_SOCIAL_APPLY);
    // num is the count of requests now waiting for the receiver, here the first.
    EXPECT_EQ(bob_->Await<pb::smsg_social_apply>(SMSG_SOCIAL_APPLY_RECEIVE).num(), 1);
    const auto requests = Look(*bob_, 1);
    ASSERT_EQ(requests.socials_size(), 1);
    EXPECT_EQ(requests.socials(0).verify(), "hi");

    bob_->Send(CMSG_SOCIAL_ADD, Make<pb::cmsg_social_add>("target_guid: {} agree: true", ann_->guid));
    EXPECT_EQ(bob_->Await<pb::smsg_social_add>(SMSG_SOCIAL_ADD).social().target_guid(), ann_->guid);
    EXPECT_EQ(ann_->Await<pb::smsg_social_add>(SMSG_SOCIAL_ADD).social().target_guid(), bob_->guid);
    const auto anns = Look(*ann_, 2);
    ASSERT_THAT(Guids(anns), ElementsAre(bob_->guid));
    EXPECT_EQ(anns.socials(0).sflag(), kOnlineFlag);
    // Each side holds a card of its own for the friendship, so the two cards have different guids
    // though they describe one relation.
    EXPECT_NE(anns.socials(0).guid(), Look(*bob_, 2).socials(0).guid());
    // Accepting takes the request off the waiting list.
    EXPECT_THAT(Look(*bob_, 1).socials(), IsEmpty());

    // Closing the connection is what signs Bob off; Ann is told without asking.
    bob_.reset();
    const auto gone = ann_->Await<pb::smsg_social_stat>(SMSG_SOCIAL_STAT);
    // Bob's link is empty at this point, so his guid is read from Ann's friend list instead of
    // from bob_.
    EXPECT_EQ(std::pair(gone.target_guid(), gone.stat()),
              std::pair(Look(*ann_, 2).socials(0).target_guid(), 0));
    SignIn(bob_, "bob", "Bobby_77");
    EXPECT_EQ(ann_->Await<pb::smsg_social_stat>(SMSG_SOCIAL_STAT).stat(), kOnlineFlag);

    ann_->Send(CMSG_SOCIAL_BLACK, Make<pb::cmsg_social_black>("target_guid: {}", bob_->guid));
    // The stype of a blocked card is the number under which Look lists the blocked.
    EXPECT_EQ(ann_->Await<pb::smsg_social_add>(SMSG_SOCIAL_BLACK).social().stype(), 3);
    // Blocking also ends the friendship, and the notice to Bob names Ann as the one to remove. His
    // chat then fails as a stranger's would, and a new request is refused as well.
    EXPECT_EQ(bob_->Await<pb::smsg_social_delete>(SMSG_SOCIAL_DELETE).target_guid(), ann_->guid);
    bob_->Send(CMSG_SOCIAL_CHAT,
               Make<pb::cmsg_social_chat>("target_guid: {} text: 'still there?'", ann_->guid));
    EXPECT_THAT(bob_->AwaitError(), Says("Server_not_friend"));
    bob_->Send(CMSG_SOCIAL_APPLY, Make<pb::cmsg_social_apply>("target_guid: {} verify: 'sorry'", ann_->guid));
    EXPECT_THAT(bob_->AwaitError(), Says("Server_refuses_requests"));

    // The block has to come back from storage. The old link objects still exist, so bob_->guid can
    // be read although their server is gone.
    Restart();
    GameLink again(port());
    again.SignIn("ann");
    EXPECT_THAT(Look(again, 2).socials(), IsEmpty());
    EXPECT_THAT(Guids(Look(again, 3)), ElementsAre(bob_->guid));
    // A target of 0 clears the whole block list instead of naming one player, and the reply
    // repeats the 0.
    again.Send(CMSG_SOCIAL_DELETE, Make<pb::cmsg_social_delete>("target_guid: 0"));
    EXPECT_EQ(again.Await<pb::smsg_social_delete>(SMSG_SOCIAL_DELETE).target_guid(), 0u);
    EXPECT_THAT(Look(again, 3).socials(), IsEmpty());
}

TEST_F(Social, RequestsThatCannotBeHonouredAreRefused) {
    using Body = std::shared_ptr<google::protobuf::Message>;
    // Hides the message type behind the common protobuf base, so that requests of different kinds
    // fit in one table. The pointer is shared because it remembers how to destroy the real type.
    const auto body = []<class Contract>(Contract message) -> Body {
        return std::make_shared<Contract>(std::move(message));
    };
    // The emoji case tells UTF-16 units from characters, as each emoji takes two units: were the
    // limit 10, 10 / 2 + 1 = 6 emoji would make 12 units, too long, though only 6 characters.
    // "Bob" is too short to search for while "Bobby" is not, and "Bob by" fails on its space. The
    // doubled backslash leaves an escape for the protobuf text parser, which turns it into a real
    // line break.
    const struct {
        const char* what;
        opclient_t opcode;
        Body body;
        const char* refusal;
    } cases[] = {
        {"oneself", CMSG_SOCIAL_APPLY, body(Make<pb::cmsg_social_apply>("target_guid: {}", ann_->guid)),
         "Server_no_player"},
        {"nobody", CMSG_SOCIAL_APPLY, body(Make<pb::cmsg_social_apply>("target_guid: 12345")),
         "Server_no_player"},
        // A greeting is counted as the client cuts it, in UTF-16 units.
        {"long greeting", CMSG_SOCIAL_APPLY,
         body(Make<pb::cmsg_social_apply>("target_guid: {} verify: '{}'", bob_->guid,
                                          std::string(game::rules::kLongestGreeting + 1, 'a'))),
         "Server_bad_request"},
        {"long greeting beyond the basic plane", CMSG_SOCIAL_APPLY,
         body(Make<pb::cmsg_social_apply>("target_guid: {} verify: '{}'", bob_->guid,
                                          Repeated("\U0001F600", game::rules::kLongestGreeting / 2 + 1))),
         "Server_bad_request"},
        {"no request", CMSG_SOCIAL_ADD,
         body(Make<pb::cmsg_social_add>("target_guid: {} agree: true", bob_->guid)), "Server_no_request"},
        {"stranger", CMSG_SOCIAL_DELETE, body(Make<pb::cmsg_social_delete>("target_guid: {}", bob_->guid)),
         "Server_not_related"},
        {"gift", CMSG_SOCIAL_GIFT, body(Make<pb::cmsg_social_gift>("target_guid: {} gold: 5", bob_->guid)),
         "Server_not_friend"},
        {"short search", CMSG_SOCIAL_SEARCH, body(Make<pb::cmsg_soical_search>("name: 'Bob'")),
         "Server_bad_request"},
        {"odd search", CMSG_SOCIAL_SEARCH, body(Make<pb::cmsg_soical_search>("name: 'Bob by'")),
         "Server_bad_request"},
        {"empty chat", CMSG_CHAT_CHANNEL, body(Make<pb::cmsg_chat>("type: 0 text: ''")), "Server_bad_line"},
        {"two lines", CMSG_CHAT_CHANNEL, body(Make<pb::cmsg_chat>("type: 0 text: 'a\\nb'")),
         "Server_bad_line"},
        {"no horn", CMSG_CHAT_CHANNEL, body(Make<pb::cmsg_chat>("type: 1 text: 'hear me'")),
         "Server_no_horn"},
    };
    // One connection sends them all, so a refusal must not close it. The table holds four friend
    // requests and one more follows below; these five stay under the six that the rate test shows
    // may go at once, so no rate refusal can hide the expected one.
    for (const auto& request : cases) {
        ann_->Send(request.opcode, *request.body);
        EXPECT_THAT(ann_->AwaitError(), Says(request.refusal)) << request.what;
    }

    // Bob turns friend requests off. His reply is awaited because Ann's request travels on another
    // connection and could otherwise arrive first.
    bob_->Send(CMSG_SOCIAL_APPLY_REJECT);
    bob_->Await(SMSG_SOCIAL_APPLY_FLAG);
    ann_->Send(CMSG_SOCIAL_APPLY, Make<pb::cmsg_social_apply>("target_guid: {} verify: 'hi'", bob_->guid));
    EXPECT_THAT(ann_->AwaitError(), Says("Server_refuses_requests"));
}

TEST_F(Social, OnePlayersFriendRequestsComeOnlySoFast) {
    // The refusal of one more request, or nothing when it went out.
    const auto ask = [&]() -> std::optional<pb::smsg_error> {
        ann_->Send(CMSG_SOCIAL_APPLY,
                   Make<pb::cmsg_social_apply>("target_guid: {} verify: 'hi'", bob_->guid));
        // Either of two answers may come, so the frames are read one by one and others are skipped
        // until one of the two appears.
        for (;;) {
            const game::Frame frame = ann_->Next();
            if (frame.opcode == SMSG_SOCIAL_APPLY) return std::nullopt;
            if (frame.opcode == SMSG_ERROR) return game::Decode<pb::smsg_error>(frame.body);
        }
    };
    // The loop counts requests that went out; the refused one is kept but not counted. If ten
    // pass, sent is 10 and the eleventh call fills refusal. The bound of 100 ends the loop should
    // no refusal come, and the ASSERT below then fails before refusal is dereferenced.
    int sent = 0;
    std::optional<pb::smsg_error> refusal;
    while (sent < 100 && !(refusal = ask())) ++sent;
    EXPECT_GT(sent, 5) << "a few may go at once";
    ASSERT_TRUE(refusal);
    EXPECT_THAT(*refusal, Says("Server_too_many_requests"));
    // One minute in milliseconds, after which at least one more request must pass.
    now_ += 60'000;
    EXPECT_FALSE(ask());
}

// Each request waited for good, and one address makes a new player every two seconds to send one more.
TEST_F(Social, APlayerKeepsTheLatestRequestsThatWaitForHim) {
    // Five more senders than there is room for, so the earliest requests must give way.
    constexpr int kMost = 50;
    constexpr int kSenders = kMost + 5;
    // The request names its target but not its sender, whom the server knows from the connection,
    // so one encoded body serves all the senders.
    const std::string body =
        game::Encode(Make<pb::cmsg_social_apply>("target_guid: {} verify: 'hi'", bob_->guid));
    const auto ask = [&](GameLink& link) {
        link.SendBytes(game::BuildFrame(CMSG_SOCIAL_APPLY, body));
        link.Await(SMSG_SOCIAL_APPLY);
    };
    // The first and last senders have links that stay open, because their guids are compared at
    // the end.
    GameLink first(port());
    first.SignIn("first");
    ask(first);
    // Runs from 1 to 53; with the first and the last that makes 55 senders.
    for (int sender = 1; sender < kSenders - 1; ++sender) {
        // From addresses of their own, as players made over time would send them.
        const std::string source = fmt::format("127.0.2.{}", sender);
        ASSERT_EQ(AskFrom(port(), source.c_str(), fmt::format("sender{}", sender), CMSG_SOCIAL_APPLY, body,
                          SMSG_SOCIAL_APPLY),
                  SMSG_SOCIAL_APPLY);
    }
    GameLink last(port());
    last.SignIn("last");
    ask(last);

    // One notice comes for each of the 55 requests, including those that push an older one out.
    // Reading them all leaves the last in told, whose count must stand at 50, not 55.
    pb::smsg_social_apply told;
    for (int notice = 0; notice < kSenders; ++notice)
        told = bob_->Await<pb::smsg_social_apply>(SMSG_SOCIAL_APPLY_RECEIVE);
    EXPECT_EQ(told.num(), kMost);
    const std::vector<std::uint64_t> waiting = Guids(Look(*bob_, 1));
    EXPECT_EQ(waiting.size(), kMost);
    EXPECT_THAT(waiting, Not(Contains(first.guid)));
    EXPECT_THAT(waiting, Contains(last.guid));
}

TEST_F(Social, RefusingARequestNamesTheRefuserAndKeepsThemStrangers) {
    ann_->Send(CMSG_SOCIAL_APPLY, Make<pb::cmsg_social_apply>("target_guid: {} verify: 'hi'", bob_->guid));
    ann_->Await(SMSG_SOCIAL_APPLY);
    bob_->Send(CMSG_SOCIAL_ADD, Make<pb::cmsg_social_add>("target_guid: {} agree: false", ann_->guid));
    // The refusal's notice carries Bob's own guid, unlike the one after a block, which names the
    // other player.
    EXPECT_EQ(bob_->Await<pb::smsg_social_delete>(SMSG_SOCIAL_DELETE).target_guid(), bob_->guid);
    EXPECT_THAT(Look(*bob_, 1).socials(), IsEmpty());
    EXPECT_THAT(Look(*ann_, 2).socials(), IsEmpty());
    // Refusing leaves no mark that keeps Ann from being suggested to Bob again.
    bob_->Send(CMSG_SOCIAL_TUIJIAN);
    EXPECT_THAT(Guids(bob_->Await<pb::smsg_social_look>(SMSG_SOCIAL_TUIJIAN)), ElementsAre(ann_->guid));
}

TEST_F(Social, NeitherSideOfARequestNorAFriendIsSuggested) {
    std::optional<GameLink> cara;
    SignIn(cara, "cara", "Cara");
    // Suggestions come in the same message as the lists, so Guids can read them. Where two players
    // are expected, the checks leave their order open.
    const auto suggested = [](GameLink& link) {
        link.Send(CMSG_SOCIAL_TUIJIAN);
        return Guids(link.Await<pb::smsg_social_look>(SMSG_SOCIAL_TUIJIAN));
    };
    EXPECT_THAT(suggested(*ann_), UnorderedElementsAre(bob_->guid, cara->guid));

    ann_->Send(CMSG_SOCIAL_APPLY, Make<pb::cmsg_social_apply>("target_guid: {} verify: 'hi'", bob_->guid));
    ann_->Await(SMSG_SOCIAL_APPLY);
    // A waiting request hides each side from the other: Ann sees only Cara once she has asked, and
    // so does Bob, who has not answered yet.
    EXPECT_THAT(suggested(*ann_), ElementsAre(cara->guid)) << "asked";
    EXPECT_THAT(suggested(*bob_), ElementsAre(cara->guid)) << "asking";

    bob_->Send(CMSG_SOCIAL_ADD, Make<pb::cmsg_social_add>("target_guid: {} agree: true", ann_->guid));
    bob_->Await(SMSG_SOCIAL_ADD);
    EXPECT_THAT(suggested(*ann_), ElementsAre(cara->guid)) << "a friend";
    EXPECT_THAT(suggested(*bob_), ElementsAre(cara->guid)) << "a friend";
    // Cara has no tie to either, so their friendship must not take them out of her suggestions.
    EXPECT_THAT(suggested(*cara), UnorderedElementsAre(ann_->guid, bob_->guid));
}

TEST_F(Social, GiftsWaitForTheReceiverAndPayOnce) {
    BecomeFriends();
    ann_->Send(CMSG_SOCIAL_GIFT, Make<pb::cmsg_social_gift>("target_guid: {} gold: 5", bob_->guid));
    ann_->Await(SMSG_SOCIAL_GIFT);
    const auto gift = bob_->Await<pb::smsg_social_gift_receive>(SMSG_SOCIAL_GIFT_RECEIVE);
    EXPECT_EQ(std::pair(gift.target_guid(), gift.gold()), std::pair(ann_->guid, game::rules::kGiftGold));
    // Giving costs the giver nothing: Ann had no gold and still has none, not a negative sum.
    EXPECT_EQ(ann_->StoredPlayer().gold(), 0);
    // A second gift to the same friend is refused, even though Bob has not collected the first.
    ann_->Send(CMSG_SOCIAL_GIFT, Make<pb::cmsg_social_gift>("target_guid: {} gold: 5", bob_->guid));
    EXPECT_THAT(ann_->AwaitError(), Says("Server_gift_given"));

    // The gift waits on Bob's card for Ann and is not in his purse until he collects it.
    EXPECT_EQ(Look(*bob_, 2).socials(0).gold(), game::rules::kGiftGold);
    // The second collection is answered like the first but adds nothing, so the same total is
    // expected in both rounds.
    for (int collect = 0; collect < 2; ++collect) {
        bob_->Send(CMSG_SOCIAL_GIFT_GET);
        bob_->Await(SMSG_SOCIAL_GIFT_GET);
        EXPECT_EQ(bob_->StoredPlayer().gold(), game::rules::kGiftGold) << collect;
    }
    EXPECT_EQ(Look(*bob_, 2).socials(0).gold(), 0);

    // Fills Bob's list of those he has given to, which uses up his gifts for the day without
    // making that many friends.
    server_->EditPlayer(bob_->guid, [](kez::player_t& player) {
        for (int other = 1; other <= game::rules::kMostGiftsADay; ++other) player.add_social_golds(other);
    });
    bob_->Send(CMSG_SOCIAL_GIFT, Make<pb::cmsg_social_gift>("target_guid: {} gold: 5", ann_->guid));
    EXPECT_THAT(bob_->AwaitError(), Says("Server_no_gifts_left"));
}

TEST_F(Social, PrivateLinesReachTheFriendOnceAndWaitForOneAway) {
    BecomeFriends();
    const std::uint64_t bob = bob_->guid;
    Say(*ann_, bob, "live");
    EXPECT_EQ(bob_->Await<pb::smsg_chat>(SMSG_SOCIAL_CHAT).text(), "live");
    // The client that saw it live is not handed it again...
    EXPECT_EQ(Look(*bob_, 2).socials(0).msgs_size(), 0);

    // Bob is connected when this is sent but never looks at his list before leaving, so the line
    // must still count as unread. It makes three with the two sent while he is away.
    Say(*ann_, bob, "seen, not yet opened");
    bob_.reset();
    Say(*ann_, bob, "while away");
    // These characters take three or four bytes each in UTF-8 and must come back unchanged.
    Say(*ann_, bob, "雪 ❄ 🐧");
    // ...but one that starts afresh counts it as unread with those sent while it was away.
    bob_.emplace(port());
    // The two sign-in steps are written out so that the social data sent during login, with its
    // count of unread lines, can be read here.
    bob_->Send(CMSG_WEB_LOGIN, Make<pb::cmsg_web_login>("token: 'bob'"));
    bob_->Await(SMSG_WBE_LOGIN);
    bob_->Send(CMSG_LOGIN_PLAYER);
    EXPECT_EQ(bob_->Await<pb::smsg_social_data>(SMSG_SOCIAL_DATA).msg_num(), 3);
    // The card is copied, since the reply it sits in is a temporary that ends with this statement.
    const kez::social_t ann = Look(*bob_, 2).socials(0);
    EXPECT_THAT(ann.msgs(), ElementsAre("seen, not yet opened", "while away", "雪 ❄ 🐧"));
    EXPECT_EQ(ann.msgtimes_size(), 3);
    // The look above delivered the three lines, so a second one finds none.
    EXPECT_EQ(Look(*bob_, 2).socials(0).msgs_size(), 0);

    bob_->Send(CMSG_SOCIAL_CHAT,
               Make<pb::cmsg_social_chat>("target_guid: {} text: '{}'", ann_->guid,
                                          std::string(game::rules::kLongestChatLine + 1, 'x')));
    EXPECT_THAT(bob_->AwaitError(), Says("Server_bad_line"));
}

TEST_F(Social, OnlyTheLatestPrivateLinesWaitForAFriendAway) {
    BecomeFriends();
    const std::uint64_t bob = bob_->guid;
    bob_.reset();
    for (int line = 1; line <= 31; ++line) Say(*ann_, bob, fmt::format("line {}", line));
    bob_.emplace(port());
    bob_->Send(CMSG_WEB_LOGIN, Make<pb::cmsg_web_login>("token: 'bob'"));
    bob_->Await(SMSG_WBE_LOGIN);
    bob_->Send(CMSG_LOGIN_PLAYER);
    EXPECT_EQ(bob_->Await<pb::smsg_social_data>(SMSG_SOCIAL_DATA).msg_num(), 30);
    const kez::social_t ann = Look(*bob_, 2).socials(0);
    ASSERT_EQ(ann.msgs_size(), 30);
    EXPECT_EQ(ann.msgs(0), "line 2");
    EXPECT_EQ(ann.msgs(29), "line 31");
}

TEST_F(Social, WorldLinesAndHornsReachEveryoneAndAHornIsUsedUp) {
    ann_->Send(CMSG_CHAT_CHANNEL, Make<pb::cmsg_chat>("type: 0 text: 'hello all'"));
    // The sender gets his own world line back as everyone else does, so both links are checked
    // alike.
    for (GameLink* link : {&*ann_, &*bob_}) {
        const auto line = link->Await<pb::smsg_chat>(SMSG_CHAT);
        EXPECT_EQ(std::tuple(line.player_name(), line.type(), line.text()),
                  std::tuple("Annika", 0, "hello all"));
    }
    // Puts a single horn in Ann's bag. The first line of type 1 must use it up, and the next is
    // refused as if she had never had one.
    server_->EditPlayer(
        ann_->guid, [](kez::player_t& player) { game::rules::AddItem(player, game::rules::kHornItem, 1); });
    ann_->Send(CMSG_CHAT_CHANNEL, Make<pb::cmsg_chat>("type: 1 text: 'hear me'"));
    ann_->Await(SMSG_CHAT_LABA);
    EXPECT_EQ(bob_->Await<pb::smsg_chat>(SMSG_CHAT).type(), 1);
    EXPECT_EQ(game::rules::ItemCount(ann_->StoredPlayer(), game::rules::kHornItem), 0);
    ann_->Send(CMSG_CHAT_CHANNEL, Make<pb::cmsg_chat>("type: 1 text: 'again'"));
    EXPECT_THAT(ann_->AwaitError(), Says("Server_no_horn"));
}

TEST_F(Social, WelcomeMailPaysOnceAndExpiresAfterAWeek) {
    GameLink link(port());
    // The sign-in answer counts the mail waiting; a new player starts with the welcome mail.
    EXPECT_EQ(link.SignIn("newcomer").post_num(), 1);
    link.Send(CMSG_POST_LOOK);
    const auto box = link.Await<pb::smsg_post_look>(SMSG_POST_LOOK);
    ASSERT_EQ(box.posts_size(), 1);
    // Refers into box, which therefore has to live as long as mail is used.
    const kez::post_t& mail = box.posts(0);
    ASSERT_GT(mail.type_size(), 0);
    const int gold_before = link.StoredPlayer().gold();

    // Mail with uncollected attachments cannot be deleted, so this must come before the
    // collection.
    link.Send(CMSG_POST_DELETE, Make<pb::cmsg_post_delete>("post_guid: {}", mail.guid()));
    EXPECT_THAT(link.AwaitError(), Says("Server_mail_not_done"));
    link.Send(CMSG_POST_GET, Make<pb::cmsg_post_get>("post_guid: {}", mail.guid()));
    const auto got = link.Await<pb::smsg_post_get>(SMSG_POST_GET);
    EXPECT_EQ(got.types_size(), mail.type_size());
    const int gold_after = link.StoredPlayer().gold();
    EXPECT_GT(gold_after, gold_before);
    link.Send(CMSG_POST_GET, Make<pb::cmsg_post_get>("post_guid: {}", mail.guid()));
    EXPECT_THAT(link.AwaitError(), Says("Server_claimed"));
    // Collecting one claimed mail by its guid is an error, but collecting all simply finds
    // nothing: the list is empty and the gold stays the same.
    link.Send(CMSG_POST_GET_ALL);
    EXPECT_THAT(link.Await<pb::smsg_post_get_all>(SMSG_POST_GET_ALL).post_guids(), IsEmpty());
    EXPECT_EQ(link.StoredPlayer().gold(), gold_after);

    link.Send(CMSG_POST_READ, Make<pb::cmsg_post_read>("post_guid: {}", mail.guid()));
    link.Await(SMSG_POST_READ);
    // The mail has been both collected and read by now, and so it can go.
    link.Send(CMSG_POST_DELETE_ALL);
    EXPECT_THAT(link.Await<pb::smsg_post_delete_all>(SMSG_POST_DELETE_ALL).post_guids(),
                ElementsAre(mail.guid()));

    // A second newcomer is needed because the first one's mail is deleted. He signs in before the
    // clock moves, so his mail is dated now.
    GameLink later(port());
    later.SignIn("later");
    // Tests both sides of the limit: at an age of 604,799,999 ms the mail is still listed, and at
    // 604,800,000 ms it is gone.
    now_ += kWeek - 1;
    later.Send(CMSG_POST_LOOK);
    EXPECT_EQ(later.Await<pb::smsg_post_look>(SMSG_POST_LOOK).posts_size(), 1);
    now_ += 1;
    later.Send(CMSG_POST_LOOK);
    EXPECT_THAT(later.Await<pb::smsg_post_look>(SMSG_POST_LOOK).posts(), IsEmpty());
}

// Mail whose stored record no longer reads, as a damaged disk may leave it, is left out of the mailbox and
// kept as it is: every sign-in of its owner counts his mail, and failed on bytes that do not decode;
// collecting a mail with more attachment types than amounts read past the amounts; and one that names another
// mail than its own was marked collected in that other's record, so that it paid again at every collection.
TEST_F(Social, MailThatNoLongerReadsIsLeftOutAndKept) {
    GameLink link(port());
    EXPECT_EQ(link.SignIn("newcomer").post_num(), 1);
    // The key is the guid of the stored row. Row 2 has two attachment types but one amount, and
    // row 3 holds a record that calls itself 7. Both are dated now, so age cannot be the reason
    // they are left out.
    const std::map<std::uint64_t, std::string> damaged = {
        {1, "\xff\xff\xff"},
        {2, game::Encode(Make<kez::post_t>("guid: 2 send_date: {} type: 1 type: 1 value1: 1 value2: 100",
                                           now_.load()))},
        {3, game::Encode(Make<kez::post_t>("guid: 7 send_date: {} type: 1 value1: 1 value2: 100 value3: 0",
                                           now_.load()))},
    };
    // Opens the server's own database beside it and writes the rows directly, since no request
    // would store such records.
    Database database(folder_.path());
    for (const auto& [guid, record] : damaged)
        database.Run("INSERT INTO mails (guid, owner, record) VALUES (?, ?, ?)", {guid, link.guid, record});

    // The count of 1 is the welcome mail, which must still be listed and collected as usual among
    // the damaged rows.
    GameLink again(port());
    EXPECT_EQ(again.SignIn("newcomer").post_num(), 1);
    again.Send(CMSG_POST_LOOK);
    EXPECT_EQ(again.Await<pb::smsg_post_look>(SMSG_POST_LOOK).posts_size(), 1);
    again.Send(CMSG_POST_GET_ALL);
    EXPECT_THAT(again.Await<pb::smsg_post_get_all>(SMSG_POST_GET_ALL).post_guids(), testing::SizeIs(1));
    // A second collection finds nothing, which shows that no mail is left to pay again.
    again.Send(CMSG_POST_GET_ALL);
    EXPECT_THAT(again.Await<pb::smsg_post_get_all>(SMSG_POST_GET_ALL).post_guids(), IsEmpty());
    // Compared byte for byte: neither the listing nor the collecting may have rewritten or removed
    // a record.
    for (const auto& [guid, record] : damaged)
        EXPECT_EQ(database.Run("SELECT record FROM mails WHERE guid = ?", {guid}).at(0).bytes(0), record);
}

/// The battle's shared sequence belongs to the game's lockstep world, on the game's thread: a server that
/// runs beside the game in one program enlists its robots without drawing from it.
TEST_F(Social, EnlistingRobotsLeavesTheBattlesSharedSequenceAlone) {
    // Atomic because the hook may be called from a thread of the server while the test owns the
    // counter.
    std::atomic<int> drawn = 0;
    game::Config::SetBattleRandom([&drawn](int from, int) {
        ++drawn;
        return from;
    });
    // The hook is global and refers to a local counter, so it must be gone before the counter is.
    // Locals are destroyed in reverse order, so unhook, declared last, clears it first, even if
    // the restart throws.
    struct Unhook {
        ~Unhook() { game::Config::SetBattleRandom(nullptr); }
    } unhook;
    Restart([](Settings& settings) { settings.robots = 4; });
    EXPECT_EQ(drawn.load(), 0);
}

/// A server of robots alone: a newcomer still finds boards to climb and friends to make.
TEST_F(Social, RobotsStandOnTheBoardsAndTakeFriendRequestsAtOnce) {
    constexpr int kRobots = 4;
    const std::uint64_t bob = bob_->guid;
    ann_.reset();
    bob_.reset();
    Restart([](Settings& settings) { settings.robots = kRobots; });
    Restart();  // A restart enlists no second roster.
    std::optional<GameLink> ann;
    SignIn(ann, "ann", "Annika");

    ann->Send(CMSG_RANK, Make<pb::cmsg_rank>("id: 2"));
    const kez::rank_t board = ann->Await<pb::smsg_rank>(SMSG_RANK).rank();
    // Four robots, Ann and Bob make 6; a second roster of four would make it 10.
    ASSERT_EQ(board.player_guid_size(), kRobots + 2);  // Bob is stored too.
    // Highest value first; equal values next to each other still count as sorted.
    EXPECT_TRUE(std::ranges::is_sorted(board.value(), std::greater()));

    ann->Send(CMSG_SOCIAL_TUIJIAN);
    const std::vector<std::uint64_t> suggested = Guids(ann->Await<pb::smsg_social_look>(SMSG_SOCIAL_TUIJIAN));
    // Four robots and Bob, as Ann is not suggested to herself. The size is asserted first because
    // front() and back() need a list that is not empty.
    ASSERT_EQ(suggested.size(), kRobots + 1u);
    EXPECT_EQ(suggested.front(), bob);  // Robots have never signed in, so they come after every player.
    const std::uint64_t robot = suggested.back();

    ann->Send(CMSG_PLAYER_LOOK, Make<pb::cmsg_player_look>("target_guid: {}", robot));
    EXPECT_EQ(ann->Await<pb::smsg_player_look>(SMSG_PLAYER_LOOK).player().guid(), robot);

    // No one answers for the robot: the friendship notice must follow from Ann's request alone.
    ann->Send(CMSG_SOCIAL_APPLY, Make<pb::cmsg_social_apply>("target_guid: {} verify: 'hi'", robot));
    ann->Await(SMSG_SOCIAL_APPLY);
    EXPECT_EQ(ann->Await<pb::smsg_social_add>(SMSG_SOCIAL_ADD).social().target_guid(), robot);
    const auto friends = Look(*ann, 2);
    ASSERT_THAT(Guids(friends), ElementsAre(robot));
    // A robot becomes a friend without ever being shown as online.
    EXPECT_NE(friends.socials(0).sflag(), kOnlineFlag);
}

}  // namespace
}  // namespace localserver
