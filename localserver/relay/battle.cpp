#include "localserver/relay/battle.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "game/net/proto/battle_link.pb.h"
#include "game/net/proto/battle_msg.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/join_op.h"
#include "localserver/refusal_log.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

using game::e_battle_msg;
using game::opclient_t;
using protocol::game::msg_battle_op;

constexpr int kSeedBound = 99'999'999;
constexpr int kSeedAddBound = 999;

// A hit is told from an earlier one by its release number, so each unit needs a range of its own.
constexpr int kFirstReleaseCounter = 10'000'000;
constexpr int kReleasesPerSeat = 100'000;

// A throw takes the most parameters. With the rate of input, they keep one client from flooding the log.
constexpr int kMostParameters = 5;
/// What a player's input may take of the log for each frame of the battle: twice the logged step and aim of
/// a player who never stands still.
constexpr std::size_t kMostLoggedPerFrame = 28;

// Values of smsg_battle_link::is_state.
constexpr int kFreshStart = 0;
constexpr int kReplay = 1;

/// The field number of `smsg_battle_link::ops`.
constexpr int kLinkReplyOps = 10;
/// A history goes out while its link has less than this to deliver, far from what would close it.
constexpr std::size_t kHistoryBacklog = 1 << 20;
/// A history is encoded and compressed anew, up to a mebibyte on the battles' thread, so a seat has one at
/// most this often. A client asks again only once it has fallen far behind, which takes longer.
constexpr std::chrono::seconds kShortestHistoryGap{1};

/// Appends one member of a list of messages, as it is encoded within the message that holds the list.
void AppendListMember(std::string& encoded, int field, std::string_view member) {
    constexpr int kLengthDelimited = 2;
    const auto varint = [&](std::uint64_t value) {
        for (; value >= 0x80; value >>= 7) encoded.push_back(static_cast<char>((value & 0x7f) | 0x80));
        encoded.push_back(static_cast<char>(value));
    };
    varint(static_cast<std::uint64_t>(field) << 3 | kLengthDelimited);
    varint(member.size());
    encoded.append(member);
}

std::uint64_t ReadVarint(std::string_view encoded, std::size_t& at) {
    std::uint64_t value = 0;
    for (int shift = 0; at < encoded.size(); shift += 7) {
        const auto byte = static_cast<std::uint8_t>(encoded[at++]);
        value |= std::uint64_t{byte & 0x7fu} << shift;
        if (byte < 0x80) break;
    }
    return value;
}

/// Calls `each` with every member that AppendListMember has written.
void ForEachListMember(std::string_view encoded, const std::function<void(std::string_view)>& each) {
    for (std::size_t at = 0; at < encoded.size();) {
        ReadVarint(encoded, at);
        const std::size_t size = ReadVarint(encoded, at);
        each(encoded.substr(at, size));
        at += size;
    }
}

msg_battle_op MakeOp(e_battle_msg code, std::uint64_t guid) {
    msg_battle_op op;
    op.set_opcode(static_cast<int>(code));
    op.set_guid(guid);
    return op;
}

bool IsPlayerInput(e_battle_msg code) {
    return code >= e_battle_msg::MSG_BATTLE_MOVE && code <= e_battle_msg::MSG_BATTLE_INSIDE_MSG;
}

bool HasParallelLists(const kez::battle_result_t& result) {
    const auto sizes = {result.shas_size(), result.lshas_size(), result.dies_size(), result.scores_size(),
                        result.achieves_size()};
    return std::ranges::all_of(sizes, [&](int size) { return size == result.player_guids_size(); });
}

}  // namespace

Battle::Battle(std::uint64_t guid, BattleType type, const BattleSettings& settings, Sender send,
               Backlog backlog)
    : guid_(guid),
      type_(type),
      settings_(settings),
      send_(std::move(send)),
      backlog_(std::move(backlog)),
      seed_(RandomBelow(kSeedBound)),
      seed_add_(1 + RandomBelow(kSeedAddBound)),
      audit_(guid) {
    Enter(Phase::kWaiting, settings_.link_timeout);
}

bool Battle::HasRoom() const {
    return in_play() && camps_taken_ < camp_count() && 2 * next_frame_ < settings_.frames;
}

void Battle::AddCamp(const std::vector<protocol::game::msg_battle_player_info>& cards) {
    for (const auto& card : cards) {
        const int release_counter = kFirstReleaseCounter + kReleasesPerSeat * static_cast<int>(seats_.size());
        seats_.push_back({.card = card, .code = RandomCode(), .release_counter = release_counter});
        seats_.back().card.set_camp(camps_taken_);
    }
    ++camps_taken_;
    if (phase_ == Phase::kWaiting) Enter(Phase::kWaiting, settings_.link_timeout);
}

Seat* Battle::SeatOf(std::uint64_t player_guid) {
    const auto seat =
        std::ranges::find(seats_, player_guid, [](const Seat& each) { return each.card.guid(); });
    return seat == seats_.end() ? nullptr : &*seat;
}

