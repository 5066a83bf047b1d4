/*
 * Drives a main page with the link and the share chest, and a chooser that picks where to share.
 * OnInit caches the widgets and hides both; OnParam then opens the one its mode asks for. Fill
 * redraws the main page from the player record and the share data in self, and it is also the way
 * back from the chooser. In share-only mode there is no main page to go back to, so leaving the
 * chooser closes the panel.
 */
#include "game/lobby/shop/share_panel.h"

#include "engine/core/launch_resets.h"
#include "game/data/rules/chest_loot.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/shop/chest_mode.h"
#include "game/lobby/shop/share_mode.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/platform.h"
#include "game/shell/share_manager.h"
#include "game/shell/tool_manager.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("SharePanel", SharePanel::Instance);

constexpr int kSharesShown = 20;
/// The text of a share type that has none of its own.
constexpr const char* kCommonShare = "common";

struct ChestLook {
    const char* sprite;
    const char* key;
};

/// The share chest's button by `fenxiang_state`.
constexpr ChestLook kChestLooks[] = {
    {"b1", "SharePanel_003"}, {"b1_green", "SharePanel_004"}, {"b1_gray", "SharePanel_002"}};

// Looks up one part, such as "title", under the type and then under the common type. Each part
// falls back by itself: a type with a title but no "desc" keeps its title and takes the common
// "desc". A text that is present but empty counts as found; a part in neither gives an empty
// string.
std::string ShareText(const std::string& type, const std::string& part) {
    for (const std::string& key : {type, std::string(kCommonShare)}) {
        const auto texts = self::share_text.find(key);
        if (texts == self::share_text.end()) continue;
        if (const auto text = texts->second.find(part); text != texts->second.end()) return text->second;
    }
    return "";
}

}  // namespace

void SharePanel::OnInit() {
    Instance = this;
    main_panel_ = Child("main_panel");
    share_panel_ = Child("share_panel");
    chest_btn_ = main_panel_->Child("chest_btn");
    url_label_ = main_panel_->Get<Label>("url");
    share_code_ = main_panel_->Get<ui::Texture>("z_code");
    jewel_slider_ = main_panel_->Get<ProgressBar>("jewel_pro");
    OnClick("main_panel/close_btn", &SharePanel::ClosePanel);
    // The link is read at the press, so one that changed after the panel was set up is still the
    // one copied.
    OnClick("main_panel/copy_btn", [] {
        LuaHelper::GetToolManager()->copy(self::share_url);
        prompts::ShowNoticeKey("SharePanel_001");
    });
    OnClick(chest_btn_, &SharePanel::OpenChest, "du");
    OnClick("main_panel/share_btn", &SharePanel::OpenChooser, "du");
    OnClick("share_panel/hide_btn", &SharePanel::Hide);
    // The type is read at the press, because OnParam can change it after these handlers are bound.
    OnClick("share_panel/share_view/wx_btn", [this] { Share(1, share_type_); });
    OnClick("share_panel/share_view/wxm_btn", [this] { Share(2, share_type_); });
    OnMessage("team_join_msg", &SharePanel::ClosePanel);
    main_panel_->SetActive(false);
    share_panel_->SetActive(false);
}

void SharePanel::OnParam(const Params& param) {
    // A missing mode keeps the current one, while a missing type goes back to the common one.
    if (param.Has(0)) open_mode_ = param.Get<int>(0);
    share_type_ = param.Has(1) ? param.Get<std::string>(1) : kCommonShare;
    if (open_mode_ == share_mode::kShareOnly) {
        // Must come before OpenChooser, which reads whether the main page is active to decide on
        // the backdrop.
        main_panel_->SetActive(false);
        return OpenChooser();
    }
    if (open_mode_ == share_mode::kFromSettings) {
        GUIRoot::UIEffectScalePos(*main_panel_, true, GUIRoot::kBounce);
        Fill();
    }
}

void SharePanel::InitPanel() {
    if (Instance) Instance->Fill();
}

void SharePanel::Fill() {
    const kez::player_t& player = *self::player;
    const int state = player.fenxiang_state();
    // A state outside the table, which covers 0 to 2, leaves the button's look as it was.
    if (state >= 0 && state < std::ssize(kChestLooks)) {
        chest_btn_->Get<Sprite>().SetSprite(kChestLooks[state].sprite);
        SetTextKey(chest_btn_->Child("Label"), kChestLooks[state].key);
    }
    share_panel_->SetActive(false);
    SetActive("chooser_bg", false);
    if (const tdic_chest* chest = Config::get_t_chest(rules::kShareChest))
        IconPanel::SetIcon(Get<Sprite>("main_panel/icon"), chest->icon);
    // A server that describes no share link leaves the page without one.
    const bool linked = !self::share_url.empty();
    if (linked) {
        url_label_->SetText(self::share_url);
    } else {
        SetTextKey(url_label_, "SharePanel_005");
    }
    SetActive("main_panel/z_code_back", linked && self::share_code);
    share_code_->SetImage(self::share_code);
    SetActive("main_panel/copy_btn", linked);
    // Only the bar is clamped. 5 shares give 0.25 and "5/20"; 25 fill the bar but still read
    // "25/20".
    const int shares = std::clamp(player.fenxiang_num(), 0, kSharesShown);
    jewel_slider_->SetValue(static_cast<float>(shares) / kSharesShown);
    SetText(jewel_slider_->object().Child("num"), fmt::format("{}/{}", player.fenxiang_num(), kSharesShown));
    main_panel_->SetActive(true);
}

void SharePanel::OpenChest() {
    // State 2 has the gray look, and a press on it does nothing.
    if (self::player->fenxiang_state() == 2) return;
    GUIRoot::ShowGUI("ChestPanel", {chest_mode::kShare, rules::kShareChest});
    CloseSelf();
}

void SharePanel::OpenChooser() {
    GUIRoot::UIEffectScalePos(*share_panel_, true, GUIRoot::kBounce);
    // The backdrop is wanted only when the chooser lies over the main page.
    SetActive("chooser_bg", main_panel_->active());
    share_panel_->SetActive(true);
}

void SharePanel::Hide() {
    if (open_mode_ == share_mode::kShareOnly) return CloseSelf();
    // Hides the chooser and brings the main page up to date in one go.
    Fill();
}

// A missing text of its type falls back to the common one.
void SharePanel::Share(int target, const std::string& type) {
    // A button that would go nowhere says so.
    if (!platform::_instance().can_share()) return prompts::ShowNoticeKey("SharePanel_006");
    LuaHelper::GetShareManager()->Share(target, ShareText(type, "title"), ShareText(type, "desc"),
                                        self::share_url, self::icon_url);
}

}  // namespace game
