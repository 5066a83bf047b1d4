/*
 * Lists the tokens the server reports for the player and claims their daily reward. OnInit
 * registers the reply handlers and then asks for the list; that reply fills the rows and decides
 * the state of the button. A claim goes out through the request guard, and its reply shows the
 * gain and asks for the list again, so the claimed state on screen comes from the server.
 */
#include "game/lobby/shop/nft_reward_panel.h"

#include "engine/core/launch_resets.h"
#include "game/data/self.h"
#include "game/flow/game_tcp.h"
#include "game/net/proto/records/token.pb.h"
#include "game/net/proto/token.pb.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("NftRewardPanel", NftRewardPanel::Instance);

constexpr const char* kContent = "anchor/content";
constexpr const char* kNoDate = "---";

}  // namespace

void NftRewardPanel::OnInit() {
    Instance = this;
    ShowBackBar(BackPanel::kNameOnly);
    Object& content = Child(kContent);
    // The row template: it stays hidden, and RefreshNft hands it to the pool to make rows from.
    content.Child("item").SetActive(false);
    content.Child("get_btn").SetActive(false);
    SetActive(content.Child("empty"), true);
    OnClick(content.Child("get_btn"), &NftRewardPanel::GetNftReward, "ding");
    request_.Watch(*this, {opclient_t::SMSG_GET_NFT_DAILY_REWARD});
    OnReply(opclient_t::SMSG_GET_NFT_DAILY_REWARD_LIST, &NftRewardPanel::SMSG_GST_NFT_REWARD_LIST);
    OnReply(opclient_t::SMSG_GET_NFT_DAILY_REWARD, &NftRewardPanel::SMSG_GET_NFT_REWARD);
    InitNftData();
}

void NftRewardPanel::InitNftData() {
    GameTcp::Send(opclient_t::CMSG_GET_NFT_DAILY_REWARD_LIST, protocol::game::cmsg_get_nft_reward_list(),
                  {opclient_t::SMSG_GET_NFT_DAILY_REWARD_LIST});
}

void NftRewardPanel::GetNftReward() {
    // A second press while a claim is in flight sends nothing.
    if (!request_.TryBegin()) return;
    GameTcp::Send(opclient_t::CMSG_GET_NFT_DAILY_REWARD, protocol::game::cmsg_get_nft_reward(),
                  {opclient_t::SMSG_GET_NFT_DAILY_REWARD});
}

void NftRewardPanel::RefreshNft(const protocol::game::smsg_get_nft_reward_list& reply) {
    Object& content = Child(kContent);
    // Without this, rows of a longer earlier list would stay on show: going from 5 tokens to 3,
    // only the first 3 are taken again.
    nftList.HideAll();
    SetActive(content.Child("empty"), reply.nftlist_size() == 0);
    Object& grid = content.Child("Scroll_View/content");
    for (int i = 0; i < reply.nftlist_size(); ++i) {
        const kez::nft_t& token = reply.nftlist(i);
        Object& row = nftList.Take(static_cast<size_t>(i), content.Child("item"), grid);
        SetText(row.Child("name_label"), std::to_string(token.tokenid()));
        // A zero ctime shows as "---" rather than as a date.
        SetText(row.Child("desc_label"),
                token.ctime() != 0 ? self::GetTime(static_cast<double>(token.ctime())) : kNoDate);
        SetActive(row.Child("state"), token.dailystatus() == 1);
    }
    grid.Get<Grid>().Reposition();
}

void NftRewardPanel::SMSG_GST_NFT_REWARD_LIST(const protocol::game::smsg_get_nft_reward_list& reply) {
    RefreshNft(reply);
    Object& button = Child(kContent).Child("get_btn");
    // No tokens hide the button. Otherwise it shows, and a nonzero status disables it and turns on
    // "yes_get".
    if (reply.nftlist_size() == 0) return button.SetActive(false);
    button.SetActive(true);
    const bool claimed = reply.status() != 0;
    button.Get<HitBox>().SetEnabled(!claimed);
    SetActive(button.Child("yes_get"), claimed);
}

void NftRewardPanel::SMSG_GET_NFT_REWARD(const protocol::game::smsg_get_nft_reward& reply) {
    GUIRoot::ShowGUI("GainPanel",
                     {std::vector<Rds>{{kRewardResource, kResourceTokenPoint, reply.reward(), 0}}});
    InitNftData();
}

}  // namespace game
