/*
 * Sells one shop row: OnParam takes the row's id and opens one of two views, then Buy checks the
 * balance and sends the request. Goods sold by quantity use the buy view, where RefreshAmount
 * redraws the amount and total; a fashion uses the exchange view with the amount left at 1. The
 * row's id is the state everything depends on, as Row looks it up again at each use. Once the
 * purchase is confirmed, Bought shows the gains, closes the dialog and runs the caller's action.
 */
#include "game/lobby/shop/buy_panel.h"

#include <limits>

#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/grants.h"
#include "game/lobby/shop/item_requests.h"
#include "game/lobby/shop/shortage.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

// One line of the table below: kind is compared with the fashion row's type, key names the script
// text used as the description, and depth is given to the icon sprite.
struct FashionLook {
    int kind;
    const char* key;
    int depth;
};

/// How the exchange view shows each kind of fashion.
constexpr FashionLook kFashionLooks[] = {
    {1, "BuyPanel_001", 4}, {2, "BuyPanel_003", 2}, {3, "BuyPanel_002", 4}};

constexpr int kColourOfCosts = 1;
constexpr int kColourOfKinds = 5;

const ShortageTexts kShortage{"BuyPanel_005", "BuyPanel_006", "BuyPanel_007", "BuyPanel_008"};

}  // namespace

void BuyPanel::OnInit() {
    buy_panel_ = Child("buy_panel");
    exchange_panel_ = Child("exchange_panel");
    num_label_ = Get<Label>("buy_panel/buy_amount/Label");
    price_label_ = Get<Label>("buy_panel/buy_price/Label");
    // max_num is still 0 at this point and OnParam sets it later, so the limit goes in as a lambda
    // that reads the member when called.
    InitQuantity(
        "buy_panel", buy_item_num_, [this] { return max_num; }, [this] { RefreshAmount(); });
    OnClick("buy_panel/ok_btn", &BuyPanel::Buy, "ding");
    OnClick("exchange_panel/exchange_btn", &BuyPanel::Buy, "ding");
    OnClick("buy_panel/no_btn", &BuyPanel::ClosePanel);
    OnClick("exchange_panel/close_btn", &BuyPanel::ClosePanel);
    OnClick("buy_panel/infor_panel/item_icon/icon", &BuyPanel::ShowDetail);
    OnClick("exchange_panel/icon", &BuyPanel::ShowDetail);
    buy_panel_->SetActive(false);
    exchange_panel_->SetActive(false);
}

// Shown again with no arguments after the shortage prompt, the dialog is as it was left. One that was closed
// meanwhile comes back as a new one with no row, which would only cover the screen.
void BuyPanel::OnParam(const Params& param) {
    if (param.empty()) {
        if (!Row()) CloseSelf();
        return;
    }
    buy_item_id_ = param.Get<int>(0);
    hide_panel_ = param.Has(1) ? std::optional(param.Get<std::vector<std::string>>(1)) : std::nullopt;
    buy_func_ = param.Or<Action>(2);
    buy_item_num_ = 1;
    const tdic_shop* row = Row();
    if (!row) {
        Log::Error("BuyPanel: t_shop has no row {}", buy_item_id_);
        return CloseSelf();
    }
    // Set before InitBuyPanel, whose RefreshAmount prints the limit beside the amount: 1 out of 20
    // reads "1/20".
    max_num = rules::BuyLimit(*row);
    if (row->item_type == kRewardFashion) return InitExchangePanel();
    InitBuyPanel();
}

// Null when the table has no such id. OnParam closes the dialog in that case, and this is why the
// two Init methods can dereference the result without a test of their own.
const tdic_shop* BuyPanel::Row() const { return Config::get_t_shop(buy_item_id_); }

void BuyPanel::InitBuyPanel() {
    const tdic_shop& row = *Row();
    const tdic_reward* sold = Config::get_t_reward(row.item_type, row.value1);
    const tdic_reward* currency = Config::get_t_resource(row.past_type);
    Object& info = buy_panel_->Child("infor_panel");
    if (sold) {
        IconPanel::Instance->ModifyIcon(info.Child("item_icon"), sold->icon, sold->color);
        Label& name = info.Get<Label>("item_name");
        name.SetText(sold->name);
        // The quality is the last digit of the colour, so a colour of 12 is labelled as quality 2.
        IconPanel::InitQualityLabel(name, sold->color % 10);
        info.Get<Label>("item_num").SetText(std::to_string(self::get_item_num(sold->id)));
    }
    if (currency) {
        IconPanel::SetIcon(info.Get<Sprite>("item_price/icon"), currency->small_icon);
        IconPanel::SetIcon(buy_panel_->Get<Sprite>("buy_price"), currency->small_icon);
        info.Get<Label>("item_price").SetText(FontColor(currency->color) + std::to_string(row.price));
    }
    RefreshAmount();
    GUIRoot::UIEffectScalePos(*buy_panel_, true, GUIRoot::kBounce);
    buy_panel_->SetActive(true);
}

