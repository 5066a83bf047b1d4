#pragma once

#include "game/data/rules/bonuses.h"
#include "localserver/services.h"

namespace localserver {

/// The card with which a stored player would enter a battle now.
inline pb::msg_battle_player_info CardOf(Services& services, std::uint64_t guid) {
    const Player player = services.players.Load(guid);
    return game::rules::BattleCard(player.record, player.roles, services.now());
}

/// One of the messages that lead a client to its seat; they share these members.
template <class Offer>
Offer SeatOffer(const Services& services, const Seat& seat) {
    const Settings& settings = services.settings;
    Offer offer;
    offer.set_udp_ip(services.host());
    offer.set_udp_port(settings.public_battle_port != 0 ? settings.public_battle_port : settings.battle_port);
    offer.set_tcp_ip(services.host());
    offer.set_tcp_port(settings.game_port);
    offer.set_code(seat.code);
    return offer;
}

}  // namespace localserver
