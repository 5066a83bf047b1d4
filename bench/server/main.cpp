// What the local server costs where players wait on it: signing in, and the replay that pays a finished
// battle.

#include <future>
#include <optional>
#include <set>

#include "bench/support/report.h"
#include "engine/io/event_loop.h"
#include "engine/io/tcp.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/login.pb.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/servers/referee.pb.h"
#include "localserver/relay/referee.h"
#include "localserver/server.h"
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

/// Connects, signs in by token as the game does, and waits for the answer.
void SignInOnce(engine::io::EventLoop& loop, std::uint16_t port, const std::string& token) {
    std::promise<void> connected;
    std::promise<bool> answered;
    bool done = false;
    game::FrameReader reader;
    const auto answer = [&](bool admitted) {
        if (!std::exchange(done, true)) answered.set_value(admitted);
    };
    engine::io::TcpStream stream(loop, {{"127.0.0.1", port}},
                                 {.on_connect = [&] { connected.set_value(); },
                                  .on_connect_fail = [&] { connected.set_value(); },
                                  .on_data =
                                      [&](std::string_view bytes) {
                                          reader.Append(bytes);
                                          while (const auto frame = reader.Next())
                                              answer(frame->opcode == opclient_t::SMSG_WBE_LOGIN);
                                      },
                                  .on_close = [&] { answer(false); }});
    connected.get_future().get();
    protocol::game::cmsg_web_login login;
    login.set_token(token);
    stream.Send(game::BuildFrame(opclient_t::CMSG_WEB_LOGIN, game::Encode(login)));
    if (!answered.get_future().get()) throw std::runtime_error("a sign-in was refused");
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

}  // namespace

// What fails ends the benchmark with its message.
int main() {  // NOLINT(bugprone-exception-escape)
    game::Config::Init();
    MeasureSignIns();
    MeasureVerification();
}
