#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <new>
#include <nlohmann/json.hpp>

#include "engine/io/digest.h"
#include "localserver/server.h"
#include "localserver/services.h"
#include "localserver/storage/database.h"
#include "tests/localserver/raw_http.h"
#include "tests/localserver/server_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/heap_watch.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

class AssetServiceTest : public testing::Test {
protected:
    AssetServiceTest() : server_(Settings{.data_dir = folder_.path()}) { client_.set_read_timeout(10, 0); }

    /// The path part of an address that the server handed out.
    std::string PathOf(const std::string& url) const { return "/" + url.substr(server_.url().size()); }

    Json PostJson(const std::string& path, const Json& body, const httplib::Headers& headers = kUser) {
        const auto reply = client_.Post(path.c_str(), headers, body.dump(), "application/json");
        EXPECT_TRUE(reply) << path;
        return reply ? Json::parse(reply->body, nullptr, false) : Json();
    }

    static inline const httplib::Headers kUser = {{"userid", "ann"}, {"pid", "7"}};

    test::TempFolder folder_;
    Server server_;
    httplib::Client client_{server_.url().substr(0, server_.url().size() - 1)};
};

TEST_F(AssetServiceTest, ServesResourceFilesWithTheirLength) {
    const std::string bytes(300'000, '\x07');
    folder_.Write("assets/android/pack.bundle", bytes);
    const auto reply = client_.Get("/assets/android/pack.bundle");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Length"), "300000");
    EXPECT_EQ(reply->body, bytes);
    for (const char* path : {"/assets/android/missing", "/assets/android/..", "/assets/android/%2e%2e"})
        EXPECT_EQ(client_.Get(path)->status, 404) << path;
}

TEST_F(AssetServiceTest, TakesAnUploadThroughCreatePutAndDone) {
    const std::string bytes(5 << 20, 'p');  // Far beyond what a form may carry.
    const std::string md5 = engine::io::Md5Hex(bytes);
    // Names that are no file names: the bytes are kept under their digest.
    for (const std::string& name : std::vector<std::string>{".png", "android/x y&z"}) {
        const Json created = PostJson("/avatar/resource/v1/matter/create", {{"sid", "1"},
                                                                            {"name", name},
                                                                            {"md5", md5},
                                                                            {"size", bytes.size()},
                                                                            {"type", "image/png"},
                                                                            {"audit_status", "2"}});
        ASSERT_EQ(created["code"], 200) << created;
        const Json& data = created["data"];
        EXPECT_EQ(data["headers"]["Content-Type"], Json::array({"image/png"}));
        const std::string link = data["up_link"];
        ASSERT_FALSE(link.empty());

        if (name == ".png") {
            const Json early = PostJson("/avatar/resource/v1/matter/done?name=.png", Json());
            EXPECT_NE(early["code"], 200) << "nothing has arrived yet";
        }

        EXPECT_EQ(client_.Put(PathOf(link).c_str(), "wrong bytes", "image/png")->status, 400);
        const auto put = client_.Put(PathOf(link).c_str(), bytes, "image/png");
        ASSERT_EQ(put->status, 200);
        EXPECT_EQ(put->get_header_value("ETag"), "\"" + md5 + "\"");

        const Json done = PostJson(
            "/avatar/resource/v1/matter/done?name=" + httplib::detail::encode_query_param(name), Json());
        ASSERT_EQ(done["code"], 200) << done;
        EXPECT_EQ(done["data"]["name"], name);
        EXPECT_EQ(done["data"]["md5"], md5);
        EXPECT_EQ(done["data"]["size"], bytes.size());
        EXPECT_EQ(client_.Get(PathOf(done["data"]["url"]).c_str())->body, bytes);

        const Json other =
            PostJson("/avatar/resource/v1/matter/done?name=" + httplib::detail::encode_query_param(name),
                     Json(), {{"userid", "bob"}, {"pid", "7"}});
        EXPECT_NE(other["code"], 200) << "another user's upload";
    }
    EXPECT_EQ(PostJson("/avatar/resource/v1/matter/delete/",
                       {{"sid", "1"}, {"pid", "7"}, {"name", ".png"}, {"md5", md5}})["code"],
              200);
    EXPECT_NE(PostJson("/avatar/resource/v1/matter/done?name=.png", Json())["code"], 200);
}

TEST_F(AssetServiceTest, RefusesMalformedCreatesAndLargeFormBodies) {
    const Json bad[] = {
        {{"name", "a"}, {"md5", "xyz"}, {"size", 1}},
        {{"name", ""}, {"md5", std::string(32, 'a')}, {"size", 1}},
        {{"name", "a"}, {"md5", std::string(32, 'a')}, {"size", -1}},
        {{"name", 5}, {"md5", std::string(32, 'a')}, {"size", 1}},
    };
    for (const Json& body : bad) {
        const auto reply =
            client_.Post("/avatar/resource/v1/matter/create/", kUser, body.dump(), "application/json");
        EXPECT_EQ(reply->status, 400) << body;
    }
    const Json sound = {{"name", "a"}, {"md5", std::string(32, 'a')}, {"size", 1}};
    for (const auto& [header, value] : kUser) {
        httplib::Headers user = kUser;
        user.find(header)->second = std::string(2'000, '1');
        const auto reply =
            client_.Post("/avatar/resource/v1/matter/create/", user, sound.dump(), "application/json");
        EXPECT_EQ(reply->status, 400) << header << " longer than any name";
    }
    const auto form =
        client_.Post("/account/login", std::string(100'000, 'a'), "application/x-www-form-urlencoded");
    EXPECT_EQ(form->status, 413);
}

TEST_F(AssetServiceTest, StoresObjectsOnlyUnderAValidSignature) {
    const std::string bytes = "object bytes";
    const std::string md5 = engine::io::Md5Hex(bytes);
    const std::string date = "Tue, 29 Dec 2026 00:00:00 GMT";
    const auto put = [&](const std::string& id, const std::string& secret, const std::string& resource,
                         const std::string& signed_resource = "") {
        const std::string signature = engine::io::SignObjectRequest(
            secret, "PUT", md5, date, signed_resource.empty() ? resource : signed_resource);
        const httplib::Headers headers = {
            {"Date", date}, {"Content-MD5", md5}, {"Authorization", "Signature " + id + ":" + signature}};
        return client_.Put(("/store" + resource).c_str(), headers, bytes, "application/octet-stream");
    };
    const auto stored = put("glimmock-local", "glimmock-local-secret", "/bucket/android/a b.png");
    ASSERT_EQ(stored->status, 200);
    EXPECT_EQ(stored->get_header_value("ETag"), "\"" + md5 + "\"");
    EXPECT_EQ(put("glimmock-local", "guessed", "/bucket/android/a b.png")->status, 403);
    EXPECT_EQ(put("someone", "glimmock-local-secret", "/bucket/android/a b.png")->status, 403);
    EXPECT_EQ(put("glimmock-local", "glimmock-local-secret", "/bucket/elsewhere", "/bucket/android/a b.png")
                  ->status,
              403)
        << "a signature holds for its own object only";
}

// A disk that took no more bytes was answered as the sender's fault, "the bytes are not the file that was
// announced", which told the editor that it had sent the wrong file.
TEST_F(AssetServiceTest, ADiskThatTakesNoMoreIsSaidToBeTheServersAndKeepsWhatWasStored) {
    const auto announce = [&](const std::string& bytes) {
        const Json created =
            PostJson("/avatar/resource/v1/matter/create", {{"sid", "1"},
                                                           {"name", "draft.png"},
                                                           {"md5", engine::io::Md5Hex(bytes)},
                                                           {"size", bytes.size()},
                                                           {"type", "image/png"},
                                                           {"audit_status", "2"}});
        EXPECT_EQ(created["code"], 200) << created;
        return PathOf(created["data"]["up_link"]);
    };
    ASSERT_EQ(client_.Put(announce("first").c_str(), "first", "image/png")->status, 200);
    const std::string bytes(2 << 20, 'p');
    const std::string link = announce(bytes);
    {
        const test::FullDisk full(256 << 10);
        const auto put = client_.Put(link.c_str(), bytes, "image/png");
        ASSERT_TRUE(put);
        EXPECT_EQ(put->status, 507);
        EXPECT_EQ(Json::parse(put->body, nullptr, false)["msg"],
                  "the server has no room to keep the file now");
    }
    const auto files = std::filesystem::directory_iterator(std::filesystem::path(folder_.path()) / "matter");
    EXPECT_EQ(std::distance(files, {}), 1) << "the half that was written is gone";
    EXPECT_EQ(client_.Get(("/avatar/resource/v1/matter/file/" + engine::io::Md5Hex("first")).c_str())->body,
              "first");
    EXPECT_EQ(client_.Put(link.c_str(), bytes, "image/png")->status, 200) << "once the disk has room again";
}

/// Uploads from another machine than the server's: 127.0.0.2 stands for it.
class StrangersUploads : public ServerFixture {
protected:
    static constexpr const char* kElsewhere = "127.0.0.2";
    static constexpr std::uint64_t kGibibyte = std::uint64_t{1} << 30;

    struct Answer {
        int status = 0;
        Json body;
    };

    /// Sends a request from elsewhere; `headers` are whole lines.
    Answer Ask(const std::string& method, const std::string& path, const std::string& headers,
               const std::string& body = {}, std::size_t filler = 0) {
        const std::string answer =
            Exchange(server_->settings().http_port, from_.c_str(),
                     method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers +
                         "Content-Length: " + std::to_string(body.size() + filler) + "\r\n\r\n" + body,
                     filler);
        if (answer.size() < 12) return {};
        const auto start = answer.find("\r\n\r\n");
        return {std::stoi(answer.substr(9, 3)),
                Json::parse(start == std::string::npos ? "" : answer.substr(start + 4), nullptr, false)};
    }

    Answer Create(const std::string& headers, const std::string& name, const std::string& md5,
                  std::uint64_t size) {
        const Json body = {{"sid", "1"},   {"name", name},        {"md5", md5},
                           {"size", size}, {"type", "image/png"}, {"audit_status", "2"}};
        return Ask("POST", "/avatar/resource/v1/matter/create", headers, body.dump());
    }

    std::string PathOf(const std::string& url) const { return "/" + url.substr(server_->url().size()); }

    /// Where requests come from.
    std::string from_ = kElsewhere;

    std::size_t MatterFiles() const {
        const auto folder = std::filesystem::path(folder_.path()) / "matter";
        if (!std::filesystem::exists(folder)) return 0;
        return std::distance(std::filesystem::directory_iterator(folder), {});
    }
};

// Anyone who could reach the HTTP port announced files and sent their bytes, which the server held whole in
// memory and then kept on disk: 512 MiB in 2.8 s grew the server by 528 MiB, and the file stayed.
TEST_F(StrangersUploads, OnlyASignedInPlayerUploadsWithinAQuotaAndTheBytesGoStraightToDisk) {
    constexpr std::size_t kSize = 64 << 20;
    const std::string md5 = engine::io::Md5Hex(std::string(kSize, 'p'));
    EXPECT_EQ(Create("userid: 1000001\r\npid: 7\r\n", "a.png", md5, kSize).status, 401)
        << "nobody is signed in over there";
    EXPECT_EQ(Create("Authorization: ann\r\nuserid: ann\r\n", "a.png", md5, kSize).status, 401)
        << "a token that names no player signed in now";

    GameLink ann(port());
    ann.SignIn("ann");
    const Answer created = Create("Authorization: ann\r\nuserid: ann\r\npid: 7\r\n", "a.png", md5, kSize);
    ASSERT_EQ(created.status, 200) << created.body;
    EXPECT_EQ(Create("Authorization: ann\r\nuserid: ann\r\npid: 7\r\n", "b.png", md5, kGibibyte).status, 413)
        << "past the player's quota";

    // The bytes go to disk as they come: the server's heap grows by a fraction of them.
    test::HeapWatch heap;
    const Answer put =
        Ask("PUT", PathOf(created.body["data"]["up_link"]), "Content-Type: image/png\r\n", "", kSize);
    EXPECT_LT(heap.Stop(), kSize / 4);
    EXPECT_EQ(put.status, 200);
}

TEST_F(StrangersUploads, ASignedOutPlayersLinkTakesNoBytesAndADeletedFileLeavesTheDisk) {
    std::optional<GameLink> ann(port());
    ann->SignIn("ann");
    const std::string headers = "Authorization: ann\r\nuserid: ann\r\npid: 7\r\n";
    const Answer created = Create(headers, "a.png", engine::io::Md5Hex("bytes"), 5);
    ASSERT_EQ(created.status, 200);
    const std::string link = PathOf(created.body["data"]["up_link"]);
    ASSERT_EQ(Ask("PUT", link, "", "bytes").status, 200);
    EXPECT_EQ(MatterFiles(), 1U);
    EXPECT_EQ(
        Ask("POST", "/avatar/resource/v1/matter/delete/", headers, Json{{"name", "a.png"}}.dump()).status,
        200);
    EXPECT_EQ(MatterFiles(), 0U) << "no announced file names the bytes any more";

    const Answer announced = Create(headers, "b.png", engine::io::Md5Hex("other"), 5);
    ASSERT_EQ(announced.status, 200);
    ann.reset();
    server_->CatchUp();
    EXPECT_EQ(Ask("PUT", PathOf(announced.body["data"]["up_link"]), "", "other").status, 401);
    EXPECT_EQ(MatterFiles(), 0U);
}

// Another player's create of the same user id, project and name took the file over, and the bytes that its
// owner's address named were removed; another player's delete did nothing and answered as if it had.
TEST_F(StrangersUploads, AFileIsItsOwnersAloneToAnnounceAnewOrDelete) {
    std::deque<GameLink> players;
    for (const char* name : {"ann", "bob"}) players.emplace_back(port()).SignIn(name);
    const std::string ann = "Authorization: ann\r\nuserid: ann\r\npid: 7\r\n";
    const Answer created = Create(ann, "a.png", engine::io::Md5Hex("ann's"), 5);
    ASSERT_EQ(created.status, 200);
    ASSERT_EQ(Ask("PUT", PathOf(created.body["data"]["up_link"]), "", "ann's").status, 200);
    const std::string url =
        Ask("POST", "/avatar/resource/v1/matter/done?name=a.png", ann).body["data"]["url"];

    const std::string bob_as_ann = "Authorization: bob\r\nuserid: ann\r\npid: 7\r\n";
    const Answer taken = Create(bob_as_ann, "a.png", engine::io::Md5Hex("bob's"), 5);
    EXPECT_EQ(taken.status, 403);
    EXPECT_EQ(taken.body["msg"], "another player's file has that name");
    EXPECT_EQ(
        Ask("POST", "/avatar/resource/v1/matter/delete/", bob_as_ann, Json{{"name", "a.png"}}.dump()).status,
        403);
    EXPECT_EQ(Ask("GET", PathOf(url), "").status, 200) << "ann's file is still there";

    // Under his own user id the name is free, and the owner may still replace and delete her file.
    EXPECT_EQ(
        Create("Authorization: bob\r\nuserid: bob\r\npid: 7\r\n", "a.png", engine::io::Md5Hex("b"), 1).status,
        200);
    EXPECT_EQ(Create(ann, "a.png", engine::io::Md5Hex("ann's again"), 11).status, 200);
    EXPECT_EQ(Ask("POST", "/avatar/resource/v1/matter/delete/", ann, Json{{"name", "a.png"}}.dump()).status,
              200);
}

// A file announced anew dropped the bytes it had at once, before its new ones came: a draft saved again while
// the disk was full, or by an editor that closed before its upload ended, took the draft saved before with
// it, and the address the editor kept of that one answered 404.
TEST_F(StrangersUploads, AFileKeepsItsLastBytesUntilItsNewOnesHaveArrived) {
    std::optional<GameLink> ann(port());
    ann->SignIn("ann");
    const std::string headers = "Authorization: ann\r\nuserid: ann\r\npid: 7\r\n";
    const auto announce = [&](const std::string& bytes) {
        const Answer created = Create(headers, "draft.png", engine::io::Md5Hex(bytes), bytes.size());
        EXPECT_EQ(created.status, 200) << created.body;
        return PathOf(created.body["data"]["up_link"]);
    };
    const auto file = [&](const std::string& bytes) {
        return Ask("GET", "/avatar/resource/v1/matter/file/" + engine::io::Md5Hex(bytes), "").status;
    };
    ASSERT_EQ(Ask("PUT", announce("first"), "", "first").status, 200);

    // Announced anew twice, and neither's bytes arrive: the first draft is the one still whole.
    announce("second");
    const std::string third = announce("third");
    EXPECT_EQ(file("first"), 200);
    ann.reset();
    Restart();
    ann.emplace(port()).SignIn("ann");
    EXPECT_EQ(file("first"), 200) << "kept across a restart";

    // Once new bytes arrive, the old ones go.
    ASSERT_EQ(Ask("PUT", third, "", "third").status, 200);
    EXPECT_EQ(file("first"), 404);
    EXPECT_EQ(file("third"), 200);
    EXPECT_EQ(MatterFiles(), 1U);

    // Bytes the store holds already arrive at once; a delete takes what was kept, too.
    announce("fourth");
    announce("third");
    EXPECT_EQ(Ask("POST", "/avatar/resource/v1/matter/done?name=draft.png", headers).body["data"]["md5"],
              engine::io::Md5Hex("third"));
    EXPECT_EQ(MatterFiles(), 1U);
    announce("fifth");
    EXPECT_EQ(
        Ask("POST", "/avatar/resource/v1/matter/delete/", headers, Json{{"name", "draft.png"}}.dump()).status,
        200);
    EXPECT_EQ(MatterFiles(), 0U);
}

// The bytes of a file are kept under the digest that its row names, and a row of the database that names
// something else, as a damaged or hand-edited one may, removed and wrote whatever that path led to.
TEST_F(StrangersUploads, ARowThatNamesNoDigestLeadsToNoFileOutsideTheStore) {
    GameLink ann(port());
    ann.SignIn("ann");
    const std::string headers = "Authorization: ann\r\nuserid: ann\r\npid: 7\r\n";
    const std::string victim = folder_.Write("victim", "kept");
    for (const char* name : {"a.png", "b.png"}) {
        const Answer created = Create(headers, name, engine::io::Md5Hex(name), 5);
        ASSERT_EQ(created.status, 200) << created.body;
        if (std::string(name) == "a.png") {
            ASSERT_EQ(Ask("PUT", PathOf(created.body["data"]["up_link"]), "", name).status, 200);
        }
    }
    Database(folder_.path()).Run("UPDATE matter SET md5 = ?", {std::string("../victim")});
    const Answer upload =
        Ask("PUT", PathOf(Create(headers, "c.png", engine::io::Md5Hex("c.png"), 5).body["data"]["up_link"]),
            "", "c.png");
    EXPECT_EQ(upload.status, 200) << "a sound row beside them still takes its bytes";
    for (const char* name : {"a.png", "b.png"})
        Ask("POST", "/avatar/resource/v1/matter/delete/", headers, Json{{"name", name}}.dump());
    EXPECT_TRUE(std::filesystem::exists(victim));
}

// The bytes a file keeps until its new ones arrive counted towards no quota: a file announced anew at one
// byte and never sent kept its gibibyte, and freed the quota for another, so that a player could keep as many
// gibibytes as he may have files. A file counts with the larger of the two, and a draft saved again at its
// size still fits the quota it fitted before.
TEST_F(StrangersUploads, BytesKeptUntilNewOnesArriveCountTowardsTheQuota) {
    std::optional<GameLink> ann(port());
    ann->SignIn("ann");
    const std::string headers = "Authorization: ann\r\nuserid: ann\r\npid: 7\r\n";
    const std::string kept(1 << 20, 'k');
    const Answer first = Create(headers, "draft.png", engine::io::Md5Hex(kept), kept.size());
    ASSERT_EQ(first.status, 200) << first.body;
    ASSERT_EQ(Ask("PUT", PathOf(first.body["data"]["up_link"]), "", kept).status, 200);
    ASSERT_EQ(Create(headers, "draft.png", engine::io::Md5Hex("x"), 1).status, 200);

    const std::uint64_t room = kGibibyte - kept.size();
    EXPECT_EQ(Create(headers, "other.png", engine::io::Md5Hex("other"), room + 1).status, 413)
        << "the kept bytes count";
    const std::string again(kept.size(), 'a');
    EXPECT_EQ(Create(headers, "draft.png", engine::io::Md5Hex(again), again.size()).status, 200)
        << "saved again at its size, beside the bytes it keeps";
    EXPECT_EQ(Create(headers, "other.png", engine::io::Md5Hex("other"), room).status, 200);

    // A store whose kept bytes were recorded without their size has them sized at the start.
    ASSERT_EQ(Create(headers, "draft.png", engine::io::Md5Hex("x"), 1).status, 200);
    const Settings settings = server_->settings();
    ann.reset();
    server_.reset();
    Database(folder_.path()).Run("ALTER TABLE matter_kept DROP COLUMN size");
    server_.emplace(settings);
    ann.emplace(port()).SignIn("ann");
    EXPECT_EQ(Create(headers, "third.png", engine::io::Md5Hex("third"), 1).status, 413)
        << "the quota is full with the kept bytes";
}

// What the server's own machine announced before anybody signed in there is its guests', not a stranger's.
TEST_F(StrangersUploads, TheOwnMachinesFilesAreItsGuests) {
    from_ = "127.0.0.1";
    const std::string editor = "userid: 4\r\npid: 7\r\n";
    ASSERT_EQ(Create(editor, "a.png", engine::io::Md5Hex("a"), 1).status, 200);
    std::deque<GameLink> players;
    for (const char* name : {"ann", "bob"}) players.emplace_back(port()).SignIn(name);
    from_ = kElsewhere;
    EXPECT_EQ(
        Create("Authorization: bob\r\nuserid: 4\r\npid: 7\r\n", "a.png", engine::io::Md5Hex("b"), 1).status,
        403);
    from_ = "127.0.0.1";
    EXPECT_EQ(Create(editor, "a.png", engine::io::Md5Hex("c"), 1).status, 200);
    EXPECT_EQ(
        Ask("POST", "/avatar/resource/v1/matter/delete/", editor, Json{{"name", "a.png"}}.dump()).status,
        200);
}

// One address's players together took the whole store, sixteen gibibytes, and nobody else could upload.
TEST_F(StrangersUploads, TheStoreAsAWholeAndEachAddressHaveABound) {
    const std::string headers = "Authorization: {}\r\nuserid: {}\r\npid: 7\r\n";
    std::deque<GameLink> players;
    const auto announce = [&](const std::string& from) {
        const std::string token = "player" + std::to_string(players.size());
        players.emplace_back(port()).SignIn(token);
        from_ = from;
        return Create(fmt::format(fmt::runtime(headers), token, token), "a.png", engine::io::Md5Hex(token),
                      kGibibyte);
    };
    for (int player = 0; player < 4; ++player) EXPECT_EQ(announce("127.0.0.2").status, 200) << player;
    const Answer fifth = announce("127.0.0.2");
    EXPECT_EQ(fifth.status, 413);
    EXPECT_EQ(fifth.body["msg"], "the uploads from this address would pass their share") << "with room left";
    for (const char* from : {"127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        for (int player = 0; player < 4; ++player) EXPECT_EQ(announce(from).status, 200) << from;
    }
    const Answer last = announce("127.0.0.6");
    EXPECT_EQ(last.status, 413);
    EXPECT_EQ(last.body["msg"], "the server holds as many uploads as it can");
}

/// An object store with room for three objects of a quarter of a mebibyte, so that a test reaches its bounds.
class SmallObjectStore : public StrangersUploads {
protected:
    static constexpr std::size_t kObject = 256 << 10;

    SmallObjectStore() {
        Restart([](Settings& settings) {
            settings.object_store_bytes = 4 * kObject;
            settings.object_store_objects = 3;
        });
    }

    /// Stores the bytes under the default key, which every launcher has.
    int Put(const std::string& name, const std::string& bytes) {
        const std::string resource = "/bucket/" + name;
        const std::string md5 = engine::io::Md5Hex(bytes);
        const std::string date = "Sat, 02 Jan 2027 00:00:00 GMT";
        const std::string signature =
            engine::io::SignObjectRequest("glimmock-local-secret", "PUT", md5, date, resource);
        return Ask("PUT", "/store" + resource,
                   fmt::format(
                       "Date: {}\r\nContent-MD5: {}\r\nAuthorization: Signature glimmock-local:{}\r\n", date,
                       md5, signature),
                   bytes)
            .status;
    }

    std::size_t StoredFiles() const {
        const auto folder = std::filesystem::path(folder_.path()) / "store";
        return std::distance(std::filesystem::directory_iterator(folder), {});
    }
};

// The key is the same in every launcher, and a stranger stored objects under new names without end: 8 of
// 64 MiB grew the data folder by 512 MiB.
TEST_F(SmallObjectStore, WhatTheObjectStoreHoldsIsBoundedInBytesAndObjects) {
    const std::string object(kObject, 'o');
    for (const char* name : {"a", "b", "c"}) EXPECT_EQ(Put(name, object), 200) << name;
    EXPECT_EQ(Put("d", "small"), 413) << "one object too many";
    EXPECT_EQ(Put("a", std::string(kObject, 'p')), 200) << "a new version takes no more room";
    EXPECT_EQ(Put("b", std::string(3 * kObject / 2, 'q')), 413) << "more bytes than are left";
    EXPECT_EQ(StoredFiles(), 3U) << "and nothing is left of the refused ones";

    Restart();
    EXPECT_EQ(Put("d", "small"), 413) << "counted again from the disk";
    EXPECT_EQ(Put("c", "smaller now"), 200);
    EXPECT_EQ(Put("b", std::string(3 * kObject / 2, 'q')), 200)
        << "in the room that the smaller one gave back";
}

/// An upload service with room for three files of a player and five in all, so that a test reaches its
/// bounds.
class FewUploads : public StrangersUploads {
protected:
    FewUploads() {
        Restart([](Settings& settings) {
            settings.upload_files_per_player = 3;
            settings.upload_files = 5;
        });
        for (const char* name : {"ann", "bob", "cid"}) players_.emplace_back(port()).SignIn(name);
    }

    static std::string HeadersOf(const std::string& player) {
        return fmt::format("Authorization: {0}\r\nuserid: {0}\r\npid: 7\r\n", player);
    }
    int Announce(const std::string& player, const std::string& name) {
        return Create(HeadersOf(player), name, engine::io::Md5Hex(name), 0).status;
    }

    std::deque<GameLink> players_;
};

// However small its files, each took a record and a file of the disk, and the quota counted their bytes
// only: one signed-in player announced 3,000 empty files in 3.3 s, and the database grew by 30.6 MiB, on
// and on.
TEST_F(FewUploads, HowManyFilesAPlayerAndEverybodyAnnounceIsBounded) {
    for (const char* name : {"a", "b", "c"}) EXPECT_EQ(Announce("ann", name), 200) << name;
    EXPECT_EQ(Announce("ann", "d"), 413) << "a file too many for one player";
    EXPECT_EQ(Announce("ann", "a"), 200) << "announced anew, a file takes no more";
    EXPECT_EQ(Announce("bob", "e"), 200);
    EXPECT_EQ(Announce("bob", "f"), 200);
    EXPECT_EQ(Announce("cid", "g"), 413) << "a file too many for the server";

    EXPECT_EQ(Ask("POST", "/avatar/resource/v1/matter/delete/", HeadersOf("ann"), Json{{"name", "a"}}.dump())
                  .status,
              200);
    EXPECT_EQ(Announce("cid", "g"), 200) << "in the room that the deleted one gave back";
}

/// Two players, and room for three files announced from one address.
class AddressShares : public StrangersUploads {
protected:
    AddressShares() {
        Restart([](Settings& settings) { settings.upload_files_per_address = 3; });
        for (const char* name : {"ann", "bob"}) players_.emplace_back(port()).SignIn(name);
    }

    int Announce(const std::string& player, const std::string& name, const std::string& from) {
        from_ = from;
        return Create(fmt::format("Authorization: {0}\r\nuserid: {0}\r\npid: 7\r\n", player), name,
                      engine::io::Md5Hex(name), 0)
            .status;
    }

    std::deque<GameLink> players_;
};

// However many accounts announced them, the files from one address could fill the whole server's count.
TEST_F(AddressShares, AnAddressHoldsItsShareOfTheFilesWhoeverAnnouncesThem) {
    EXPECT_EQ(Announce("ann", "a", "127.0.0.2"), 200);
    EXPECT_EQ(Announce("ann", "b", "127.0.0.2"), 200);
    EXPECT_EQ(Announce("bob", "c", "127.0.0.2"), 200);
    EXPECT_EQ(Announce("bob", "d", "127.0.0.2"), 413) << "another player of the same address";
    EXPECT_EQ(Announce("ann", "a", "127.0.0.2"), 200) << "announced anew, a file takes no more";
    EXPECT_EQ(Announce("bob", "d", "127.0.0.3"), 200) << "from another address";

    from_ = "127.0.0.2";
    EXPECT_EQ(Ask("POST", "/avatar/resource/v1/matter/delete/",
                  "Authorization: ann\r\nuserid: ann\r\npid: 7\r\n", Json{{"name", "b"}}.dump())
                  .status,
              200);
    EXPECT_EQ(Announce("bob", "e", "127.0.0.2"), 200) << "in the room that the deleted one gave back";

    // Every player of the server's own machine shares its address.
    for (const char* name : {"f", "g", "h", "i"}) EXPECT_EQ(Announce("ann", name, "127.0.0.1"), 200) << name;
}

// A server that listens on IPv6 sees an IPv4 machine as "::ffff:" and its address, and that machine's files
// announced before the server moved there counted for another address than those it announced after.
TEST_F(AddressShares, AnIpv4MachineSeenThroughIpv6KeepsItsShare) {
    EXPECT_EQ(Announce("ann", "a", "127.0.0.2"), 200);
    EXPECT_EQ(Announce("ann", "b", "127.0.0.2"), 200);
    Restart([](Settings& settings) {
        settings.address = "::";
        settings.public_host = "127.0.0.1";
    });
    players_.clear();
    for (const char* name : {"ann", "bob"}) players_.emplace_back(port()).SignIn(name);
    EXPECT_EQ(Announce("bob", "c", "127.0.0.2"), 200);
    EXPECT_EQ(Announce("bob", "d", "127.0.0.2"), 413) << "the fourth file of the machine";
}

// Files announced while the share went by the exact address were kept under it, and those of a machine seen
// through an IPv6 socket, or of an IPv6 address, then counted towards no share.
TEST_F(AddressShares, FilesKeptUnderTheExactAddressCountTowardsTheirMachine) {
    for (const char* name : {"a", "b"}) EXPECT_EQ(Announce("ann", name, "127.0.0.2"), 200);
    EXPECT_EQ(Announce("ann", "c", "127.0.0.3"), 200);
    const auto rename = [this](std::string_view from, std::string_view to) {
        server_->Run([&](Services& services) {
            services.database.Run("UPDATE matter_addresses SET address = ? WHERE address = ?", {to, from});
        });
    };
    rename("127.0.0.2", "::ffff:127.0.0.2");
    rename("127.0.0.3", "2001:db8:1:2::5");
    Restart();
    players_.clear();
    for (const char* name : {"ann", "bob"}) players_.emplace_back(port()).SignIn(name);
    EXPECT_EQ(Announce("bob", "d", "127.0.0.2"), 200);
    EXPECT_EQ(Announce("bob", "e", "127.0.0.2"), 413) << "the fourth file of the machine";
    std::string kept;
    server_->Run([&](Services& services) {
        kept = services.database
                   .FirstRow(
                       "SELECT address FROM matter_addresses JOIN matter ON matter.id = "
                       "matter_addresses.matter WHERE name = ?",
                       {std::string_view("c")})
                   ->bytes(0);
    });
    EXPECT_EQ(kept, "2001:db8:1:2::/64");
}

/// Two players signed in on the server's own machine, whose avatar editors announce files from there with no
/// token, and room for four files each.
class EditorUploads : public StrangersUploads {
protected:
    EditorUploads() {
        Restart([](Settings& settings) { settings.upload_files_per_player = 4; });
        for (const char* name : {"ann", "bob"}) players_.emplace_back(port()).SignIn(name);
        from_ = "127.0.0.1";
    }

    int Announce(const std::string& userid, const std::string& name) {
        return Create("userid: " + userid + "\r\npid: 7\r\n", name, engine::io::Md5Hex(name), 0).status;
    }

    std::deque<GameLink> players_;
};

// "userid" was read as far as it held digits, and a minus wrapped around: "<bob>abc", or the minus of what
// wraps to bob's number, named bob, and filled his quota.
TEST_F(EditorUploads, AUseridThatIsNoNumberNamesNobody) {
    const std::uint64_t bob = players_[1].guid;
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_EQ(Announce(std::to_string(bob), name), 200) << name;
    EXPECT_EQ(Announce(std::to_string(bob), "e"), 413) << "bob's files are all taken";

    // Each counts as the first player's signed in there.
    const std::string wraps = "-" + std::to_string(std::uint64_t{0} - bob);
    for (const std::string& userid :
         {std::to_string(bob) + "abc", std::to_string(bob) + " 7", std::to_string(bob) + ".0", wraps})
        EXPECT_EQ(Announce(userid, userid), 200) << userid;
    EXPECT_EQ(Announce(std::to_string(players_[0].guid), "f"), 413) << "ann's files are all taken";
}

// The launcher's editor sends the page's user id and no token; two players' editors that name their files
// alike each keep their own, and each may announce its own anew.
TEST_F(EditorUploads, EditorsOfTwoPlayersPublishTheSameNameEachUnderItsUserId) {
    for (int round = 0; round < 2; ++round) {
        for (const GameLink& player : players_)
            EXPECT_EQ(Announce(std::to_string(player.guid), "hat_icon.png"), 200)
                << player.guid << " " << round;
    }
}

// Without a token the editor of the server's own machine acts for a player signed in there, or for the
// machine when nobody is. Once that player had signed out, or the server had restarted, the machine was
// refused what the same editor had announced there, and could save its draft under the same name no more.
TEST_F(EditorUploads, TheOwnMachineMayAnnounceAnewWhatItsPlayersAnnouncedThere) {
    for (const char* name : {"draft.png", "draft_icon.png"})
        ASSERT_EQ(Announce("4", name), 200) << "for ann, the first signed in";
    from_ = kElsewhere;
    const std::string bob = "Authorization: bob\r\nuserid: 4\r\npid: 7\r\n";
    ASSERT_EQ(Create(bob, "hat.png", engine::io::Md5Hex("hat"), 3).status, 200);
    EXPECT_EQ(Create(bob, "draft.png", engine::io::Md5Hex("b"), 1).status, 403) << "from elsewhere";

    players_.clear();
    server_->CatchUp();
    from_ = "127.0.0.1";
    EXPECT_EQ(Announce("4", "draft.png"), 200) << "for the machine, with nobody signed in";
    EXPECT_EQ(Ask("POST", "/avatar/resource/v1/matter/delete/", "userid: 4\r\npid: 7\r\n",
                  Json{{"name", "draft_icon.png"}}.dump())
                  .status,
              200);
    EXPECT_EQ(Announce("4", "hat.png"), 403) << "bob's, announced from elsewhere";
}

// A server killed while bytes came left them beside their folder's files for good, outside the store's bound.
TEST_F(ServerFixture, ARestartRemovesWhatAKilledServerLeftOfFilesOnTheirWayAndKeepsWhatArrived) {
    httplib::Client client(server_->url().substr(0, server_->url().size() - 1));
    const httplib::Headers user = {{"userid", "ann"}, {"pid", "7"}};
    const std::string md5 = engine::io::Md5Hex("kept");
    const auto created = client.Post("/avatar/resource/v1/matter/create", user,
                                     Json{{"sid", "1"},
                                          {"name", "kept.png"},
                                          {"md5", md5},
                                          {"size", 4},
                                          {"type", "image/png"},
                                          {"audit_status", "2"}}
                                         .dump(),
                                     "application/json");
    ASSERT_TRUE(created);
    const std::string link = Json::parse(created->body)["data"]["up_link"];
    ASSERT_EQ(client.Put(link.substr(server_->url().size() - 1), "kept", "image/png")->status, 200);

    // Named as they arrive: the file's digest, then the arrival's own.
    const std::string arrival = "." + std::string(32, 'b') + ".part";
    const std::vector<std::string> left = {folder_.Write("matter/" + std::string(32, 'a') + arrival, "half"),
                                           folder_.Write("store/" + std::string(64, 'c') + arrival, "half")};
    Restart();
    for (const std::string& path : left) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder_.path()) / "matter" / md5));
    httplib::Client again(server_->url().substr(0, server_->url().size() - 1));
    const auto done =
        again.Post("/avatar/resource/v1/matter/done?name=kept.png", user, "", "application/json");
    ASSERT_TRUE(done);
    EXPECT_EQ(Json::parse(done->body)["data"]["md5"], md5) << done->body;
}

// The HTTP library is a shared one, built with its own options; a file that includes its header without them
// sees smaller objects than the library's code fills in, which then writes past each client the tests make.
TEST(HttpLibrary, FillsNoMoreThanTheClientThatTheseTestsSee) {
    constexpr std::byte kUntouched{0xa5};
    alignas(httplib::Client) std::array<std::byte, sizeof(httplib::Client) + 64> space;
    space.fill(kUntouched);
    auto* client = new (space.data()) httplib::Client("http://127.0.0.1:1");
    const bool beyond_untouched = std::all_of(space.begin() + sizeof(httplib::Client), space.end(),
                                              [&](std::byte b) { return b == kUntouched; });
    client->~Client();
    EXPECT_TRUE(beyond_untouched);
}

}  // namespace
}  // namespace localserver
