#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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
/// the orders that the lists drawn from every player need are kept beside the file, the boards', the names'
/// and the latest sign-ins', so that such a list costs what it shows rather than a walk over every stored
/// player.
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
    /// Whom a list of players may show: given a guid, whether that player may be on it.
    using Wanted = std::function<bool(std::uint64_t guid)>;
    /// The records of the readable and wanted players whose names hold `text`, at most `most`, the lower
    /// guid first.
    std::vector<kez::player_t> Named(std::string_view text, const Wanted& wanted, std::size_t most);
    /// The records of the readable and wanted players, at most `most`: those of `first` before the others,
    /// and within each the latest to sign in first and of one time the lower guid first.
    std::vector<kez::player_t> Latest(const std::vector<std::uint64_t>& first, const Wanted& wanted,
                                      std::size_t most);

    /// Gives the player a role of level 1 and returns it; null when one of its kind is already owned.
    std::shared_ptr<kez::role_t> GrantRole(Player& player, int template_id);

private:
    /// Each board's players in its order, the players by the time they last signed in, and what each player
    /// has of these and of his name, by guid, to find them by and to look at every name in guid order. Made
    /// from the file at the first read, then kept as players are saved, and mended when a save is undone.
    struct Index {
        /// The value negated, so that the greatest comes first, then the guid.
        using Place = std::pair<std::int64_t, std::uint64_t>;
        /// The time of the latest sign-in and the guid, the latest first and then the lower guid.
        struct Later {
            bool operator()(const std::pair<std::uint64_t, std::uint64_t>& one,
                            const std::pair<std::uint64_t, std::uint64_t>& other) const {
                return one.first != other.first ? one.first > other.first : one.second < other.second;
            }
        };
        struct Kept {
            std::array<int, kBoards> values{};
            std::uint64_t signed_in = 0;
            std::string name;
        };
        std::array<std::set<Place>, kBoards> boards;
        std::set<std::pair<std::uint64_t, std::uint64_t>, Later> sign_ins;
        std::map<std::uint64_t, Kept> kept;
        /// For each run of three bytes, the guids of the names that hold it, in order: a name holds a text
        /// only if it holds each run of the text, so that a search looks at the names of the rarest run.
        std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> runs;

        void Put(const kez::player_t& player);
        void Remove(std::uint64_t guid);
        /// Files the name under its runs, or takes it out of them.
        void File(std::uint64_t guid, std::string_view name, bool filed);
        /// The guids, in order, of the names that hold the rarest run of `text`, among which are all that
        /// hold `text`; null for a text shorter than a run, for which every name is looked at.
        const std::vector<std::uint64_t>* Holding(std::string_view text) const;
    };

    Index& index();
    /// Puts the player in the index as the file now has him, or takes him out when he is not there.
    void Refresh(std::uint64_t guid);
    /// The records gathered for a list, and the players found unreadable on the way.
    struct Gathered {
        std::vector<kez::player_t> records;
        std::vector<std::uint64_t> gone;

        /// The records, once the unreadable are taken out of `index`.
        std::vector<kez::player_t> Done(Index& index);
    };
    /// Gathers the record of `guid` when the player is wanted and readable; false, and nothing gathered,
    /// once there are `most`.
    bool Take(std::uint64_t guid, const Wanted& wanted, std::size_t most, Gathered& gathered);

    Database& database_;
    std::set<std::uint64_t> unreadable_;  ///< The players whose records were found not to read.
    std::optional<Index> index_;
};

}  // namespace localserver
