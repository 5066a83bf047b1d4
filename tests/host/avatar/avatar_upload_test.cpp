/*
 * Drives avatar uploads over loopback HTTP and looks at what the callback, the service and the log
 * each receive. The fixture starts the upload coroutine, pumps frames until the callback has run,
 * and returns what it was given. The success case talks to the local server, while failed
 * transfers and odd replies come from a canned service. Which one is used hangs on the shared
 * AvatarSetting::address, so that has to be set before an upload starts.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/io/digest.h"
#include "host/avatar/avatar_upload.h"
#include "host/core/client_tools.h"
#include "localserver/server.h"
#include "tests/host/avatar/avatar_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin::Avatar {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Answers creates with the reply it is given, in which "UP_LINK" stands for its own transfer address;
/// refuses every transfer, and counts what reaches it.
class CannedService {
public:
    explicit CannedService(std::string create_reply, std::string transfer_reply = "disk full")
        : reply_(std::move(create_reply)), transfer_reply_(std::move(transfer_reply)) {
        server_.Post("/avatar/resource/v1/matter/create", [this](const auto&, auto& response) {
            ++requests_;
            // The reply is filled in per request, on the server's thread, because the port that
            // url() needs is known only after the bind below. A reply without the mark goes out
            // unchanged.
            std::string reply = reply_;
            if (const auto at = reply.find("UP_LINK"); at != std::string::npos)
                reply.replace(at, 7, url() + "transfer");
            response.set_content(reply, "application/json");
        });
        server_.Put("/transfer", [this](const auto&, auto& response) {
            ++requests_;
            response.status = 507;
            response.set_content(transfer_reply_, "text/plain");
        });
        server_.Post("/avatar/resource/v1/matter/done", [this](const auto&, auto& response) {
            ++requests_;
            response.set_content(R"({"code":200,"msg":""})", "application/json");
        });
        // The port is bound before the thread starts, so url() holds as soon as the constructor
        // returns. The wait that follows keeps a short-lived service from being stopped before its
        // loop has begun.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::jthread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // The thread's function takes no stop token, so the join in the jthread's destructor would
    // wait forever unless the server's loop is ended here first.
    ~CannedService() { server_.stop(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int requests() const { return requests_; }

private:
    const std::string reply_;
    const std::string transfer_reply_;
    httplib::Server server_;
    int port_ = 0;
    std::atomic<int> requests_ = 0;
    // Declared last and so destroyed first: the thread is joined while the server and the strings
    // its handlers read still exist.
    std::jthread thread_;
};

class AvatarUploadTest : public test::AvatarWorld {
protected:
    // The address is left to the test, which knows it only once its server is up.
    AvatarUploadTest() {
        AvatarSetting::user = "4";
        AvatarSetting::pid = 1;
    }

    struct Outcome {
        int calls = 0;
        std::shared_ptr<UploadAssetResponse> response;
        std::string failure;
    };

    Outcome Upload(const std::string& name, const std::string& bytes, std::string md5 = {}) {
        // An empty digest stands for the true one of the bytes; one that is given goes out as it
        // is, so that a test can send a wrong one.
        if (md5.empty()) md5 = engine::io::Md5Hex(bytes);
        Outcome outcome;
        // The callback writes into a local by reference, which is why this method pumps frames
        // until it has been called.
        Client::Tools::StartCoroutine(AvatarExtension::UploadAsset(
            RequestCreateFileData(name, md5, "image/png", "2", static_cast<std::int32_t>(bytes.size())),
            std::make_shared<const std::string>(bytes),
            [&outcome](std::shared_ptr<UploadAssetResponse> response, std::exception_ptr failure) {
                ++outcome.calls;
                outcome.response = std::move(response);
                if (failure) outcome.failure = FailureOf(failure);
            }));
        EXPECT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
        // A second call of the callback would come in a later frame. These three give it the time
        // to show, so that a count of 1 means once and not just at least once.
        Step(3);
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    test::TempFolder folder_;
};

TEST_F(AvatarUploadTest, AFileIsAnnouncedSentAndConfirmed) {
    localserver::Server server(localserver::Settings{.data_dir = folder_.path() + "/server"});
    AvatarSetting::address = server.url();
    const std::string bytes = "\x89PNG picture bytes";
    // The space and the ampersand would not survive if the name were put unescaped into a query,
    // so finding it whole in the reply shows that it travelled intact.
    const auto outcome = Upload("a b&c_icon.png", bytes);
    ASSERT_TRUE(outcome.response) << outcome.failure;
    EXPECT_EQ(outcome.response->code, 200);
    EXPECT_EQ(Str(outcome.response->data.name), "a b&c_icon.png");
    EXPECT_EQ(Str(outcome.response->data.md5), engine::io::Md5Hex(bytes));
    EXPECT_EQ(outcome.response->data.size, static_cast<int>(bytes.size()));

    // The server's url ends in a slash that the client's origin must not have. The path asked for
    // below starts at that same slash, hence the size() - 1 in both places.
    httplib::Client client(server.url().substr(0, server.url().size() - 1));
    const std::string url = Str(outcome.response->data.url);
    ASSERT_TRUE(url.starts_with(server.url()));
    EXPECT_EQ(client.Get(url.substr(server.url().size() - 1))->body, bytes);
    EXPECT_EQ(LogCount(server.url() + "avatar/resource/v1/matter/create {\"sid\":\"1\",\"name\""), 1);
    EXPECT_THAT(log_.text(), Not(HasSubstr("/upload/"))) << "the pre-signed address stays out of the log";
}

TEST_F(AvatarUploadTest, RefusalsAndUnreadableRepliesReachTheCallbackOnce) {
    localserver::Server server(localserver::Settings{.data_dir = folder_.path() + "/server"});
    AvatarSetting::address = server.url();
    const auto refused = Upload("x.png", "bytes", "not-an-md5");
    EXPECT_FALSE(refused.response);
    EXPECT_THAT(refused.failure, HasSubstr("\n"));
    EXPECT_THAT(refused.failure, HasSubstr("a create names the file"));

    {
        // This create already describes a file and gives no transfer address. As the service
        // refuses transfers, getting a response shows that the upload ended with the create.
        CannedService held(R"({"code":200,"msg":"","data":{"matter":{"id":"9","name":"x.png","md5":"abc",)"
                           R"("size":5,"url":"http://files/x.png","object":"o"}}})");
        AvatarSetting::address = held.url();
        const auto outcome = Upload("x.png", "bytes");
        ASSERT_TRUE(outcome.response) << outcome.failure;
        EXPECT_EQ(Str(outcome.response->data.url), "http://files/x.png");
        EXPECT_FALSE(outcome.response->data.id.has_value()) << "a held file's description keeps no id";
        EXPECT_FALSE(outcome.response->data.object.has_value());
    }
    {
        CannedService busy(R"({"code":503,"msg":"busy"})");
        AvatarSetting::address = busy.url();
        // With a code other than 200, the service's message is the whole failure text.
        EXPECT_EQ(Upload("x.png", "bytes").failure, "busy");
    }
    {
        CannedService mute(R"({"code":200,"msg":""})");
        AvatarSetting::address = mute.url();
        EXPECT_THAT(Upload("x.png", "bytes").failure, HasSubstr("said nothing"));
    }
    {
        CannedService full(R"({"code":200,"msg":"","data":{"up_link":"UP_LINK","headers":{"x-sig":["s"]}}})");
        AvatarSetting::address = full.url();
        EXPECT_THAT(Upload("x.png", "bytes").failure, HasSubstr("\ndisk full"));
        // The two are the create and the refused transfer; a confirmation would have made it
        // three.
        EXPECT_EQ(full.requests(), 2) << "a refused transfer is never confirmed";
    }
    {
        // A reply is held whole: one longer than any text the launcher takes fails as it comes.
        constexpr std::size_t kLargestReply = 16 << 20;
        // The message alone is 16777216 characters, exactly the limit. The 21 characters of JSON
        // around it take the reply over.
        CannedService endless(R"({"code":200,"msg":")" + std::string(kLargestReply, 'x') + R"("})");
        AvatarSetting::address = endless.url();
        EXPECT_THAT(Upload("x.png", "bytes").failure,
                    HasSubstr("the answer is larger than " + std::to_string(kLargestReply) + " bytes"));
    }
    {
        CannedService garbled("not json");
        AvatarSetting::address = garbled.url();
        const auto outcome = Upload("x.png", "bytes");
        EXPECT_FALSE(outcome.response);
        // The words are the JSON parser's own, so only their presence is checked.
        EXPECT_FALSE(outcome.failure.empty());
    }
}

TEST_F(AvatarUploadTest, ARefusedTransferIsLoggedWithoutTheStoragesAnswer) {
    CannedService quoting(R"({"code":200,"msg":"","data":{"up_link":"UP_LINK","headers":{}}})",
                          "<Error>SignatureDoesNotMatch for /transfer?Signature=s3cr3t</Error>");
    AvatarSetting::address = quoting.url();
    std::shared_ptr<UploadAssetResponse> response;
    bool ended = false;
    // The lambda takes pointers instead of capturing: its closure is a temporary that is gone
    // after this statement, while the coroutine's parameters live on in its frame.
    Client::Tools::StartCoroutine(
        [](std::shared_ptr<UploadAssetResponse>* stored, bool* done) -> engine::Routine {
            co_await AvatarExtension::UploadPicture("x.png", std::make_shared<const std::string>("bytes"),
                                                    stored);
            *done = true;
        }(&response, &ended));
    ASSERT_TRUE(PumpUntil([&] { return ended; }));
    EXPECT_FALSE(response);
    EXPECT_EQ(LogCount("[ERROR] "), 1) << log_.text();
    EXPECT_THAT(log_.text(), Not(HasSubstr("s3cr3t")));
}

TEST_F(AvatarUploadTest, AnUploadThatIsNeverRunSendsNothing) {
    CannedService service(R"({"code":200,"msg":""})");
    AvatarSetting::address = service.url();
    bool called = false;
    {
        // The routine is made but never handed to StartCoroutine, and is destroyed at the end of
        // this scope. The frames stepped afterwards would show a request or a callback if making
        // it had been enough to start it.
        engine::Routine upload = AvatarExtension::UploadAsset(
            RequestCreateFileData("x.png", "abc", "image/png", "2", 5),
            std::make_shared<const std::string>("bytes"), [&called](auto, auto) { called = true; });
    }
    Step(3);
    EXPECT_EQ(service.requests(), 0);
    EXPECT_FALSE(called);
}

TEST(AvatarUploadHeadersTest, TheLastValueOfANameIsSent) {
    engine::io::HttpCall call;
    // A name comes with a list of values, of which the call keeps one: {"a", "b"} ends up as "b".
    const HeaderLists headers = {{"Content-Type", {"a", "b"}}, {"x-sig", {"s"}}};
    AvatarExtension::SetRequestHeaders(&call, &headers);
    EXPECT_EQ(call.headers, (engine::io::HttpHeaders{{"Content-Type", "b"}, {"x-sig", "s"}}));
    AvatarExtension::SetRequestHeaders(nullptr, &headers);
    const HeaderLists none;
    AvatarExtension::SetRequestHeaders(&call, &none);
    // An empty list adds nothing and does not clear what was set before, so the two headers stay.
    EXPECT_EQ(call.headers.size(), 2u);
}

}  // namespace
}  // namespace Tavrin::Avatar
