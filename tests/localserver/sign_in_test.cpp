#include <arpa/inet.h>
#include <fmt/format.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <deque>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "engine/io/digest.h"
#include "engine/io/files.h"
#include "engine/io/http_client.h"
#include "game/net/proto/battle_op.pb.h"
#include "game/net/proto/rank.pb.h"
#include "game/net/proto/records/social.pb.h"
#include "localserver/backoff.h"
#include "localserver/http_server.h"
#include "localserver/refusal_log.h"
#include "localserver/storage/accounts.h"
#include "localserver/storage/secrets.h"
#include "tests/engine/io/wait_for.h"
#include "tests/localserver/raw_http.h"
#include "tests/localserver/server_fixture.h"
#include "tests/support/heap_watch.h"
#include "tests/support/random_message.h"

namespace localserver {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

std::string Finish(engine::io::HttpRequest request) {
    test::WaitFor([&] { return request.Poll(); });
    EXPECT_EQ(request.response().error, "");
    return request.response().body;
}

/// Sends the start of a request and then one byte of a header at a time, well inside each read's time-out,
/// until the server answers or closes or `give_up` has passed; returns its answer.
std::string SendByTheByte(std::uint16_t port, const char* source = "127.0.0.1",
                          std::chrono::seconds give_up = std::chrono::seconds(20)) {
    const int socket = ConnectFrom(port, source);
    std::string answer;
    if (socket >= 0) {
        const std::string start = "POST /account/login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
        send(socket, start.data(), start.size(), MSG_NOSIGNAL);
        constexpr int kGap = 100;  // Milliseconds.
        for (const auto until = std::chrono::steady_clock::now() + give_up;
             std::chrono::steady_clock::now() < until;) {
            pollfd ready{.fd = socket, .events = POLLIN};
            if (poll(&ready, 1, kGap) != 0) {
                std::array<char, 256> bytes{};
                for (ssize_t got; (got = recv(socket, bytes.data(), bytes.size(), 0)) > 0;)
                    answer.append(bytes.data(), got);
                break;
            }
            if (send(socket, "a", 1, MSG_NOSIGNAL) != 1) break;
        }
    }
    if (socket >= 0) close(socket);
    return answer;
}

class SignIn : public ServerFixture {
protected:
    nlohmann::json Description() {
        return nlohmann::json::parse(Finish(http_.Get(server_->url() + "server.json?v=20240106120000")))
            .at("default");
    }

    std::string Post(const std::string& operation, const engine::io::HttpForm& form) {
        return Finish(http_.Post(Description().at("account").get<std::string>() + operation, form));
    }

    static void Reconnect(GameLink& link, std::uint64_t guid, int code) {
        link.Send(CMSG_RELOGIN_PLAYER, Make<pb::cmsg_relogin_player>("guid: {} code: {}", guid, code));
    }

