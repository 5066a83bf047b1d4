#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "game/data/rules/possessions.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "localserver/storage/database.h"

namespace localserver {

/// Everything stored about one player.
struct Player {
    kez::player_t record;
    game::rules::Roles roles;
    std::vector<kez::battle_his_t> history;  ///< Newest first.

    /// The player as the sign-in reply carries them, which is also the stored form.
    protocol::game::smsg_login_player ToMessage() const;
};

/// The stored players. Nothing is cached: a request loads a player, changes the copy and saves it.
class Players {
public:
    /// What the records mean. 1: a player's offline battle held the time it started. 2: it holds the soonest
    /// time at which its end may be heard of.
    static constexpr int kVersion = 2;

    explicit Players(Database& database) : database_(database) {}

    /// Reads records that an older server stored as this one means them, once, within a transaction. A
    /// battle of `battle_frames` under way at the change can end no sooner than before. Throws StorageError
    /// for a file of a newer server, which this one would misread.
    void Upgrade(int battle_frames);

    std::optional<Player> Find(std::uint64_t guid);
    /// Throws StorageError when there is no such player.
    Player Load(std::uint64_t guid);
    /// The player, or nothing when there is none or the record does not read, which is logged once: for the
    /// lists drawn from every stored player, which one damaged record must not keep from anybody.
    std::optional<Player> Readable(std::uint64_t guid);
    void Save(const Player& player);

    /// Gives the player a role of level 1 and returns it; null when one of its kind is already owned.
    std::shared_ptr<kez::role_t> GrantRole(Player& player, int template_id);

private:
    Database& database_;
    std::set<std::uint64_t> unreadable_;  ///< The players whose records were found not to read.
};

}  // namespace localserver
