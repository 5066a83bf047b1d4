#pragma once

#include "game/shell/prelude.h"

namespace game {

/// The chooser of a wallet application. It is made once and stays, hidden between uses.
class WalletSelect : public BEventListener {
public:
    static inline Ref<WalletSelect> Instance;

    static WalletSelect& GetInstance();

    void OnInit() override;
    /// Shows the chooser with what its two wallet buttons and its close button do.
    void ShowActiove(Action meta_mask, Action tp, Action close);
    void SetAction(const Action& /*action*/) {}

private:
    void CloseClick() { Run(CloseAction); }
    void MetamaskClick() { Run(MetaMaskAction); }
    void TpClick() { Run(TpAction); }
    void Run(const Action& action);

    Action CloseAction;
    Action MetaMaskAction;
    Action TpAction;
};

}  // namespace game