void Battle::Link(Seat& seat, const engine::io::Endpoint& link) {
    if (phase_ == Phase::kWaiting) Enter(Phase::kRunning);
    seat.link = link;
    SendHistory(seat);
}

void Battle::Unlink(Seat& seat) {
    seat.link.reset();
    seat.catching_up.reset();
    seat.history_due = false;
    if (std::exchange(seat.playing, false) && in_play())
        Publish(MakeOp(e_battle_msg::MSG_BATTLE_OUT, seat.card.guid()));
}

void Battle::SendHistory(Seat& seat) {
    const auto now = Clock::now();
    // A client that asks again and again and takes in nothing would otherwise pile histories up in its link.
    seat.history_due =
        now < seat.last_history + kShortestHistoryGap || backlog_(*seat.link) >= kHistoryBacklog;
    if (seat.history_due) return;
    seat.last_history = now;
    const int camp = seat.card.camp();
    seat.catching_up.reset();
    if (log_.size() <= settings_.largest_history_piece) {
        send_(*seat.link, game::BuildFrame(opclient_t::SMSG_BATTLE_LINK, History(camp)));
        if (phase_ >= Phase::kReporting) SendFinish(seat);
        return;
    }
    // Cut between frames, so that the reply holds every operation of the frames it releases.
    const auto after_cut =
        std::ranges::upper_bound(frame_starts_, settings_.largest_history_piece, {}, &FrameStart::offset);
    const FrameStart cut = *std::prev(after_cut);
    send_(*seat.link, game::BuildFrame(opclient_t::SMSG_BATTLE_LINK, LinkReply(camp, cut.frame, cut.offset)));
    seat.catching_up = Seat::CatchingUp{.offset = cut.offset, .frame = cut.frame};
    CatchUp(seat);
}

void Battle::CatchUp(Seat& seat) {
    Seat::CatchingUp& next = *seat.catching_up;
    while (backlog_(*seat.link) < kHistoryBacklog) {
        const std::size_t end = LogOffsetAfter(next.frame);
        ForEachListMember(std::string_view(log_).substr(next.offset, end - next.offset),
                          [&](std::string_view op) {
                              send_(*seat.link, game::BuildFrame(opclient_t::SMSG_BATTLE_OP, op));
                          });
        next.offset = end;
        if (next.frame == next_frame_) {
            // Caught up: from here on the live stream carries on where this leaves off.
            seat.catching_up.reset();
            if (phase_ >= Phase::kReporting) SendFinish(seat);
            return;
        }
        protocol::game::smsg_battle_zhen tick;
        tick.set_curzhen(next.frame);
        tick.set_maxzhen(next.frame);
        send_(*seat.link, game::BuildFrame(opclient_t::SMSG_BATTLE_ZHEN, game::Encode(tick)));
        ++next.frame;
    }
}

std::size_t Battle::LogOffsetAfter(int frame) const {
    const auto after = std::ranges::upper_bound(frame_starts_, frame, {}, &FrameStart::frame);
    return after == frame_starts_.end() ? log_.size() : after->offset;
}

std::string Battle::LinkReply(int self_camp, int frame, std::size_t ops_end) const {
    protocol::game::smsg_battle_link reply;
    reply.set_self_camp(self_camp);
    reply.set_battle_guid(guid_);
    reply.set_type(static_cast<int>(type_));
    reply.set_team_num(camp_count());
    reply.set_member_num(camp_size());
    reply.set_zhen(frame);
    reply.set_seed(seed_);
    reply.set_seed_add(seed_add_);
    reply.set_is_new(next_frame_ == 0);
    reply.set_robot_num(camp_count() * camp_size() - static_cast<int>(seats_.size()));
    // Always a replay from the empty world: unlike a snapshot, that rebuilds every bit of it.
    reply.mutable_state();
    reply.set_is_state(log_empty_ ? kFreshStart : kReplay);
    // Messages concatenate: the list's members follow the rest.
    return game::Encode(reply) + log_.substr(0, ops_end);
}

void Battle::Join(Seat& seat) {
    // A client joins once it has replayed its link reply. Before that, the join is one a link sends at once,
    // and a client that linked again and again would have every world play a join and a leave each time.
    if (seat.history_due) return;
    if (in_play() && !std::exchange(seat.playing, true)) {
        seat.joined = true;
        Publish(game::MakeJoinOp(seat.card, seat.release_counter));
    }
}

void Battle::RelayInput(Seat& seat, const msg_battle_op& op) {
    if (!in_play() || !seat.playing || seat.ops_allowed <= 0 ||
        seat.logged >= static_cast<std::size_t>(settings_.frames) * kMostLoggedPerFrame)
        return;
    --seat.ops_allowed;
    const auto code = static_cast<e_battle_msg>(op.opcode());
    if (!IsPlayerInput(code) || op.guid() != seat.card.guid() || op.param_ints_size() > kMostParameters) {
        RefusalLog::Warning("server: player {} may not send this operation {}", seat.card.guid(),
                            op.opcode());
        return;
    }
    if (code == e_battle_msg::MSG_BATTLE_INSIDE_MSG) {
        const int due = std::max(seat.quick_messages_due, next_frame_);
        if (due - next_frame_ > (kQuickMessagesBurst - 1) * kFramesPerQuickMessage) return;
        seat.quick_messages_due = due + kFramesPerQuickMessage;
    }
    msg_battle_op input = MakeOp(code, op.guid());
    *input.mutable_param_ints() = op.param_ints();
    const std::size_t before = log_.size();
    Publish(std::move(input));
    seat.logged += log_.size() - before;
}

