// What the local server costs where players wait on it: signing in, a leaderboard, a player search and the
// friend suggestions of a large server, and the replay that pays a finished battle.

#include <atomic>
#include <future>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "bench/support/report.h"
#include "engine/io/event_loop.h"
#include "engine/io/tcp.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/login.pb.h"
#include "game/net/proto/rank.pb.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/servers/referee.pb.h"
#include "game/net/proto/social.pb.h"
#include "localserver/relay/referee.h"
#include "localserver/server.h"
#include "localserver/services.h"
#include "tests/game/battle/script/scripted_battle.h"
#include "tests/support/temp_folder.h"

namespace {

using game::opclient_t;

constexpr int kRuns = 5;
constexpr int kPlayers = 20;
constexpr std::chrono::seconds kSignInStretch{2};

/// The server's replay of a full battle of twenty humans, from its log to the result and everyone's goal
/// counts, as the relay asks for it.
void MeasureVerification() {
    game::BattlePlayers::settings = {.map_name = "vb_fight001", .is_online = true};
    const protocol::game::smsg_battle_link played = test::PlayScriptedBattle({.team_num = 20, .humans = 20});
    protocol::referee::battle_case judged;
    judged.set_log(game::Encode(played));
    std::set<std::uint64_t> players;
    for (const auto& op : played.ops()) {
        if (op.guid() != 0 && players.insert(op.guid()).second) judged.add_players()->set_guid(op.guid());
    }
    const std::string log = game::Encode(judged);

    engine::io::EventLoop loop;
    std::optional<localserver::Referee> referee(std::in_place, loop, "");
    std::vector<double> samples;
    for (int run = 0; run < kRuns; ++run) {
        samples.push_back(bench::Milliseconds([&] {
            std::promise<bool> done;
            referee->Judge(log, [&](std::optional<protocol::referee::verdict> verdict) {
                done.set_value(verdict.has_value() && verdict->goals_size() > 0);
            });
            if (!done.get_future().get()) throw std::runtime_error("the replay failed");
        }));
    }
    loop.Invoke([&] { referee.reset(); });
    bench::Report("battle_verify_ms", bench::Percentile(samples, 50), "ms");
}

/// A game connection that sends one request at a time and waits for the answer of a given opcode.
class Link {
public:
    Link(engine::io::EventLoop& loop, std::uint16_t port)
        : stream_(loop, {{"127.0.0.1", port}},
                  {.on_connect = [this] { connected_.set_value(); },
                   .on_connect_fail = [this] { connected_.set_value(); },
                   .on_data =
                       [this](std::string_view bytes) {
                           reader_.Append(bytes);
                           while (const auto frame = reader_.Next()) {
                               if (frame->opcode == awaited_ || frame->opcode == opclient_t::SMSG_ERROR)
                                   Answer(frame->opcode == awaited_);
                           }
                       },
                   .on_close = [this] { Answer(false); }}) {
        connected_.get_future().get();
    }

    /// Whether the answer was the awaited one rather than a refusal or a close.
    bool Ask(opclient_t opcode, const google::protobuf::Message& message, opclient_t answer) {
        awaited_ = answer;
        answered_ = {};
        waiting_ = true;
        std::future<bool> answered = answered_.get_future();
        stream_.Send(game::BuildFrame(opcode, game::Encode(message)));
        return answered.get();
    }

private:
    void Answer(bool awaited) {
        if (waiting_.exchange(false)) answered_.set_value(awaited);
    }

