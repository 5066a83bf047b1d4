/*
 * Runs host lookups against a name server that keeps its replies back until told, so a lookup can
 * be watched while it is pending. Each answer is pushed, with the id of the thread that delivers
 * it, onto a queue the test thread reads. The tests wait until the lookups have asked, check or
 * destroy something, and only then let the server answer.
 */
#include "engine/io/endpoint.h"

#include <gmock/gmock.h>

#include <optional>
#include <thread>

#include "engine/io/event_loop.h"
#include "engine/io/io_error.h"
#include "tests/engine/io/slow_name_server.h"

namespace engine::io {
namespace {

using test::NextOf;

struct Answer {
    std::vector<Endpoint> endpoints;
    std::string error;
    std::thread::id thread;
};

class HostLookupTest : public testing::Test {
protected:
    HostLookup::Done Recording() {
        return [this](std::vector<Endpoint> endpoints, const std::string& error) {
            answers_.Push({std::move(endpoints), error, std::this_thread::get_id()});
        };
    }
    std::thread::id LoopThread() {
        std::thread::id id;
        loop_.Invoke([&] { id = std::this_thread::get_id(); });
        return id;
    }

    EventLoop loop_;
    ConcurrentQueue<Answer> answers_;
};

TEST_F(HostLookupTest, ASlowNameServerHoldsUpOnlyTheAnswerWhichComesOnTheLoopsThread) {
    // The expected wording for an empty host comes from the blocking Resolve, so the test doesn't
    // depend on how the system phrases it.
    std::string unknown;
    try {
        Resolve("", 80);
    } catch (const IoError& error) {
        unknown = error.what();
    }
    ASSERT_FALSE(unknown.empty());

    const struct {
        const char* host;
        std::vector<Endpoint> endpoints;
        std::string error;
    } cases[] = {
        {"127.0.0.1", {{"127.0.0.1", 80}}, ""},
        {"", {}, unknown},
    };
    for (const auto& [host, endpoints, error] : cases) {
        test::SlowNameServer names;
        const HostLookup lookup(loop_, host, 80, Recording());
        test::WaitFor([&] { return names.askers().size() == 1; });
        EXPECT_NE(names.askers().front(), std::this_thread::get_id());
        // An answer already handed to the loop gets its turn here; without this the empty queue
        // below would prove little.
        loop_.CatchUp();
        EXPECT_FALSE(answers_.Pop()) << "before the name server answers";

        names.Answer();
        const Answer answer = NextOf(answers_);
        EXPECT_EQ(answer.endpoints, endpoints) << host;
        EXPECT_EQ(answer.error, error) << host;
        EXPECT_EQ(answer.thread, LoopThread());
    }
}

TEST_F(HostLookupTest, AnImpossiblePortFailsAtOnceAndALookupDestroyedHearsNothing) {
    EXPECT_THROW(HostLookup(loop_, "127.0.0.1", 65536, Recording()), IoError);

    test::SlowNameServer names;
    std::optional<HostLookup> dropped{std::in_place, loop_, "127.0.0.1", 80, Recording()};
    std::optional<HostLookup> within;
    within.emplace(loop_, "127.0.0.1", 81, [&](std::vector<Endpoint> endpoints, const std::string&) {
        within.reset();  // By its own answer.
        answers_.Push({std::move(endpoints), "", std::this_thread::get_id()});
    });
    // Both lookups have to be under way before one is dropped, or its destruction would not meet a
    // pending question.
    test::WaitFor([&] { return names.askers().size() == 2; });
    dropped.reset();
    names.Answer();
    names.WaitUntilIdle();
    loop_.CatchUp();
    // The port tells the two lookups apart: 80 belongs to the dropped one, so a lone answer with
    // 81 shows that it stayed silent.
    EXPECT_EQ(NextOf(answers_).endpoints, (std::vector<Endpoint>{{"127.0.0.1", 81}}));
    EXPECT_FALSE(answers_.Pop());
    EXPECT_FALSE(within);
}

}  // namespace
}  // namespace engine::io
