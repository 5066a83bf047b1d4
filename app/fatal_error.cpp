/*
 * Reports an error that ends the program: the sentence goes to the log first, then to a box titled
 * with the game's name.
 */
#include "app/fatal_error.h"

#include "engine/core/log.h"
#include "engine/desktop/message_box.h"
#include "game/shell/platform_config.h"

namespace app {

void ReportFatalError(const std::string& sentence, const ErrorBox& box) {
    engine::Log::Error("{}", sentence);
    // The box's result is dropped: the sentence is already logged if it cannot be shown.
    box(std::string(game::platform_config_common::AppName), sentence);
}

void ReportFatalError(const std::string& sentence) {
    ReportFatalError(sentence, engine::desktop::ShowErrorBox);
}

}  // namespace app
