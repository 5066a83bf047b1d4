// Gold that friends give each other, at most once a day each.
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/widgets/player_row.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/social.pb.h"

#include <utility>

namespace game {
namespace {

using namespace protocol::game;

/// The colour of `self::font_color` that marks gold.
constexpr int kGoldColour = 3;

}  // namespace

// Needs a loaded player. The friend's guid is kept in cur_gift_guid_ because the reply handler
// receives no message to read it from.
void FriendPanel::SendGift(Object& button) {
    if (self::player->social_golds_size() >= rules::kMostGiftsADay)
        return prompts::ShowNoticeKey("FriendPanel_013");
    cur_gift_guid_ = GuidOf(*button.parent());
    cmsg_social_gift request;
    request.set_target_guid(cur_gift_guid_);
    request.set_gold(rules::kGiftGold);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_GIFT, request, {opclient_t::SMSG_SOCIAL_GIFT});
}

// Taking the pending guid and zeroing it in one step means a reply with no gift pending records
// nothing.
void FriendPanel::SMSG_SOCIAL_GIFT() {
    const uint64_t guid = std::exchange(cur_gift_guid_, 0);
    if (guid == 0) return;
    // A push may have drawn the list anew while the gift was on its way, so its row is looked up again.
    self::player->add_social_golds(guid);
    // Without a row the gift is still recorded and the notice still shown; only the button has
    // nothing to hide.
    if (Object* row = RowOf(guid)) row->Child("gold_btn").SetActive(false);
    prompts::ShowNoticeKey("FriendPanel_026");
}

void FriendPanel::InitGiftList() {
    gift_rows_.ScrollToStart();
    // These point into friend_list_, so the list must not grow, shrink or be replaced until the
    // rows are filled.
    std::vector<const kez::social_t*> givers;
    for (const kez::social_t& entry : friend_list_) {
        if (entry.gold() >= 1) givers.push_back(&entry);
    }
    // The callback captures givers by reference and must not be called after this method returns.
    gift_rows_.Fill(givers.size(), [&](Object& row, size_t i) {
        ShowPlayerRow(row, CardOf(*givers[i]), "avatar_res");
        row.SetName(std::to_string(givers[i]->target_guid()));
        const auto colour = self::font_color.find(kGoldColour);
        row.Get<Label>("gold").SetText((colour == self::font_color.end() ? "" : colour->second) +
                                       std::to_string(givers[i]->gold()));
    });
    SetActive("gift_panel/empty_tip", givers.empty());
    // Grey is only a look; GetAllGift checks for itself whether there is gold to fetch.
    Get<Sprite>("gift_panel/get_gift_btn").SetSprite(givers.empty() ? "b1_gray" : "b1");
    SetActive("gift_panel", true);
}

// Reduces the list to one flag: is any gold waiting. Negative amounts count as 0, so -5 and 3 sum
// to 3 and cannot hide a real gift.
void FriendPanel::CountGoldNum() const {
    int sum = 0;
    for (const kez::social_t& entry : friend_list_) sum += std::max(0, entry.gold());
    self::social_gold = sum > 0;
}

void FriendPanel::GetAllGift() {
    // Counted afresh, as the flag may be older than the amounts in the list; with nothing waiting
    // no request is sent.
    CountGoldNum();
    if (!self::social_gold) return ShowTips();
    GameTcp::Send(opclient_t::CMSG_SOCIAL_GIFT_GET, {opclient_t::SMSG_SOCIAL_GIFT_GET});
}

// The reply brings no amount, so the sum comes from the local list: gifts of 100, 0 and 50 add 150
// gold.
void FriendPanel::SMSG_SOCIAL_GIFT_GET() {
    ClosePanel();
    int sum = 0;
    for (kez::social_t& entry : friend_list_) {
        if (entry.gold() <= 0) continue;
        sum += entry.gold();
        // Zeroed as it is summed, so a second reply finds nothing and neither adds gold nor opens
        // the gain window.
        entry.set_gold(0);
    }
    if (sum > 0) {
        self::add_resource(kResourceGold, sum);
        GUIRoot::ShowGUI("GainPanel", {std::vector<Rds>{{kRewardResource, kResourceGold, sum, 0}}});
    }
    self::social_gold = false;
    ShowTips();
}

void FriendPanel::ReceiveGift(const smsg_social_gift_receive& msg) {
    if (Instance) Instance->OnReceiveGift(msg);
}

void FriendPanel::OnReceiveGift(const smsg_social_gift_receive& msg) {
    for (kez::social_t& entry : friend_list_) {
        // Replaces the amount instead of adding to it, so the same message twice changes nothing
        // more. A giver who is not in the list is ignored.
        if (entry.target_guid() == msg.target_guid()) return entry.set_gold(msg.gold());
    }
}

}  // namespace game
