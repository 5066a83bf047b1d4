#include "localserver/storage/players.h"

#include "engine/core/log.h"
#include "game/data/rules/battle_length.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/login.pb.h"

namespace localserver {

protocol::game::smsg_login_player Player::ToMessage() const {
    protocol::game::smsg_login_player message;
    *message.mutable_player() = record;
    for (const auto& role : roles) *message.add_roles() = *role;
    message.mutable_battle_his()->Add(history.begin(), history.end());
    return message;
}

void Players::Upgrade(int battle_frames) {
    const int version = database_.version();
    if (version == kVersion) return;
    if (version > kVersion) {
        throw StorageError("the players were stored by a newer server, version " + std::to_string(version));
    }
    if (version == 1) {
        for (const Database::Row& row : database_.Run("SELECT guid FROM players")) {
            Player player = Load(row.number(0));
            const std::uint64_t started = player.record.offline_battle_time();
            if (started == 0) continue;
            player.record.set_offline_battle_time(game::rules::SoonestEnd(started, battle_frames));
            Save(player);
        }
    }
    database_.SetVersion(kVersion);
}

std::optional<Player> Players::Find(std::uint64_t guid) {
    const auto row = database_.FirstRow("SELECT record FROM players WHERE guid = ?", {guid});
    if (!row) return std::nullopt;
    const auto stored = game::Decode<protocol::game::smsg_login_player>(row->bytes(0));
    Player player{.record = stored.player(),
                  .history = {stored.battle_his().begin(), stored.battle_his().end()}};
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
        if (unreadable_.insert(guid).second)
            engine::Log::Error("server: the stored player {} does not read and is left out: {}", guid,
                               error.what());
        return std::nullopt;
    }
}

void Players::Save(const Player& player) {
    database_.Run("INSERT OR REPLACE INTO players (guid, record) VALUES (?, ?)",
                  {player.record.guid(), game::Encode(player.ToMessage())});
    if (!boards_) return;
    boards_->Put(player.record);
    database_.OnUndo([this, guid = player.record.guid()] { Refresh(guid); });
}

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

void Players::Boards::Put(const kez::player_t& player) {
    std::array<int, kBoards> now{};
    for (int board = 0; board < kBoards; ++board) now.at(board) = BoardValue(player, board);
    const auto [held, added] = values.try_emplace(player.guid(), now);
    for (int board = 0; board < kBoards; ++board) {
        const int before = held->second.at(board);
        if (!added && before == now.at(board)) continue;
        if (!added) orders.at(board).erase({-std::int64_t{before}, player.guid()});
        orders.at(board).emplace(-std::int64_t{now.at(board)}, player.guid());
    }
    held->second = now;
}

void Players::Boards::Remove(std::uint64_t guid) {
    const auto found = values.find(guid);
    if (found == values.end()) return;
    for (int board = 0; board < kBoards; ++board)
        orders.at(board).erase({-std::int64_t{found->second.at(board)}, guid});
    values.erase(found);
}

Players::Boards& Players::boards() {
    if (!boards_) {
        Boards made;
        for (const Database::Row& row : database_.Run("SELECT guid FROM players")) {
            if (std::optional<Player> player = Readable(row.number(0))) made.Put(player->record);
        }
        boards_ = std::move(made);
        // Made within a transaction, they may hold what it saved before.
        database_.OnUndo([this] { boards_.reset(); });
    }
    return *boards_;
}

void Players::Refresh(std::uint64_t guid) {
    if (!boards_) return;
    try {
        boards_->Remove(guid);
        if (std::optional<Player> player = Readable(guid)) boards_->Put(player->record);
    } catch (const std::exception& error) {
        // Made again from the file at the next read, rather than left wrong.
        engine::Log::Error("server: the boards are made again, for the player {} did not read: {}", guid,
                           error.what());
        boards_.reset();
    }
}

std::vector<kez::player_t> Players::Best(int board, std::size_t most) {
    std::vector<kez::player_t> best;
    std::vector<std::uint64_t> gone;
    for (const auto& [value, guid] : boards().orders.at(board)) {
        if (best.size() >= most) break;
        if (std::optional<Player> player = Readable(guid)) {
            best.push_back(std::move(player->record));
        } else {
            gone.push_back(guid);
        }
    }
    // Damaged or taken away behind the server's back.
    for (const std::uint64_t guid : gone) boards_->Remove(guid);
    return best;
}

std::shared_ptr<kez::role_t> Players::GrantRole(Player& player, int template_id) {
    const auto role = std::make_shared<kez::role_t>();
    role->set_guid(database_.NewGuid());
    role->set_player_guid(player.record.guid());
    role->set_template_id(template_id);
    role->set_level(1);
    if (!game::rules::AddRole(player.record, player.roles, role)) return nullptr;
    player.record.add_role_guid(role->guid());
    return role;
}

}  // namespace localserver