void Battle::Report(Seat& seat, const kez::battle_result_t& claim, Statistics& statistics) {
    if (phase_ != Phase::kReporting || seat.reported) return;
    seat.reported = true;
    // A client that has not joined may still have been replaying when the battle ended.
    if (!seat.playing) return;
    if (settings_.trust_reports && HasParallelLists(claim)) Decide(claim, statistics);
    if (judged_) return HoldAgainstResult(seat, claim, statistics);
    seat.claim = claim;
}

void Battle::Decide(std::optional<kez::battle_result_t> result, Statistics& statistics) {
    if (std::exchange(judged_, true)) return;
    result_ = std::move(result);
    replay_failed_ = !result_;
    if (result_) ++statistics.battles_finished;
    for (Seat& seat : seats_) {
        if (seat.claim) HoldAgainstResult(seat, *std::exchange(seat.claim, std::nullopt), statistics);
    }
}

void Battle::HoldAgainstResult(const Seat& seat, const kez::battle_result_t& claim,
                               Statistics& statistics) const {
    if (!result_) return;
    const auto standing = [](const kez::battle_result_t& report) {
        const auto list = [](const auto& field) {
            return std::vector<std::int64_t>(field.begin(), field.end());
        };
        return std::array{list(report.player_guids()), list(report.scores()), list(report.shas()),
                          list(report.lshas()),        list(report.dies()),   list(report.achieves())};
    };
    if (standing(claim) == standing(*result_)) return;
    ++statistics.reports_disputed;
    engine::Log::Warning(
        "server: player {} reported another result of battle {} than its replay, which holds",
        seat.card.guid(), guid_);
}

void Battle::Tick() {
    for (Seat& seat : seats_) {
        if (seat.history_due) SendHistory(seat);
        if (seat.catching_up) CatchUp(seat);
    }
    if (phase_ == Phase::kRunning) return ReleaseFrame();
    if (Clock::now() < phase_end_) return;
    if (phase_ == Phase::kReporting && !judged_) {
        // Nobody is paid before the replay is in; when reports are trusted, a battle without one pays
        // nothing.
        if (!settings_.trust_reports) return;
        judged_ = true;
    }
    if (phase_ == Phase::kDraining) {
        // A link that is fed a history is told at its end.
        for (Seat& seat : seats_) {
            if (Live(seat)) SendFinish(seat);
        }
        Enter(Phase::kReporting, settings_.report_timeout);
    } else {
        if (phase_ == Phase::kWaiting)
            engine::Log::Info("server: battle {} is given up: nobody linked to it", guid_);
        Enter(Phase::kOver);
    }
}

void Battle::CallTime() {
    if (phase_ == Phase::kRunning) Enter(Phase::kDraining, settings_.finish_delay);
}

void Battle::Enter(Phase phase, Clock::duration limit) {
    phase_ = phase;
    phase_end_ = Clock::now() + limit;
}

void Battle::ReleaseFrame() {
    protocol::game::smsg_battle_zhen tick;
    tick.set_curzhen(next_frame_);
    tick.set_maxzhen(next_frame_);
    Broadcast(opclient_t::SMSG_BATTLE_ZHEN, game::Encode(tick));
    for (Seat& seat : seats_) seat.ops_allowed = std::min(seat.ops_allowed + kOpsPerFrame, kOpsBurst);

    if (++next_frame_ == settings_.frames) {
        CallTime();
    } else if (next_frame_ % settings_.checksum_period == 0) {
        audit_.Expect(next_frame_);
        Publish(MakeOp(e_battle_msg::MSG_BATTLE_CODE, 0));
    }
}

void Battle::Publish(msg_battle_op op) {
    op.set_zhen(next_frame_);
    const std::string body = game::Encode(op);
    Broadcast(opclient_t::SMSG_BATTLE_OP, body);
    if (frame_starts_.empty() || frame_starts_.back().frame != next_frame_)
        frame_starts_.push_back({next_frame_, log_.size()});
    AppendListMember(log_, kLinkReplyOps, body);
    log_empty_ = false;
}

void Battle::Broadcast(opclient_t opcode, const std::string& body) const {
    const std::string frame = game::BuildFrame(opcode, body);
    for (const Seat& seat : seats_) {
        if (Live(seat)) send_(*seat.link, frame);
    }
}

void Battle::SendFinish(Seat& seat) {
    if (!std::exchange(seat.told_finished, true))
        send_(*seat.link, game::BuildFrame(opclient_t::SMSG_BATTLE_FINISH));
}

}  // namespace localserver
