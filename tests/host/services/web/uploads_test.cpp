/*
 * Sends files through UploadFileList to a local server and to a scripted one, and checks progress,
 * completions, attempts and what the log may show. With the NONE service an upload asks for an
 * address (create), PUTs the bytes there and reports them (done); with OSS the bytes go to the
 * object store by PUT. The fixture's counters run on from one upload to the next, so a test sets
 * completions_ back to 0 before it calls UploadAll again. The request builders are checked by
 * themselves at the end, without a network.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/io/digest.h"
#include "host/services/web/upload_api.h"
#include "host/services/web/upload_file_list.h"
#include "localserver/server.h"
#include "tests/host/support/host_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin::Web {
namespace {

using testing::HasSubstr;
using testing::Not;

// Log lines add up over a whole test as well, so a LogCount after several uploads covers all of
// them.
class UploadsTest : public test::HostWorld {
protected:
    /// Uploads the files and waits until the list says it is complete.
    std::shared_ptr<UploadFileList> UploadAll(const UploadConfig& config,
                                              const std::vector<std::string>& paths) {
        auto list = std::make_shared<UploadFileList>();
        for (const auto& path : paths) list->Upload(config, path);
        // The listeners are in place before OnStart, so they hear the first report too.
        list->AddProgressListener([this](float progress) { progress_.push_back(progress); });
        list->AddCompletionListener([this] { ++completions_; });
        list->OnStart();
        // A list completes even when its files failed; completionCount tells how many succeeded. A
        // count left over from an earlier run would end this wait at once.
        EXPECT_TRUE(PumpUntil([&] { return completions_ > 0; }));
        // A few steps more give a second, unwanted completion report time to show up in
        // completions_.
        Step(3);
        return list;
    }

    test::TempFolder folder_;
    std::vector<float> progress_;
    int completions_ = 0;
};

TEST_F(UploadsTest, FilesReachTheUploadServiceAndTheObjectStore) {
    localserver::Server server(localserver::Settings{.data_dir = folder_.path() + "/server"});
    // 3145728 bytes make a body that does not fit in one small write, and the name with a space
    // and an ampersand has to be escaped in the done request's query.
    const std::vector<std::string> files = {folder_.Write("a.png", std::string(3 << 20, 'a')),
                                            folder_.Write("b b&c.png", "b"), folder_.Write("c.bin", "ccc")};
    const UploadConfig service{.isOn = true,
                               .service = UploadConfig::Service::NONE,
                               .name = "ann",
                               .url = server.url(),
                               .pid = "7",
                               .sid = "1",
                               .token = "secret-token"};
    const auto list = UploadAll(service, files);
    EXPECT_EQ(list->completionCount, 3);
    EXPECT_EQ(completions_, 1);
    ASSERT_FALSE(progress_.empty());
    EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
    EXPECT_EQ(progress_.back(), 1.0f);
    EXPECT_EQ(LogCount("Upload Completion:"), 3);
    EXPECT_THAT(log_.text(), Not(HasSubstr("secret-token")));
    EXPECT_THAT(log_.text(), Not(HasSubstr("/upload/"))) << "no pre-signed address in the log";

    // The service kept them by their content: the done answer's address serves the bytes.
    httplib::Client client(server.url().substr(0, server.url().size() - 1));
    // Asks about the file again under the name it was uploaded with, "android/b b&c.png", since an
    // ampersand left as it is would start a new parameter.
    const auto done = client.Post("/avatar/resource/v1/matter/done?name=android%2Fb%20b%26c.png",
                                  {{"userid", "ann"}, {"pid", "7"}}, "", "application/json");
    const auto matter = nlohmann::json::parse(done->body);
    ASSERT_EQ(matter["code"], 200) << done->body;
    const std::string url = matter["data"]["url"];
    EXPECT_EQ(client.Get(url.substr(server.url().size() - 1).c_str())->body, "b");

    progress_.clear();
    completions_ = 0;
    // For the object store, name is the bucket, pid the key's id and sid the secret that signs.
    // The secret itself must stay out of the log.
    const UploadConfig store{.isOn = true,
                             .service = UploadConfig::Service::OSS,
                             .name = "bucket",
                             .url = server.url() + "store",
                             .pid = "glimmock-local",
                             .sid = "glimmock-local-secret"};
    EXPECT_EQ(UploadAll(store, {files[0]})->completionCount, 1);
    // The name in this line is the tag the store answered with, quotes included. The local server
    // uses the MD5 of the content.
    EXPECT_EQ(LogCount("Put object:\"" + engine::io::Md5Hex(std::string(3 << 20, 'a')) + "\" succeeded"), 1);
    EXPECT_THAT(log_.text(), Not(HasSubstr("glimmock-local-secret")));

    completions_ = 0;
    UploadConfig guessed = store;
    // A wrong secret changes the signature, so the store answers 403. The refusal is retried up to
    // the limit, and each attempt logs it.
    guessed.sid = "guessed";
    EXPECT_EQ(UploadAll(guessed, {files[1]})->completionCount, 0);
    EXPECT_EQ(LogCount("Failed with error code: 403"), UploadHandle::kMaxAttempts);
}

/// A stand-in service that answers as the test says.
class ScriptedService {
public:
    // The routes are set before the thread starts, and the port is bound before that, so url() is
    // valid as soon as the constructor returns.
    ScriptedService() {
        server.Post(R"(/avatar/resource/v1/matter/delete/)",
                    [](const auto&, auto& response) { response.set_content("{}", "application/json"); });
        server.Post(R"(/avatar/resource/v1/matter/create/)", [this](const auto&, auto& response) {
            const std::lock_guard lock(mutex);
            // Turns away as many creates as the test asked for, then answers normally.
            if (creates_refused > 0) {
                --creates_refused;
                response.status = 503;
                return;
            }
            // The reply is made while the lock is held, so a test can replace create_reply between
            // two requests.
            response.set_content(create_reply(url("/put/1?sig=xyz")), "application/json");
        });
        // Routes match the path alone, so the link's "?sig=xyz" still ends up here.
        server.Put(R"(/put/1)", [this](const httplib::Request& request, auto& response) {
            const std::lock_guard lock(mutex);
            put_content_type = request.get_header_value("Content-Type");
            response.set_content("", "text/plain");
        });
        server.Put(R"(/store/.*)", [this](const auto&, auto& response) {
            const std::lock_guard lock(mutex);
            response.set_header("ETag", store_tag);
            response.set_content("", "text/plain");
        });
        server.Post(R"(/avatar/resource/v1/matter/done)", [this](const auto&, auto& response) {
            const std::lock_guard lock(mutex);
            response.set_content(done_reply, "application/json");
        });
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::jthread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    // Stopping lets listen_after_bind return. thread_ is the last member and so is destroyed
    // first, which joins it before the server and the answers its handlers read are gone.
    ~ScriptedService() { server.stop(); }

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The default answer is one the client accepts. Its Content-Type has two values, to show which
    // of them the PUT carries.
    std::function<std::string(const std::string&)> create_reply = [](const std::string& link) {
        return nlohmann::json{
            {"code", 200},
            {"data", {{"headers", {{"Content-Type", {"image/png", "image/jpeg"}}}}, {"up_link", link}}}}
            .dump();
    };
    /// Guards the answers, which the test changes while the server's threads read them.
    std::mutex mutex;
    std::string done_reply = R"({"code":200,"msg":"","data":{}})";
    int creates_refused = 0;
    std::string put_content_type;
    /// What the object store calls what it took.
    std::string store_tag;
    httplib::Server server;

private:
    int port_ = 0;
    std::jthread thread_;
};

TEST_F(UploadsTest, AnAttemptFailsUnlessEveryStepIsAccepted) {
    ScriptedService service;
    const std::string file = folder_.Write("x.png", "x");
    const UploadConfig config{
        .service = UploadConfig::Service::NONE, .name = "ann", .url = service.url(), .pid = "7"};

    service.mutex.lock();
    // Two refused creates and a third that passes make one completed file and two retry lines.
    service.creates_refused = 2;
    service.mutex.unlock();
    EXPECT_EQ(UploadAll(config, {file})->completionCount, 1);
    EXPECT_EQ(LogCount("重试："), 2);
    service.mutex.lock();
    EXPECT_EQ(service.put_content_type, "image/png") << "the first value of each header";
    service.mutex.unlock();
    EXPECT_THAT(log_.text(), Not(HasSubstr("sig=xyz")));

    completions_ = 0;
    service.mutex.lock();
    // The HTTP status is still 200 here; only the code inside the body declines.
    service.done_reply = R"({"code":500,"msg":"storage full"})";
    service.mutex.unlock();
    EXPECT_EQ(UploadAll(config, {file})->completionCount, 0) << "a 200 that declines in its code";
    EXPECT_EQ(LogCount("资源上传错误:" + file), 1);
    // Only the whole number 200 is a success. Text, an array in place of an object, and 200.5,
    // which would become 200 if cut to an integer, all fail.
    for (const std::string reply : {R"({"code":"200"})", R"([200])", R"({"code":200.5})"}) {
        completions_ = 0;
        service.mutex.lock();
        service.done_reply = reply;
        service.mutex.unlock();
        EXPECT_EQ(UploadAll(config, {file})->completionCount, 0) << reply;
    }
    // A reply is held whole: one longer than any text the launcher takes fails as it comes.
    completions_ = 0;
    service.mutex.lock();
    // The message alone is 16777216 bytes, exactly the limit, so the JSON around it takes the
    // reply past it.
    service.done_reply = R"({"code":200,"msg":")" + std::string(16 << 20, 'x') + R"("})";
    service.mutex.unlock();
    EXPECT_EQ(UploadAll(config, {file})->completionCount, 0) << "a reply past the largest text";
    EXPECT_GT(LogCount("the answer is larger than " + std::to_string(16 << 20) + " bytes"), 0);

    completions_ = 0;
    service.mutex.lock();
    // The done reply is made acceptable again, so that the empty up_link is the only reason left
    // to fail.
    service.done_reply = R"({"code":200,"msg":"","data":{}})";
    service.create_reply = [](const std::string&) {
        return R"({"code":200,"data":{"headers":{},"up_link":""}})";
    };
    service.mutex.unlock();
    EXPECT_EQ(UploadAll(config, {file})->completionCount, 0) << "no address for the bytes";

    completions_ = 0;
    EXPECT_EQ(UploadAll(config, {folder_.path() + "/missing.png"})->completionCount, 0)
        << "an unreadable file";
    // The file is read anew for every attempt, so each one logs that it cannot.
    EXPECT_EQ(LogCount("cannot read " + folder_.path() + "/missing.png"), UploadHandle::kMaxAttempts);

    auto empty = std::make_shared<UploadFileList>();
    // An empty path is not queued at all, and uploadCount stays 0.
    empty->Upload(config, "");
    EXPECT_EQ(empty->uploadCount, 0);
}

TEST_F(UploadsTest, AnObjectThatTheStoreTookIsUploadedWhateverItsTag) {
    ScriptedService service;
    service.mutex.lock();
    // The tag is not the MD5 of the bytes sent, so an upload that compared the two would fail
    // here.
    service.store_tag = R"("kept-by-another-key")";  // as a store that keeps objects encrypted names them
    service.mutex.unlock();
    const UploadConfig store{.service = UploadConfig::Service::OSS,
                             .name = "bucket",
                             .url = service.url("/store"),
                             .pid = "id",
                             .sid = "secret"};
    EXPECT_EQ(UploadAll(store, {folder_.Write("x.png", "x")})->completionCount, 1);
    EXPECT_EQ(LogCount(R"(Put object:"kept-by-another-key" succeeded)"), 1);
}

TEST_F(UploadsTest, ListenersCanLeaveAtAnyTime) {
    auto list = std::make_shared<UploadFileList>();
    // The file does not exist, so the upload ends in failure without a server. The listeners are
    // told all the same.
    list->Upload({.service = UploadConfig::Service::NONE}, folder_.path() + "/missing.png");
    int heard = 0, left = 0, stayed = 0;
    // Declared ahead of the listener, which captures it by reference. The number is assigned once
    // AddProgressListener returns, before OnStart lets anything be reported.
    int self = 0;
    self = list->AddProgressListener([&](float) {
        ++heard;
        list->RemoveProgressListener(self);
    });
    list->AddProgressListener([&](float) { ++stayed; });
    // Taken off before the start, so it must not be called at all.
    list->RemoveCompletionListener(list->AddCompletionListener([&] { ++left; }));
    list->AddCompletionListener([&] { ++completions_; });
    list->OnStart();
    ASSERT_TRUE(PumpUntil([&] { return completions_ > 0; }));
    // The listener after it must still be called in that round and later ones: a removal during
    // the reports must not disturb the others.
    EXPECT_EQ(heard, 1) << "it took itself off while it ran";
    EXPECT_GT(stayed, 1);
    EXPECT_EQ(left, 0);
}

TEST(UploadApi, BuildsTheServicesRequests) {
    const UploadConfig config{
        .name = "ann", .url = "https://assets.example/", .pid = "7", .sid = "1", .token = "t"};
    const auto done = UploadApi::RequestDone(config, "android/a b&c.png");
    EXPECT_EQ(done.url, "https://assets.example/avatar/resource/v1/matter/done?name=android%2Fa%20b%26c.png");
    EXPECT_EQ(done.headers, (engine::io::HttpHeaders{{"Content-Type", "application/json;charset=utf-8"},
                                                     {"Authorization", "t"},
                                                     {"userid", "ann"},
                                                     {"pid", "7"}}));
    // The body is present but empty, which is not the same as a request without one.
    EXPECT_EQ(*done.body, "");
    const auto create =
        UploadApi::RequestCreate(config, "android/a.png", "0cc175b9c0f1b6a831c399e269772661", 1);
    // The service reads its members in this order.
    EXPECT_EQ(
        *create.body,
        R"({"name":"android/a.png","md5":"0cc175b9c0f1b6a831c399e269772661","size":1,"type":"application/octet-stream"})");
    EXPECT_EQ(*UploadApi::RequestDelete(config, "0cc1", "android/a.png").body,
              R"({"sid":"1","pid":"7","name":"android/a.png","md5":"0cc1"})");
    // The PUT carries the first value of each header the answer names, in the answer's order.
    const auto put = UploadApi::RequestUpload(
        R"({"data":{"up_link":"http://s/u","headers":{"X-Z":["1","2"],"Content-Type":["image/png"]}}})",
        std::make_shared<const std::string>("x"));
    ASSERT_TRUE(put);
    EXPECT_EQ(put->headers, (engine::io::HttpHeaders{{"X-Z", "1"}, {"Content-Type", "image/png"}}));

    const auto bytes = std::make_shared<const std::string>("x");
    // An unusable answer gives an empty result and no exception: text that is not JSON, no data,
    // no headers, and a header whose value is not a list.
    for (const std::string reply : {"not json", R"({"code":200})", R"({"data":{"up_link":"http://s/u"}})",
                                    R"({"data":{"up_link":"http://s/u","headers":{"A":"b"}}})"})
        EXPECT_FALSE(UploadApi::RequestUpload(reply, bytes)) << reply;
}

}  // namespace
}  // namespace Tavrin::Web
