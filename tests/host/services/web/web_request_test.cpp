/*
 * Sends requests to a site on loopback and checks the answers, the failures and what the log shows
 * of them. Requests start in three ways: from a WebRequest, through the Client::Web callbacks, or
 * through WebService, which returns the task. The test thread pumps until a task completes while
 * the site's handlers run on threads of their own, so what both sides touch is locked, atomic or
 * waited for. The cases that need no site check how a request is put together and how secrets are
 * starred out of texts and addresses.
 */
#include "host/services/web/web_request.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <condition_variable>
#include <future>
#include <mutex>

#include "host/core/runnable_manager.h"
#include "host/services/web/client_web.h"
#include "host/services/web/log_mask.h"
#include "host/services/web/web_service.h"
#include "tests/host/support/host_world.h"

namespace Tavrin::Web {
namespace {

using testing::HasSubstr;
using testing::Not;

using ::test::FailureOf;

/// A site on loopback that records what reached it.
class Site {
public:
    Site() {
        // The server logs a request only after its answer has gone out, so a client can hold the answer
        // before the record exists: count arrivals first, and let readers wait for their records.
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            // Runs ahead of routing for every request. Unhandled passes the request on to its
            // route.
            const std::lock_guard lock(mutex_);
            ++arrived_;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.set_logger([this](const httplib::Request& request, const httplib::Response&) {
            {
                // The lock ends with this block, so a reader woken by the notify does not have to
                // wait for it.
                const std::lock_guard lock(mutex_);
                // A record reads like "PUT /echo [image/png] body"; without a Content-Type the
                // brackets are empty.
                seen_.push_back(request.method + " " + request.path + " [" +
                                request.get_header_value("Content-Type") + "] " + request.body);
            }
            recorded_.notify_all();
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::jthread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~Site() {
        // A handler still waiting in Held() would keep its server thread busy, and the stop and
        // join that follow would not finish.
        Release();
        server_.stop();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// How many requests have reached the site, answered or not.
    std::size_t arrived() const {
        const std::lock_guard lock(mutex_);
        return arrived_;
    }
    /// Keeps a handler's answer back until the test releases it, as a long transfer would.
    void Held() const { released_.wait(); }
    // Both a test and the destructor may call this. Setting a promise a second time throws, so
    // only the first call does it.
    void Release() {
        std::call_once(release_once_, [this] { release_.set_value(); });
    }
    /// Every request that has arrived so far, in the order they were answered.
    std::vector<std::string> seen() const {
        // Waits until there is a record for every arrival. If that takes longer than kRecordWait,
        // it returns what there is, and the test fails on its comparison and does not hang.
        std::unique_lock lock(mutex_);
        recorded_.wait_for(lock, kRecordWait, [this] { return seen_.size() >= arrived_; });
        return seen_;
    }

    httplib::Server server_;

private:
    static constexpr std::chrono::seconds kRecordWait{20};

    // Mutable because the const readers lock it too.
    mutable std::mutex mutex_;
    mutable std::condition_variable recorded_;
    std::size_t arrived_ = 0;
    std::promise<void> release_;
    // Taken from release_, so it has to be declared after it. It is shared so that several
    // handlers can wait on it at once.
    std::shared_future<void> released_ = release_.get_future().share();
    std::once_flag release_once_;
    std::vector<std::string> seen_;
    int port_ = 0;
    // The last member, so it is joined before the lock and the records it uses are destroyed.
    std::jthread thread_;
};

class WebRequestTest : public test::HostWorld {
protected:
    // The routes are added before a test sends its first request. Tests add their special ones in
    // the same way.
    WebRequestTest() {
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            // The answer shows both the method and the body that arrived, so "GET:" means that no
            // body came.
            response.set_content(request.method + ":" + request.body, "text/plain");
        };
        site_.server_.Get("/echo", echo);
        site_.server_.Post("/echo", echo);
        site_.server_.Put("/echo", echo);
        site_.server_.Delete("/echo", echo);
        site_.server_.Get("/missing", [](const auto&, auto& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        site_.server_.Get("/slow", [](const auto&, auto& response) {
            // Long enough for a second request to be started while the first is still under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content("late", "text/plain");
        });
    }

    // The assertion returns from this helper only. The test goes on, with the failure recorded.
    template <class Task>
    void Finish(const std::shared_ptr<Task>& task) {
        ASSERT_TRUE(PumpUntil([&] { return task->state() == Execute::RunState::Completed; }));
    }

    Site site_;
};

TEST_F(WebRequestTest, SendsEachMethodWithItsBodyAndNoContentTypeUnlessOneIsSet) {
    const auto post = std::make_shared<WebRequest>(site_.Url("/echo"), WebMethod::POST);
    Finish(post->OnStart());
    EXPECT_EQ(post->runnable()->result(), "POST:");

    const auto put = std::make_shared<WebRequest>(site_.Url("/echo"), WebMethod::PUT);
    // The length is given because these are raw bytes, not text. SetHeadder returns the request,
    // so the calls can be chained.
    put->SetHeadder("Content-Type", "image/png").UploadData(std::string("\x89PNG", 4));
    Finish(put->OnStart());
    EXPECT_EQ(put->runnable()->result(), std::string("PUT:\x89PNG", 8));

    const auto get = std::make_shared<WebRequest>(site_.Url("/echo"), WebMethod::GET);
    // A body set on a GET is not sent, but it is still logged, which the masking checks below rely
    // on.
    get->UploadData(std::string("{\"password\":\"hunter2\",\"user\":\"ann\"}"));
    Finish(get->OnStart());
    EXPECT_EQ(get->runnable()->result(), "GET:") << "a GET carries no body";

    const auto seen = site_.seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "POST /echo [] ");
    // 22 characters of text and the 4 bytes of the body make 26.
    EXPECT_EQ(seen[1], std::string("PUT /echo [image/png] \x89PNG", 26));
    EXPECT_THAT(log_.text(), HasSubstr("\"user\":\"ann\"")) << "the body is logged";
    EXPECT_THAT(log_.text(), Not(HasSubstr("hunter2"))) << "its secrets are not";
    EXPECT_THAT(log_.text(), Not(HasSubstr("PNG"))) << "nor an upload's bytes, nor its answer";
}

/// A record as callers hand one over for a body.
struct VersionCheck {
    std::string platform;
    int build = 0;
};
// The JSON library finds this function through the namespace of its argument, so it has to stay in
// the same namespace as VersionCheck.
void to_json(engine::Json& json, const VersionCheck& check) {
    json = {{"platform", check.platform}, {"build", check.build}};
}

TEST(WebRequest, AnObjectGoesAsItsJsonAndKeepsAContentTypeSetBefore) {
    WebRequest plain("http://127.0.0.1/", WebMethod::POST);
    plain.UploadData(VersionCheck{"Android", 3});
    // The members keep the order in which to_json names them; sorted by name, build would come
    // first.
    EXPECT_EQ(plain.data(), R"({"platform":"Android","build":3})");
    // Passing an object adds the JSON type only when no Content-Type is set. Set beforehand, as
    // below, it stays.
    EXPECT_EQ(plain.headers(), (HeaderMap{{"Content-Type", "application/json"}}));

    WebRequest typed("http://127.0.0.1/", WebMethod::POST);
    typed.SetHeadder("Content-Type", "text/plain").UploadData(VersionCheck{"Android", 4});
    EXPECT_EQ(typed.headers(), (HeaderMap{{"Content-Type", "text/plain"}}));
    // A header cannot be replaced: setting the same name again throws.
    EXPECT_THROW(typed.SetHeadder("Content-Type", "text/html"), std::invalid_argument);
}

TEST_F(WebRequestTest, TheFacadePostsDataAsJsonWithItsHeadersAndHandsOnTheTask) {
    site_.server_.Post("/token", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("X-Token") + ":" + request.body, "text/plain");
    });
    std::vector<std::string> answers;
    const auto keep = [&](std::shared_ptr<TextTask> task) { answers.push_back(task->result()); };
    Client::Web::POST(site_.Url("/echo"), {{"platform", "0"}}, keep);
    // The second request starts only after the first was answered, which fixes the order of
    // answers and of the site's records.
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
    Client::Web::POST(site_.Url("/token"), {{"n", 1}}, {{"X-Token", "t0k"}}, keep);
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{R"(POST:{"platform":"0"})", R"(t0k:{"n":1})"}));
    EXPECT_EQ(site_.seen()[0], R"(POST /echo [application/json] {"platform":"0"})");

