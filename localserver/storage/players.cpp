/*
 * Keeps each player as one encoded message in a database row, and answers the leaderboard, name
 * and sign-in lists from an index in memory. The index is built from the file when a list is first
 * asked for; from then on a save updates the row first and the index after it, and an undone save
 * reads the row back. Lists walk the index only to pick guids: the records themselves are loaded
 * from the file. A record that does not decode is left out of a list, and its guid leaves the
 * index once the walk is over.
 */
#include "localserver/storage/players.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/rules/battle_length.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/login.pb.h"

namespace localserver {

// Find takes this message apart field by field, so whatever is added here must be read there too,
// or the next load and save loses it.
protocol::game::smsg_login_player Player::ToMessage() const {
    protocol::game::smsg_login_player message;
    *message.mutable_player() = record;
    for (const auto& role : roles) *message.add_roles() = *role;
    message.mutable_battle_his()->Add(history.begin(), history.end());
    return message;
}

// The version is raised last, and a file already at kVersion returns at once. Converting a file
// twice would pass times that are already soonest ends through SoonestEnd again.
void Players::Upgrade(int battle_frames) {
    const int version = database_.version();
    if (version == kVersion) return;
    if (version > kVersion) {
        throw StorageError("the players were stored by a newer server, version " + std::to_string(version));
    }
    if (version == 1) {
        for (const Database::Row& row : database_.Run("SELECT guid FROM players")) {
            // Load rather than Readable: a damaged record throws and stops the upgrade, instead of
            // being passed over while the version goes up.
            Player player = Load(row.number(0));
            const std::uint64_t started = player.record.offline_battle_time();
            if (started == 0) continue;
            player.record.set_offline_battle_time(game::rules::SoonestEnd(started, battle_frames));
            Save(player);
        }
    }
    database_.SetVersion(kVersion);
}

// Nothing means that there is no row. A row that does not decode throws DecodeError instead, which
// Readable turns into nothing.
std::optional<Player> Players::Find(std::uint64_t guid) {
    const auto row = database_.FirstRow("SELECT record FROM players WHERE guid = ?", {guid});
    if (!row) return std::nullopt;
    const auto stored = game::Decode<protocol::game::smsg_login_player>(row->bytes(0));
    Player player{.record = stored.player(),
                  .history = {stored.battle_his().begin(), stored.battle_his().end()}};
    // Each load makes its own role objects, so changing them leaves other loaded players alone.
    // Copying a Player, however, shares its roles with the copy.
    for (const kez::role_t& role : stored.roles())
        player.roles.push_back(std::make_shared<kez::role_t>(role));
    return player;
}

Player Players::Load(std::uint64_t guid) {
    std::optional<Player> player = Find(guid);
    if (!player) throw StorageError("there is no player " + std::to_string(guid));
    return std::move(*player);
}

std::optional<Player> Players::Readable(std::uint64_t guid) {
    try {
        return Find(guid);
    } catch (const game::DecodeError& error) {
        // The insert succeeds only the first time for a guid, which keeps a list that is drawn
        // often from logging the same record again and again.
        if (unreadable_.insert(guid).second)
            engine::Log::Error("server: the stored player {} does not read and is left out: {}", guid,
                               error.what());
        return std::nullopt;
    }
}

void Players::Save(const Player& player) {
    database_.Run("INSERT OR REPLACE INTO players (guid, record) VALUES (?, ?)",
                  {player.record.guid(), game::Encode(player.ToMessage())});
    // Without an index there is nothing to keep in step: the first list reads this row from the
    // file along with the others.
    if (!index_) return;
    index_->Put(player.record);
    // The guid is captured by value, since the caller's player may be gone by the time the undo
    // runs.
    database_.OnUndo([this, guid = player.record.guid()] { Refresh(guid); });
}

// Index::Put asks for each board below kBoards, so raising kBoards without adding a case here
// makes every indexed save throw.
int BoardValue(const kez::player_t& player, int board) {
    switch (board) {
        case 0:
            return player.cup();
        case 1:
            return player.achieve_point();
        case 2:
            return player.max_score();
        case 3:
            return player.max_sha();
        case 4:
            return player.max_lsha();
        default:
            throw std::out_of_range("there is no board " + std::to_string(board));
    }
}

// Changes only what differs from the values kept for the player. When cups go from 1200 to 1250,
// the place {-1200, guid} is erased and {-1250, guid} put in, while the other boards stay as they
// are.
void Players::Index::Put(const kez::player_t& player) {
    std::array<int, kBoards> now{};
    for (int board = 0; board < kBoards; ++board) now.at(board) = BoardValue(player, board);
    const auto [held, added] = kept.try_emplace(player.guid());
    Kept& was = held->second;
    for (int board = 0; board < kBoards; ++board) {
        const int before = was.values.at(board);
        // A new entry starts with zeros, so comparing alone would keep a new player with 0 cups
        // off the board. That is why `added` is asked first.
        if (!added && before == now.at(board)) continue;
        // Widened before it is negated, because the lowest int has no positive counterpart in an
        // int.
        if (!added) boards.at(board).erase({-std::int64_t{before}, player.guid()});
        boards.at(board).emplace(-std::int64_t{now.at(board)}, player.guid());
    }
    if (added || was.signed_in != player.last_login_time()) {
        if (!added) sign_ins.erase({was.signed_in, player.guid()});
        sign_ins.emplace(player.last_login_time(), player.guid());
    }
    if (added || was.name != player.name()) {
        // The old name goes out before the new one comes in. "Anna" and "Annb" share the run
        // "Ann", and the other order would take the guid out of a run that the new name still
        // needs.
        if (!added) File(player.guid(), was.name, /*filed=*/false);
        File(player.guid(), player.name(), /*filed=*/true);
    }
    // Overwritten last, as the steps above need the old values as keys to find what to erase.
    was = {.values = now, .signed_in = player.last_login_time(), .name = player.name()};
}

// Finds the places by the kept values and not by the record, which may have changed since or no
// longer read. A guid that is not held is left at that.
void Players::Index::Remove(std::uint64_t guid) {
    const auto found = kept.find(guid);
    if (found == kept.end()) return;
    for (int board = 0; board < kBoards; ++board)
        boards.at(board).erase({-std::int64_t{found->second.values.at(board)}, guid});
    sign_ins.erase({found->second.signed_in, guid});
    File(guid, found->second.name, /*filed=*/false);
    kept.erase(found);
}

namespace {

constexpr std::size_t kRun = 3;

/// The runs of three bytes that `text` holds, each once.
std::vector<std::uint32_t> RunsOf(std::string_view text) {
    std::vector<std::uint32_t> runs;
    // Adding on the left avoids subtracting from the size, which would wrap round for a text
    // shorter than a run. Such a text gives no runs.
    for (std::size_t at = 0; at + kRun <= text.size(); ++at) {
        std::uint32_t run = 0;
        // "abc" becomes 0x616263. Without the cast, a byte above 0x7F could be negative as a char
        // and overwrite the bytes shifted in before it.
        for (std::size_t byte = at; byte < at + kRun; ++byte)
            run = run << 8U | static_cast<unsigned char>(text[byte]);
        runs.push_back(run);
    }
    // Sorted because unique drops only neighbours that are equal: "banana" gives ban, ana, nan,
    // ana, and three runs remain.
    std::ranges::sort(runs);
    runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
    return runs;
}

}  // namespace

void Players::Index::File(std::uint64_t guid, std::string_view name, bool filed) {
    for (const std::uint32_t run : RunsOf(name)) {
        std::vector<std::uint64_t>& guids = runs[run];
        // The guids stay in ascending order, which the search here needs and which gives Named its
        // order.
        const auto place = std::ranges::lower_bound(guids, guid);
        const bool there = place != guids.end() && *place == guid;
        if (filed && !there) guids.insert(place, guid);
        if (!filed && there) guids.erase(place);
        // Drops a run that nobody holds, including one that the lookup above has just made.
        // Holding relies on it: a run that is found has at least one name. `guids` dangles after
        // this, so it has to come last.
        if (guids.empty()) runs.erase(run);
    }
}

// The list holds candidates only. For "anan" the runs are ana and nan; if 40 names hold the first
// and 5 the second, the 5 are returned. "nanxana" would be among them without holding "anan", so
// the caller must still look at each name.
const std::vector<std::uint64_t>* Players::Index::Holding(std::string_view text) const {
    static const std::vector<std::uint64_t> kNobody;
    if (text.size() < kRun) return nullptr;
    const std::vector<std::uint64_t>* rarest = nullptr;
    for (const std::uint32_t run : RunsOf(text)) {
        const auto found = runs.find(run);
        // One run that no name holds rules out the whole text. The empty list says so, whereas
        // null would send the caller through every name.
        if (found == runs.end()) return &kNobody;
        if (!rarest || found->second.size() < rarest->size()) rarest = &found->second;
    }
    return rarest;
}

Players::Index& Players::index() {
    if (!index_) {
        // Built aside and moved in when complete, so that an exception on the way leaves no
        // half-filled index behind.
        Index made;
        for (const Database::Row& row : database_.Run("SELECT guid FROM players")) {
            if (std::optional<Player> player = Readable(row.number(0))) made.Put(player->record);
        }
        index_ = std::move(made);
        // Made within a transaction, it may hold what the transaction saved before.
        database_.OnUndo([this] { index_.reset(); });
    }
    return *index_;
}

void Players::Refresh(std::uint64_t guid) {
    if (!index_) return;
    try {
        index_->Remove(guid);
        if (std::optional<Player> player = Readable(guid)) index_->Put(player->record);
    } catch (const std::exception& error) {
        // Made again from the file at the next read, rather than left wrong.
        engine::Log::Error("server: the player index is made again, for the player {} did not read: {}", guid,
                           error.what());
        index_.reset();
    }
}

// False means only that the list is full. An unwanted or unreadable player gives true, so the walk
// goes on and a later player can fill the place. Fullness is checked first, which spares loading a
// record that would not be used.
bool Players::Take(std::uint64_t guid, const Wanted& wanted, std::size_t most, Gathered& gathered) {
    if (gathered.records.size() >= most) return false;
    if (!wanted(guid)) return true;
    if (std::optional<Player> player = Readable(guid)) {
        gathered.records.push_back(std::move(player->record));
    } else {
        // Only noted here, because the caller is still walking the index and removing the guid now
        // could invalidate its iterator.
        gathered.gone.push_back(guid);
    }
    return true;
}

std::vector<kez::player_t> Players::Gathered::Done(Index& index) {
    // Damaged or taken away behind the server's back.
    for (const std::uint64_t guid : gone) index.Remove(guid);
    return std::move(records);
}

std::vector<kez::player_t> Players::Best(int board, std::size_t most) {
    Gathered best;
    const auto everyone = [](std::uint64_t) { return true; };
    // A board out of range makes at() throw.
    for (const auto& [value, guid] : index().boards.at(board)) {
        if (!Take(guid, everyone, most, best)) break;
    }
    return best.Done(*index_);
}

std::vector<kez::player_t> Players::Named(std::string_view text, const Wanted& wanted, std::size_t most) {
    const Index& held = index();
    const auto holds = [&text](const Index::Kept& kept) { return kept.name.find(text) != std::string::npos; };
    Gathered named;
    if (const std::vector<std::uint64_t>* guids = held.Holding(text)) {
        for (const std::uint64_t guid : *guids) {
            // A name that does not hold the text is skipped without ending the walk; only a full
            // list breaks it.
            if (holds(held.kept.at(guid)) && !Take(guid, wanted, most, named)) break;
        }
    } else {
        for (const auto& [guid, kept] : held.kept) {
            if (holds(kept) && !Take(guid, wanted, most, named)) break;
        }
    }
    return named.Done(*index_);
}

std::vector<kez::player_t> Players::Latest(const std::vector<std::uint64_t>& first, const Wanted& wanted,
                                           std::size_t most) {
    const Index& held = index();
    // Drops guids given twice and makes the check in the second walk quick. With {7, 7, 9}, where
    // 9 signed in later, the list starts 9, 7 and goes on with the others.
    const std::set<std::uint64_t> firsts(first.begin(), first.end());
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ahead;
    for (const std::uint64_t guid : firsts) {
        // Who is not held is not a readable player.
        if (const auto found = held.kept.find(guid); found != held.kept.end())
            ahead.emplace_back(found->second.signed_in, guid);
    }
    // The same order as sign_ins, so both parts of the list are ranked alike.
    std::ranges::sort(ahead, Index::Later());
    Gathered latest;
    bool more = true;
    for (auto place = ahead.begin(); more && place != ahead.end(); ++place)
        more = Take(place->second, wanted, most, latest);
    for (auto place = held.sign_ins.begin(); more && place != held.sign_ins.end(); ++place) {
        if (!firsts.contains(place->second)) more = Take(place->second, wanted, most, latest);
    }
    return latest.Done(*index_);
}

// Changes only the caller's copy, which must be saved for the role to last.
std::shared_ptr<kez::role_t> Players::GrantRole(Player& player, int template_id) {
    const auto role = std::make_shared<kez::role_t>();
    role->set_guid(database_.NewGuid());
    role->set_player_guid(player.record.guid());
    role->set_template_id(template_id);
    role->set_level(1);
    // The guid is added to the record only after the role is accepted, so a refused role leaves no
    // guid behind.
    if (!game::rules::AddRole(player.record, player.roles, role)) return nullptr;
    player.record.add_role_guid(role->guid());
    return role;
}

}  // namespace localserver
