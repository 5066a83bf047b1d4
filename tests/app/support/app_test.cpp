#include "tests/app/support/app_test.h"

#include "tests/engine/io/wait_for.h"

namespace test {
namespace {

constexpr float kFrame = 1.0f / 30;

}  // namespace

AppTest::AppTest() {
    options_.data_dir = data_dir_.path();
    options_.local_server.tutorial = false;
}

void AppTest::TearDown() {
    app_.reset();
    EXPECT_EQ(engine::ReportedExceptionCount() - exceptions_before_, expected_exceptions_)
        << "exceptions that reached the frame loop";
}

void AppTest::Launch() {
    app_.emplace(options_);
    Step();
}

void AppTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) app_->Step(kFrame);
}

void AppTest::StepUntil(const std::function<bool()>& condition) {
    test::WaitFor([&] {
        // While a request is under way the game's clock stands still, so that a busy machine times nothing
        // out.
        app_->Step(IsShown("MaskPanel") ? 0 : kFrame);
        return condition();
    });
}

void AppTest::WaitFor(std::string_view path) {
    StepUntil([path] { return IsShown(path); });
}

void AppTest::Click(std::string_view path) {
    QueueClick(path);
    Step();
}

}  // namespace test
