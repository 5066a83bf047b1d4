#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "game/data/tables/config.h"
#include "game/net/proto/battle_card.pb.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/battle_msg.h"
#include "game/net/proto/frame.h"
#include "localserver/relay/battle.h"

namespace localserver {
namespace {

using namespace std::chrono_literals;

/// A battle whose links take in nothing: everything sent to a link stays in its backlog.
class UnreadLinks : public testing::Test {
protected:
    static constexpr std::uint64_t kGuid = 1'000'001;

    UnreadLinks() {
        game::Config::EnsureLoaded();
        protocol::game::msg_battle_player_info card;
        card.set_guid(kGuid);
        battle_.AddCamp({card});
        seat_ = battle_.SeatOf(kGuid);
        battle_.Link(*seat_, link_);
        battle_.Join(*seat_);
    }

    /// Plays frames with as much of the seat's input as the relay takes, numbers that do not compress.
    void Play(int frames) {
        std::uint32_t number = 1;
        for (int frame = 0; frame < frames; ++frame) {
            for (int input = 0; input < kOpsPerFrame; ++input) {
                protocol::game::msg_battle_op op;
                op.set_opcode(static_cast<int>(game::e_battle_msg::MSG_BATTLE_MOVE));
                op.set_guid(kGuid);
                for (int count = 0; count < 5; ++count)
                    op.add_param_ints(static_cast<int>(number = number * 1'664'525 + 1'013'904'223));
                battle_.RelayInput(*seat_, op);
            }
            battle_.Tick();
        }
    }

    void Send(const engine::io::Endpoint& to, const std::string& frame) {
        unread_[to] += frame.size();
        game::FrameReader reader;
        reader.Append(frame);
        if (reader.Next()->opcode == game::opclient_t::SMSG_BATTLE_LINK) ++histories_;
    }

    const engine::io::Endpoint link_{"127.0.0.2", 4000};
    std::map<engine::io::Endpoint, std::size_t> unread_;
    int histories_ = 0;
    Battle battle_{7,
                   BattleType::kSingle,
                   {.seats = 1, .frames = 1'000'000, .checksum_period = 1'000'000},
                   std::bind_front(&UnreadLinks::Send, this),
                   [this](const engine::io::Endpoint& to) { return unread_[to]; }};
    Seat* seat_ = nullptr;
};

// A client that asks for the history again and again and never takes it in was sent the whole log each
// second, which its link held until it passed 32 MiB.
TEST_F(UnreadLinks, AHistoryWaitsUntilTheLinkHasTakenInWhatItWasSent) {
    Play(7'000);
    ASSERT_GT(battle_.log_size(), std::size_t{600} << 10);
    ASSERT_LT(battle_.log_size(), std::size_t{1} << 20) << "so that a history is the whole log";
    const int before = histories_;
    for (int reset = 0; reset < 4; ++reset) {
        std::this_thread::sleep_for(1050ms);  // The shortest time between two histories.
        battle_.SendHistory(*seat_);
        battle_.Tick();
    }
    EXPECT_LE(histories_ - before, 1) << "nothing taken in, nothing more sent";

    unread_[link_] = 0;  // Now it has taken in everything.
    battle_.Tick();
    EXPECT_EQ(histories_ - before, 2) << "and the history that was asked for follows";
}

}  // namespace
}  // namespace localserver
