/*
 * Holds the one launch record of the process, created on the first call and shared by reference
 * between its writer and reader.
 */
#include "app/sub_game_launch.h"

namespace app {

SubGameLaunch& PendingSubGame() {
    static SubGameLaunch launch;
    return launch;
}

}  // namespace app
