#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>

#include "app/application.h"
#include "engine/core/guard.h"
#include "tests/game/shell/support/screen_probe.h"
#include "tests/support/temp_folder.h"

namespace test {

/// The whole program with its embedded server, in a folder of its own, and by default with no display and no
/// tutorial. The test fails if an exception it did not announce reaches the frame loop.
class AppTest : public testing::Test {
protected:
    AppTest();
    void TearDown() override;

    /// Starts the program with `options_`, ending a run before it, and steps through start-up.
    void Launch();

    void Step(int frames = 1);
    /// Steps, leaving the server time to answer. Throws when the condition never comes true.
    void StepUntil(const std::function<bool()>& condition);
    void WaitFor(std::string_view path);
    void Click(std::string_view path);

    /// Searched before the shipped content.
    TempAssets assets_;
    TempFolder data_dir_;
    app::Options options_;
    std::optional<app::Application> app_;
    int expected_exceptions_ = 0;

private:
    const int exceptions_before_ = engine::ReportedExceptionCount();
};

}  // namespace test
