#include <gmock/gmock.h>

#include <string_view>
#include <vector>

#include "app/wire.h"
#include "engine/core/guard.h"
#include "game/shell/hook.h"

namespace game {
namespace {

/// The hooks of screens not built yet. Whoever builds one fills its hooks in app/wiring, drops their mark and
/// strikes them here.
const std::vector<std::string_view> kNotBuiltYet = {};

TEST(Wiring, FillsEveryHookButThoseOfScreensStillToCome) {
    app::Wire();
    std::vector<std::string_view> to_come;
    for (const HookBase* hook : HookBase::All()) {
        if (hook->when_empty() == WhenEmpty::kScreenToCome) to_come.push_back(hook->name());
        // Only the window fills its own.
        EXPECT_EQ(hook->filled(), hook->when_empty() == WhenEmpty::kError) << hook->name();
    }
    EXPECT_THAT(to_come, testing::UnorderedElementsAreArray(kNotBuiltYet));
}

TEST(Wiring, OnlyAnEmptyHookThatWiringMissedIsAnError) {
    for (const auto& [when_empty, errors] :
         {std::pair{WhenEmpty::kError, 1}, {WhenEmpty::kScreenToCome, 0}, {WhenEmpty::kWithoutAWindow, 0}}) {
        Hook<int(int)> hook{"WiringTest::hook", when_empty};
        const int before = engine::ReportedExceptionCount();
        EXPECT_EQ(hook(7), 0);
        hook = [](int value) { return value * 2; };
        EXPECT_EQ(hook(7), 14);
        EXPECT_EQ(engine::ReportedExceptionCount() - before, errors) << static_cast<int>(when_empty);
    }
}

}  // namespace
}  // namespace game
