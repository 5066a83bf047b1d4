#include "localserver/storage/players.h"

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
