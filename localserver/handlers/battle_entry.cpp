#include "game/data/rules/battle_length.h"
#include "game/net/proto/battle_entry.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/handlers/seat_offer.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

void EnterSingleBattle(const Request& request) {
    Services& services = request.services;
    if (OfferRejoin(services, request.guid)) return;
    if (services.teams.TeamOf(request.guid)) throw Refusal("Server_in_team");
    services.relay.SeatCamp(BattleType::kSingle, {CardOf(services, request.guid)},
                            services.database.NewGuid());
    request.Reply(SMSG_SINGLE_BATTLE,
                  SeatOffer<pb::smsg_single_battle>(services, *services.relay.SeatInPlay(request.guid)));
}

/// The offline battle's record holds the soonest time at which its end may be heard of.
void NoteOfflineBattle(const Request& request) {
    // 0 also comes when the leave dialog merely opens, so it must not void the battle.
    if (request.Read<pb::cmsg_offline_battle>().fight() == 0) return;
    Services& services = request.services;
    Player player = services.players.Load(request.guid);
    // The tutorial's battle has no end while its lessons run: all that is known yet is the fight after them.
    const int frames = services.settings.battle.frames;
    const bool tutorial = player.record.is_guide() == 1;
    player.record.set_offline_battle_time(
        rules::SoonestEnd(services.now(), tutorial ? rules::TutorialFightFrames(frames) : frames));
    services.players.Save(player);
}

void FinishTutorial(const Request& request) {
    Services& services = request.services;
    Player player = services.players.Load(request.guid);
    // The lessons are over, and the tutorial's battle goes on for its closing fight from now.
    if (player.record.is_guide() == 1 && player.record.offline_battle_time() != 0) {
        player.record.set_offline_battle_time(
            rules::SoonestEnd(services.now(), rules::TutorialFightFrames(services.settings.battle.frames)));
    }
    player.record.set_is_guide(0);
    services.players.Save(player);
    request.Reply(SMSG_GUIDE);
}

/// The battle-state link is accepted, or the client would retry it for ever; but the relay rejoins players by
/// replay and asks for no snapshots.
void IgnoreSnapshot(const Request&) {}

}  // namespace

bool OfferRejoin(Services& services, std::uint64_t guid) {
    const Seat* seat = services.relay.SeatInPlay(guid);
    if (seat) services.Push(guid, SMSG_HAS_BATTLE, SeatOffer<pb::smsg_has_battle>(services, *seat));
    return seat != nullptr;
}

Routes BattleEntryRoutes() {
    return {
        {CMSG_SINGLE_BATTLE, {EnterSingleBattle}},
        {CMSG_OFFLINE_BATTLE, {NoteOfflineBattle}},
        {CMSG_GUIDE, {FinishTutorial}},
        {CMSG_BATTLE_STATE, {.handler = IgnoreSnapshot, .before_sign_in = true}},
    };
}

}  // namespace localserver
