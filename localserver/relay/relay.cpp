#include "localserver/relay/relay.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/io/address_share.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/codec.h"
#include "localserver/refusal.h"
#include "localserver/refusal_log.h"

namespace localserver {
namespace {

namespace pb = protocol::game;
using engine::io::rudp::MessageId;

constexpr std::chrono::seconds kLinkSilence{5};
/// A link must name its seat within this; the client does so at once.
constexpr std::chrono::seconds kSeatlessLimit{10};
/// Links from one address that have yet to name a seat: a household's players, with room to spare.
constexpr std::size_t kMostSeatlessPerAddress = 8;
/// A client has three reports to make; more than a few are not kept waiting.
constexpr std::size_t kMostPostponed = 8;
/// What a link may have yet to deliver. A history and the pieces after it leave at most two mebibytes, so
/// only a client that takes in nothing of what it is sent comes to this, and it is cut off.
constexpr std::size_t kMostUndelivered = 4 << 20;

}  // namespace

Relay::Relay(engine::io::EventLoop& loop, const Settings& settings, Handlers handlers)
    : settings_(settings.battle),
      handlers_(std::move(handlers)),
      peer_(loop,
            {.local = {settings.address, settings.battle_port},
             .max_incoming = kMaxBattleLinks,
             .timeout = kLinkSilence,
             .max_held_bytes = kHeldPerBattleLink},
            std::bind_front(&Relay::OnPacket, this)),
      ticker_(loop, settings_.tick, std::bind_front(&Relay::Tick, this)),
      referee_(loop, settings.referee) {}

void Relay::SeatCamp(BattleType type, const std::vector<pb::msg_battle_player_info>& cards,
                     std::uint64_t new_guid) {
    auto battle = std::ranges::find_if(
        battles_, [&](const Battle& each) { return each.type() == type && each.HasRoom(); });
    if (battle == battles_.end()) {
        battle = battles_.emplace(battle, new_guid, type, settings_, std::bind_front(&Relay::Send, this),
                                  [this](const Endpoint& to) { return peer_.Backlog(to); });
        ticker_.Resume();
    }
    battle->AddCamp(cards);
}

const Seat* Relay::SeatInPlay(std::uint64_t guid) {
    for (Battle& battle : battles_) {
        if (const Seat* seat = battle.SeatOf(guid); seat && battle.in_play()) return seat;
    }
    return nullptr;
}

bool Relay::PostponeUntilSettled(std::uint64_t guid, std::function<void()> work) {
    for (Battle& battle : battles_) {
        Seat* seat = battle.SeatOf(guid);
        if (!seat || seat->settled || battle.phase() != Battle::Phase::kReporting) continue;
        if (seat->after_settlement.size() >= kMostPostponed) return false;
        seat->after_settlement.push_back(std::move(work));
        return true;
    }
    return false;
}

const protocol::referee::seat_goals* Relay::ReplayedGoals(std::uint64_t guid) {
    for (Battle& battle : battles_) {
        const Seat* seat = battle.SeatOf(guid);
        if (seat && seat->settled && seat->goals) return &*seat->goals;
    }
    return nullptr;
}

bool Relay::PaysNobody(std::uint64_t guid) {
    return std::ranges::any_of(battles_, [guid](Battle& battle) {
        const Seat* seat = battle.SeatOf(guid);
        return seat && seat->settled && battle.replay_failed();
    });
}

void Relay::OnPacket(const engine::io::rudp::Packet& packet) {
    switch (packet.id) {
        case MessageId::kNewIncomingConnection: {
            std::string share = engine::io::AddressShare(packet.from.address);
            MakeRoom(share);
            links_.try_emplace(packet.from, Link{.share = std::move(share)});
            ticker_.Resume();
            break;
        }
        case MessageId::kDisconnectionNotification:
            Drop(packet.from);
            break;
        case MessageId::kConnectionLost:
            CutOff(packet.from);
            break;
        case MessageId::kUser:
            Receive(packet.from, packet.payload);
            break;
        default:
            break;
    }
}

void Relay::Receive(const Endpoint& from, std::string_view bytes) {
    const auto link = links_.find(from);
    if (link == links_.end()) return;
    link->second.reader.Append(bytes);
    try {
        while (const auto frame = link->second.reader.Next()) Handle(from, *frame);
    } catch (const Refusal& refusal) {
        Send(from, refusal.frame());
        Drop(from);
    } catch (const game::FrameError& error) {
        RefusalLog::Warning("server: closing a battle link: {}", error.what());
        Drop(from);
    }
}

void Relay::Handle(const Endpoint& from, const game::Frame& frame) try {
    if (frame.opcode == opclient_t::CMSG_BATTLE_LINK)
        return TakeSeat(from, game::Decode<pb::cmsg_battle_link>(frame.body));
    const Link& link = links_.at(from);
    if (!link.seat) return;
    Battle& battle = *link.battle;
    Seat& seat = *link.seat;
    switch (frame.opcode) {
        case opclient_t::CMSG_BATTLE_IN:
            return battle.Join(seat);
        case opclient_t::CMSG_BATTLE_RESET:
            return battle.SendHistory(seat);
        case opclient_t::CMSG_BATTLE_OP: {
            std::size_t logged = 0;
            for (const Battle& each : battles_) logged += each.log_size();
            if (logged >= kBattleLogsShare) return;
            return battle.RelayInput(seat, game::Decode<pb::msg_battle_op>(frame.body));
        }
        case opclient_t::CMSG_BATTLE_CODE: {
            const auto checksum = game::Decode<pb::msg_battle_code>(frame.body);
            return battle.audit().Compare(seat.card.guid(), checksum.zhen(), checksum.code(), statistics_);
        }
        case opclient_t::CMSG_BATTLE_END:
            return battle.Report(seat, game::Decode<kez::battle_result_t>(frame.body), statistics_);
        default:
            return Send(from, Refusal("Server_unsupported").frame());
    }
} catch (const game::DecodeError& error) {
    RefusalLog::Warning("server: dropping a frame of a battle link: {}", error.what());
}

void Relay::TakeSeat(const Endpoint& from, const pb::cmsg_battle_link& request) {
    Link& link = links_.at(from);
    for (Battle& battle : battles_) {
        Seat* seat = battle.SeatOf(request.guid());
        if (!seat || seat->code != request.code() || !battle.in_play()) continue;
        if (link.seat && link.seat != seat) throw Refusal("Server_bad_request");
        // A player who leaves through the dialog keeps the old link open, and a crashed one's has yet to time
        // out.
        if (seat->link && *seat->link != from) Drop(*seat->link);
        link.battle = &battle;
        link.seat = seat;
        link.seated = true;
        link.retired.reset();
        return battle.Link(*seat, from);
    }
    throw Refusal("Server_no_seat");
}

void Relay::Send(const Endpoint& to, const std::string& frame) {
    Link& link = links_.at(to);
    for (std::size_t start = 0; start < frame.size() && !link.broken; start += game::kUdpChunkSize) {
        link.broken =
            !peer_.Send(to, MessageId::kUser, std::string_view(frame).substr(start, game::kUdpChunkSize));
    }
    if (!link.broken && peer_.Backlog(to) > kMostUndelivered) {
        RefusalLog::Warning("server: cutting off a battle link from {} that takes in nothing it is sent",
                            to.address);
        link.broken = true;
    }
}

// By value: the caller may pass the key of the very link that this removes.
void Relay::Drop(Endpoint endpoint, bool notify) {  // NOLINT(performance-unnecessary-value-param)
    const auto node = links_.extract(endpoint);
    if (!node) return;
    peer_.Close(endpoint, notify);
    if (const Link& link = node.mapped(); link.seat) link.battle->Unlink(*link.seat);
}

void Relay::MakeRoom(const std::string& share) {
    std::size_t seatless = 0;
    const Endpoint* oldest = nullptr;
    for (const auto& [endpoint, link] : links_) {
        if (link.seated || link.share != share) continue;
        ++seatless;
        if (!oldest || link.opened < links_.at(*oldest).opened) oldest = &endpoint;
    }
    // Ended at once: its slot goes to the link that pushed it out, where one told of its end would keep it
    // until the end was heard, and a flood from one host would soon hold every slot with links on their way
    // out.
    if (seatless >= kMostSeatlessPerAddress) Drop(*oldest, /*notify=*/false);
}

// By value, as for Drop.
void Relay::CutOff(Endpoint endpoint) {  // NOLINT(performance-unnecessary-value-param)
    const auto link = links_.find(endpoint);
    const Seat* seat = link == links_.end() ? nullptr : link->second.seat;
    Drop(endpoint);
    if (seat) handlers_.on_cut_off(seat->card.guid());
}

void Relay::CallTime() {
    for (Battle& battle : battles_) battle.CallTime();
}

void Relay::Tick() {
    const auto now = std::chrono::steady_clock::now();
    for (auto link = links_.begin(); link != links_.end();) {
        const auto current = link++;
        if (current->second.broken) {
            CutOff(current->first);
        } else if ((!current->second.seated && now - current->second.opened > kSeatlessLimit) ||
                   (current->second.retired &&
                    now - *current->second.retired > settings_.finished_link_timeout)) {
            Drop(current->first);
        }
    }
    for (Battle& battle : battles_) {
        battle.Tick();
        if (battle.TakeForReplay()) Judge(battle);
        Settle(battle);
        if (battle.phase() == Battle::Phase::kOver) Retire(battle);
    }
    battles_.remove_if([](const Battle& battle) { return battle.phase() == Battle::Phase::kOver; });
    if (links_.empty() && battles_.empty()) ticker_.Pause();
}

void Relay::Judge(Battle& battle) {
    if (settings_.trust_reports) return;
    protocol::referee::battle_case judged;
    judged.set_log(battle.History());
    for (const Seat& seat : battle.seats()) {
        protocol::referee::seat_player& player = *judged.add_players();
        player.set_guid(seat.card.guid());
        for (const int id : handlers_.claimed_achievements(seat.card.guid()))
            player.add_claimed_achievements(id);
    }
    // A battle waits for its verdict before it is over, but it is looked up again all the same: the verdict
    // of one that is gone meanwhile has nobody left to pay.
    referee_.Judge(game::Encode(judged), [this, guid = battle.guid()](
                                             std::optional<protocol::referee::verdict> verdict) {
        const auto found = std::ranges::find(battles_, guid, &Battle::guid);
        if (found == battles_.end()) return;
        Battle& battle = *found;
        if (!verdict) {
            engine::Log::Error("server: battle {} pays nobody, for its replay failed", battle.guid());
            return battle.Decide(std::nullopt, statistics_);
        }
        for (protocol::referee::seat_goals& goals : *verdict->mutable_goals()) {
            if (Seat* seat = battle.SeatOf(goals.guid())) seat->goals = std::move(goals);
        }
        battle.Decide(std::move(*verdict->mutable_result()), statistics_);
    });
}

void Relay::Settle(Battle& battle) {
    const bool over = battle.phase() == Battle::Phase::kOver;
    for (Seat& seat : battle.seats()) {
        // The end screen shows rewards on top of the old balances, so a client hears of them only once it is
        // there.
        const bool ready = (battle.result() || battle.replay_failed()) && (seat.reported || !seat.link);
        if (seat.settled || !(ready || over)) continue;
        seat.settled = true;
        if (battle.result()) handlers_.on_finished(battle, seat);
        // One who never came into the battle would not have been paid either, and has nothing to hear of it.
        if (battle.replay_failed() && seat.joined) handlers_.on_unpaid(seat);
        for (const auto& work : std::exchange(seat.after_settlement, {})) work();
    }
}

void Relay::Retire(Battle& battle) {
    const auto now = std::chrono::steady_clock::now();
    for (auto& [endpoint, link] : links_) {
        if (link.battle != &battle) continue;
        link.battle = nullptr;
        link.seat = nullptr;
        link.retired = now;
    }
}

}  // namespace localserver