    const auto upload = Client::Web::UploadData(site_.Url("/echo"), {'h', 'i'});
    EXPECT_EQ(upload->method(), WebMethod::PUT);
    // runnable() stays empty until OnStart, so the caller can still add headers.
    EXPECT_FALSE(upload->runnable()) << "handed back unstarted";
}

TEST_F(WebRequestTest, AHeaderTheTransportRefusesIsSkippedAndNamedWithoutItsValue) {
    site_.server_.Get("/id", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("X-Id"), "text/plain");
    });
    const auto request = std::make_shared<WebRequest>(site_.Url("/id"), WebMethod::GET);
    // The space makes the first name invalid. The request goes out without that header, and the
    // log names it but not its value.
    request->SetHeadder("Bad Name", "hunter2").SetHeadder("X-Id", "7");
    const auto task = request->OnStart();
    Finish(task);
    EXPECT_EQ(task->result(), "7") << "the other headers still went";
    const std::string log = log_.text();
    EXPECT_THAT(log, Not(HasSubstr("hunter2")));
    const auto refused = log.find("[INFO] Bad Name,a header name may hold only");
    ASSERT_NE(refused, std::string::npos) << log;
    // The refusal must come before the line that logs the request itself.
    EXPECT_LT(refused, log.find("[INFO] GET," + site_.Url("/id"))) << "set before the request is logged";
}

