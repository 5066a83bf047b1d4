/*
 * Plays one game off screen by commands read from standard input, a line at a time, and flushes
 * each answer before it reads the next. The end of the input ends the run.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "tests/driver/commands.h"
#include "tests/support/temp_folder.h"

// A failure to start the driver ends it with its message, and so fails whatever ran it.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    app::Options options{.display = app::Display::kOffScreen};
    bool skip_tutorial = false;
    CLI::App command_line(
        "Plays Glimmock off screen. Without --data-dir it starts from nothing and keeps nothing.");
    command_line.footer(test::kCommandHelp);
    app::AddOptions(command_line, options);
    command_line.add_flag("--no-tutorial", skip_tutorial,
                          "New players of the embedded server start in the hall");
    command_line.add_option("--battle-frames", options.local_server.battle.frames,
                            "The length of its battles");
    command_line.add_flag("--launcher", options.launcher, "Start in the launcher, as glimmock does");
    CLI11_PARSE(command_line, argc, argv);

    // Declared before the driver, so it is destroyed after it and the data folder outlasts the
    // game.
    const test::TempFolder scratch;
    if (options.data_dir.empty()) options.data_dir = scratch.path();
    options.local_server.tutorial = !skip_tutorial;

    // Holds "start" until the first command is read, so a failing constructor is reported under
    // that word.
    std::string line = "start";
    try {
        test::Driver driver(options);
        while (std::getline(std::cin, line)) std::cout << test::RunCommand(driver, line) << std::flush;
    } catch (const std::exception& error) {
        std::cerr << line << ": " << error.what() << '\n';
        return EXIT_FAILURE;
    }
    // Exceptions the engine only reported do not stop the loop, but still fail the run.
    return engine::ReportedExceptionCount() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
