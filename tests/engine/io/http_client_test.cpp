/*
 * Drives the HTTP client against servers on this machine and checks what arrives at each end.
 * Well-behaved exchanges use an httplib server, while stalled or trickling answers are written by
 * hand through a TcpListener, which keeps control of every byte sent. A request makes its outcome
 * visible through Poll, so the tests poll until it returns true and then read the response. Limits
 * are tested by setting one of them short and leaving the others long, so the error shows which
 * one ended the request.
 */
#include "engine/io/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/io/tcp.h"
#include "tests/engine/io/serving.h"
#include "tests/engine/io/wait_for.h"

namespace engine::io {
namespace {

using namespace std::chrono_literals;
using test::Serving;
using testing::HasSubstr;

// Takes the request over and polls it to its end, so a named request has to be moved in and is
// gone afterwards. Tests that still need its progress after the end poll it themselves.
HttpResponse Finish(HttpRequest request) {
    test::WaitFor([&] { return request.Poll(); });
    return request.response();
}

TEST(HttpClient, EscapesAllButTheUnreservedCharactersOfAnAddressPart) {
    for (const auto& [text, escaped] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"AZaz09-._~", "AZaz09-._~"},
             {"a b+c&d=e/f?g#h%", "a%20b%2Bc%26d%3De%2Ff%3Fg%23h%25"},
             // Every byte of a UTF-8 sequence on its own, and the bytes at either end of the range.
             {"\xE9\x9B\xAA", "%E9%9B%AA"},
             {std::string_view("\0\x7F\xFF", 3), "%00%7F%FF"},
             {"", ""},
         }) {
        EXPECT_EQ(EscapeUrlPart(text), escaped) << escaped;
    }
}

TEST(HttpClient, GetsPostsAndReportsFailures) {
    httplib::Server server;
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a".
    server.Get("/file",
               [](const auto&, auto& reply) { reply.set_content(std::string("a\0b", 3), "text/plain"); });
    server.Get("/moved", [](const auto&, auto& reply) { reply.set_redirect("/file"); });
    // A server must not be able to lead the client from HTTP to a local file by redirecting it.
    server.Get("/trap", [](const auto&, auto& reply) { reply.set_redirect("file:///etc/hostname"); });
    // A 307 asks for the same method and body to be sent again elsewhere. The client is expected
    // to report it as a failure rather than pass the posted fields on.
    server.Post("/moved", [](const auto&, auto& reply) { reply.set_redirect("/login", 307); });
    server.Post("/login", [](const auto& request, auto& reply) {
        reply.set_content(request.get_param_value("user") + "|" + request.get_param_value("word"),
                          "text/plain");
    });
    const Serving site(server);
    const HttpClient http;

    EXPECT_EQ(Finish(http.Get(site.Url("/moved"))).body, std::string("a\0b", 3));
    // The second value would split into another "user" field if "&" went out unescaped, and "%41"
    // would turn into "A" if "%" did. Getting both back unchanged shows that each was escaped
    // exactly once.
    const HttpResponse posted =
        Finish(http.Post(site.Url("/login"), {{"user", "雪 +"}, {"word", "a&user=%41"}}));
    EXPECT_TRUE(posted.ok());
    EXPECT_EQ(posted.body, "雪 +|a&user=%41");

    EXPECT_THAT(Finish(http.Get(site.Url("/missing"))).error, HasSubstr("404"));
    EXPECT_THAT(Finish(http.Post(site.Url("/moved"), {{"word", "secret"}})).error, HasSubstr("307"));
    // Three ways to a non-HTTP address: by redirect, directly, and with no address at all. Each
    // has to end in an error and leave the body empty.
    for (const std::string& url : {site.Url("/trap"), std::string("file:///etc/hostname"), std::string()}) {
        const HttpResponse response = Finish(http.Get(url));
        EXPECT_FALSE(response.ok()) << url;
        EXPECT_EQ(response.body, "") << url;
    }
}

