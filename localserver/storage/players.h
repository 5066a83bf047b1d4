#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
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

/// The leaderboards, by their numbers: cups, achievement points, best score, most kills and longest kill
/// streak of one battle.
inline constexpr int kBoards = 5;
/// What the player has of what `board` ranks by. `board` is below kBoards.
int BoardValue(const kez::player_t& player, int board);

/// The stored players. No player is cached: a request loads a player, changes the copy and saves it. Only
/// the order of the boards is kept beside the file, so that a board's read costs what it shows rather than
/// a walk over every stored player.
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

    /// The records of the readable players first on `board`, at most `most`, best first and of one value
    /// the lower guid first. `board` is below kBoards.
    std::vector<kez::player_t> Best(int board, std::size_t most);

    /// Gives the player a role of level 1 and returns it; null when one of its kind is already owned.
    std::shared_ptr<kez::role_t> GrantRole(Player& player, int template_id);

private:
    /// Each board's players in its order, with what each player has of every board to find them by. Made
    /// from the file at the first read, then kept as players are saved, and mended when a save is undone.
    struct Boards {
        /// The value negated, so that the greatest comes first, then the guid.
        using Place = std::pair<std::int64_t, std::uint64_t>;
        std::array<std::set<Place>, kBoards> orders;
        std::unordered_map<std::uint64_t, std::array<int, kBoards>> values;

        void Put(const kez::player_t& player);
        void Remove(std::uint64_t guid);
    };

    Boards& boards();
    /// Puts the player on the boards as the file now has him, or takes him off when he is not there.
    void Refresh(std::uint64_t guid);

    Database& database_;
    std::set<std::uint64_t> unreadable_;  ///< The players whose records were found not to read.
    std::optional<Boards> boards_;
};

}  // namespace localserver
