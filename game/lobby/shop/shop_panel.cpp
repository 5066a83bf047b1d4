/*
 * Builds the shop screen: a column of page buttons on the left and, for the chosen page, a
 * scrolling grid of cards. OnInit places the view, and CountLine derives the grid from that
 * placement, so it has to run before a page is filled. SelectPage is the one way to a page: it
 * clears the view, restyles the buttons and hands over to the page's own fill. For goods,
 * InitItemList makes cards through AddCell, and FinishList records their height for the arrow.
 * While is_rolling is set, changing page or leaving goes to StopRoll instead.
 */
#include "game/lobby/shop/shop_panel.h"

#include <cmath>

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/shop/shortage.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/chest.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/shop.pb.h"

namespace game {
namespace {

// Nothing reads this constant; it is there so that the call runs when the program's globals are
// set up.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("ShopPanel", ShopPanel::Instance);

constexpr const char* page_name_[] = {"item_btn", "role_btn", "effect_btn", "chest_btn", "recharge_btn"};
// One text more than there are buttons: the last replaces the recharge button's text when PageText
// finds no jewels on offer in the channel.
constexpr const char* page_text[] = {"ShopPanel_001", "ShopPanel_002", "ShopPanel_003",
                                     "ShopPanel_004", "ShopPanel_005", "ShopPanel_020"};
constexpr const char* page_icon[] = {"daoju", "js", "lumpa", "bx", "zs"};
/// Row frames by `tdic_shop::color`.
constexpr const char* dj_frame[] = {"djd-bule", "djd-pul", "djd-gold", "djd-geeen"};
/// The frame of effect rows, which ask for one past the list.
constexpr const char* kEffectFrame = "djd-geeen";

/// The shop page that lists each kind of row.
constexpr int kShopTypeOfPage[] = {0, rules::kShopItems, rules::kShopRoles, rules::kShopEffects};

/// The least room between two columns of cards.
constexpr int kColumnGap = 20;
/// Between the top of the view and the first row, inside its soft edge.
constexpr int kFirstRowGap = 10;
/// What the view leaves of the screen's width and height, and where its middle stands from the left and top.
constexpr int kViewMarginX = 210;
constexpr int kViewMarginY = 140;
constexpr int kViewLeft = 175;
constexpr int kViewTop = 50;
/// The arrow shows until the view has been scrolled to within this of the end of the cards.
constexpr float kArrowReach = 40;
/// The page buttons, one under the other from the top; the chosen one stands out.
constexpr float kPageButtonX = -36;
constexpr float kChosenPageButtonX = -16;
constexpr int kPageButtonTop = 160;
constexpr int kPageButtonPitch = 80;

constexpr const char* kIdleLabel = "[c2e5ed]";
constexpr const char* kChosenLabel = "[eebe6c]";
/// The filter of a listed row: roles are offered only until owned, and a row with `pre_item` only to owners
/// of the role it names.
bool IsListed(const tdic_shop& row, int type) {
    if (row.type != type) return false;
    if (row.pre_item != 0 && !self::get_role_id(row.value1)) return false;
    return row.item_type != kRewardRole || !self::get_role_id(row.value1);
}

}  // namespace

void ShopPanel::OnInit() {
    roll_num = 2 * (max_x_num + max_y_num);
    GUIRoot::UIEffectScalePos(object(), true, GUIRoot::kBounce);
    GUIRoot::ShowGUI("BackPanel", {3});
    Instance = this;

    chest_panel_ = Child("Anchor_top/chest_panel");
    shop_view_ = Get<ScrollView>("view_root/shop_view");
    shop_res_ = Child("shop_res");
    effect_res_ = Child("effect_res");
    chest_res_ = Child("Anchor_top/chest_panel/chest_res");
    recharge_res_ = Child("recharge_res");
    shop_arrow_ = Child("shop_arrow");
    // The view is placed by its middle, measured from the middle of the screen. On 1280 by 720 it
    // is 1070 by 580, with its middle 535 - 640 + 175 = 70 to the right and 360 - 290 - 50 = 20
    // up. That puts its left edge 175 from the screen's left and its top 50 below the screen's
    // top.
    const int W = GUIRoot::width;
    const int H = GUIRoot::height;
    // On whole units, halves rounded towards zero.
    const int offset_x = (W - kViewMarginX) / 2 - W / 2 + kViewLeft;
    const int offset_y = H / 2 - (H - kViewMarginY) / 2 - kViewTop;
    view_offset_x = static_cast<float>(offset_x);
    view_offset_y = static_cast<float>(offset_y);
    view_size_ = {static_cast<float>(W - kViewMarginX), static_cast<float>(H - kViewMarginY)};
    Panel& clip = shop_view_->object().Get<Panel>();
    clip.SetClip({view_offset_x, view_offset_y}, view_size_);
    clip.SetSoftness(view_softness);

    Object& left = Child("Anchor_left/left_panel");
    const Object& model = left.Child("shop_btn_res");
    for (int i = 0; i < std::ssize(page_name_); ++i) {
        Object& button = LuaHelper::Instantiate(model, left);
        // Click recognises a button by this name, so names and handler must use the same table.
        button.SetName(page_name_[i]);
        button.SetActive(true);
        page_btn_.push_back(button);
        OnClick(button, &ShopPanel::Click, "du");
    }
    OnClick("Anchor_top/chest_panel/open_btn", &ShopPanel::Click);
    OnDragFinished(shop_view_->object(), &ShopPanel::UpdateArrow);

    chest_panel_->SetActive(false);
    draw_request_.Watch(*this, {opclient_t::SMSG_DUOBAO});
    OnReply(opclient_t::SMSG_DUOBAO, &ShopPanel::SMSG_DUOBAO);
    OnReply(opclient_t::SMSG_RECHARGE, &ShopPanel::SMSG_RECHARGE);
    OnMessage(BackPanel::kBackMessage, &ShopPanel::Back);
    OnMessage(BackPanel::kRechargeMessage, &ShopPanel::BackRecharge);
    OnMessage("team_join_msg", &ShopPanel::TeamJoin);
    // Needs the view offsets set above, and SelectPage needs the column count and first position
    // it works out.
    CountLine();
    SelectPage(kItems);
}

void ShopPanel::OnParam(const Params& param) { SelectPage(param.Or<int>(0, kItems)); }

void ShopPanel::OnDestroy() {
    // A pending stop of the spin must not run against the emptied ring.
    RemoveRepeatTimer("ShopPanel");
    RemoveTimer("RollEnd");
    page_btn_.clear();
    chest_list.clear();
    roll_rewards.clear();
    recharge_order_id.clear();
}

std::string ShopPanel::PageText(int index) const {
    const bool renamed = index == kRecharge - 1 && InNoJewelChannel();
    return ScriptText(page_text[renamed ? std::size(page_text) - 1 : static_cast<size_t>(index)]);
}

float ShopPanel::PageButtonY(int index) {
    // On a screen 720 high the first button stands at 360 - 160 = 200 and the fifth at 200 - 4 *
    // 80 = -120.
    const int y = GUIRoot::height / 2 - kPageButtonTop - kPageButtonPitch * index;  // on a whole unit
    return static_cast<float>(y);
}

// Undoes what SelectPage does to the chosen button. A change to the chosen look needs its
// counterpart here, or it stays on buttons chosen earlier.
void ShopPanel::ResetPageButton(Object& button, int index) const {
    button.SetLocalPosition({kPageButtonX, PageButtonY(index), 0});
    button.SetLocalScale(Vec3(1));
    button.Get<Sprite>().SetSprite("zuolan1");
    button.Get<Label>("Label").SetText(kIdleLabel + PageText(index));
    button.Get<Sprite>("icon").SetSprite(page_icon[index]);
}

// Finds how many columns fit and how far apart they stand. Here a is the distance from the first
// column's middle to the last one's, which i columns divide into i - 1 steps. With W 1280 and a
// card width of 200, a is 870: 4 columns give steps of 290, while 5 give 217, under the 220
// needed. So 4 columns stand 290 apart. When not even 2 fit, shop_x_line keeps the value it had.
void ShopPanel::CountLine() {
    const int W = GUIRoot::width;
    const int H = GUIRoot::height;
    const int a = W - shop_width - kViewMarginX;
    for (int i = 2; i - 1 <= (W - kViewMarginX) / shop_width; ++i) {
        if (a / (i - 1) >= shop_width + kColumnGap) shop_x_line = i;
    }
    // The lower bound of 1 avoids a division by zero with a single column.
    shop_space_x_ = std::ceil(static_cast<float>(a) / static_cast<float>(std::max(shop_x_line - 1, 1)));
    const int first_x = shop_width / 2 + (kViewMarginX - W) / 2;  // on whole units
    const int first_y = (H - kViewMarginY) / 2 - shop_height / 2;
    // The middle of the first card: half a card in from the view's left and top edges, then moved
    // further in by the soft edge so that it is not faded.
    shop_pos = {
        view_offset_x + static_cast<float>(first_x) + view_softness.x,
        view_offset_y + static_cast<float>(first_y) - static_cast<float>(kFirstRowGap) - view_softness.y, 0};
}

void ShopPanel::Click(Object& button) {
    const std::string& name = button.name();
    if (name == "open_btn") return Draw();
    for (int i = 0; i < std::ssize(page_name_); ++i) {
        // Pages count from 1 and the table from 0: "role_btn" at index 1 opens page 2.
        if (name == page_name_[i]) return SelectPage(i + 1);
    }
}

void ShopPanel::SelectPage(int page) {
    // The requested page is dropped, not remembered; it has to be asked for again after the roll.
    if (is_rolling) return StopRoll();
    if (page < kItems || page > kRecharge) page = kItems;
    chest_panel_->SetActive(false);
    Object& content = shop_view_->object();
    content.DestroyChildren();
    // Stopped before the offsets are reset, so that a scroll still settling does not carry the new
    // page away from its top.
    shop_view_->StopSpring();
    content.Get<Panel>().SetClipOffset({0, 0});
    content.SetLocalPosition(Vec3(0));

    // All buttons are reset first, so the page chosen before needs no record.
    for (int i = 0; i < std::ssize(page_btn_); ++i) ResetPageButton(*page_btn_[static_cast<size_t>(i)], i);
    Object& chosen = *page_btn_[static_cast<size_t>(page - 1)];
    chosen.SetLocalPosition({kChosenPageButtonX, PageButtonY(page - 1), 0});
    chosen.Get<Sprite>().SetSprite("zuolan2");
    // The chosen icon is the plain one's name with "1" added, so "daoju" becomes "daoju1".
    chosen.Get<Sprite>("icon").SetSprite(std::string(page_icon[page - 1]) + "1");
    chosen.Get<Label>("Label").SetText(kChosenLabel + PageText(page - 1));

    switch (page) {
        case kRoulette:
            return InitChestPanel();
        case kRecharge:
            if (InNoJewelChannel()) {
                // Without jewels the page stays empty: the label goes back to the idle colour and
                // a notice takes the place of the list.
                chosen.Get<Label>("Label").SetText(kIdleLabel + ScriptText("ShopPanel_020"));
                return prompts::ShowNoticeKey("ShopPanel_019");
            }
            return InitRechargeList();
        default:
            return InitItemList(kShopTypeOfPage[page]);
    }
}

// Makes one card for each listed row whose reward is in the tables. The index k moves on only when
// a card is made, so skipped rows leave no gaps in the grid.
void ShopPanel::InitItemList(int type) {
    const bool effects = type == rules::kShopEffects;
    int k = 0;
    for (const auto& [id, row] : Config::tdic_shopDic) {
        if (!IsListed(row, type)) continue;
        const tdic_reward* sold = Config::get_t_reward(row.item_type, row.value1);
        if (!sold) continue;
        Object& cell = AddCell(effects ? *effect_res_ : *shop_res_, k++);

        Object& icon = cell.Child("icon");
        IconPanel::SetIcon(icon.Get<Sprite>(), sold->icon);
        // BuyItem reads the row id back from this name. From here on the icon is no longer called
        // "icon", so the code below keeps using the reference.
        icon.SetName(std::to_string(row.id));
        OnClick(icon, &ShopPanel::BuyItem, "du");
        Label& name = cell.Get<Label>("name");
        name.SetText(sold->name);
        // Only the last digit of the colour picks the quality: 23 gives 3.
        IconPanel::InitQualityLabel(name, sold->color % 10);
        if (const tdic_reward* currency = Config::get_t_resource(row.past_type))
            IconPanel::SetIcon(cell.Get<Sprite>("price_icon"), currency->small_icon);
        Label& price = cell.Get<Label>("price");
        price.SetText(std::to_string(row.price));
        const char* font = row.past_type == kResourceJewel  ? "purple_font"
                           : row.past_type == kResourceSnow ? "blue_font"
                                                            : "yellow_font";
        // The colour is taken from a label of that name in the panel, so it is changed there and
        // not in code.
        price.SetColor(Get<Label>(font).color());
        // A colour outside the frame table takes the effect frame instead of reading past its end.
        const bool known_frame = row.color >= 0 && row.color < std::ssize(dj_frame);
        cell.Get<Sprite>("frame").SetSprite(effects || !known_frame ? kEffectFrame : dj_frame[row.color]);
        if (effects) {
            // RefreshCurrentEffectInfo finds the row of an effect card by this name.
            cell.SetName(std::to_string(row.id));
            const bool owned = self::has_fashion(row.value1);
            SetActive(cell.Child("price_icon"), !owned);
            SetActive(cell.Child("price"), !owned);
            SetActive(cell.Child("tip"), owned);
            if (sold->type == 2) {
                icon.Get<Sprite>().SetHeight(Get<Widget>("cape_icon").size().y);
                icon.Get<Sprite>().SetDepth(1);
            }
        }
    }
    FinishList(k);
}

Object& ShopPanel::AddCell(const Object& prefab, int k) {
    Object& cell = LuaHelper::Instantiate(prefab, shop_view_->object());
    const int column = k % shop_x_line, line = k / shop_x_line;
    cell.SetLocalPosition({shop_pos.x + static_cast<float>(column) * shop_space_x_,
                           shop_pos.y - static_cast<float>(line) * shop_space_y_, shop_pos.z});
    cell.SetLocalScale(Vec3(1));
    cell.SetActive(true);
    return cell;
}

void ShopPanel::FinishList(int count) {
    const int last_line = (std::max(count, 1) - 1) / shop_x_line;
    view_max = static_cast<float>(shop_height) + static_cast<float>(last_line) * shop_space_y_ + 20;
    UpdateArrow();
}

void ShopPanel::UpdateArrow() {
    const float offset = std::abs(shop_view_->object().Get<Panel>().clip_offset().y);
    // With cards 1000 high on a screen of 720, the arrow shows while the offset is under 1000 -
    // 720 + 40 = 320. Cards of 680 or less give a bound of 0 or below, so it never shows.
    shop_arrow_->SetActive(offset < view_max - static_cast<float>(GUIRoot::height) + kArrowReach);
}

void ShopPanel::BuyItem(Object& icon) {
    const int id = engine::ParseNumber<int>(icon.name());
    const tdic_shop* row = Config::get_t_shop(id);
    if (!row) return;
    // What follows a purchase depends on the page. An effect stays listed once owned, so its card
    // is only updated in place; an owned role drops out of the list, so the page is built again.
    // Other goods change nothing here.
    if (row->item_type == kRewardFashion) {
        GUIRoot::ShowGUI("BuyPanel", {id, nullptr, Param(this, [this] { RefreshCurrentEffectInfo(); })});
    } else if (row->item_type == kRewardRole) {
        GUIRoot::ShowGUI("BuyPanel", {id, std::vector<std::string>{"ShopPanel", "BackPanel"},
                                      Param(this, [this] { SelectPage(kRoles); })});
    } else {
        GUIRoot::ShowGUI("BuyPanel", {id});
    }
}

void ShopPanel::CheckItem(Object& icon) { GUIRoot::ShowGUI("DetailPanel", {icon.name()}); }

// Switches the cards of owned effects from their price to the owned tip without rebuilding the
// page, which would scroll it back to the top. A cell whose name is no number is looked up as row
// 0, and cells without a fitting effect row are passed over.
void ShopPanel::RefreshCurrentEffectInfo() {
    for (const Ref<Object>& cell : shop_view_->object().children()) {
        const tdic_shop* row = Config::get_t_shop(engine::TryParseNumber<int>(cell->name()).value_or(0));
        if (!row || !IsListed(*row, row->type) || row->type != rules::kShopEffects ||
            !self::has_fashion(row->value1))
            continue;
        SetActive(cell->Child("price_icon"), false);
        SetActive(cell->Child("price"), false);
        SetActive(cell->Child("tip"), true);
    }
}

void ShopPanel::Back() {
    // The first press during a roll only goes to StopRoll; leaving for the hall takes another
    // press once is_rolling is off.
    if (is_rolling) return StopRoll();
    CloseSelf();
    GUIRoot::ShowGUI("HallPanel", Params{});
    GUIRoot::HideGUI("BackPanel", true);
}

void ShopPanel::BackRecharge() {
    if (is_rolling) return StopRoll();
    SelectPage(kRecharge);
}

void ShopPanel::TeamJoin() {
    if (is_rolling) return StopRoll();
    CloseSelf();
}

}  // namespace game
