#include "engine/io/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/x509.h>

#include "engine/io/tcp.h"
#include "tests/engine/io/serving.h"
#include "tests/engine/io/wait_for.h"

namespace engine::io {
namespace {

using namespace std::chrono_literals;
using test::Serving;
using testing::HasSubstr;

HttpResponse Finish(HttpRequest request) {
    test::WaitFor([&] { return request.Poll(); });
    return request.response();
}

TEST(HttpClient, GetsPostsAndReportsFailures) {
    httplib::Server server;
    server.Get("/file",
               [](const auto&, auto& reply) { reply.set_content(std::string("a\0b", 3), "text/plain"); });
    server.Get("/moved", [](const auto&, auto& reply) { reply.set_redirect("/file"); });
    server.Get("/trap", [](const auto&, auto& reply) { reply.set_redirect("file:///etc/hostname"); });
    server.Post("/moved", [](const auto&, auto& reply) { reply.set_redirect("/login", 307); });
    server.Post("/login", [](const auto& request, auto& reply) {
        reply.set_content(request.get_param_value("user") + "|" + request.get_param_value("word"),
                          "text/plain");
    });
    const Serving site(server);
    const HttpClient http;

    EXPECT_EQ(Finish(http.Get(site.Url("/moved"))).body, std::string("a\0b", 3));
    const HttpResponse posted =
        Finish(http.Post(site.Url("/login"), {{"user", "雪 +"}, {"word", "a&user=%41"}}));
    EXPECT_TRUE(posted.ok());
    EXPECT_EQ(posted.body, "雪 +|a&user=%41");

    EXPECT_THAT(Finish(http.Get(site.Url("/missing"))).error, HasSubstr("404"));
    EXPECT_THAT(Finish(http.Post(site.Url("/moved"), {{"word", "secret"}})).error, HasSubstr("307"));
    for (const std::string& url : {site.Url("/trap"), std::string("file:///etc/hostname"), std::string()}) {
        const HttpResponse response = Finish(http.Get(url));
        EXPECT_FALSE(response.ok()) << url;
        EXPECT_EQ(response.body, "") << url;
    }
}

TEST(HttpClient, ShowsProgressThenTimesOutOrIsAborted) {
    EventLoop loop;
    ConcurrentQueue<std::unique_ptr<TcpStream>> stalled;
    const TcpListener listener(loop, {"127.0.0.1"}, [&](auto stream) {
        stream->Start({});
        stream->Send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nab");
        stalled.Push(std::move(stream));
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port());

    HttpRequest request = HttpClient(60s).Get(url);
    test::WaitFor([&] { return request.Poll() || request.progress() > 0; });
    EXPECT_EQ(request.progress(), 0.25f);
    request.Abort();
    EXPECT_EQ(Finish(std::move(request)).error, "aborted");

    EXPECT_EQ(Finish(HttpClient(50ms).Get(url)).error, "timed out");
}

TEST(HttpClient, RefusesASelfSignedCertificate) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    httplib::SSLServer server(certificate.get(), key.get());
    const Serving site(server);

    EXPECT_THAT(Finish(HttpClient().Get(site.Url("/", "https"))).error, HasSubstr("certificate problem"));
}

}  // namespace
}  // namespace engine::io
