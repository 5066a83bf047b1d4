// The overlays that find new friends: search by name, the server's suggestions and the requests received.
#include <algorithm>
#include <utility>

#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/widgets/player_row.h"
#include "game/net/prompts.h"
#include "game/net/proto/social.pb.h"

namespace game {
namespace {

using namespace protocol::game;

/// Values of the `kind` of InitSearchList.
constexpr int kSearchResults = 1;

}  // namespace

// The text is checked here first: an empty text, a wrong length and a bad character each show a
// notice of their own and end the call, so a request goes out only for text that passes.
void FriendPanel::BeginSearch() {
    const std::string text = search_input_->value();
    switch (rules::CheckSearchText(text)) {
        case rules::SearchProblem::kEmpty:
            return prompts::ShowNoticeKey("FriendPanel_024");
        case rules::SearchProblem::kLength:
            return prompts::ShowNoticeKey("FriendPanel_022");
        case rules::SearchProblem::kCharacters:
            return prompts::ShowNoticeKey("FriendPanel_023");
        case rules::SearchProblem::kNone:
            break;
    }
    cmsg_soical_search request;
    request.set_name(text);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_SEARCH, request, {opclient_t::SMSG_SOCIAL_SEARCH});
}

// Any `kind` other than kSearchResults fills the overlay of suggestions. Both overlays share this
// code, so a change to the rows shows in both.
void FriendPanel::InitSearchList(int kind, const std::vector<kez::social_t>& list) {
    const char* overlay = kind == kSearchResults ? "search_panel" : "tuijian_panel";
    RowList& rows = kind == kSearchResults ? search_rows_ : tuijian_rows_;
    rows.ScrollToStart();
    SetActive(fmt::format("{}/empty_tip", overlay), list.empty());
    rows.Fill(list.size(), [&](Object& row, size_t k) {
        ShowPlayerRow(row, CardOf(list[k]), "avatar_res", Bind<Object&>(&FriendPanel::OpenZonePanel));
        // The name ties the row to its player: the click handler gets just the button and finds
        // the guid through the button's parent.
        row.SetName(std::to_string(list[k].target_guid()));
        OnClick(row.Child("add_btn"), &FriendPanel::AddFriend);
    });
    SetActive(overlay, true);
}

// Sends nothing itself; it opens the request dialog for the row's player, and does nothing while
// there is no NoticePanel.
void FriendPanel::AddFriend(Object& button) const {
    if (NoticePanel::Instance) NoticePanel::Instance->InitAddPanel(GuidOf(*button.parent()));
}

void FriendPanel::InitApplyList() {
    apply_rows_.ScrollToStart();
    SetActive("apply_panel/empty_tip", apply_list_.empty());
    apply_rows_.Fill(apply_list_.size(), [&](Object& row, size_t k) {
        const kez::social_t& entry = apply_list_[k];
        ShowPlayerRow(row, CardOf(entry), "avatar_res", Bind<Object&>(&FriendPanel::OpenZonePanel));
        row.Get<Label>("verify").SetText(Config::Format(ScriptText("FriendPanel_008"), {entry.verify()}));
        // AnswerShown hides the buttons and shows the tip on an answered row. A refill must undo
        // that, or a reused row would show an old answer for a new requester.
        row.Child("tip").SetActive(false);
        row.Child("ok").SetActive(true);
        row.Child("no").SetActive(true);
        OnClick(row.Child("ok"), &FriendPanel::DealApply);
        OnClick(row.Child("no"), &FriendPanel::DealApply);
        row.SetName(std::to_string(entry.target_guid()));
    });
    SetActive("apply_panel", true);
}

// Both buttons of a row come here, and the button's name tells acceptance from refusal.
void FriendPanel::DealApply(Object& button) {
    Object& row = *button.parent();
    cur_apply_ = GuidOf(row);
    const bool agree = button.name() == "ok";
    // Only an acceptance needs room in the friend list. A refusal still goes out when the list is
    // full.
    if (agree && self::friend_guids.size() >= static_cast<size_t>(rules::kMostFriends))
        return prompts::ShowDialogKey("FriendPanel_015", "FriendPanel_010");
    // The text is prepared now, while the answer is known, but the tip stays hidden until
    // AnswerShown turns it on.
    row.Get<Label>("tip").SetText(agree ? "[57FC5B]" + ScriptText("FriendPanel_017")
                                        : "[f01c1c]" + ScriptText("FriendPanel_016"));
    cmsg_social_add request;
    request.set_target_guid(GuidOf(row));
    request.set_agree(agree);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_ADD, request,
                  {opclient_t::SMSG_SOCIAL_ADD, opclient_t::SMSG_SOCIAL_DELETE});
}

// Takes the guid that DealApply stored and clears it, so a repeated call finds no pending answer.
// Rows are matched by guid and not by position, since the list may have been refilled in the
// meantime.
void FriendPanel::AnswerShown() {
    const uint64_t requester = std::exchange(cur_apply_, 0);
    for (size_t i = 0; i < apply_rows_.size(); ++i) {
        Object& row = apply_rows_[i];
        if (GuidOf(row) != requester) continue;
        row.Child("ok").SetActive(false);
        row.Child("no").SetActive(false);
        row.Child("tip").SetActive(true);
    }
}

void FriendPanel::InitApplyFlag() { SetActive("apply_panel/apply_flag/tip", self::reject); }

void FriendPanel::ClosePanel() {
    for (const char* overlay : {"search_panel", "apply_panel", "tuijian_panel", "gift_panel"})
        SetActive(overlay, false);
    search_input_->SetValue("");
    // With the pending guid forgotten, a reply that arrives after closing marks no row.
    cur_apply_ = 0;
    SetActive("search_panel/empty_tip", false);
    search_rows_.Clear();
    search_rows_.ScrollToStart();
}

}  // namespace game
