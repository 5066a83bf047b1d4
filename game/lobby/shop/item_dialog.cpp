/*
 * Runs the shared part of a dialog that spends a quantity of one item. OnInit binds the stepper
 * and the buttons, OnParam sets the item and fills the view, and each step comes back through
 * RefreshAmount. Confirm books the request guard before it calls the subclass's Send, and Answered
 * releases it.
 */
#include "game/lobby/shop/item_dialog.h"

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/grants.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/reward_icons.h"

namespace game {

void ItemDialog::OnInit() {
    GUIRoot::UIEffectScalePos(Child("main_panel"), true, GUIRoot::kBounce);
    InitQuantity(
        "main_panel", item_num_, [this] { return Owned(); }, [this] { RefreshAmount(); });
    OnClick("main_panel/ok_btn", &ItemDialog::Confirm, "ding");
    OnClick("main_panel/no_btn", &ItemDialog::ClosePanel);
    OnClick("main_panel/infor_panel/item_icon/icon", [this] { ShowDetail(kRewardItem, item_id_); });
}

void ItemDialog::OnParam(const Params& param) {
    item_id_ = param.Get<int>(0);
    func_ = param.Or<Action>(1);
    // The stepper holds this field by reference, so the reset also puts its starting point back to
    // 1.
    item_num_ = 1;
    const tdic_reward* item = Item();
    if (!item) {
        Log::Error("{}: t_item has no row {}", object().name(), item_id_);
        return CloseSelf();
    }
    Object& info = Child("main_panel/infor_panel");
    IconPanel::Instance->ModifyIcon(info.Child("item_icon"), item->icon, item->color);
    Label& name = info.Get<Label>("item_name");
    name.SetText(item->name);
    IconPanel::InitQualityLabel(name, item->color % 10);
    ShowPrice();
    RefreshAmount();
}

const tdic_reward* ItemDialog::Item() const { return Config::get_t_item(item_id_); }

int ItemDialog::Owned() const { return self::get_item_num(item_id_); }

void ItemDialog::RefreshAmount() {
    const int owned = Owned();
    SetText("main_panel/infor_panel/item_num", std::to_string(owned));
    SetText("main_panel/sell_amount/Label", fmt::format("{}/{}", item_num_, owned));
    ShowPrice();
}

void ItemDialog::Answered(const Grants& grants) {
    request_.End();
    if (!grants.rewards.empty()) GUIRoot::ShowGUI("GainPanel", {grants.rewards});
    // Copied out first, so that running the action reads no member after the dialog has closed.
    const Action done = func_;
    CloseSelf();
    if (done) done();
}

void ItemDialog::Confirm() {
    // The count is read anew: with none owned, the starting quantity of 1 already stops here.
    if (Owned() < item_num_ || request_.busy()) return;
    if (!request_.TryBegin()) return;
    // A refused Send has no answer to wait for, so the booking is released here; kept, it would
    // block the next try.
    if (!Send()) request_.End();
}

}  // namespace game
