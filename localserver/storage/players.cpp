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