    std::promise<void> connected_;
    std::promise<bool> answered_;
    std::atomic<bool> waiting_ = false;
    opclient_t awaited_{};
    game::FrameReader reader_;
    engine::io::TcpStream stream_;
};

/// Connects, signs in by token as the game does, and waits for the answer.
void SignInOnce(engine::io::EventLoop& loop, std::uint16_t port, const std::string& token) {
    Link link(loop, port);
    protocol::game::cmsg_web_login login;
    login.set_token(token);
    if (!link.Ask(opclient_t::CMSG_WEB_LOGIN, login, opclient_t::SMSG_WBE_LOGIN))
        throw std::runtime_error("a sign-in was refused");
}

/// Players who sign in again and again, each on a new connection, one after another.
void MeasureSignIns() {
    const test::TempFolder folder;
    const localserver::Server server({.data_dir = folder.path()});
    const std::uint16_t port = server.settings().game_port;
    engine::io::EventLoop loop;
    for (int player = 0; player < kPlayers; ++player)
        SignInOnce(loop, port, "player " + std::to_string(player));

    int sign_ins = 0;
    const double ms = bench::Milliseconds([&] {
        for (const auto until = std::chrono::steady_clock::now() + kSignInStretch;
             std::chrono::steady_clock::now() < until; ++sign_ins) {
            SignInOnce(loop, port, "player " + std::to_string(sign_ins % kPlayers));
        }
    });
    bench::Report("server_signins_per_s", sign_ins * 1000.0 / ms, "1/s");
}

/// What players ask of a server that keeps `players` players, with many of one cup as the boards of a
/// young server have them: the cup board, a search by a name that nobody has, which looks at every name, and
/// the friend suggestions. These are bounded in how often one player asks, so each reader is a fresh player.
void MeasureLargeServer(int players) {
    constexpr int kReads = 8;
    const test::TempFolder folder;
    localserver::Server server({.data_dir = folder.path(), .robots = 0});
    std::mt19937 random(players);
    server.Run([&](localserver::Services& services) {
        for (int made = 0; made < players; ++made) {
            localserver::Player player;
            player.record.set_guid(services.database.NewGuid());
            player.record.set_name("player " + std::to_string(made));
            player.record.set_level(1 + static_cast<int>(random() % 30));
            player.record.set_cup(static_cast<int>(random() % 2'000));
            player.record.set_max_score(static_cast<int>(random() % 50'000));
            player.record.set_last_login_time(1'700'000'000'000 + random() % 1'000'000'000);
            services.players.Save(player);
        }
    });
    const std::uint16_t port = server.settings().game_port;
    engine::io::EventLoop loop;
    protocol::game::cmsg_rank board;
    board.set_id(0);
    protocol::game::cmsg_soical_search search;
    search.set_name("nobody");
    // The suggestions are asked for with no body, as an empty message travels.
    const protocol::game::cmsg_soical_search suggestions;
    std::vector<double> board_reads;
    std::vector<double> searches;
    std::vector<double> suggestion_reads;
    const auto timed = [](Link& link, opclient_t opcode, const google::protobuf::Message& message,
                          opclient_t answer) {
        return bench::Milliseconds([&] {
            if (!link.Ask(opcode, message, answer)) throw std::runtime_error("a read was refused");
        });
    };
    for (int read = 0; read < kReads; ++read) {
        // One address's reads are bounded too: its allowance comes back for the three of each reader.
        std::this_thread::sleep_for(std::chrono::milliseconds(750));
        Link link(loop, port);
        protocol::game::cmsg_web_login login;
        login.set_token("reader " + std::to_string(read));
        if (!link.Ask(opclient_t::CMSG_WEB_LOGIN, login, opclient_t::SMSG_WBE_LOGIN))
            throw std::runtime_error("a sign-in was refused");
        board_reads.push_back(timed(link, opclient_t::CMSG_RANK, board, opclient_t::SMSG_RANK));
        searches.push_back(
            timed(link, opclient_t::CMSG_SOCIAL_SEARCH, search, opclient_t::SMSG_SOCIAL_SEARCH));
        suggestion_reads.push_back(
            timed(link, opclient_t::CMSG_SOCIAL_TUIJIAN, suggestions, opclient_t::SMSG_SOCIAL_TUIJIAN));
    }
    const std::string of = "_" + std::to_string(players) + "_players_ms";
    bench::Report("server_board_read" + of, bench::Percentile(board_reads, 50), "ms");
    bench::Report("server_search" + of, bench::Percentile(searches, 50), "ms");
    bench::Report("server_suggestions" + of, bench::Percentile(suggestion_reads, 50), "ms");
}

}  // namespace

// What fails ends the benchmark with its message.
int main() {  // NOLINT(bugprone-exception-escape)
    game::Config::Init();
    MeasureSignIns();
    for (const int players : {1'000, 10'000, 100'000}) MeasureLargeServer(players);
    MeasureVerification();
}
