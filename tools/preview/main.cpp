// glimmock-preview: draws templates, scenes and meshes into a PNG, with no display.

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/desktop/image_codec.h"
#include "engine/desktop/platform.h"
#include "engine/scene/components.h"
#include "engine/ui/root.h"
#include "physics/swing/components.h"
#include "tools/preview/stage.h"

namespace {

using namespace engine;

struct Options {
    std::vector<std::string> subjects;
    // Values from the command line replace this single zero, which draws each subject before any
    // time has passed.
    std::vector<float> times{0};
    std::string output = "preview.png";
    std::array<int, 2> size{480, 480};
    // Zero or less leaves the number to DrawSheet.
    int columns = 0;
    bool smooth = false;
    preview::Staging staging;
};

// The parser keeps references to the members and fills them during the parse, so `options` must
// stay in place until then.
void Declare(CLI::App& app, Options& options) {
    using Pair = std::array<float, 2>;
    using Triple = std::array<float, 3>;
    preview::Staging& staging = options.staging;
    app.add_option("subjects", options.subjects, "Resource paths of templates, scenes or meshes")->required();
    app.add_option("-o,--output", options.output, "The PNG to write")->capture_default_str();
    app.add_option("--size", options.size, "Pixels of each picture")
        ->check(CLI::Range(16, 4096))
        ->capture_default_str();
    app.add_option("--columns", options.columns, "Pictures in a row of the sheet");
    app.add_option("--time", options.times, "Seconds to run first; one picture for each");
    app.add_option("--state", staging.states, "Animator states to play");
    // The three numbers arrive as an array and are put together by the callback, which runs only
    // when the option is given; otherwise the optional stays empty and Stage chooses. The capture
    // refers to a member of `options`, not to a local of this function, so it still holds when the
    // parse runs later.
    app.add_option_function<Triple>(
        "--position",
        [&](const Triple& v) {
            staging.position = {v[0], v[1], v[2]};
        },
        "Of the camera");
    app.add_option_function<Pair>(
        "--angles",
        [&](const Pair& v) {
            staging.angles = {v[0], v[1]};
        },
        "The camera's pitch and yaw");
    app.add_option_function<Triple>(
        "--velocity",
        [&](const Triple& v) {
            staging.velocity = {v[0], v[1], v[2]};
        },
        "Of the subject, to show its trail");
    app.add_option("--fov", staging.field_of_view, "Vertical field of view");
    app.add_option("--zoom", staging.zoom, "Magnifies the automatic framing");
    app.add_option("--background", staging.background, "A colour")->capture_default_str();
    app.add_flag("--smooth", options.smooth, "Smooth the edges, as a graphics card does");
}

/// Stands for the game's own components, which this program does not link.
struct GameComponent : Component {
    void Load(const Data& data) override { data.Dump(); }
};

// Grid row 0 takes the highest y of the sheet. With two rows of pictures 480 high, row 0 starts at
// y 480 and row 1 at y 0. The pictures must all have one size, since the offsets are multiples of
// this one's.
void Paste(const Image& picture, Image& sheet, int column, int row) {
    const int bottom = sheet.height - (row + 1) * picture.height;
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(&picture.at(0, y), picture.width, &sheet.at(column * picture.width, bottom + y));
    }
}

Image DrawSheet(const Options& options) {
    const auto [width, height] = options.size;
    const auto count = static_cast<int>(options.subjects.size() * options.times.size());
    // With several times each subject gets a row of its own, because the loop below runs through
    // the times first. With one time the grid is nearly square: 5 subjects give 3 columns.
    const auto usual_columns =
        static_cast<int>(options.times.size() > 1 ? options.times.size() : std::ceil(std::sqrt(count)));
    const int columns = options.columns > 0 ? options.columns : usual_columns;
    // Rounds the number of rows up: 5 pictures in 3 columns need (5 + 2) / 3 = 2 rows.
    Image sheet(columns * width, (count + columns - 1) / columns * height);

    // One platform serves all pictures and outlives each world made in the loop.
    desktop::Platform platform(
        {.width = width, .height = height, .off_screen = true, .always_smooth = options.smooth});
    for (int index = 0; const std::string& subject : options.subjects) {
        for (const float seconds : options.times) {
            // A new world and the same seed for each picture keep it independent of those drawn
            // before it, so adding a subject or a time does not change the others.
            World world;
            Random::Seed(1);
            preview::Stage(world, subject, seconds, options.staging);
            Paste(platform.Capture(), sheet, index % columns, index / columns);
            fmt::print("{} at {} s: {} triangles, {} draw calls\n", subject, seconds,
                       platform.statistics().triangles, platform.statistics().draw_calls);
            ++index;
        }
    }
    return sheet;
}

}  // namespace

// What fails before the drawing ends the tool, with its message, and so fails the build step that runs it.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    CLI::App app("Draws templates, scenes and meshes into a PNG.");
    Options options;
    Declare(app, options);
    CLI11_PARSE(app, argc, argv);
    // Components are registered before DrawSheet runs, as it instantiates templates that are built
    // from them.
    RegisterSceneComponents();
    ui::RegisterComponents();
    swing::RegisterComponents();
    Templates::RegisterFallback<GameComponent>();
    Guard("the preview", [&] { desktop::SavePng(DrawSheet(options), options.output); });
    // True becomes exit status 1, so a run can write its PNG and still fail when an exception was
    // reported on the way.
    return ReportedExceptionCount() > 0;
}
