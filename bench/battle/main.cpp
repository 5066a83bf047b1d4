// How fast a client that rejoins replays a whole battle: shipped tables, humans in every seat, no views.

#include <fmt/format.h>

#include "bench/support/report.h"
#include "game/battle/battle_players.h"
#include "game/battle/battle_start.h"
#include "game/battle/battle_state.h"
#include "game/data/tables/config.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace {

using game::BattlePlayers;

constexpr int kRuns = 9;
constexpr int kStretch = 1200;

/// A replaying client answers the old checksum requests too.
struct ChecksumHost : game::WorldHost {
    // Adding each checksum to a member gives the result a use, so the work of computing it stays
    // in the measured time.
    void send_code() override { sum += game::StateChecksum(); }
    int sum = 0;
};

// The frame counter is static, so each call goes on from where the last one stopped and returns
// the time of its own stretch only. If the frame is already reached, nothing is played.
double PlayUntil(int frame) {
    return bench::Milliseconds([frame] {
        while (BattlePlayers::zhen < frame) BattlePlayers::Play();
    });
}

void Measure(int seats) {
    const test::BattlePlan plan{.team_num = seats, .humans = seats};
    // The battle is scripted once, outside the timing, and the same reply is replayed in every
    // run.
    const auto reply = test::PlayScriptedBattle(plan);

    std::vector<double> totals;
    std::vector<double> slowdowns;
    for (int run = 0; run < kRuns; ++run) {
        const double start = bench::Milliseconds([&] {
            if (!game::StartLinkedWorld(reply)) throw std::runtime_error("the battle did not start");
        });
        const double first = PlayUntil(kStretch);
        // The middle ends one stretch short of the end, so that the last part is as long as the
        // first. With 6000 frames the parts would be 1200, 3600 and 1200.
        const double middle = PlayUntil(plan.frames - kStretch);
        const double last = PlayUntil(plan.frames);
        totals.push_back(start + first + middle + last);
        // A ratio near 1 means that a frame costs as much late in the battle as early on; the
        // start-up time is left out of it.
        slowdowns.push_back(last / first);
    }
    const double battle_ms = plan.frames * game::kFrameMs;
    // A battle of 600 seconds replayed in a median of 6 seconds gives 100.
    bench::Report(fmt::format("replay_{}_x_realtime", seats), battle_ms / bench::Percentile(totals, 50), "x");
    bench::Report(fmt::format("replay_{}_last_to_first_minute", seats), bench::Percentile(slowdowns, 50),
                  "ratio");
}

}  // namespace

// What fails ends the benchmark with its message.
int main() {  // NOLINT(bugprone-exception-escape)
    game::Config::Init();
    ChecksumHost host;
    BattlePlayers::Connect(nullptr, nullptr, &host);
    BattlePlayers::settings = {
        .map_name = "vb_fight001", .local_guid = std::to_string(test::kFirstHuman), .is_online = true};
    Measure(6);
    Measure(20);
}
