/*
 * Writes players, relations, requests, gifts, lines and mail straight into the embedded server's
 * store. Every method passes a lambda to the server's Run and works on the Services it gets there.
 * Results come back through captured locals, so the methods count on Run having finished the
 * lambda when it returns.
 */
#include "tests/driver/social_scene.h"

#include "localserver/handlers/handlers.h"
#include "localserver/handlers/relations.h"
#include "localserver/player_life.h"
#include "localserver/services.h"

namespace test {

using localserver::Services;

// The record is saved under a fresh guid, which the caller needs for the other methods.
std::uint64_t SocialScene::AddPlayer(const std::string& name, int level) {
    std::uint64_t guid = 0;
    server_.Run([&](Services& services) {
        guid = services.database.NewGuid();
        localserver::Player player = localserver::NewPlayer(services, guid);
        player.record.set_name(name);
        player.record.set_level(level);
        services.players.Save(player);
    });
    return guid;
}

// A relation belongs to its owner, so a friendship takes one in each direction. Block writes only
// the owner's side.
void SocialScene::Befriend(std::uint64_t one, std::uint64_t other) {
    server_.Run([&](Services& services) {
        localserver::Relate(services, one, other, localserver::kFriend);
        localserver::Relate(services, other, one, localserver::kFriend);
    });
}

void SocialScene::Block(std::uint64_t owner, std::uint64_t target) {
    server_.Run(
        [&](Services& services) { localserver::Relate(services, owner, target, localserver::kBlocked); });
}

void SocialScene::Request(std::uint64_t sender, std::uint64_t receiver, const std::string& greeting) {
    server_.Run([&](Services& services) {
        services.database.Run("INSERT INTO friend_requests (receiver, sender, greeting) VALUES (?, ?, ?)",
                              {receiver, sender, greeting});
    });
}

bool SocialScene::HasRequest(std::uint64_t sender, std::uint64_t receiver) {
    bool found = false;
    server_.Run([&](Services& services) {
        found = services.database
                    .FirstRow("SELECT 1 FROM friend_requests WHERE receiver = ? AND sender = ?",
                              {receiver, sender})
                    .has_value();
    });
    return found;
}

// The gold waits on the receiver's row: Gift(A, B, 5) adds 5 where the owner is B and the target
// A. Without that row the UPDATE changes nothing, so the two must be related first.
void SocialScene::Gift(std::uint64_t giver, std::uint64_t receiver, int gold) {
    server_.Run([&](Services& services) {
        services.database.Run("UPDATE relations SET gold = gold + ? WHERE owner = ? AND target = ?",
                              {static_cast<std::uint64_t>(gold), receiver, giver});
    });
}

// The line is stamped with the server's clock, which a test may have replaced.
void SocialScene::Say(std::uint64_t sender, std::uint64_t receiver, const std::string& text) {
    server_.Run([&](Services& services) {
        services.database.Run(
            "INSERT INTO private_lines (receiver, sender, text, time, session) VALUES (?, ?, ?, ?, 0)",
            {receiver, sender, text, services.now()});
    });
}

void SocialScene::Mail(std::uint64_t owner, kez::post_t mail) {
    server_.Run([&](Services& services) { localserver::SendMail(services, owner, std::move(mail)); });
}

void SocialScene::ClearMail(std::uint64_t owner) {
    server_.Run(
        [&](Services& services) { services.database.Run("DELETE FROM mails WHERE owner = ?", {owner}); });
}

}  // namespace test
