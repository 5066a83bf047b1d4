#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/io/digest.h"
#include "localserver/other_sites.h"
#include "tests/localserver/raw_http.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

TEST(OtherSites, TellTheServersOwnClientsFromAnotherSitesPages) {
    const OwnNames here{.address = "127.0.0.1"};
    const OwnNames behind_a_proxy{.address = "127.0.0.1", .public_host = "Games.Example"};
    const OwnNames here_on_ipv6{.address = "::1"};
    const OwnNames for_the_network{.address = "0.0.0.0", .public_host = "lan-box"};
    const std::optional<std::string_view> none;
    struct Case {
        const OwnNames& names;
        const char* method;
        std::optional<std::string_view> host;
        std::optional<std::string_view> origin;
        bool refused;
    };
    const Case cases[] = {
        // What the game, the launcher and the server's own tools send.
        {here, "GET", "127.0.0.1:7480", none, false},
        {here, "POST", "127.0.0.1:7480", none, false},
        {here, "PUT", "localhost:7480", none, false},
        {here, "POST", "LocalHost.:7480", none, false},
        {here, "GET", "[::1]:7480", none, false},
        {here, "GET", "127.0.0.2", none, false},
        {here, "GET", "[::ffff:127.0.0.1]:7480", none, false},
        {here, "GET", "player.localhost:7480", none, false},
        {here, "GET", none, none, false},
        {here_on_ipv6, "GET", "[::1]:7480", none, false},
        {behind_a_proxy, "GET", "games.example", none, false},
        {behind_a_proxy, "POST", "games.example:8080", none, false},
        // A page whose site's name was pointed at this machine names that site.
        {here, "GET", "evil.example:7480", none, true},
        {here, "POST", "127.0.0.1.evil.example:7480", none, true},
        {here, "GET", "localhost.evil.example", none, true},
        {here, "GET", "", none, true},
        {here, "GET", "[::1:7480", none, true},
        {here, "GET", "a:b:7480", none, true},
        {here_on_ipv6, "GET", "evil.example", none, true},
        {behind_a_proxy, "GET", "other.example", none, true},
        // Other machines name the server as they know it.
        {for_the_network, "GET", "192.168.1.20:7480", none, false},
        // A page of any other site may send a form; a browser says where the page came from.
        {here, "POST", "127.0.0.1:7480", "http://evil.example", true},
        {here, "POST", "127.0.0.1:7480", "null", true},
        {here, "POST", "127.0.0.1:7480", "http://127.0.0.1:9000", true},
        {here, "POST", "127.0.0.1:7480", "https://127.0.0.1:7480", true},
        {here, "DELETE", "127.0.0.1:7480", "http://evil.example", true},
        {for_the_network, "POST", "evil.example:7480", "http://evil.example:7480", true},
        {for_the_network, "POST", "192.168.1.20:7480", "http://evil.example", true},
        // A page of the server's own may ask; what only reads is answered to any page, as it changes nothing.
        {here, "POST", "127.0.0.1:7480", "http://127.0.0.1:7480", false},
        {here, "POST", "localhost:7480", "http://LOCALHOST:7480", false},
        {behind_a_proxy, "POST", "games.example:8080", "http://games.example:8080", false},
        {here, "GET", "127.0.0.1:7480", "http://evil.example", false},
        {here, "HEAD", "127.0.0.1:7480", "null", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(!OtherSiteRefusal(test.names, test.method, test.host, test.origin).empty(), test.refused)
            << test.names.address << " " << test.method << " Host: " << test.host.value_or("(none)")
            << " Origin: " << test.origin.value_or("(none)");
    }
}

/// Requests from the server's own machine, where a player is signed in: what a browser there sends for a
/// page of any site he visits.
class PagesOfOtherSites : public ServerFixture {
protected:
    PagesOfOtherSites() { player_.SignIn("ann"); }

    struct Answer {
        int status = 0;
        std::string body;
    };

    Answer Ask(const std::string& method, const std::string& path, const std::string& headers,
               const std::string& body = {}) {
        const std::string answer =
            Exchange(server_->settings().http_port, "127.0.0.1",
                     method + " " + path + " HTTP/1.1\r\nConnection: close\r\n" + headers +
                         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        if (answer.size() < 12) return {};
        const auto start = answer.find("\r\n\r\n");
        return {std::stoi(answer.substr(9, 3)), start == std::string::npos ? "" : answer.substr(start + 4)};
    }

    std::string own_host() const { return "127.0.0.1:" + std::to_string(server_->settings().http_port); }

    static inline const std::string kCreate = "/avatar/resource/v1/matter/create";
    static inline const std::string kForm = "Content-Type: application/x-www-form-urlencoded\r\n";
    static std::string Announcement(const std::string& name) {
        return nlohmann::json{{"sid", "1"},      {"name", name},        {"md5", engine::io::Md5Hex(name)},
                              {"size", 1 << 20}, {"type", "image/png"}, {"audit_status", "2"}}
            .dump();
    }

    GameLink player_{port()};
};

// A form on any page that the player opened announced files in his name, up to his whole quota, and made
// accounts; a page whose site's name was pointed at this machine could also read every answer, and so ask
// as the avatar editor does, with its headers and the upload's address.
TEST_F(PagesOfOtherSites, AreRefusedWhereTheyWouldActForThePlayerOrChangeWhatIsStored) {
    const std::string page = "Host: " + own_host() + "\r\nOrigin: http://evil.example\r\n";
    const std::string rebound =
        "Host: evil.example:" + std::to_string(server_->settings().http_port) + "\r\n";
    EXPECT_EQ(Ask("POST", kCreate, page + "Content-Type: text/plain\r\n", Announcement("a.png")).status, 403);
    EXPECT_EQ(Ask("POST", "/account/reg", page + kForm, "username=pagemade&password=secret123").status, 403);
    EXPECT_EQ(Ask("POST", kCreate, rebound + "userid: 4\r\npid: 7\r\n", Announcement("b.png")).status, 403);
    EXPECT_EQ(Ask("GET", "/server.json", rebound).status, 403);
    EXPECT_EQ(
        nlohmann::json::parse(
            Ask("POST", "/avatar/resource/v1/matter/done?name=a.png", "Host: " + own_host() + "\r\n").body,
            nullptr, false)
            .value("msg", ""),
        "no such file was announced");

    // The editor on this machine, which sends no Origin, acts for the player as before; the account's name
    // is still free.
    const Answer editor =
        Ask("POST", kCreate, "Host: " + own_host() + "\r\nuserid: 4\r\npid: 7\r\n", Announcement("a.png"));
    EXPECT_EQ(editor.status, 200) << editor.body;
    EXPECT_EQ(
        Ask("POST", "/account/reg", "Host: localhost\r\n" + kForm, "username=pagemade&password=secret123")
            .body,
        "0");
}

}  // namespace
}  // namespace localserver
