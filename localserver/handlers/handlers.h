#pragma once

#include <cstdint>

#include "localserver/request.h"

namespace localserver {

class Battle;
struct Seat;

/// The requests of every feature. Any other gets the error message.
Routes AllRoutes();

Routes SignInRoutes();
Routes BattleEntryRoutes();
Routes BattleEndRoutes();
Routes ProgressRoutes();
Routes RewardRoutes();
Routes TeamRoutes();
Routes SocialRoutes();
Routes MailRoutes();
Routes ShopRoutes();
Routes ChestRoutes();
Routes TokenRoutes();
Routes RankRoutes();
Routes ProfileRoutes();
Routes RoleRoutes();
Routes LookRoutes();
Routes TaskRoutes();

// What one feature asks of another. All run inside `Services::Transact`.

/// Tells a player who holds a seat in a running battle how to get back to it. False when there is no such
/// seat.
bool OfferRejoin(Services& services, std::uint64_t guid);
/// Books and announces one player's rewards for a battle that has a result.
void SettleBattle(Services& services, const Battle& battle, const Seat& seat);
/// Sends each team whose search is over into its battle.
void SeatSearchingTeams(Services& services);
/// False when the player was in no team.
bool LeaveTeam(Services& services, std::uint64_t guid);
/// Fills the roulette's cells of a player who has none.
void StockRoulette(kez::player_t& player);
/// The summary that follows signing in.
void PushSocialSummary(Services& services, std::uint64_t guid);

}  // namespace localserver