TEST(HttpClient, SendsRawBodiesAndOrderedHeadersWithEachMethod) {
    httplib::Server server;
    // Answers with method, body, Content-Type, X-First and X-Second joined by "|". An absent
    // header leaves its place empty, so a bare POST reads "POST||||".
    const auto echo = [](const httplib::Request& request, httplib::Response& reply) {
        std::string seen =
            request.method + "|" + request.body + "|" + request.get_header_value("Content-Type");
        for (const char* name : {"X-First", "X-Second"}) seen += "|" + request.get_header_value(name);
        reply.set_header("ETag", "\"tag\"");
        // The name goes out twice with different values, to pin down that a lookup by name yields
        // the first.
        reply.set_header("X-Twice", "first");
        reply.headers.emplace("X-Twice", "second");
        reply.set_content(seen, "text/plain");
    };
    server.Put("/echo", echo);
    server.Post("/echo", echo);
    server.Delete("/echo", echo);
    const Serving site(server);
    const HttpClient http;
    // Seven bytes with a zero before the closing brace, so a body treated as a C string would
    // arrive cut short. The pointer is shared by several requests, none of which may alter the
    // text.
    const auto body = std::make_shared<const std::string>(std::string("{\"a\":\0}", 7));

    HttpResponse put =
        Finish(http.Send({.method = HttpMethod::kPut,
                          .url = site.Url("/echo"),
                          .headers = {{"X-First", "1"}, {"Content-Type", "image/png"}, {"X-Second", "2"}},
                          .body = body}));
    EXPECT_EQ(put.body, "PUT|" + *body + "|image/png|1|2");
    EXPECT_EQ(put.Header("etag"), "\"tag\"");
    EXPECT_EQ(put.Header("X-Twice"), "first");

    EXPECT_EQ(Finish(http.Send({.method = HttpMethod::kPost, .url = site.Url("/echo"), .body = body})).body,
              "POST|" + *body + "|||")
        << "no Content-Type unless one is set";
    EXPECT_EQ(Finish(http.Send({.method = HttpMethod::kDelete, .url = site.Url("/echo"), .body = body})).body,
              "DELETE||||")
        << "a DELETE carries no body";

    // A name with a space and a value with a line break can't be sent as headers; the break would
    // start a second header line. The request still goes out without them, and the response lists
    // them in the order given.
    const HttpResponse refused =
        Finish(http.Send({.method = HttpMethod::kPost,
                          .url = site.Url("/echo"),
                          .headers = {{"Bad Name", "x"}, {"X-First", "a\r\nX-Second: b"}}}));
    EXPECT_EQ(refused.body, "POST||||");
    ASSERT_EQ(refused.refused_headers.size(), 2u);
    EXPECT_EQ(refused.refused_headers[0].first, "Bad Name");
    // The text reported with a refused header must not repeat the part after the line break.
    EXPECT_THAT(refused.refused_headers[1].second, testing::Not(HasSubstr("X-Second")));
}

TEST(HttpClient, ReportsUploadProgressAndKeepsADeadline) {
    httplib::Server server;
    server.Put("/take", [](const auto& request, auto& reply) {
        reply.set_content(std::to_string(request.body.size()), "text/plain");
    });
    const Serving site(server);
    const auto body = std::make_shared<const std::string>(std::size_t{8} << 20, 'x');
    // The client is a temporary that is gone after this statement, so the request has to carry on
    // without it.
    HttpRequest request =
        HttpClient().Send({.method = HttpMethod::kPut, .url = site.Url("/take"), .body = body});
    EXPECT_EQ(request.upload_progress(), 0.0f);
    std::vector<float> seen;
    test::WaitFor([&] {
        const bool done = request.Poll();
        // Read after Poll, so that the last value recorded is the one of the finished request,
        // which must be exactly 1.
        seen.push_back(request.upload_progress());
        return done;
    });
    EXPECT_EQ(request.response().body, std::to_string(body->size()));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0f);

    EventLoop loop;
    ConcurrentQueue<std::unique_ptr<TcpStream>> trickling;
    const TcpListener listener(loop, {"127.0.0.1"}, [&](auto stream) {
        stream->Start({});
        stream->Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nab");
        // The queue keeps the stream alive once the callback returns; if it were dropped here, the
        // request would end for want of a connection instead of by its deadline.
        trickling.Push(std::move(stream));
    });
    // Bytes keep coming, so only the deadline ends it.
    HttpRequest slow = HttpClient(60s).Send(
        {.url = "http://127.0.0.1:" + std::to_string(listener.port()), .deadline = 100ms});
    test::WaitFor([&] {
        // The stream is taken out, given one more byte and put back on each pass. The first passes
        // may find the queue empty, before the connection has been accepted.
        if (auto stream = trickling.Pop()) {
            (*stream)->Send("c");
            trickling.Push(std::move(*stream));
        }
        return slow.Poll();
    });
    EXPECT_EQ(slow.response().error, "timed out");
}

