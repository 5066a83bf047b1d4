#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/lobby/shop/quantity_dialog.h"

namespace game {

struct Grants;
struct tdic_shop;

/// Buys a shop row in a chosen quantity: `{row, panels to hide or nothing, action or nothing}`. The panels
/// are those that the new-role pop-up moves out of its way; the action runs after a confirmed purchase. A
/// fashion is bought one at a time, in the exchange view.
class BuyPanel : public QuantityDialog {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;

    void Buy();

private:
    const tdic_shop* Row() const;
    void InitBuyPanel();
    void InitExchangePanel();
    void RefreshAmount();
    void ShowDetail();
    /// Shows what its booked purchase gained, closes and runs the caller's action.
    void Bought(const Grants& grants);

    int buy_item_id_ = 0;
    int buy_item_num_ = 1;
    int max_num = 0;
    std::optional<std::vector<std::string>> hide_panel_;
    Action buy_func_;

    Ref<Object> buy_panel_;
    Ref<Object> exchange_panel_;
    Ref<Label> num_label_;
    Ref<Label> price_label_;
};

}  // namespace game
