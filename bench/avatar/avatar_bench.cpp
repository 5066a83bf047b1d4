// What assembling an avatar costs: its skeleton and ten parts fetched from the local server, hung, textured
// and merged, until the first frame that shows it has been drawn.

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/support/report.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/desktop/platform.h"
#include "engine/io/device.h"
#include "engine/scene/camera.h"
#include "engine/scene/components.h"
#include "host/avatar/demo/avatar_example.h"
#include "host/avatar/event_names.h"
#include "host/core/client_events.h"
#include "host/core/frame_hub.h"
#include "localserver/server.h"

namespace {

constexpr int kRounds = 7;
constexpr auto kPatience = std::chrono::seconds(30);

}  // namespace

int main() {
    engine::Log::SetSink(nullptr);
    // The process id in the name keeps two runs at the same time apart. Device and server each get
    // a folder of their own beneath it.
    const auto folder =
        std::filesystem::temp_directory_path() / ("glimmock_avatar_bench_" + std::to_string(::getpid()));
    engine::World world;
    engine::io::Device device({.data_dir = (folder / "device").string()});
    engine::desktop::Platform platform({.width = 960, .height = 540, .off_screen = true});
    engine::RegisterSceneComponents();
    Tavrin::FrameHub::instance();
    engine::Object::Create("camera").AddComponent<engine::Camera>();
    std::vector<double> rounds;
    {
        // The server lives in this inner block, so it is gone before the folder that holds its
        // data is removed.
        localserver::Server server(localserver::Settings{.data_dir = (folder / "server").string()});
        // The address is a static member shared by every example, and it must be set before the
        // first SelectionGirl below asks for anything.
        Tavrin::Avatar::Demo::AvatarExample::service_address = server.url();
        auto& example = engine::Object::Create("example").AddComponent<Tavrin::Avatar::Demo::AvatarExample>();
        example.avatar = &engine::Object::Create("page").AddComponent<Tavrin::Bridge::WebGLAvatar>();
        bool merged = false;
        Tavrin::Client::Events::Register(
            Tavrin::Avatar::EventNames::COMBINE_AVATAR_COMPLATED,
            Tavrin::Client::Events::Callback([&merged](Tavrin::Value) { merged = true; }));
        for (int round = 0; round < kRounds; ++round) {
            // Without this reset the flag of the round before would end the wait at once, and the
            // round would time little more than a single draw.
            merged = false;
            rounds.push_back(bench::Milliseconds([&] {
                example.SelectionGirl(0);
                // The deadline is set anew in each round, so a slow round takes nothing from the
                // patience left for the next.
                const auto deadline = std::chrono::steady_clock::now() + kPatience;
                auto last = std::chrono::steady_clock::now();
                while (!merged) {
                    if (std::chrono::steady_clock::now() > deadline)
                        throw std::runtime_error("the avatar never came");
                    const auto now = std::chrono::steady_clock::now();
                    // The world is given the time that really passed since the last tick rather
                    // than a fixed step, so a slow frame shows up as a longer step.
                    world.Tick(std::chrono::duration<float>(now - last).count(), [&] { platform.Draw(); });
                    last = now;
                    // The loop never sleeps, so it offers the processor to other threads between
                    // frames.
                    std::this_thread::yield();
                }
                // The event may arrive at any point of a tick, even after its draw, so one more
                // draw makes sure that the merged avatar is in a measured frame.
                platform.Draw();
            }));
        }
    }
    std::filesystem::remove_all(folder);
    bench::Report("avatar_assemble_ms", bench::Percentile(rounds, 50), "ms");
}
