// What the local server costs where players wait on it: the replay that pays a finished battle.

#include <future>
#include <optional>

#include "bench/support/report.h"
#include "engine/io/event_loop.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/records/battle.pb.h"
#include "localserver/relay/referee.h"
#include "game/net/proto/codec.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace {

constexpr int kRuns = 5;

/// The server's replay of a full battle of twenty humans, from its log to the result, as the relay asks for it.
void MeasureVerification() {
    game::Config::Init();
    game::BattlePlayers::settings = {.map_name = "vb_fight001", .is_online = true};
    const auto log = test::PlayScriptedBattle({.team_num = 20, .humans = 20});

    const std::string encoded = game::Encode(log);
    engine::io::EventLoop loop;
    std::optional<localserver::Referee> referee(std::in_place, loop, "");
    std::vector<double> samples;
    for (int run = 0; run < kRuns; ++run) {
        samples.push_back(bench::Milliseconds([&] {
            std::promise<bool> done;
            referee->Judge(encoded, [&](std::optional<kez::battle_result_t> result) { done.set_value(result.has_value()); });
            if (!done.get_future().get()) throw std::runtime_error("the replay failed");
        }));
    }
    loop.Invoke([&] { referee.reset(); });
    bench::Report("battle_verify_ms", bench::Percentile(samples, 50), "ms");
}

}  // namespace

int main() { MeasureVerification(); }
