/*
 * Checks the application as a whole: its options, its start, its ways of stopping, and the path
 * from queued messages and state changes to panels and battles. Most cases set options and write
 * assets first, then launch the game without a display and step its frames by hand, so that what
 * they expect is tied to a known frame. Faulty tables are tried in a separate process, because a
 * process reads its tables only once.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/assets.h"
#include "engine/io/event_loop.h"
#include "engine/io/files.h"
#include "engine/io/tcp.h"
#include "engine/scene/camera.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/state.h"
#include "game/net/message.h"
#include "game/net/message_manager.h"
#include "game/net/proto/mail.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/map_manager.h"
#include "game/shell/prelude.h"
#include "game/shell/resource_manager.h"
#include "tests/driver/game_test.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

using testing::HasSubstr;

class ApplicationTest : public test::GameTest {
protected:
    /// The account screen waits for the player, which leaves the test in charge.
    ApplicationTest() {
        options_.account = true;
        options_.display = app::Display::kNone;
    }

    test::TempAssets assets_;
};

// Puts a program name in front, since parsing takes the first argument for that and not for an
// option. The tests read an empty result as success and a nonzero number as a refusal.
std::optional<int> Parse(std::vector<const char*> arguments, app::Options& options) {
    arguments.insert(arguments.begin(), "glimmock");
    return app::ParseOptions(static_cast<int>(arguments.size()), arguments.data(), options);
}

TEST(Options, ComeFromTheCommandLineBeforeTheEnvironment) {
    // The last argument overwrites a value that the surrounding environment may already hold.
    setenv("GLIMMOCK_TOKEN", "inherited", 1);
    app::Options options;
    EXPECT_FALSE(Parse({"--server-url", "http://host:1", "--size", "800x600"}, options));
    EXPECT_EQ(options.token, "inherited");
    // The address gains a closing slash that the argument did not have.
    EXPECT_EQ(options.server_url, "http://host:1/");
    EXPECT_EQ(options.height, 600);
    // The variable is still set here, so this shows that the command line wins over it.
    EXPECT_FALSE(Parse({"--token", "given"}, options));
    EXPECT_EQ(options.token, "given");
    // The environment belongs to the whole process, so a variable left set would reach the tests
    // that run later.
    unsetenv("GLIMMOCK_TOKEN");

    for (const char* bad : {"--size=800", "--size=0x600", "--language=3", "--server-url=ftp://host/",
                            "--what", "--page=0", "--page=socket"}) {
        // With value_or(0), both an accepted argument and a refusal with code 0 fail the check.
        EXPECT_NE(Parse({bad}, options).value_or(0), 0) << bad;
    }
}

TEST_F(ApplicationTest, StartsInTheChosenLanguageAndKeepsItsChatterOffTheTerminal) {
    // Capturing has to begin before the launch, or the lines of the start would escape the last
    // check.
    testing::internal::CaptureStderr();
    options_.language = 0;
    options_.token = "very-secret";
    Launch().Step();
    EXPECT_TRUE(game().application().running());
    EXPECT_EQ(State::cur_state, GameState::ss_login);
    EXPECT_FALSE(AppFacade::IsToke || AppFacade::IsAuto);
    // The Chinese word for day in the result shows that the chosen language is in use.
    EXPECT_EQ(TimeUtil::count_time_day(kDayMs, 1), "1天");
    Quit();

    const std::string log = engine::io::ReadFile(data_.path() + "/glimmock.log");
    // The log must hold the start panel's line, which proves that it was written, but not the
    // token passed in above.
    EXPECT_THAT(log, testing::AllOf(HasSubstr("创建UI:StartPanel"), Not(HasSubstr("very-secret"))));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), Not(HasSubstr("创建UI")));
}

/// Starts the game on a table with a fault, first with the embedded server and then without: both must stop
/// there and say where.
void StartOnABadTable() {
    constexpr const char* kPlace = "t_preload: row 0 (line 3), column 1";
    const test::LogCapture terminal;
    const test::TempFolder data;
    const test::TempAssets assets;
    assets.Write("config/t_preload.txt", "name\tnum\nName\tCount\npuff\tmany\n");

    // The embedded server is the first to read the tables.
    EXPECT_THAT([&] { app::Application({.data_dir = data.path()}); },
                testing::ThrowsMessage<std::exception>(HasSubstr(kPlace)));

    // With a server address given, construction succeeds and the fault appears in the first step,
    // which ends the run and reports to the terminal instead of throwing.
    app::Application remote({.server_url = "http://127.0.0.1:1/", .data_dir = data.path()});
    remote.Step(test::Driver::kFrame);
    EXPECT_FALSE(remote.running());
    EXPECT_THAT(terminal.text(), HasSubstr(kPlace));
}

// Without the driver, to which an exception in the frame loop is always a failure. The tables are read once a
// process, so the start runs in a process of its own, started afresh, whatever ran before it in this one.
TEST(StartUp, StopsAtABadTableAndSaysWhere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartOnABadTable();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ApplicationTest, RefusesASceneThatDoesNotExist) {
    options_.scene = "absent";
    EXPECT_THROW(Launch(), engine::ContentError);
}

TEST_F(ApplicationTest, AScenesPageBridgeHearsThePageOnTheGivenPort) {
    // The test plays the page: it listens, the game connects to it, and both then exchange lines
    // of JSON. The mutex guards page and heard, which the stream callbacks share with the test.
    engine::io::EventLoop loop;
    std::mutex mutex;
    std::unique_ptr<engine::io::TcpStream> page;
    std::string heard;
    // Port 0 lets the system pick a free one, which is read back below for the page option.
    engine::io::TcpListener listener(loop, {"127.0.0.1", 0},
                                     [&](std::unique_ptr<engine::io::TcpStream> stream) {
                                         engine::io::TcpHandlers handlers;
                                         handlers.on_data = [&](std::string_view bytes) {
                                             std::lock_guard lock(mutex);
                                             heard.append(bytes);
                                         };
                                         // The stream starts before it is published in page, so
                                         // the test cannot send on one that has not started.
                                         stream->Start(std::move(handlers));
                                         std::lock_guard lock(mutex);
                                         page = std::move(stream);
                                     });
    options_.scene = "avatar_demo";
    options_.page = std::to_string(listener.port());
    Launch();
    // The page speaks in real time, while frames run as fast as they can.
    constexpr float kPatience = 3600;
    game().WaitUntil(
        "the page connected",
        [&] {
            std::lock_guard lock(mutex);
            return page != nullptr;
        },
        kPatience);
    {
        std::lock_guard lock(mutex);
        // The newline ends the message.
        page->Send(R"({"call": "Combine"})"
                   "\n");
    }
    game().WaitUntil(
        "the answer",
        [&] {
            std::lock_guard lock(mutex);
            // An answer may arrive in several pieces, so only the newline shows that it is
            // complete.
            return heard.find('\n') != std::string::npos;
        },
        kPatience);
    std::lock_guard lock(mutex);
    // No avatar has been set up, so the call is answered with an error notice, which is enough to
    // prove both directions.
    EXPECT_EQ(heard, R"({"event":"ERROR_MESSAGE_NOTICE","data":"Please Initialized the avatar"})"
                     "\n");
    // The stream's handler writes to heard, which is declared after page and would be destroyed
    // before it; the stream therefore has to go first.
    page.reset();
}

TEST_F(ApplicationTest, LeavingTheGameEndsTheProgram) {
    Launch().Step();
    State::Reset();
    AppFacade::LeaveGame();
    game().Step();
    EXPECT_FALSE(game().application().running());
    // Leaving in this way must not be mistaken for a start that failed.
    EXPECT_FALSE(app::Application::StartupFailed());
}

// A panel that writes down what it hears and closes itself on the delete reply. The text is static
// because the panel is shown by name and the test never holds the instance.
class Inbox : public BEventListener {
public:
    static inline std::string heard;

private:
    void OnInit() override {
        OnReply(opclient_t::SMSG_POST_GET, &Inbox::Count);
        OnReply(opclient_t::SMSG_POST_DELETE, &Inbox::CloseSelf);
        OnMessage("greeting", [](const s_message& message) { heard += message.m_object.Text(0); });
    }
    void Count(const protocol::game::smsg_post_num& reply) { heard += std::to_string(reply.post_num()); }
};

TEST_F(ApplicationTest, APanelHearsMessagesUntilTheMomentItCloses) {
    // The static text outlives a test, so a repeated run would otherwise begin with the old one.
    Inbox::heard.clear();
    assets_.Write("ui/Prefab/Inbox.json", R"({"Panel": {}})");
    GUIRoot::Register<Inbox>("Inbox");
    Launch().Step();
    GUIRoot::ShowGUI("Inbox");
    protocol::game::smsg_post_num three;
    three.set_post_num(3);
    Message::add_message({.name = "greeting", .m_object = {"hello"}});
    // The delete reply stands between two equal count replies, all queued before a single step.
    // The first count adds "3" and the delete closes the panel; if the last were still heard, the
    // text would end in "33".
    for (const opclient_t opcode :
         {opclient_t::SMSG_POST_GET, opclient_t::SMSG_POST_DELETE, opclient_t::SMSG_POST_GET}) {
        MessageManager::Instance().AddNetMessage({.opcode = opcode, .buffer = Encode(three)});
    }
    game().Step();
    EXPECT_EQ(Inbox::heard, "hello3");
}

TEST_F(ApplicationTest, EachBattleStateStartsItsKindOfBattleOnACopyOfThePlayer) {
    assets_.Write("config/t_preload.txt", "name\tnum\nName\tCount\npuff\t3\n");
    assets_.Write("effect/puff.json", "{}");
    Launch().Step();
    std::string calls;
    // Each start is noted as the scene and two digits, online and then tutorial, so an online
    // battle reads "10".
    BattleHooks::start = [&](const std::string& scene, bool online, bool tutorial) {
        calls += fmt::format("{} {:d}{:d} ", scene, online, tutorial);
    };
    BattleHooks::end = [&] { calls += "end "; };
    // Holding the lobby's player keeps its address in use, so the later comparison of pointers can
    // tell a copy from the original.
    const auto lobby_player = self::player = std::make_shared<kez::player_t>();
    lobby_player->set_max_score(70);

    for (const GameState state :
         {GameState::ss_battle, GameState::ss_ofbattle, GameState::ss_newplayerguide}) {
        State::ChangeState(state);
        game().WaitUntil("the arena", [] { return !MapManager::Instance().IsLoading(); });
    }
    // The second and third states each end the battle before them; the last battle is still
    // running, so no "end" follows it.
    EXPECT_EQ(calls, "vb_fight001 10 end vb_fight001 00 end vb_fight001 01 ");
    EXPECT_NE(self::player, lobby_player);
    // The score set in the lobby has to survive the copying.
    EXPECT_EQ(self::player->max_score(), 70);
    EXPECT_EQ(MapManager::Instance().m_cam->object().local_position(), Vec3(0, 17, -16.2f));
    game().Step(35);
    // The table asks for 3 of puff, hence three children in the pool.
    EXPECT_EQ(ResourceManager::Instance().PoolRoot()->child_count(), 3);
}

}  // namespace
}  // namespace game
