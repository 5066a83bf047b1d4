#pragma once

#include <string>

#include "game/shell/prelude.h"

namespace game {

/// The share page: `{open mode (share_mode.h), share type}`, either missing. The main page shows the link,
/// its QR code, the day's shares and the share chest; the chooser hands a text of that type to the share
/// service.
class SharePanel : public BEventListener {
public:
    static inline Ref<SharePanel> Instance;

    void OnInit() override;
    void OnParam(const Params& param) override;

    /// Fills the main page, when a share panel is open.
    static void InitPanel();
    void OpenChest();
    void Share(int target, const std::string& type);

private:
    void Fill();
    void OpenChooser();
    void Hide();
    void ClosePanel() { CloseSelf(); }

    int open_mode_ = 1;
    std::string share_type_ = "common";
    Ref<Object> main_panel_;
    Ref<Object> share_panel_;
    Ref<Object> chest_btn_;
    Ref<Label> url_label_;
    Ref<ui::Texture> share_code_;    ///< The link as a QR code.
    Ref<ProgressBar> jewel_slider_;  ///< The shares made, against those that count.
};

}  // namespace game
