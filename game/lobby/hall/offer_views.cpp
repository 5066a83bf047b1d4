/*
 * Fills the VIP card and first recharge panels from the player's record and the tables, and claims
 * their rewards from the server. A click is checked locally, Request notes the claim and sends it,
 * and SMSG_VIP_REWARD matches the reply to that note, marks the claim and books the rewards. The
 * role models go into HallScene's shared list, which grows with each Init call, so they have to be
 * removed before a panel is filled again. Both panels also share one camera, whose height
 * LookFromAbove switches.
 */
#include "game/lobby/hall/offer_views.h"

#include "engine/core/launch_resets.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/flow/grants.h"
#include "game/lobby/hall/hall_scene.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/reward.pb.h"

namespace game {

// Initialised for its side effect, which is to register reward_id_ with LaunchResets during static
// initialisation.
const bool OfferViews::kReset = engine::LaunchResets::Keep("OfferViews", reward_id_);

namespace {

using enum rules::CardClaim;
using enum rules::FirstRecharge;

struct Showcase {
    int role;
    Vec3 position;
    float yaw = HallScene::kRestingYaw;
};

/// Where a row of rewards starts in its root, and how far apart its icons stand.
struct RewardRow {
    // Icon n, counted from 0, stands at first + n * pitch: the cards' at -95, 0 and 95, the first
    // recharge's at 0, 100 and 200.
    float first;
    float pitch;
};
constexpr RewardRow kCardRewards{-95, 95};
constexpr RewardRow kFirstRechargeRewards{0, 100};
constexpr Showcase kFirstRechargeRole{2006, {-33.7f, 0, 0}};
/// How much higher the camera of the roles stands for the first recharge's, so that it fills the dialog's
/// left side from the top of its frame down, as the cards' roles fill their sides.
constexpr float kFirstRechargeCameraRise = 0.73f;

struct Card {
    const char* node;
    const char* button;
    // The row of the recharge table whose price is shown while the card is not running.
    int recharge_row;
    rules::CardClaim claim;  ///< The claim of the card's reward.
    // The button's look while the card is not running.
    const char* offer_sprite;
    const char* offer_key;
    Showcase showcase;
};

constexpr Card kMonth{
    "vip_m", "vip_m_btn", 2001, kMonthCard, "b1", "HallPanel_008", {3005, {-33, -0.55f, -1}}};
constexpr Card kYear{
    "vip_y", "vip_y_btn", 2002, kYearCard, "b1_yellow", "HallPanel_009", {3006, {-37, -0.55f, -1}, 45}};

// The end itself no longer counts, and a card with an end of 0 is not running.
bool IsRunning(uint64_t card_end) { return TimerManager::now() < card_end; }

void Display(const Showcase& showcase) {
    HallScene::Instance().AddUIRole(showcase.role, showcase.position, {0, showcase.yaw, 0});
}

void DressButton(const Object& button, const char* sprite, const char* key) {
    button.Get<Sprite>().SetSprite(sprite);
    button.Get<Label>("Label").SetText(ScriptText(key));
}

// Returns a copy, so that InitFirstPanel can drop entries without changing the table. An unknown
// box gives an empty row.
std::vector<Rds> RewardsOfBox(int id) {
    const tdic_itembox* box = Config::get_t_item_box(id);
    return box ? box->rewards : std::vector<Rds>();
}

/// Replaces what `root` holds by the icons of `rewards`, each with its whole amount.
void ShowRewardRow(Object& root, const std::vector<Rds>& rewards, RewardRow row) {
    root.DestroyChildren();
    float x = row.first;
    for (const Rds& reward : rewards) {
        const Ref<Object> icon = ShowRewardIcon(root, nullptr, reward, reward.value2);
        // A reward without an icon leaves no gap, as x moves on only after an icon is placed.
        if (!icon) continue;
        icon->SetLocalPosition({x, 0, 0});
        x += row.pitch;
    }
}

void ShowCard(const Object& main, const Card& card, uint64_t end, bool claimed) {
    const Object& node = main.Child(card.node);
    const Object& button = main.Child(card.button);
    std::string price;
    std::string time_left;
    // Having now below end keeps the unsigned difference from wrapping.
    if (const uint64_t now = TimerManager::now(); now < end) {
        time_left =
            ScriptText("HallPanel_005") + TimeUtil::count_time_day(static_cast<int64_t>(end - now), 1);
        DressButton(button, claimed ? "b1_gray" : "b1_green", claimed ? "HallPanel_007" : "HallPanel_006");
    } else {
        if (const tdic_recharge* offer = Config::get_t_recharge(card.recharge_row))
            price = fmt::format("${}", offer->price);
        DressButton(button, card.offer_sprite, card.offer_key);
    }
    // Both labels are written in either case, so that the price disappears once the card runs and
    // the time once it has ended.
    node.Get<Label>("price").SetText(price);
    node.Get<Label>("time").SetText(time_left);
    ShowRewardRow(node.Child("reward_root"), RewardsOfBox(rules::kClaimBoxes[card.claim]), kCardRewards);
    Display(card.showcase);
}

}  // namespace

OfferViews::OfferViews(BEventListener& hall)
    : vip_panel_(hall.Child("vip_panel")),
      first_panel_(hall.Child("first_panel")),
      camera_(engine::World::Current().FindByName("Camera_UIRole")) {
    CloseVipPanel();
    CloseFirstPanel();
    hall.OnClick("vip_panel/main_panel/Anchor/vip_close_btn", [this] { HideVipPanel(); });
    hall.OnClick("vip_panel/main_panel/vip_m_btn", [this] { VipOperation(kMonthCard); });
    hall.OnClick("vip_panel/main_panel/vip_y_btn", [this] { VipOperation(kYearCard); });
    hall.OnClick("first_panel/main_panel/first_close_btn", [this] { HideFirstPanel(); });
    hall.OnClick("first_panel/main_panel/first_recharge_btn", [this] { ClaimFirstRecharge(); });
}

void OfferViews::InitVipPanel() {
    // The camera may still be raised for the first recharge panel.
    LookFromAbove(false);
    const kez::player_t& player = *self::player;
    const Object& main = vip_panel_->Child("main_panel");
    ShowCard(main, kMonth, player.yue_time(), player.yue_reward() != 0);
    ShowCard(main, kYear, player.nian_time(), player.nian_reward() != 0);
    // While the year card runs, VipOperation refuses the month card's reward, so that button turns
    // gray. This must follow ShowCard, which sets the sprite too.
    if (IsRunning(player.nian_time())) main.Get<Sprite>(kMonth.button).SetSprite("b1_gray");
    vip_panel_->SetActive(true);
}

void OfferViews::HideVipPanel() {
    CloseVipPanel();
    HallScene::Instance().RemoveUIRole();
}

void OfferViews::VipOperation(Claim card) {
    const kez::player_t& player = *self::player;
    const bool month = card == kMonthCard;
    if (month && IsRunning(player.nian_time())) return prompts::ShowNoticeKey("HallPanel_010");
    if (!IsRunning(month ? player.yue_time() : player.nian_time())) return;
    if ((month ? player.yue_reward() : player.nian_reward()) != 0)
        return prompts::ShowNoticeKey("HallPanel_011");
    Request(card);
}

void OfferViews::InitFirstPanel() {
    const Object& main = first_panel_->Child("main_panel");
    const Object& button = main.Child("first_recharge_btn");
    // In any state other than these two the button keeps the look it has.
    if (self::player->first_recharge() == kNotRecharged) DressButton(button, "b1_yellow", "HallPanel_012");
    if (self::player->first_recharge() == kRewardWaits) DressButton(button, "b1_green", "HallPanel_013");

    std::vector<Rds> rewards = RewardsOfBox(rules::kClaimBoxes[kFirstRecharge]);
    // Roles get no icon here; kFirstRechargeRole stands beside the dialog as a model.
    std::erase_if(rewards, [](const Rds& reward) { return reward.type == kRewardRole; });
    ShowRewardRow(main.Child("reward_root"), rewards, kFirstRechargeRewards);
    first_panel_->SetActive(true);
    LookFromAbove(true);
    Display(kFirstRechargeRole);
}

void OfferViews::HideFirstPanel() {
    CloseFirstPanel();
    HallScene::Instance().RemoveUIRole();
    LookFromAbove(false);
}

void OfferViews::LookFromAbove(bool above) {
    // The move below is relative, so asking twice for the same height must change nothing;
    // otherwise two calls would raise the camera by 1.46.
    if (!camera_ || above == looks_from_above_) return;
    looks_from_above_ = above;
    camera_->SetLocalPosition(camera_->local_position() +
                              Vec3(0, above ? kFirstRechargeCameraRise : -kFirstRechargeCameraRise, 0));
}

void OfferViews::ClaimFirstRecharge() {
    if (self::player->first_recharge() == kRewardWaits) Request(kFirstRecharge);
}

void OfferViews::Request(Claim claim) {
    // Noted before the message leaves, so that the answer finds it.
    reward_id_.Send(claim);
    protocol::game::cmsg_vip_reward request;
    request.set_type(claim);
    GameTcp::Send(opclient_t::CMSG_VIP_REWARD, request, {opclient_t::SMSG_VIP_REWARD});
}

void OfferViews::SMSG_VIP_REWARD(const protocol::game::smsg_vip_reward& reply) {
    // None on a new connection, whose sign-in has brought the claim along.
    const std::optional<int> claim = reward_id_.Answer();
    if (!claim) return;
    const Grants grants = Grants::Of(reply);
    // Marked before InitVipPanel, which reads the record to choose the button's look.
    rules::MarkCardClaimed(*self::player, static_cast<Claim>(*claim));
    // InitVipPanel adds both cards' roles again, so without this they would stand there twice.
    HallScene::Instance().RemoveUIRole();
    if (claim != kFirstRecharge) InitVipPanel();

    grants.Book();
    if (!grants.roles.empty()) GUIRoot::HideGUI("HallPanel", true);
    grants.Show({"HallPanel", "TopPanel"});
}

}  // namespace game