TEST(HttpClient, ShowsProgressThenTimesOutOrIsAborted) {
    EventLoop loop;
    ConcurrentQueue<std::unique_ptr<TcpStream>> stalled;
    const TcpListener listener(loop, {"127.0.0.1"}, [&](auto stream) {
        stream->Start({});
        // Two of the eight announced bytes arrive and then nothing more, which fixes the progress
        // at 2 / 8 = 0.25.
        stream->Send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nab");
        stalled.Push(std::move(stream));
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port());

    HttpRequest request = HttpClient(60s).Get(url);
    // Also stops if the request ends early, so that a failure shows in the checks below rather
    // than as an endless wait.
    test::WaitFor([&] { return request.Poll() || request.progress() > 0; });
    EXPECT_EQ(request.progress(), 0.25f);
    request.Abort();
    // An aborted request is still polled to its end like any other, and reports the abort as its
    // error.
    EXPECT_EQ(Finish(std::move(request)).error, "aborted");

    EXPECT_EQ(Finish(HttpClient(50ms).Get(url)).error, "timed out");
}

TEST(HttpClient, BoundsABodyAndHandsItToASinkInsteadOfKeepingIt) {
    httplib::Server server;
    server.Get("/sized", [](const auto&, auto& reply) { reply.set_content(std::string(1000, 's'), "x/y"); });
    // No length announced: only the bytes that come can be counted.
    server.Get("/chunked", [](const auto&, auto& reply) {
        reply.set_chunked_content_provider("x/y", [](std::size_t, httplib::DataSink& sink) {
            const std::string piece(100, 'c');
            for (int i = 0; i < 10; ++i) sink.write(piece.data(), piece.size());
            sink.done();
            return true;
        });
    });
    const Serving site(server);
    const HttpClient http;
    for (const std::string path : {"/sized", "/chunked"}) {
        const auto url = site.Url(path);
        // The limit is inclusive: 1000 bytes pass under a limit of 1000 and fail under 999. The
        // chunked answer reaches the same total as ten pieces of 100.
        EXPECT_EQ(Finish(http.Send({.url = url, .largest_body = 1000})).body.size(), 1000u) << path;
        const HttpResponse over = Finish(http.Send({.url = url, .largest_body = 999}));
        EXPECT_EQ(over.error, "the answer is larger than 999 bytes") << path;
        EXPECT_EQ(over.body, "") << path;

        // Declared before the request because the sink writes to it by reference for as long as
        // the request runs.
        std::string sunk;
        // An empty string from the sink means carry on; any other text stops the request and
        // becomes its error, as "disk full" does below.
        HttpRequest request = http.Send({.url = url, .sink = [&](std::string_view piece) {
                                             sunk += piece;
                                             return std::string();
                                         }});
        test::WaitFor([&] { return request.Poll(); });
        EXPECT_TRUE(request.response().ok()) << path;
        EXPECT_EQ(request.response().body, "") << "the sink has it";
        EXPECT_EQ(sunk, std::string(1000, path == "/sized" ? 's' : 'c'));
        EXPECT_EQ(request.progress(), 1.0f);

        const HttpResponse refused = Finish(
            http.Send({.url = url, .sink = [](std::string_view) { return std::string("disk full"); }}));
        EXPECT_EQ(refused.error, "disk full") << path;
    }
}

TEST(HttpClient, GivesUpAConnectionThatIsNotTakenInTime) {
    // A listener whose queue is full takes no more connections: their handshakes go unanswered.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, which getsockname then writes back into
    // the same structure for the connections below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> queued;
    for (int i = 0; i < 3; ++i) {
        queued.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        // Non-blocking: the connection is still under way, which is what the test needs.
        (void)connect(queued.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // Gives the handshakes time to fill the queue before the client joins it.
    std::this_thread::sleep_for(100ms);
    // The client's own limit is a minute, so an early end can only come from the 200 ms allowed
    // for connecting.
    const HttpResponse response = Finish(HttpClient(60s).Send(
        {.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)), .connect_timeout = 200ms}));
    // libcurl words it by where the wait ended: "Connection timeout after 200 ms" or "Timeout was reached".
    EXPECT_THAT(response.error, testing::ContainsRegex("[Tt]imeout"));
    // Held open until the response is in, so that they keep occupying the queue while the client
    // waits.
    for (const int socket : queued) close(socket);
    close(listener);
}

TEST(HttpClient, RefusesASelfSignedCertificate) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // Valid from now for an hour, so its dates give no cause for refusal and the missing trusted
    // issuer is what counts.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    // Signed with the key it certifies, which makes it its own issuer.
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    httplib::SSLServer server(certificate.get(), key.get());
    const Serving site(server);

    EXPECT_THAT(Finish(HttpClient().Get(site.Url("/", "https"))).error, HasSubstr("certificate problem"));
}

}  // namespace
}  // namespace engine::io
