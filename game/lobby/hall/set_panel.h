#pragma once

#include <optional>
#include <string>

#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace engine::io {
struct HttpResponse;
}

namespace game {

/// The settings, over the hall: `{open mode}`. A menu leads to the volumes, the quality, the current notice
/// and the gift-code form, one view at a time.
class SetPanel : public BEventListener {
public:
    static constexpr int kOnMenu = 0;
    static constexpr int kOnNotice = 1;

    /// The id of the notice to show, which is the second of the list; none when the list is shorter.
    static std::optional<std::string> CurrentNoticeId();

    void OnInit() override;
    void OnParam(const Params& param) override;

    void InitSetPanel() const { ShowQuality(); }
    void CloseSetPanel() { CloseSelf(); }

private:
    void OnDestroy() override;
    void TeamJoin() { CloseSelf(); }
    void BindMenu();
    void CloseAllPanel() const;
    void OpenView(std::string_view name) const;

    /// `channel` is a SoundManager::Channel.
    void SetMus(Object& row, int channel);
    /// Applies and stores what the row's slider says.
    static void SetVolume(const Object& row, int channel);
    /// Flips the stored switch of that channel.
    static void SetVolum(int channel);

    void BindQuality();
    void OpenQuality();
    void ShowQuality() const;
    void SetQuality();

    void ReadGongGao();
    void ShowGongGao(const engine::io::HttpResponse& download);
    /// Back to where the player was before the notice.
    void LeaveNotice();
    /// Lets the hall's achievements show again, if the notice held them back.
    void ReleaseAchievements();

    void CheckCode();
    void SMSG_LIBAO(const protocol::game::smsg_libao& reply);

    int open_mode_ = kOnMenu;
    int quality_id_ = 0;  ///< Chosen, but not yet confirmed.
    int eff_quality = 0;
    int gonggao_select_id = 0;
    bool holds_achievements_ = false;
};

}  // namespace game
