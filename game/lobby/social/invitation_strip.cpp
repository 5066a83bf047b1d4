/*
 * Keeps a short list of team invitations and draws it as rows that count down. Each change to
 * `invert_list_` ends in InitInvertList, which fits the rows to the list, so row i shows entry i.
 * Rows are added when needed and hidden when not, but never removed. The strip is visible only
 * when the hall is shown and the list isn't empty.
 */
#include "game/lobby/social/invitation_strip.h"

#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/net/proto/team.pb.h"

namespace game {
namespace {

constexpr size_t kMostInvitations = 5;
constexpr int kSecondsToAnswer = 30;
constexpr int kPaidTeam = 2;

}  // namespace

InvitationStrip::InvitationStrip(BEventListener& panel, Object& strip)
    : panel_(panel),
      strip_(strip),
      view_(strip.Get<ScrollView>("invert_view")),
      grid_(strip.Get<Grid>("invert_view/grid")) {
    panel.OnClick(strip.Child("close_btn"), [this] { Clear(); });
}

void InvitationStrip::Add(const protocol::game::smsg_team_invert& invitation) {
    const auto& inviter = invitation.player();
    const std::string form =
        ScriptText(invitation.team_type() == kPaidTeam ? "TeamPanel_021" : "TeamPanel_020");
    // An earlier invitation from the same player goes first, so the new one starts at the top with
    // its full time.
    Remove(inviter.guid());
    invert_list_.insert(invert_list_.begin(),
                        {inviter.guid(), Config::Format(form, {inviter.name()}), kSecondsToAnswer});
    // With five held, a sixth inviter makes six entries and the last, which is the oldest, drops
    // out.
    if (invert_list_.size() > kMostInvitations) invert_list_.pop_back();
    InitInvertList();
    view_->Rewind();  // The newest, on top, is the one to answer.
}

void InvitationStrip::Remove(uint64_t inviter) {
    std::erase_if(invert_list_, [&](const Invitation& each) { return each.inviter == inviter; });
    InitInvertList();
}

void InvitationStrip::Clear() {
    invert_list_.clear();
    InitInvertList();
}

void InvitationStrip::RefreshInvertList() {
    if (invert_list_.empty()) return;
    // An entry at 1 falls to 0 and is erased in the same call, so no row ever shows 0 seconds. A
    // new entry lasts thirty calls.
    for (Invitation& each : invert_list_) --each.seconds_left;
    std::erase_if(invert_list_, [](const Invitation& each) { return each.seconds_left < 1; });
    InitInvertList();
}

void InvitationStrip::ShowOverHall(bool hall_shown) {
    hall_shown_ = hall_shown;
    strip_->SetActive(hall_shown_ && !invert_list_.empty());
}

void InvitationStrip::InitInvertList() {
    Object& rows = grid_->object();
    int shown_before = 0;
    // Counted before rows are added or switched, because the last step compares it with the new
    // length: four rows shown and three entries left means the view must be pulled back.
    for (int i = 0; i < rows.child_count(); ++i) shown_before += rows.child(i).active();
    while (rows.child_count() < std::ssize(invert_list_)) AddRow();
    for (int i = 0; i < rows.child_count(); ++i) {
        Object& row = rows.child(i);
        row.SetActive(i < std::ssize(invert_list_));
        if (!row.active()) continue;
        panel_.SetText(row.Child("name"), invert_list_[i].text);
        panel_.SetText(
            row.Child("ok_btn/Label"),
            fmt::format("{}({}s)", Config::get_t_ui_string("NoticePanel_004"), invert_list_[i].seconds_left));
    }
    panel_.SetText(strip_->Child("heading/Label"),
                   Config::Format(Config::get_t_ui_string("invitations_count"), {invert_list_.size()}));
    strip_->SetActive(hall_shown_ && !invert_list_.empty());
    grid_->Reposition();
    // Rows that went may leave the view scrolled past the end of those that stay. The countdown alone moves
    // nothing, so as not to pull against a finger that holds the list past its end.
    if (std::ssize(invert_list_) < shown_before) view_->MoveBy(view_->ConstrainOffset());
}

void InvitationStrip::AddRow() {
    const int position = grid_->object().child_count();
    Object& row = strip_->Child("invert_res").Clone(grid_->object());
    row.SetName(std::to_string(position));
    // The handler captures the position, not the inviter, because the row is reused. The inviter
    // is looked up at the moment of the click.
    panel_.OnClick(row.Child("ok_btn"), [this, position] { Accept(invert_list_.at(position).inviter); });
    panel_.OnClick(row.Child("no_btn"), [this, position] { Remove(invert_list_.at(position).inviter); });
}

void InvitationStrip::Accept(uint64_t inviter) {
    protocol::game::cmsg_team_join request;
    request.set_player_guid(inviter);
    GameTcp::Send(opclient_t::CMSG_TEAM_JOIN, request, {opclient_t::SMSG_TEAM_JOIN});
}

}  // namespace game
