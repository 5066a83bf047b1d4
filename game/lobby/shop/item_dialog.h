#pragma once

#include "game/lobby/shop/quantity_dialog.h"

namespace game {

struct Grants;
struct tdic_reward;

/// What the sell and use dialogs share: `{item, action or nothing}`. They show the item in "main_panel", step
/// a quantity up to the number owned, send one request and, once it is confirmed, close and run the action.
class ItemDialog : public QuantityDialog {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;

protected:
    const tdic_reward* Item() const;
    int Owned() const;
    /// Shows what its booked request gained, closes and runs the caller's action.
    void Answered(const Grants& grants);
    /// Sends unless one is in flight or too few are owned.
    void Confirm();

    /// Sends the request; false when the dialog may not.
    virtual bool Send() = 0;
    virtual void ShowPrice() {}

    int item_id_ = 0;
    int item_num_ = 1;
    Action func_;

private:
    void RefreshAmount();
};

}  // namespace game
