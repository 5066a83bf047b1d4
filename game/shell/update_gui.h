#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "game/shell/engine_names.h"

namespace game {

/// What the update screen shows, and the texts that ChageState takes for it.
enum class update_state {
    Progress = 1,  ///< {label}
    Warn,          ///< {message, caption, button name}
    Select,        ///< {message, yes caption, yes name, no caption, no name}
};

/// The update screen: checks the server's minimum version, offers the way to a newer one, and otherwise lets
/// start-up go on. It runs only in a scene that carries the template "ui/UpdateGUI".
class UpdateGUI : public Component {
public:
    static constexpr std::string_view kTypeName = "UpdateGUI";

    void ChageState(update_state state, const std::vector<std::string>& texts);
    /// A button's name says what it does.
    void click(Object& button);
    void CheckVersionFail();

    /// Unpacks the packaged archive into the data folder, then lets start-up go on.
    Routine OnExtractResource();
    void ShowDePressPro(const std::string& name, float progress);
    void ShowFinish() { StartRoutine(OrOfferRetry(DePressFinish(), kCheckFailedKey)); }

    /// Hands over to the rest of start-up and destroys the screen.
    void ResoureInit();

    static void DeleteDirectory(const std::string& folder);

private:
    static constexpr std::string_view kCheckFailedKey = "UpdateGUI_003";

    void OnStart() override;
    void OnUpdate() override;

    void StartCheck();
    Routine CheckVersion();
    void OfferUpdate();
    Routine DownloadPackage();
    Routine Unpack();
    Routine DePressFinish();
    /// Runs the task; should it fail, shows that message with the retry button.
    Routine OrOfferRetry(Routine task, std::string_view message_key);
    void OfferRetry(std::string_view message_key);
    void PlaceWalker();

    Ref<Object> m_progress_panel;
    Ref<engine::ui::Label> m_pro_label;
    Ref<Object> m_anim_sprite;
    Ref<engine::ui::ProgressBar> m_pro_slider;
    Ref<Object> m_select_panel;
    Ref<engine::ui::Label> m_select_desc;
    Ref<Object> m_single_panel;
    Ref<Object> m_single_btn;
    Ref<Object> m_double_panel;
    Ref<Object> m_double_yes_btn;
    Ref<Object> m_double_no_btn;

    int view_width = 0;
    bool is_pro_show = false;  ///< The bar fills by itself while the version is checked.
    bool is_checking = false;
    float check_time = 0;
    engine::RoutineId check_ = engine::RoutineId::kNone;
    /// Where this channel's newer version is to be had.
    std::optional<std::string> store_url_;
    /// The retry button unpacks again: a check would hand a half-unpacked folder over to start-up.
    bool retry_unpacks_ = false;
};

}  // namespace game
