#pragma once

#include <cstdint>
#include <string_view>

#include "game/net/proto/records/mail.pb.h"
#include "game/net/proto/social.pb.h"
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
Routes GiftRoutes();
Routes PrivateChatRoutes();
Routes WorldChatRoutes();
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
/// What a player is told of his battle, and of its progress reports, when the battle pays nobody.
inline constexpr char kBattleNotChecked[] = "Server_battle_not_checked";
/// Tells one player of a battle whose replay failed that it pays him nothing.
void RefuseUnpaidBattle(Services& services, const Seat& seat);
/// Sends each team whose search is over into its battle.
void SeatSearchingTeams(Services& services);
/// False when the player was in no team.
bool LeaveTeam(Services& services, std::uint64_t guid);
/// Fills the roulette's cells of a player who has none.
void StockRoulette(kez::player_t& player);
/// Stands in for the chain that a wallet application transfers tokens on: a transfer of the player's tokens
/// to the exchange's address pays its jewels, with the exchange's notice and the balances. False, with
/// nothing moved, for a transfer from no player's wallet, to another address, of an amount the exchange does
/// not take, or of more than the player holds.
bool SettleTransfer(Services& services, std::string_view from, std::string_view to, std::uint64_t amount);
/// The summary that follows signing in.
void PushSocialSummary(Services& services, std::uint64_t guid);
/// Tells the player's friends, and those who blocked him, that he has come or gone.
void AnnouncePresence(Services& services, std::uint64_t guid, bool online);

/// Hands the private lines that have not yet reached the player's client to his friend list, and forgets them
/// all.
void AttachWaitingLines(Services& services, std::uint64_t guid, pb::smsg_social_look& friends);
/// Forgets the private lines between two players.
void DropWaitingLines(Services& services, std::uint64_t guid, std::uint64_t other);
/// For the summary at sign-in: the lines that are now unread, since the client that saw some of them is gone.
int WaitingLinesAtSignIn(Services& services, std::uint64_t guid);

/// Delivers a mail, which is given its guid and date here.
void SendMail(Services& services, std::uint64_t owner, kez::post_t mail);
void SendWelcomeMail(Services& services, std::uint64_t owner);
/// Mail still to be read, or still holding attachments.
int OpenMailCount(Services& services, std::uint64_t owner);

}  // namespace localserver