    engine::io::HttpClient http_;
};

TEST_F(SignIn, DescriptionAndGateLeadToAPlayableNewPlayer) {
    EXPECT_EQ(Description().at("host"), "127.0.0.1");
    GameLink gate(Description().at("port").get<int>());
    gate.Send(CMSG_REQUEST_GATE);
    GameLink link(gate.Await<pb::smsg_request_gate>(SMSG_REQUEST_GATE).port());
    link.Send(CMSG_BEAT);

    const pb::smsg_login_player reply = link.SignIn("");
    const kez::player_t& player = reply.player();
    EXPECT_EQ(reply.server_time(), kSaturdayNoon);
    EXPECT_EQ(player.guid(), link.guid);
    EXPECT_GE(player.guid(), 1'000'000u);
    EXPECT_NE(player.name(), "");
    EXPECT_EQ(player.is_guide(), 1);
    ASSERT_EQ(reply.roles_size(), 1);
    EXPECT_EQ(player.role_on(), reply.roles(0).guid());
    EXPECT_THAT(player.role_guid(), ElementsAre(player.role_on()));
    EXPECT_THAT(player.avatar(), ElementsAre(player.avatar_on()));
    EXPECT_THAT(player.toukuang(), ElementsAre(player.toukuang_on()));
    EXPECT_THAT(player.box_ids(), ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(player.fashion_on(), ElementsAre(0, 0, 0, 0));
}

TEST_F(SignIn, TokensKeepTheirPlayersAcrossARestart) {
    GameLink link(port());
    const kez::player_t own = link.SignIn("").player();
    link.Send(CMSG_GUIDE);
    link.Await(SMSG_GUIDE);
    Restart([](Settings& settings) { settings.tutorial = false; });

    const kez::player_t again = GameLink(port()).SignIn("").player();
    EXPECT_EQ(again.guid(), own.guid());
    EXPECT_EQ(again.name(), own.name());
    EXPECT_EQ(again.is_guide(), 0);
    const kez::player_t other = GameLink(port()).SignIn("other").player();
    EXPECT_NE(other.guid(), own.guid());
    EXPECT_EQ(other.is_guide(), 0);
}

TEST_F(SignIn, AccountServiceAndGameServerAgreeOnPasswords) {
    const std::string name = "雪人'; --";
    const auto account = [&](const char* password) {
        return engine::io::HttpForm{{"username", name}, {"password", password}};
    };
    const auto change = [&](const char* from, const char* to) {
        return Post("chpwd", {{"username", name}, {"old_password", from}, {"new_password", to}});
    };
    EXPECT_EQ(Post("login", account("a&b =c")), "-2");
    EXPECT_EQ(Post("reg", account("")), "-1");
    EXPECT_EQ(Post("reg", {{"username", "short"}, {"password", "x"}}), "-1");
    EXPECT_EQ(Post("reg", account("a&b =c")), "0");
    EXPECT_EQ(Post("reg", account("thief")), "-2");
    EXPECT_EQ(change("guess", "thief"), "-3");
    EXPECT_EQ(change("a&b =c", ""), "-1");
    EXPECT_EQ(change("a&b =c", "second"), "0");
    EXPECT_EQ(Post("login", account("a&b =c")), "-3");
    EXPECT_EQ(Post("login", account("second")), "0");

    GameLink link(port());
    link.Send(CMSG_LOGIN, Make<pb::cmsg_login>("username: \"{}\" password: 'a&b =c'", name));
    EXPECT_THAT(link.AwaitError(), Says("Server_wrong_password"));
    link.Send(CMSG_LOGIN_PLAYER);
    EXPECT_THAT(link.AwaitError(), Says("Server_sign_in_first"));
    link.Send(CMSG_LOGIN, Make<pb::cmsg_login>("username: \"{}\" password: 'second'", name));
    const std::uint64_t guid = link.Await<pb::smsg_login>(SMSG_LOGIN).acc().guid();
    EXPECT_EQ(link.StoredPlayer().guid(), guid);
}

TEST_F(SignIn, WrongPasswordsSlowDownTheirAccountAndAddressForAWhile) {
    ASSERT_EQ(Post("reg", {{"username", "snowman"}, {"password", "right"}}), "0");
    ASSERT_EQ(Post("reg", {{"username", "iceberg"}, {"password", "right"}}), "0");
    GameLink link(port());
    const auto sign_in = [&](const char* name, const char* password) {
        link.Send(CMSG_LOGIN, Make<pb::cmsg_login>("username: '{}' password: '{}'", name, password));
    };
    for (int guess = 0; guess < Backoff::kFreeTries; ++guess) {
        sign_in("snowman", "wrong");
        EXPECT_THAT(link.AwaitError(), Says("Server_wrong_password"));
    }
    sign_in("snowman", "right");
    EXPECT_THAT(link.AwaitError(), Says("Server_too_many_tries"));
    EXPECT_EQ(Post("login", {{"username", "snowman"}, {"password", "right"}}), "-4")
        << "unheard, and not called wrong";
    sign_in("iceberg", "right");
    EXPECT_THAT(link.AwaitError(), Says("Server_too_many_tries")) << "the address waits too";
    EXPECT_EQ(GameLink(port()).SignIn("token").player().guid(),
              GameLink(port()).SignIn("token").player().guid())
        << "tokens need no password";

    now_ += Backoff::kFirstWaitMs;
    sign_in("snowman", "wrong");
    EXPECT_THAT(link.AwaitError(), Says("Server_wrong_password"));
    now_ += Backoff::kFirstWaitMs;
    sign_in("snowman", "right");
    EXPECT_THAT(link.AwaitError(), Says("Server_too_many_tries")) << "each wrong one doubles the wait";
    now_ += Backoff::kLongestWaitMs;
    sign_in("snowman", "right");
    link.Await<pb::smsg_login>(SMSG_LOGIN);
}

// A hash takes 16 MiB, which the thread that made it keeps for the next: the sixteen HTTP threads made them,
// and a few dozen sign-ins by password left the server holding half a gibibyte, while one address had eight
// hashes under way at once.
TEST_F(SignIn, PasswordsAreHashedOnFewThreadsAndOneAddressHasFewUnderWay) {
    ASSERT_EQ(Post("reg", {{"username", "snowman"}, {"password", "right"}}), "0");
    const auto held = [] {
        const struct mallinfo2 now = mallinfo2();
        return now.arena + now.hblkhd;
    };
    const std::size_t before = held();
    const std::string form = "username=snowman&password=right";
    const std::string request =
        "POST /account/login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(form.size()) + "\r\n\r\n" + form;
    constexpr int kAddresses = 4;
    constexpr int kEach = 8;
    std::vector<std::future<std::string>> answers;
    for (int address = 0; address < kAddresses; ++address) {
        for (int each = 0; each < kEach; ++each) {
            answers.push_back(std::async(std::launch::async, [&, source = "127.0.1." +
                                                                          std::to_string(address + 1)] {
                const std::string answer = Exchange(server_->settings().http_port, source.c_str(), request);
                return answer.substr(answer.find("\r\n\r\n") + 4);
            }));
        }
    }
    std::multiset<std::string> heard;
    for (auto& answer : answers) heard.insert(answer.get());
    EXPECT_EQ(heard.count("0") + heard.count("-4"), heard.size());
    EXPECT_GT(heard.count("-4"), 0u) << "an address has no more under way than its free tries";
    constexpr std::size_t kHash = 16 << 20;
    EXPECT_LT(held() - before, 8 * kHash) << "and the hashing threads are few";
    EXPECT_EQ(Post("login", {{"username", "snowman"}, {"password", "right"}}), "0");
}

// Guesses sent in one go all arrive before the hash of the first is done.
TEST_F(SignIn, GuessesSentTogetherAreSlowedDownAsIfSentOneByOne) {
    ASSERT_EQ(Post("reg", {{"username", "snowman"}, {"password", "right"}}), "0");
    GameLink link(port());
    const auto guess = [](const char* password) {
        return game::BuildFrame(
            CMSG_LOGIN, game::Encode(Make<pb::cmsg_login>("username: 'snowman' password: '{}'", password)));
    };
    std::string burst;
    for (int wrong = 0; wrong < 2 * Backoff::kFreeTries; ++wrong) burst += guess("wrong");
    link.SendBytes(burst + guess("right"));

    std::vector<std::string> answers;
    for (int reply = 0; reply <= 2 * Backoff::kFreeTries; ++reply) {
        const game::Frame frame = link.Next();
        ASSERT_EQ(frame.opcode, SMSG_ERROR) << "the right password got in after " << reply << " guesses";
        answers.push_back(game::Decode<pb::smsg_error>(frame.body).text());
    }
    EXPECT_EQ(std::ranges::count(answers, game::Config::get_t_script_str("Server_wrong_password")),
              Backoff::kFreeTries)
        << "only the free tries are heard";
    EXPECT_EQ(std::ranges::count(answers, game::Config::get_t_script_str("Server_too_many_tries")),
              Backoff::kFreeTries + 1);
    now_ += Backoff::kFirstWaitMs;
    link.Send(CMSG_LOGIN, Make<pb::cmsg_login>("username: 'snowman' password: 'right'"));
    link.Await<pb::smsg_login>(SMSG_LOGIN);
}

TEST_F(SignIn, OneAddressMakesNewPlayersOnlySoFast) {
    const auto sign_in = [&](const std::string& token) {
        GameLink link(port());
        link.Send(CMSG_WEB_LOGIN, Make<pb::cmsg_web_login>("token: '{}'", token));
        return link.Next();
    };
    int made = 0;
    while (sign_in(fmt::format("newcomer {}", made)).opcode == SMSG_WBE_LOGIN) ++made;
    EXPECT_EQ(made, 30);
    EXPECT_EQ(sign_in("newcomer 0").opcode, SMSG_WBE_LOGIN) << "a known token is no new player";
    GameLink late(port());
    late.Send(CMSG_WEB_LOGIN, Make<pb::cmsg_web_login>("token: 'late'"));
    EXPECT_THAT(late.AwaitError(), Says("Server_too_many_players"));
    EXPECT_EQ(Post("reg", {{"username", "latecomer"}, {"password", "right"}}), "-4")
        << "nor by a name, which signs in to a new player as well";
    now_ += 2'000;
    EXPECT_EQ(sign_in("late").opcode, SMSG_WBE_LOGIN);
    now_ += 2'000;
    EXPECT_EQ(Post("reg", {{"username", "latecomer"}, {"password", "right"}}), "0");
}

// Every read of a request waited only a few seconds, but a client that sent a byte just inside each wait held
// its worker for the ten minutes that a whole request could take, and a few such clients held all four
// workers: nobody else could sign in by password or fetch a file for as long as they went on.
TEST_F(SignIn, RequestsSentByTheByteHoldNoOtherAddressUpAndEndAtTheirDeadline) {
    const std::uint16_t port = server_->settings().http_port;
    constexpr std::size_t kSlow = HttpServer::kWorkers + 4;
    std::vector<std::future<std::string>> slow;
    for (std::size_t client = 0; client < kSlow; ++client) {
        slow.push_back(
            std::async(std::launch::async, SendByTheByte, port, "127.0.0.2", std::chrono::seconds(4)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(Post("login", {{"username", "nobody"}, {"password", "guess"}}), "-2");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3));
    for (auto& answer : slow) answer.get();
    Restart([](Settings& settings) { settings.http_headers_deadline = std::chrono::seconds(1); });
    slow.clear();
    for (std::size_t client = 0; client < kSlow; ++client) {
        slow.push_back(std::async(std::launch::async, SendByTheByte, server_->settings().http_port,
                                  "127.0.0.2", std::chrono::seconds(20)));
    }
    // Those beyond what one address may have waiting are told at once that the server is busy; the others
    // are served in turn, and each is cut off at its deadline.
    for (auto& answer : slow) EXPECT_THAT(answer.get(), testing::MatchesRegex("HTTP/1.1 (400|503) .*"));
}

TEST_F(SignIn, NewPlayersTakeNamesThatNobodyHasYet) {
    // A fifth of the names that the parts allow are the robots', so newcomers would often meet their own.
    constexpr int kRobots = 12;
    constexpr int kNewcomers = 8;
    Restart([](Settings& settings) { settings.robots = kRobots; });
    std::optional<GameLink> link;
    for (int made = 0; made < kNewcomers; ++made) {
        link.emplace(port());
        link->SignIn(fmt::format("newcomer {}", made));
    }
    link->Send(CMSG_RANK, Make<pb::cmsg_rank>("id: 2"));
    const kez::rank_t board = link->Await<pb::smsg_rank>(SMSG_RANK).rank();
    const std::set<std::string> names(board.name().begin(), board.name().end());
    ASSERT_EQ(board.name_size(), kRobots + kNewcomers);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(board.name_size()))
        << fmt::format("{}", fmt::join(board.name(), ", "));
}

TEST_F(SignIn, SecretsReachNeitherTheDiskNorTheLog) {
    ASSERT_EQ(Post("reg", {{"username", "snowman"}, {"password", "secret-password"}}), "0");
    GameLink(port()).SignIn("secret-token");

    std::string written = log_.text();
    for (const auto& file : std::filesystem::directory_iterator(folder_.path()))
        written += engine::io::ReadFile(file.path());
    EXPECT_NE(written.find("snowman"), std::string::npos);
    EXPECT_EQ(written.find("secret-"), std::string::npos);
}

TEST_F(SignIn, EchoedAccountCannotNameAnotherPlayer) {
    GameLink victim(port()), link(port());
    victim.SignIn("victim");
    link.SignIn("mine");
    link.Send(CMSG_LOGIN_PLAYER, Make<pb::cmsg_login_player>("acc {{ guid: {} }}", victim.guid));
    EXPECT_EQ(link.Await<pb::smsg_login_player>(SMSG_LOGIN_PLAYER).player().guid(), link.guid);
}

TEST_F(SignIn, ReconnectCodeOutlivesTheSocketAndTheServer) {
    GameLink first(port());
    first.SignIn("token");
    server_->DropConnections();
    first.AwaitClose();
    Restart();

    GameLink second(port());
    Reconnect(second, first.guid, first.reconnect_code ^ 1);
    EXPECT_EQ(second.AwaitError().code(), static_cast<int>(ERROR_LOGIN_CODE));
    Reconnect(second, first.guid, first.reconnect_code);
    EXPECT_EQ(second.Await<pb::smsg_login_player>(SMSG_LOGIN_PLAYER).player().guid(), first.guid);
}

TEST_F(SignIn, AnOverlongTokenIsRefused) {
    GameLink link(port());
    link.Send(CMSG_WEB_LOGIN, Make<pb::cmsg_web_login>("token: '{}'", std::string(4097, 't')));
    EXPECT_THAT(link.AwaitError(), Says("Server_bad_request"));
    EXPECT_NE(GameLink(port()).SignIn(std::string(4096, 't')).player().guid(), 0u);
}

TEST_F(SignIn, TextThatIsNotUtf8IsLoggedOncePerConnection) {
    pb::cmsg_web_login bad;
    bad.set_token(
        "snow\xff\xfe"
        "ball");
    testing::internal::CaptureStderr();
    GameLink first(port()), second(port());
    for (int i = 0; i < 3; ++i) {
        first.Send(CMSG_WEB_LOGIN, bad);
        first.Await<pb::smsg_web_login>(SMSG_WBE_LOGIN);
    }
    second.Send(CMSG_WEB_LOGIN, bad);
    second.Await<pb::smsg_web_login>(SMSG_WBE_LOGIN);
    const std::string library_log = testing::internal::GetCapturedStderr();

    const std::string log = log_.text();
    std::size_t warnings = 0;
    for (auto at = log.find("not UTF-8"); at != std::string::npos; at = log.find("not UTF-8", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 2u);
    EXPECT_THAT(library_log, Not(HasSubstr("UTF-8")));
}

TEST_F(SignIn, AReconnectCodeIsVoidAfterAFewWrongGuesses) {
    GameLink first(port());
    first.SignIn("token");
    GameLink guesser(port());
    for (int guess = 1; guess <= Accounts::kMostReconnectTries; ++guess) {
        Reconnect(guesser, first.guid, first.reconnect_code ^ guess);
        EXPECT_EQ(guesser.AwaitError().code(), static_cast<int>(ERROR_LOGIN_CODE));
    }
    Reconnect(guesser, first.guid, first.reconnect_code);
    EXPECT_EQ(guesser.AwaitError().code(), static_cast<int>(ERROR_LOGIN_CODE));

    GameLink again(port());
    again.SignIn("token");
    Reconnect(guesser, again.guid, again.reconnect_code);
    EXPECT_EQ(guesser.Await<pb::smsg_login_player>(SMSG_LOGIN_PLAYER).player().guid(), first.guid);
}

// A stranger may name any guid at all, and a count kept for each would grow for as long as he goes on.
TEST(ReconnectCodes, GuessesForGuidsOfNoAccountHoldNoMemory) {
    constexpr int kGuesses = 100'000;
    constexpr std::size_t kMostGrowth = 1 << 20;
    const test::TempFolder folder;
    Database database(folder.path());
    Accounts accounts(database, LoadOrCreateServerKey(folder.path()));
    const std::uint64_t player = accounts.AddToken("token");
    const std::int32_t code = accounts.IssueReconnectCode(player);
    const auto held = [] { return mallinfo2().uordblks; };

    const std::size_t before = held();
    for (int guess = 0; guess < kGuesses; ++guess)
        EXPECT_FALSE(accounts.IsReconnectCode(player + 1 + static_cast<std::uint64_t>(guess), code));
    EXPECT_LT(held() - std::min(before, held()), kMostGrowth);
    EXPECT_TRUE(accounts.IsReconnectCode(player, code));
}

// What the server stored was hashed with the key it held, so a key file that holds no key is kept as it is
// for its owner to decide; and no more of it is read than a key, whatever its size.
TEST(ServerKey, AFileThatHoldsNoKeyIsAClearErrorAndIsKeptAsItIs) {
    namespace fs = std::filesystem;
    for (const std::uintmax_t size : {0u, 31u, 33u, 256u << 20}) {
        const test::TempFolder folder;
        const std::string path = folder.path() + "/server.key";
        engine::io::WriteFile(path, std::string(std::min<std::uintmax_t>(size, 33), 'k'));
        fs::resize_file(path, size);
        test::HeapWatch heap;
        EXPECT_THAT([&] { LoadOrCreateServerKey(folder.path()); },
                    testing::ThrowsMessage<std::runtime_error>(
                        HasSubstr(path + " should hold a key of 32 bytes; remove it to make a new one")))
            << size;
        EXPECT_LT(heap.Stop(), 1u << 20) << size;
        EXPECT_EQ(fs::file_size(path), size);
    }
}

// Servers started at once in one folder must agree on the key, and none may read one that is not yet whole.
TEST(ServerKey, ServersStartedAtOnceInOneFolderShareOneWholeKey) {
    namespace fs = std::filesystem;
    constexpr int kServers = 8;
    for (int round = 0; round < 20; ++round) {
        const test::TempFolder folder;
        std::vector<std::future<std::string>> keys;
        for (int i = 0; i < kServers; ++i)
            keys.push_back(
                std::async(std::launch::async, [&] { return LoadOrCreateServerKey(folder.path()); }));
        std::set<std::string> distinct;
        for (auto& key : keys) distinct.insert(key.get());
        ASSERT_EQ(distinct.size(), 1u);
        EXPECT_EQ(distinct.begin()->size(), 32u);
        EXPECT_EQ(LoadOrCreateServerKey(folder.path()), *distinct.begin());
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(SignIn, StoredSecretsNeedTheServersKeyWhichOnlyItsOwnerMayRead) {
    namespace fs = std::filesystem;
    const std::string folder = folder_.path() + "/fresh";
    Restart([&](Settings& settings) { settings.data_dir = folder; });
    const std::uint64_t guid = GameLink(port()).SignIn("secret-token").player().guid();

    const auto mode = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(folder), fs::perms::owner_all);
    EXPECT_EQ(mode(folder + "/server.sqlite"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(folder + "/server.key"), fs::perms::owner_read | fs::perms::owner_write);
    std::string stored;
    for (const char* file : {"/server.sqlite", "/server.sqlite-wal"}) {
        if (fs::exists(folder + file)) stored += engine::io::ReadFile(folder + file);
    }
    EXPECT_THAT(stored, Not(HasSubstr(engine::io::Sha256Hex("secret-token"))));

    // A player whose token was stored as its bare digest keeps their account.
    Database database(folder);
    database.Run("UPDATE accounts SET token_hash = ? WHERE guid = ?",
                 {engine::io::Sha256Hex("secret-token"), guid});
    Restart();
    EXPECT_EQ(GameLink(port()).SignIn("secret-token").player().guid(), guid);
    EXPECT_EQ(GameLink(port()).SignIn("secret-token").player().guid(), guid);
}

TEST_F(SignIn, SecondSignInOustsTheFirstAndVoidsItsCode) {
    GameLink first(port()), second(port());
    first.SignIn("token");
    second.SignIn("token");

    EXPECT_EQ(first.AwaitError().code(), static_cast<int>(ERROR_LOGIN_OTHER));
    first.Send(CMSG_CHECKDATA);
    EXPECT_THAT(first.AwaitError(), Says("Server_sign_in_first"));
    Reconnect(first, first.guid, first.reconnect_code);
    EXPECT_EQ(first.AwaitError().code(), static_cast<int>(ERROR_LOGIN_CODE));
    EXPECT_THAT(second.Drain(), ElementsAre());
}

TEST_F(SignIn, DaysAndWeeksTurnAtMidnightInTheServersZone) {
    GameLink link(port());
    link.SignIn("token");
    const auto after_playing_and_waiting = [&](std::uint64_t milliseconds) {
        server_->EditPlayer(link.guid, [](kez::player_t& player) {
            player.set_box_zd_num(2);
            player.set_battle_gold(70);
        });
        now_ += milliseconds;
        const kez::player_t player = link.SignIn("token").player();
        return std::pair(player.box_zd_num(), player.battle_gold());
    };
    EXPECT_EQ(after_playing_and_waiting(12 * kHour - 1), std::pair(2, 70)) << "still Saturday";
    EXPECT_EQ(after_playing_and_waiting(1), std::pair(0, 70)) << "Sunday";
    EXPECT_EQ(after_playing_and_waiting(24 * kHour), std::pair(0, 0)) << "Monday";
    EXPECT_EQ(after_playing_and_waiting(kHour), std::pair(2, 70)) << "still Monday";
}

TEST_F(SignIn, BadRequestsAreRefusedAndBadFramesCloseOnlyTheirLink) {
    GameLink link(port()), vandal(port());
    link.SignIn(std::string(4000, 'k'));  // Compressed, there and back.
    link.Send(CMSG_RECHARGE);
    EXPECT_THAT(link.AwaitError(), Says("Server_unsupported"));
    link.SendBytes(game::BuildFrame(CMSG_LIBAO, "\x0a\x7f"));
    EXPECT_THAT(link.AwaitError(), Says("Server_bad_request"));

    vandal.SendBytes(std::string(8, '\xff'));
    vandal.AwaitClose();
    EXPECT_EQ(link.StoredPlayer().guid(), link.guid);
}

TEST_F(SignIn, OnlyASignedInLinkMaySendLargeFrames) {
    std::mt19937 random(7);
    std::string noise(20 * 1024, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    const std::string announced = game::BuildFrame(CMSG_RECHARGE, noise).substr(0, 100);
    const std::string inflating = game::BuildFrame(CMSG_RECHARGE, std::string(1 << 20, 'x'));
    for (const std::string& frame : {announced, inflating}) {
        GameLink stranger(port());
        stranger.SendBytes(frame);
        stranger.AwaitClose();
    }
    GameLink player(port());
    player.SignIn("ann");
    player.SendBytes(inflating);
    EXPECT_THAT(player.AwaitError(), Says("Server_unsupported"));
}

// A body inflates up to a thousandfold on the server's thread, which every player waits on: eight links that
// sent bodies of 16 KB that inflate to 16 MiB kept another player's answers waiting 948 ms at the median.
TEST_F(SignIn, WhatOneAddressSendsIsInflatedOnlySoFast) {
    GameLink player(port());
    player.SignIn("ann");
    const std::string bomb = game::BuildFrame(CMSG_RECHARGE, std::string(game::kMaxBodySize, 'x'));
    ASSERT_LT(bomb.size(), game::kMaxBodySize / 512);
    std::string bombs;
    for (int copy = 0; copy < 10; ++copy) bombs += bomb;
    player.SendBytes(bombs);
    player.AwaitClose();
    int inflated = 0;
    for (const opclient_t opcode : player.TakeArrived()) inflated += opcode == SMSG_ERROR;
    EXPECT_LE(inflated, 2);

    GameLink other(port());
    other.SignIn("bob");
    other.Send(CMSG_CHECKDATA);
    other.Await(SMSG_CHECKDATA);
}

// A client that asked and never read had every answer kept for it, up to 128 MiB a link outside the server's
// budget: eight such links grew the server by 553 MiB in a minute, and stayed open.
TEST_F(SignIn, ALinkThatReadsNothingOfItsAnswersIsClosedBeforeTheyPileUp) {
    const int socket = ConnectFrom(static_cast<std::uint16_t>(port()));
    ASSERT_GE(socket, 0);
    const auto send_all = [&](const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t done = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0) return false;
            sent += static_cast<std::size_t>(done);
        }
        return true;
    };
    ASSERT_TRUE(
        send_all(game::BuildFrame(CMSG_WEB_LOGIN, game::Encode(Make<pb::cmsg_web_login>("token: 'ann'"))) +
                 game::BuildFrame(CMSG_LOGIN_PLAYER)));
    // Far more answers than the network and the link's bound hold together; the requests stop once it is
    // closed.
    const std::string requests = [] {
        std::string many;
        for (int request = 0; request < 1000; ++request) many += game::BuildFrame(CMSG_CHECKDATA);
        return many;
    }();
    test::HeapWatch heap;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up && send_all(requests)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(std::chrono::steady_clock::now(), give_up) << "still open";
    EXPECT_LT(heap.Stop(), std::size_t{16} << 20) << "held for it";
    close(socket);

    GameLink ann(port());
    ann.SignIn("ann");
    EXPECT_EQ(ann.StoredPlayer().guid(), ann.guid);
}

/// Signs in by token over a connection from `source`, and returns the opcode of the answer.
opclient_t SignInFrom(std::uint16_t port, const char* source, const std::string& token) {
    const int socket = ConnectFrom(port, source);
    const std::string request =
        game::BuildFrame(CMSG_WEB_LOGIN, game::Encode(Make<pb::cmsg_web_login>("token: '{}'", token)));
    send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    game::FrameReader reader;
    std::array<char, 4096> bytes{};
    for (ssize_t got; (got = recv(socket, bytes.data(), bytes.size(), 0)) > 0;) {
        reader.Append(std::string_view(bytes.data(), got));
        if (const auto frame = reader.Next()) {
            close(socket);
            return frame->opcode;
        }
    }
    close(socket);
    return opclient_t{};
}

// Nothing held back signed-in links: 256 of them from one address, each beating now and then, took every
// connection the server takes, and every newcomer's was reset, from wherever it came.
TEST_F(SignIn, OneAddressSignsInAClassroomAtMostAndLeavesRoomForOthers) {
    std::deque<GameLink> classroom;
    for (int pupil = 0; pupil < 32; ++pupil) {
        classroom.emplace_back(port()).SignIn("pupil" + std::to_string(pupil));
        now_ += 2'000;  // New players come from one address only so fast.
    }
    GameLink late(port());
    late.Send(CMSG_WEB_LOGIN, Make<pb::cmsg_web_login>("token: 'late'"));
    EXPECT_THAT(late.AwaitError(), Says("Server_full_here"));
    EXPECT_EQ(SignInFrom(static_cast<std::uint16_t>(port()), "127.0.0.2", "elsewhere"), SMSG_WBE_LOGIN);

    // A player signed in here still signs in anew, which takes the place of his other link, and one who
    // leaves makes room.
    GameLink again(port());
    again.SignIn("pupil0");
    EXPECT_EQ(again.guid, classroom.front().guid);
    classroom.pop_back();
    const auto signed_in = [&] {
        // The server may not have seen the other link close yet.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (SignInFrom(static_cast<std::uint16_t>(port()), "127.0.0.1", "late") == SMSG_WBE_LOGIN)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    EXPECT_TRUE(signed_in());
}

// Each refused request wrote a line, so a flood of them filled the disk as fast as it came.
TEST_F(SignIn, RefusalsAreLoggedAtABoundedRateWithACountOfThoseLeftOut) {
    GameLink link(port());
    link.SignIn("ann");
    constexpr int kRefused = 1000;
    for (int request = 0; request < kRefused; ++request) link.Send(CMSG_RECHARGE);
    for (int request = 0; request < kRefused; ++request)
        EXPECT_THAT(link.AwaitError(), Says("Server_unsupported"));
    const auto lines = [&](const std::string& wanted) {
        const std::string text = log_.text();
        int count = 0;
        for (auto at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) ++count;
        return count;
    };
    const int written = lines("server: refused CMSG_RECHARGE");
    EXPECT_LE(written, RefusalLog::kBurst + 1);

    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    link.Send(CMSG_RECHARGE);
    EXPECT_THAT(link.AwaitError(), Says("Server_unsupported"));
    const std::string text = log_.text();
    const auto count = text.rfind(" more lines of refusals were left out of the log");
    ASSERT_NE(count, std::string::npos);
    const auto start = text.rfind("server: ", count) + std::string("server: ").size();
    EXPECT_GE(std::stoi(text.substr(start, count - start)), kRefused - written);
    EXPECT_EQ(lines("server: refused CMSG_RECHARGE"), written + 1);
}

TEST_F(SignIn, NoRequestWithRandomFieldsMakesAHandlerFail) {
    GameLink link(port());
    link.SignIn("token");
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        for (int opcode = static_cast<int>(CMSG_SINGLE_BATTLE); opcode <= static_cast<int>(CMSG_BOX_INFO);
             ++opcode) {
            // Tags 1 and 2 as numbers, from the smallest to the most extreme.
            pb::msg_battle_code body;
            body.set_zhen(static_cast<int>(random()) >> (round * 3 % 32));
            body.set_code(static_cast<int>(random()) >> (random() % 32));
            link.Send(opclient_t{opcode}, body);
        }
        link.Drain();
    }
    EXPECT_THAT(log_.text(), Not(HasSubstr("failed")));
}

TEST_F(SignIn, NoRequestWithRandomContentsMakesAHandlerFail) {
    GameLink link(port());
    link.SignIn("token");
    std::mt19937_64 random(5);
    const google::protobuf::DescriptorPool& contracts = *google::protobuf::DescriptorPool::generated_pool();
    for (int round = 0; round < 20; ++round) {
        for (int opcode = static_cast<int>(CMSG_REQUEST_GATE); opcode <= static_cast<int>(CMSG_BOX_INFO);
             ++opcode) {
            // Requests carry the contract named like their opcode, where there is one.
            const std::string name = game::OpcodeName(opclient_t{opcode});
            std::string lower(name.size(), ' ');
            std::ranges::transform(name, lower.begin(), [](char c) { return std::tolower(c); });
            const auto* contract = contracts.FindMessageTypeByName("protocol.game." + lower);
            // A sign-in would change the player that the link speaks for.
            if (!contract || opcode <= static_cast<int>(CMSG_WEB_LOGIN)) continue;
            const std::unique_ptr<google::protobuf::Message> request(
                google::protobuf::MessageFactory::generated_factory()->GetPrototype(contract)->New());
            test::FillRandomly(*request, random);
            link.Send(opclient_t{opcode}, *request);
        }
        link.Drain();
    }
    EXPECT_EQ(link.StoredPlayer().guid(), link.guid);
    EXPECT_THAT(log_.text(), Not(HasSubstr("failed")));
}

TEST_F(SignIn, ServerThatCannotStartSaysWhy) {
    const Settings taken = server_->settings();
    const std::string file = folder_.Write("file", "");
    const std::string free = folder_.path() + "/free";
    const std::pair<Settings, std::string> cases[] = {
        {{.data_dir = free, .http_port = taken.http_port}, std::to_string(taken.http_port)},
        {{.data_dir = free, .game_port = taken.game_port}, std::to_string(taken.game_port)},
        {{.data_dir = free, .battle_port = taken.battle_port}, std::to_string(taken.battle_port)},
        {{.data_dir = file + "/below"}, file},
        {{.data_dir = taken.data_dir}, "\"" + taken.data_dir + "\" is in use by another copy of the program"},
        {{.data_dir = free, .battle = {.teams = 3, .team_size = 7}}, "20 players"},
    };
    for (const auto& [settings, complaint] : cases) {
        const auto start = [&settings = settings] { Server server(settings); };
        EXPECT_THAT(start, testing::ThrowsMessage<std::exception>(HasSubstr(complaint)));
    }
}

// The copy that holds the folder may be in the middle of a write to its database: one that opened the
// database first would wait on that write and then fail with "database is locked", having made or changed
// files that are the other copy's.
TEST_F(SignIn, ServerRefusedAFolderInUseLeavesItUntouched) {
    const std::string held = folder_.path() + "/held";
    std::filesystem::create_directory(held);
    const engine::io::FolderHold other_copy(held);
    const auto start = [&held] { Server server({.data_dir = held}); };
    EXPECT_THAT(start, testing::ThrowsMessage<std::exception>(HasSubstr("is in use by another copy")));
    EXPECT_TRUE(std::filesystem::is_empty(held));
}

}  // namespace
}  // namespace localserver
