// The lobby at 1280x720: how soon a team is in its battle, and what a leaderboard page costs to draw.

#include <fmt/core.h>

#include <chrono>
#include <thread>

#include "bench/screens/screen_frames.h"
#include "bench/support/report.h"
#include "game/data/self.h"
#include "game/flow/state.h"
#include "game/net/message.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/rank.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/team.pb.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/hall_paths.h"
#include "tests/localserver/scripted_client.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::opclient_t;
using test::Driver;

constexpr int kPage = 21;

double Since(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

/// From the leader's tap on start until both members' battle links are up: the leader's is this program's,
/// the other's a scripted client's.
double TeamMatch(Driver& game) {
    game.Click(test::InHall("Anchor_bottom_right/right_bottom_panel/online_btn"));
    game.Click(test::InHall("mode_panel/main_panel/mode_view/2"));
    game.Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    game.Wait("TeamPanel/main_panel");

    const int port = game.application().server().settings().game_port;
    localserver::GameLink member(port);
    member.SignIn("member");
    protocol::game::cmsg_team_join join;
    join.set_player_guid(game::self::player->guid());
    member.Send(opclient_t::CMSG_TEAM_JOIN, join);
    member.Await(opclient_t::SMSG_TEAM_JOIN);
    game.WaitUntil("the second member",
                   [&] { return game.IsShown("TeamPanel/main_panel/Ancheor_member/Grid/1/name"); });

    Clock::time_point member_in;
    Clock::time_point start;
    std::thread member_side([&] {
        const auto found =
            member.Await<protocol::game::smsg_hall_team_match_notice>(opclient_t::SMSG_MATCH_TEAM_NOTICE);
        localserver::BattleLink link(found.udp_port());
        protocol::game::cmsg_battle_link seat;
        seat.set_guid(member.guid);
        seat.set_code(found.code());
        link.Send(opclient_t::CMSG_BATTLE_LINK, seat);
        link.Await(opclient_t::SMSG_BATTLE_LINK);
        member_in = Clock::now();
    });
    start = Clock::now();
    game.Click("TeamPanel/main_panel/Anchor_center/start_btn");
    game.WaitUntil("the battle", [] { return game::State::cur_state == game::GameState::ss_battle; });
    const Clock::time_point leader_in = Clock::now();
    member_side.join();
    return Since(start, std::max(leader_in, member_in));
}

protocol::game::smsg_rank PageOfBoard(int first_place) {
    protocol::game::smsg_rank reply;
    kez::rank_t& rank = *reply.mutable_rank();
    for (int place = first_place; place < first_place + kPage; ++place) {
        rank.add_player_guid(1000 + place);
        rank.add_name(fmt::format("Player {}", place));
        rank.add_sex(place % 2);
        rank.add_level(1 + place);
        rank.add_avatar(0);
        rank.add_toukuang(0);
        rank.add_region_id(place % kPage);
        rank.add_name_color(0);
        rank.add_value(1000 - place);
    }
    return reply;
}

/// A world board of a full page arrives and is drawn, each time another page, as when a player pages
/// through the board; the fill alone is reported too, since the software renderer's share depends on the
/// machine.
double LeaderboardPage(Driver& game) {
    game.Click(test::InHall(test::hall_button::kRanks));
    game.Wait("RankPanel/bottom_anchor/self_info");
    const std::string pages[] = {game::Encode(PageOfBoard(0)), game::Encode(PageOfBoard(kPage))};
    app::Application& program = game.application();
    int turn = 0;
    const auto next_page = [&] {
        game::Message::OnNetMessage({.opcode = opclient_t::SMSG_RANK, .buffer = pages[turn++ % 2]});
        program.Step(Driver::kFrame);
    };
    bench::Report("leaderboard_fill_ms", bench::MeanMilliseconds(next_page), "ms");
    return bench::MeanMilliseconds([&] {
        next_page();
        program.platform().Draw();
    });
}

}  // namespace

int main() {
    const test::TempFolder data;
    const app::Options options = bench::ScreenOptions(data);
    {
        Driver game(options);
        bench::ReachHall(game);
        bench::Report("team_match_ms", TeamMatch(game), "ms");
    }
    Driver game(options);
    bench::ReachHall(game);
    bench::Report("leaderboard_page_ms", LeaderboardPage(game), "ms");
}