void BuyPanel::InitExchangePanel() {
    const tdic_shop& row = *Row();
    const tdic_reward* fashion = Config::get_t_reward(row.item_type, row.value1);
    const tdic_reward* currency = Config::get_t_resource(row.past_type);
    Object& view = *exchange_panel_;
    if (fashion) {
        for (const FashionLook& look : kFashionLooks) {
            // A kind that the table doesn't list matches nothing, and the description, height and
            // depth then stay as they were.
            if (look.kind != fashion->type) continue;
            view.Get<Label>("desc").SetText(FontColor(kColourOfKinds) + ScriptText(look.key));
            Sprite& icon = view.Get<Sprite>("icon");
            icon.SetHeight(view.Get<Widget>(fmt::format("icon_heights/{}", look.kind)).size().y);
            icon.SetDepth(look.depth);
        }
        IconPanel::SetIcon(view.Get<Sprite>("icon"), fashion->icon);
        Label& name = view.Get<Label>("name");
        name.SetText(fashion->name);
        IconPanel::InitQualityLabel(name, fashion->color % 10);
    }
    view.Get<Label>("cost").SetText(FontColor(kColourOfCosts) + std::to_string(row.price) + " " +
                                    (currency ? currency->name : ""));
    // This changes the button's look and text but leaves its click handler in place, so Buy
    // repeats the ownership test.
    if (self::has_fashion(row.value1)) {
        view.Get<Sprite>("exchange_btn").SetSprite("b1_gray");
        view.Get<Label>("exchange_btn/Label").SetText(ScriptText("BuyPanel_009"));
    }
    GUIRoot::UIEffectScalePos(view, true, GUIRoot::kBounce);
    view.SetActive(true);
}

void BuyPanel::RefreshAmount() {
    const tdic_shop* row = Row();
    if (!row) return;
    num_label_->SetText(fmt::format("{}/{}", buy_item_num_, max_num));
    const tdic_reward* currency = Config::get_t_resource(row->past_type);
    const int price = rules::PriceOf(row->price, buy_item_num_).value_or(0);
    price_label_->SetText((currency ? FontColor(currency->color) : "") + std::to_string(price));
}

void BuyPanel::ShowDetail() {
    // The namespace is needed: a plain ShowDetail would find this method, which takes no
    // arguments.
    if (const tdic_shop* row = Row()) game::ShowDetail(row->item_type, row->value1);
}

void BuyPanel::Buy() {
    const tdic_shop* row = Row();
    if (!row) return;
    if (row->item_type == kRewardFashion && self::has_fashion(row->value1)) {
        const tdic_reward* fashion = Config::get_t_fashion(row->value1);
        return prompts::ShowNotice(
            Config::Format(ScriptText("BuyPanel_004"),
                           {FontColor(fashion ? fashion->color : 0), fashion ? fashion->name : ""}));
    }
    // A price that PriceOf can't give counts as the largest int, so it is handled as a shortage
    // instead of passing as free.
    const int price = rules::PriceOf(row->price, buy_item_num_).value_or(std::numeric_limits<int>::max());
    // A balance equal to the price is enough: 300 against 300 goes on to the request, 299 leads to
    // the shortage prompt.
    if (rules::Spendable(*self::player, row->past_type) < price) {
        // The dialog waits hidden, and the second button brings it back as it was.
        return ShowShortage(row->past_type, kShortage, {},
                            {kForever, [] { GUIRoot::ShowGUI("BuyPanel", Params{}); }},
                            [] { GUIRoot::HideGUI("BuyPanel", false); });
    }
    // Further presses stop here while a purchase is under way; Bought ends the request.
    if (!request_.TryBegin()) return;
    ItemRequests::Buy(row->id, buy_item_num_, {this, &BuyPanel::Bought});
}

void BuyPanel::Bought(const Grants& grants) {
    request_.End();
    if (!grants.rewards.empty()) GUIRoot::ShowGUI("GainPanel", {grants.rewards});
    // The action and the panel names are copied into locals before CloseSelf, so that nothing
    // after the close reads a member.
    const Action done = buy_func_;
    const std::optional<std::vector<std::string>> hidden = hide_panel_;
    CloseSelf();
    if (!grants.roles.empty())
        GUIRoot::ShowGUI("RoleGetPanel", {grants.roles, hidden ? Param(*hidden) : Param(nullptr)});
    if (done) done();
}

}  // namespace game
