#pragma once

#include "game/shell/prelude.h"

namespace game {

/// Shows a text as a QR code for a wallet to read: `{text}`. Without a text it closes.
class WalletConnectPanel : public BEventListener {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;

private:
    void OnStart() override;

    bool shows_code_ = false;
};

}  // namespace game
