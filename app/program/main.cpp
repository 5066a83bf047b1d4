/*
 * Sets the desktop program's defaults, lets the command line change them, then runs the game and
 * turns an exception into a reported failure.
 */
#include <cstdlib>
#include <exception>

#include "app/application.h"
#include "app/fatal_error.h"

int main(int argc, char** argv) {
    app::Options options{.launcher = true, .display = app::Display::kWindow, .use_keyring = true};
    if (const auto exit_code = app::ParseOptions(argc, argv, options)) return *exit_code;
    try {
        return app::Application(options).Run();
    } catch (const std::exception& error) {
        // The Application is already destroyed here, so LogFile has given the log back to its
        // earlier sink.
        app::ReportFatalError(error.what());
        return EXIT_FAILURE;
    }
}
