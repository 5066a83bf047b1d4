#include "localserver/services.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/io/address_share.h"
#include "game/data/tables/config.h"
#include "game/net/proto/reward.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/refusal_log.h"
#include "localserver/robots.h"

namespace localserver {
namespace {

constexpr std::chrono::milliseconds kMatchmakerPeriod{50};
/// Enough for a few players who sign in at once; more would only take cores from the battles.
constexpr int kHashingThreads = 2;
/// The threads are shared, so a burst from one address would keep everyone else's hashes waiting for as long
/// as it took: an address has no more under way than it has password tries before it is slowed down.
constexpr int kMostDeferredPerAddress = Backoff::kFreeTries;
/// A household or a school shares an address; a script that makes players by the hundred is stopped.
constexpr int kNewAccountBurst = 30;
constexpr std::uint64_t kNewAccountPeriodMs = 2'000;
/// Enough to ask a room of classmates at once; a script that asks everyone it finds is stopped.
constexpr int kFriendRequestBurst = 20;
constexpr std::uint64_t kFriendRequestPeriodMs = 30'000;
/// A quick typist's lines and a room's greetings go at once; a script that repeats itself into every hall is
/// stopped, for each of its lines is pushed to every player signed in.
constexpr int kChatLineBurst = 10;
constexpr std::uint64_t kChatLinePeriodMs = 1'000;
/// A leader asks a few players, and asks again those who let an invitation go; each one opens a dialog on
/// its receiver's screen.
constexpr int kInvitationBurst = 10;
constexpr std::uint64_t kInvitationPeriodMs = 3'000;
/// What the players of one address send together: a household or a classroom at their own rates, but not a
/// stranger who makes players two seconds apart and signs them in by turns, each with his full share. Before
/// these, 300 such players from one address put 432 lines a second into every hall.
constexpr int kAddressFriendRequestBurst = 40;
constexpr std::uint64_t kAddressFriendRequestPeriodMs = 5'000;
constexpr int kAddressChatLineBurst = 30;
constexpr std::uint64_t kAddressChatLinePeriodMs = 250;
constexpr int kAddressInvitationBurst = 30;
constexpr std::uint64_t kAddressInvitationPeriodMs = 1'000;
/// A player joins a team, leaves it and joins another now and then; each join and departure is told to every
/// member, and a stranger who did nothing else put 12,280 such notices a second on a leader's screen.
constexpr int kTeamJoinBurst = 10;
constexpr std::uint64_t kTeamJoinPeriodMs = 3'000;
constexpr int kAddressTeamJoinBurst = 30;
constexpr std::uint64_t kAddressTeamJoinPeriodMs = 1'000;
/// A player opens a board's tabs, searches and asks for suggestions now and then, each drawn from every
/// stored player on the server's one thread: with 6,000 players, one link that asked again and again kept
/// another player's answers waiting 125 ms at the median.
constexpr int kWholeStoreReadBurst = 10;
constexpr std::uint64_t kWholeStoreReadPeriodMs = 1'000;
constexpr int kAddressWholeStoreReadBurst = 20;
constexpr std::uint64_t kAddressWholeStoreReadPeriodMs = 250;

}  // namespace

Services::Services(engine::io::EventLoop& loop, Settings initial_settings)
    : settings(std::move(initial_settings)),
      database(settings.data_dir),
      sessions(loop, {settings.address, settings.game_port},
               {.on_frame = std::bind_front(&Services::Dispatch, this),
                .on_lost =
                    [this](std::uint64_t guid) {
                        Transact([&] {
                            LeaveTeam(*this, guid);
                            AnnouncePresence(*this, guid, false);
                        });
                    }}),
      relay(
          loop, settings,
          {.on_finished = [this](const Battle& battle,
                                 const Seat& seat) { Transact([&] { SettleBattle(*this, battle, seat); }); },
           .on_unpaid = [this](const Seat& seat) { Transact([&] { RefuseUnpaidBattle(*this, seat); }); },
           .on_cut_off = [this](std::uint64_t guid) { Transact([&] { OfferRejoin(*this, guid); }); },
           .claimed_achievements =
               [this](std::uint64_t guid) {
                   std::vector<int> claimed;
                   Transact([&] {
                       const Player player = players.Load(guid);
                       const auto& ids = player.record.achieve_reward();
                       claimed.assign(ids.begin(), ids.end());
                   });
                   return claimed;
               }}),
      new_accounts(kNewAccountBurst, kNewAccountPeriodMs),
      friend_requests({kFriendRequestBurst, kFriendRequestPeriodMs},
                      {kAddressFriendRequestBurst, kAddressFriendRequestPeriodMs}),
      chat_lines({kChatLineBurst, kChatLinePeriodMs}, {kAddressChatLineBurst, kAddressChatLinePeriodMs}),
      invitations({kInvitationBurst, kInvitationPeriodMs},
                  {kAddressInvitationBurst, kAddressInvitationPeriodMs}),
      team_joins({kTeamJoinBurst, kTeamJoinPeriodMs}, {kAddressTeamJoinBurst, kAddressTeamJoinPeriodMs}),
      whole_store_reads({kWholeStoreReadBurst, kWholeStoreReadPeriodMs},
                        {kAddressWholeStoreReadBurst, kAddressWholeStoreReadPeriodMs}),
      background(loop, kHashingThreads),
      matchmaker_(loop, kMatchmakerPeriod,
                  [this] {
                      // A round without a team to seat is not worth a transaction.
                      if (std::none_of(teams.all().begin(), teams.all().end(),
                                       [](const Team& team) { return team.searching_since.has_value(); }))
                          return matchmaker_.Pause();
                      try {
                          Transact([&] { SeatSearchingTeams(*this); });
                      } catch (const std::exception& error) {
                          engine::Log::Error("server: matchmaking failed: {}", error.what());
                      }
                  }),
      routes_(AllRoutes()) {
    settings.game_port = sessions.port();
    settings.battle_port = relay.port();
    Transact([this] {
        players.Upgrade(settings.battle.frames);
        EnlistRobots(*this);
    });
}

std::uint64_t Services::now() const {
    if (settings.clock) return settings.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Services::Transact(const std::function<void()>& work) {
    try {
        const game::Config::ReadLock lock;
        database.Transact(work);
    } catch (...) {
        sessions.DiscardQueued();
        throw;
    }
    sessions.Flush();
}

void Services::WakeMatchmaker() { matchmaker_.Resume(); }

void Services::Push(std::uint64_t guid, opclient_t opcode, const google::protobuf::Message& message) {
    sessions.Queue(sessions.SessionOf(guid), game::BuildFrame(opcode, game::Encode(message)));
}

void Services::PushRefusal(std::uint64_t guid, const Refusal& refusal) {
    sessions.Queue(sessions.SessionOf(guid), refusal.FrameInTransaction());
}

void Services::PushBalances(const kez::player_t& player) {
    pb::smsg_notify_resource balances;
    balances.set_qix(player.qix());
    balances.set_qixp(player.qixp());
    balances.set_qixpfrozen(player.qixpfrozen());
    balances.set_gold(player.gold());
    balances.set_jewel(player.jewel());
    Push(player.guid(), opclient_t::SMSG_NOTIFY_RESOURCE, balances);
}

void Services::Dispatch(SessionId session, const game::Frame& frame) {
    Handle(session, frame, [this](const Request& request) {
        const auto route = routes_.find(request.frame.opcode);
        if (route == routes_.end()) throw Refusal("Server_unsupported");
        if (request.guid == 0 && !route->second.before_sign_in) throw Refusal("Server_sign_in_first");
        route->second.handler(request);
    });
}

bool Services::Defer(const Request& request, std::function<void()> work,
                     std::function<void(const Request&)> then) {
    return Defer(
        sessions.AddressOf(request.session), std::move(work),
        [this, session = request.session, frame = request.frame, then = std::move(then)](bool worked) {
            if (worked) return Handle(session, frame, then);
            if (sessions.IsOpen(session)) Refuse(session, Refusal("Server_failed"));
        });
}

bool Services::Defer(const std::string& address, std::function<void()> work,
                     std::function<void(bool worked)> then) {
    std::string share = engine::io::AddressShare(address);
    int& under_way = deferred_[share];
    if (under_way >= kMostDeferredPerAddress) return false;
    ++under_way;
    // Comes back even when the work fails, so that the address gets its share back.
    const auto failed = std::make_shared<bool>(false);
    background.Run(
        [work = std::move(work), failed] {
            try {
                work();
            } catch (const std::exception& error) {
                engine::Log::Error("server: background work failed: {}", error.what());
                *failed = true;
            }
        },
        [this, share = std::move(share), failed, then = std::move(then)] {
            if (--deferred_[share] == 0) deferred_.erase(share);
            then(!*failed);
        });
    return true;
}

void Services::Handle(SessionId session, const game::Frame& frame,
                      const std::function<void(const Request&)>& handler) {
    if (!sessions.IsOpen(session)) return;
    try {
        Transact([&] { handler(Request{*this, session, sessions.GuidOf(session), frame}); });
    } catch (const Refusal& refusal) {
        RefusalLog::Info("server: refused {}: {}", game::OpcodeName(frame.opcode), refusal.what());
        Refuse(session, refusal);
    } catch (const std::exception& error) {
        engine::Log::Error("server: {} failed: {}", game::OpcodeName(frame.opcode), error.what());
        Refuse(session, Refusal("Server_failed"));
    }
}

void Services::Refuse(SessionId session, const Refusal& refusal) {
    sessions.Queue(session, refusal.frame());
    sessions.Flush();
}

}  // namespace localserver