TEST_F(WebRequestTest, AFailedExchangeRecordsTheErrorAndTheBody) {
    const auto request = std::make_shared<WebRequest>(site_.Url("/missing"), WebMethod::GET);
    const auto task = request->OnStart();
    Finish(task);
    ASSERT_TRUE(task->exception());
    // The failure holds the status and, after a line break, the body of the answer.
    EXPECT_EQ(FailureOf(task->exception()), "HTTP status 404\nno such page");
    EXPECT_EQ(LogCount("[ERROR] HTTP status 404\nno such page"), 1);

    // 7 matches no method, so the request fails through its task, with a message and without
    // reaching the site.
    const auto bad = std::make_shared<WebRequest>(site_.Url("/echo"), static_cast<WebMethod>(7));
    Finish(bad->OnStart());
    EXPECT_EQ(FailureOf(bad->runnable()->exception()), "unsuport method:7");
    EXPECT_EQ(site_.seen().size(), 1u) << "nothing sent";

    const auto duplicate = std::make_shared<WebRequest>(site_.Url("/echo"), WebMethod::POST);
    duplicate->SetHeadder("X-A", "1");
    EXPECT_THROW(duplicate->SetHeadder(HeaderMap{{"X-B", "2"}, {"X-A", "3"}, {"X-C", "4"}}),
                 std::invalid_argument);
    // The headers are added one by one in the order given, and nothing is undone: X-B is in before
    // X-A throws, and X-C is not reached.
    EXPECT_EQ(duplicate->headers(), (HeaderMap{{"X-A", "1"}, {"X-B", "2"}}));
}

TEST_F(WebRequestTest, AnAnswerPastTheLargestTextFailsAsItComes) {
    // Without end, and without a length: only what arrives can be counted. The count is made before the
    // server's threads are, which the thread sanitizer could not otherwise tell, as the handler runs inside
    // the library that it does not see into.
    static std::atomic<std::uint64_t> sent;
    // Set back for the case that the test runs more than once in a process, since a static keeps
    // its value.
    sent = 0;
    site_.server_.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            const std::string piece(64 * 1024, 'e');
            if (!sink.write(piece.data(), piece.size())) return false;
            sent += piece.size();
            return true;
        });
    });
    const auto task = WebService::Get(site_.Url("/endless"));
    Finish(task);
    ASSERT_TRUE(task->exception());
    EXPECT_THAT(
        FailureOf(task->exception()),
        HasSubstr("the answer is larger than " + std::to_string(WebRequest::kLargestAnswer) + " bytes"));
    // What the sockets' buffers hold past the bound, and no more.
    EXPECT_LT(sent, WebRequest::kLargestAnswer + (std::uint64_t{16} << 20));
}

TEST_F(WebRequestTest, AnAnswerThatTricklesInFailsAtTheExchangesDeadline) {
    // A byte a second: never silent long enough to count as stalled. The flag is made before the server's
    // threads, as the count above is.
    static std::atomic<bool> gone;
    gone = false;
    site_.server_.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            // The write fails once the client has closed the connection, and that is how the test
            // learns that it was let go.
            if (!sink.write("t", 1)) {
                gone = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return true;
        });
    });
    const auto task = WebService::Get(site_.Url("/trickle"));
    // The wait has to outlast the deadline under test, so it adds 15 seconds to it.
    ASSERT_TRUE(PumpUntil([&] { return task->state() == Execute::RunState::Completed; },
                          WebRequest::kExchangeTime + std::chrono::seconds(15)));
    ASSERT_TRUE(task->exception());
    // At a byte a second at least three have come by the deadline, and the error keeps them after
    // its first line.
    EXPECT_THAT(FailureOf(task->exception()), testing::StartsWith("timed out\nttt")) << "with what had come";
    EXPECT_TRUE(PumpUntil([&] { return gone.load(); })) << "the connection was let go";
}

