#pragma once

#include "engine/io/device.h"
#include "game/shell/app_facade.h"
#include "game/shell/components.h"
#include "game/shell/hook.h"
#include "tests/game/shell/support/screen_probe.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_test.h"

namespace test {

/// A device and assets of the test's own. A base class, so that they outlive the world.
struct TempDevice {
    TempAssets assets_;
    TempFolder data_dir_;
    engine::io::Device device_{{.data_dir = data_dir_.path()}};
};

/// The game's shell with no display: the main scene and the shell's managers, and of the later layers only
/// what the test puts in the hooks. For the whole game see GameTest.
class ShellTest : protected TempDevice, public WorldTest {
protected:
    void SetUp() override {
        game::HookBase::StandInForTheLayersAbove();
        game::RegisterShellComponents();
        game::AppFacade::LaunchGame();
        Step();
    }

    void Click(std::string_view path) {
        QueueClick(path);
        Step();
    }
};

}  // namespace test