TEST_F(WebRequestTest, RequestsToOneUrlShareATaskUntilItHasFinished) {
    const auto first = std::make_shared<WebRequest>(site_.Url("/slow"), WebMethod::GET);
    const auto second = std::make_shared<WebRequest>(site_.Url("/slow"), WebMethod::GET);
    const auto task = first->OnStart();
    // The task is found by the address, so the second request joins the one that is still running.
    EXPECT_EQ(second->OnStart(), task);
    Finish(task);
    EXPECT_EQ(site_.seen().size(), 2u) << "both exchanges ran, one after the other";
    EXPECT_EQ(task->result(), "late");

    // Finished but not yet gone from the registry: a new request gets a task of its own that runs.
    const auto third = std::make_shared<WebRequest>(site_.Url("/slow"), WebMethod::GET);
    // A finished task must not be handed out again, or the new request would get the old answer
    // without being sent.
    const auto fresh = third->OnStart();
    EXPECT_NE(fresh, task);
    Finish(fresh);
    EXPECT_EQ(fresh->result(), "late");
}

TEST_F(WebRequestTest, TheServiceAppliesHeaderListsAndSharesDownloads) {
    site_.server_.Post("/typed/.*", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(
            request.get_header_value("Content-Type") + "|" + request.get_header_value("X-Id"), "text/plain");
    });
    site_.server_.Get("/held", [this](const auto&, auto& response) {
        site_.Held();
        response.set_content("late", "text/plain");
    });
    // A result is read as soon as its task completes: it is gone once the registry lets the task go.
    const auto json = WebService::Post(site_.Url("/typed/1"), "{}", "[]");
    Finish(json);
    // An empty header list leaves the default type for a post. The second half is empty because no
    // X-Id was set.
    EXPECT_EQ(json->result(), "application/json|");
    const auto typed =
        WebService::Post(site_.Url("/typed/2"), "{}",
                         R"([{"key":"Content-Type","value":"text/csv"},{"key":"X-Id","value":"7"}])");
    Finish(typed);
    // A Content-Type from the list takes the place of the default and does not clash with it.
    EXPECT_EQ(typed->result(), "text/csv|7");
    // A header list that cannot be used throws from the call itself, so there is no task to look
    // at.
    EXPECT_THROW(WebService::Get(site_.Url("/echo"), "{not json"), std::exception);
    EXPECT_THROW(WebService::Get(site_.Url("/echo"), R"([{"key":"X","value":"1"},{"key":"X","value":"2"}])"),
                 std::invalid_argument);

    // A second download of the URL while the first is under way, its request at the site, shares it.
    const std::size_t before = site_.arrived();
    const auto a = WebService::DownloadAssetBytes(site_.Url("/held"));
    ASSERT_TRUE(PumpUntil([&] { return site_.arrived() > before; }));
    const auto b = WebService::DownloadAssetBytes(site_.Url("/held"));
    EXPECT_EQ(a, b);
    site_.Release();
    Finish(a);
    EXPECT_EQ(std::string(a->result().begin(), a->result().end()), "late");
    const auto failed = WebService::DownloadAssetBytes(site_.Url("/missing"));
    Finish(failed);
    // Unlike a text request, a failed download reports the status without the answer's body.
    EXPECT_EQ(FailureOf(failed->exception()), "HTTP status 404");
    EXPECT_EQ(LogCount("[INFO] download failurefuly:" + site_.Url("/missing")), 1);
    EXPECT_EQ(LogCount("[ERROR]"), 0) << "a failed download is information";
    const auto seen = site_.seen();
    // Both calls were served by a single request, where two text requests to one address would
    // each be sent.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& line) { return line.starts_with("GET /held"); }),
              1);
}

TEST(LogMask, StarsOutSecretsInJsonFormsAndQueries) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"name":"ann","password":"p","data":{"up_link":"http://s/x?sig=1","headers":{}},"Token":"t"})",
         R"({"Token":"***","data":{"headers":{},"up_link":"***"},"name":"ann","password":"***"})"},
        {"username=ann&password=p%20q&x=1", "username=ann&password=***&x=1"},
        {"plain text with token inside", "plain text with token inside"},
        {"[{\"signature\":\"0xab\"}]", "[{\"signature\":\"***\"}]"},
    };
    for (const auto& [text, masked] : cases) EXPECT_EQ(MaskSecrets(text), masked) << text;
    // With false only the secret parameters are starred; with true the whole query goes, as for a
    // link whose query is its permission.
    EXPECT_EQ(MaskUrl("http://h/done?name=a&token=t", false), "http://h/done?name=a&token=***");
    EXPECT_EQ(MaskUrl("http://h/up/1?X-Expires=1&X-Signature=abc", true), "http://h/up/1?***");
}

}  // namespace
}  // namespace Tavrin::Web
