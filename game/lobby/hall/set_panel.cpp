/*
 * Runs the settings window over the hall. OnInit binds the controls and hides the views, then
 * OnParam shows the first one by open mode, so it has to run after OnInit. From there OpenView
 * swaps one view for another. A notice goes from ReadGongGao through a download to ShowGongGao,
 * and LeaveNotice decides what follows it. Volumes take effect as the slider moves, while a
 * quality choice waits in the panel's own fields until SetQuality confirms it.
 */
#include "game/lobby/hall/set_panel.h"

#include <map>
#include <utility>

#include "engine/core/parse_number.h"
#include "engine/scene/quality.h"
#include "game/data/self.h"
#include "game/flow/game_tcp.h"
#include "game/flow/grants.h"
#include "game/flow/state.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/shop/share_mode.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/shell/sound_manager.h"

namespace game {
namespace {

// CloseAllPanel hides just these, so a new view has to be listed here or it stays up behind the
// next one.
constexpr const char* kViews[] = {"main_panel", "mus_panel", "quality_panel", "gonggao_panel", "code_panel"};
/// By rising quality.
constexpr const char* kGraphicsButtons[] = {"quality_panel/low", "quality_panel/mid", "quality_panel/high"};
// A button's position is the number stored as the setting, here and in the list above, so
// reordering would change what saved settings mean.
constexpr const char* kEffectButtons[] = {"quality_panel/normal_eff", "quality_panel/high_eff"};

constexpr size_t kCurrentNotice = 1;
// GetVolume answers in whole percent, but sliders and SoundManager::SetVolume work in fractions: a
// stored 70 puts the slider at 0.7.
constexpr float kPercent = 100;

// A notice without the field gives an empty string instead of an exception.
std::string Field(const self::TextMap& notice, const std::string& name) {
    const auto found = notice.find(name);
    return found == notice.end() ? "" : found->second;
}

void LeaveGame() {
    GameTcp::Disconnect();
    State::Reset();
    AppFacade::LeaveGame();
}

}  // namespace

std::optional<std::string> SetPanel::CurrentNoticeId() {
    // With one notice the size 1 is not above the index 1, so there is none to show; with two, the
    // entry at index 1 is read.
    if (self::gonggao.size() <= kCurrentNotice) return std::nullopt;
    return Field(self::gonggao[kCurrentNotice], "id");
}

void SetPanel::OnInit() {
    GUIRoot::UIEffectScalePos(Child("main_panel"), true, GUIRoot::kBounce);
    BindMenu();
    BindQuality();
    for (const char* button : {"mus_panel/close_btn", "quality_panel/close_btn", "code_panel/close_btn",
                               "gonggao_panel/list_panel/close_btn"})
        OnClick(button, [this] { OpenView("main_panel"); });
    OnClick("gonggao_panel/detail_panel/hide_btn", &SetPanel::LeaveNotice);
    OnClick("code_panel/get_btn", &SetPanel::CheckCode);
    OnReply(opclient_t::SMSG_LIBAO, &SetPanel::SMSG_LIBAO);
    OnMessage("team_join_msg", &SetPanel::TeamJoin);

    // Nothing is visible until OnParam has picked a view for the open mode.
    CloseAllPanel();
    ShowQuality();
    SetMus(Child("mus_panel/sound_set/mus_volum"), SoundManager::kMusic);
    SetMus(Child("mus_panel/sound_set/eff_volum"), SoundManager::kSound);
}

// A mode other than the two known ones leaves all the views hidden.
void SetPanel::OnParam(const Params& param) {
    open_mode_ = param.Get<int>(0);
    if (open_mode_ == kOnMenu) SetActive("main_panel", true);
    if (open_mode_ != kOnNotice) return;
    // Held so that no achievement pop-up covers the notice. The flag records that this panel took
    // the hold and owes its release.
    AchieveAnimation::SetDelayStatus(true);
    holds_achievements_ = true;
    SetActive("gonggao_panel", true);
    ReadGongGao();
}

// The template chooses which of these the menu has.
void SetPanel::BindMenu() {
    // The inner lambda keeps a reference, so the address is read at the press and not when the
    // menu is bound. Pass it only strings that outlive the panel.
    const auto link = [](const std::string& url) { return [&url] { DesktopHooks::open_url(url); }; };
    const std::map<std::string, std::function<void()>> actions = {
        {"main_close_btn", [this] { CloseSetPanel(); }},
        {"mus_btn", [this] { OpenView("mus_panel"); }},
        {"quality_btn", [this] { OpenQuality(); }},
        {"code_btn", [this] { OpenView("code_panel"); }},
        {"gonggao_btn",
         [this] {
             // No view is up while the text loads. Opened from the menu, a good download brings up
             // the notice and a failed one returns to the menu through LeaveNotice.
             CloseAllPanel();
             ReadGongGao();
         }},
        {"share_btn",
         [this] {
             GUIRoot::ShowGUI("SharePanel", {share_mode::kFromSettings});
             CloseSelf();
         }},
        {"host_btn", link(self::home_url)},
        {"active_btn", link(self::activity_url)},
        {"help_btn", link(self::help_url)},
        {"forum_btn", link(self::bbs_url)},
        {"acc_btn", LeaveGame},
    };
    // Walks the buttons and not the table: an action without a button goes unused, and a button
    // without an action stays unbound.
    for (const Ref<Object>& button : Child("main_panel/btn_root").children()) {
        if (const auto action = actions.find(button->name()); action != actions.end())
            OnClick(button, action->second);
    }
}

void SetPanel::CloseAllPanel() const {
    for (const char* view : kViews) SetActive(view, false);
}

void SetPanel::OpenView(std::string_view name) const {
    CloseAllPanel();
    SetActive(name, true);
    GUIRoot::UIEffectScalePos(Child(name), true, GUIRoot::kBounce);
}

void SetPanel::SetMus(Object& row, int channel) {
    Slider& slider = row.Get<Slider>("slider");
    const int volume = LuaHelper::GetSoundManager()->GetVolume(channel);
    row.Get<Label>("value_Label").SetText(std::to_string(volume));
    // Set before the change handler is bound, so filling in the stored volume cannot be taken for
    // a change by the player.
    slider.SetValue(static_cast<float>(volume) / kPercent);
    OnChange(slider, [&row, channel] { SetVolume(row, channel); });
    OnClick(row, [channel] { SetVolum(channel); });
}

void SetPanel::SetVolume(const Object& row, int channel) {
    const float volume = row.Get<Slider>("slider").value();
    // The cast drops the fraction, so a slider at 0.456 reads 45.
    row.Get<Label>("value_Label").SetText(std::to_string(static_cast<int>(volume * kPercent)));
    LuaHelper::GetSoundManager()->SetVolume(channel, volume);
}

void SetPanel::SetVolum(int channel) {
    // Any channel but the music one flips the switch of the effects.
    int& on = channel == SoundManager::kMusic ? self::mus_volum : self::eff_volum;
    on = on == 0 ? 1 : 0;
    self::save_set();
}

void SetPanel::BindQuality() {
    const auto bind = [this](std::span<const char* const> buttons, int& choice) {
        for (int level = 0; level < std::ssize(buttons); ++level) {
            // A press changes the pending choice and the marks, nothing that is stored. `choice`
            // refers to a member of the panel, while `level` is copied because the loop moves on.
            OnClick(buttons[level], [this, &choice, level] {
                choice = level;
                ShowQuality();
            });
        }
    };
    bind(kGraphicsButtons, quality_id_);
    bind(kEffectButtons, eff_quality);
    OnClick("quality_panel/quality_ok_btn", &SetPanel::SetQuality);
}

void SetPanel::OpenQuality() {
    // Starts again from the stored values, which drops a choice left unconfirmed: with 2 stored,
    // picking 0 and closing the view shows 2 the next time.
    quality_id_ = self::quality;
    eff_quality = self::eff_quality;
    ShowQuality();
    OpenView("quality_panel");
}

void SetPanel::ShowQuality() const {
    const auto mark = [this](std::span<const char* const> buttons, int choice) {
        for (int level = 0; level < std::ssize(buttons); ++level)
            Child(buttons[level]).Child("tip").SetActive(level == choice);
    };
    mark(kGraphicsButtons, quality_id_);
    // Any other value leaves the effect marks as they were.
    if (eff_quality == 0 || eff_quality == 1) mark(kEffectButtons, eff_quality);
}

void SetPanel::SetQuality() {
    // Unchanged settings are neither applied nor saved. Confirming closes the whole window either
    // way, not just this view.
    if (quality_id_ != self::quality || eff_quality != self::eff_quality) {
        self::quality = quality_id_;
        self::eff_quality = eff_quality;
        engine::Quality::SetLevel(quality_id_);
        self::save_set();
    }
    CloseSelf();
}

void SetPanel::ReadGongGao() {
    const std::optional<int> id = engine::TryParseNumber<int>(CurrentNoticeId().value_or(""));
    const self::TextMap* notice = id ? self::get_gonggao(*id) : nullptr;
    // A missing notice is passed on as a response with an error, so that one place deals with both
    // this and a failed download.
    if (!notice) return ShowGongGao({.error = "there is no notice"});

    // The download's handler receives just the response, so the id is kept here for marking the
    // notice as read.
    gonggao_select_id = *id;
    prompts::ShowMask(ScriptText("SetPanel_001"));
    // The mask must go even when the panel has.
    const auto arrived = [panel = Ref<SetPanel>(this)](const engine::io::HttpResponse& download) {
        prompts::HideMask();
        if (panel) panel->ShowGongGao(download);
    };
    // Bound to no panel, unlike a request tied to `this`, because the handler has to run even
    // after the panel is gone.
    self::load_weburl(Field(*notice, "url"), {kForever, arrived});
}

void SetPanel::ShowGongGao(const engine::io::HttpResponse& download) {
    if (!download.ok()) {
        prompts::ShowNoticeKey("SetPanel_002");
        return LeaveNotice();
    }
    Object& detail = Child("gonggao_panel/detail_panel");
    detail.Get<ScrollView>("m_view").Rewind();
    Label& text = detail.Get<Label>("m_view/desc");
    text.SetText(download.body);
    // Measured after the text is set, since the height follows from it.
    const auto height = static_cast<float>(text.height());
    HitBox& grip = text.object().Get<HitBox>();
    grip.SetSize({text.size().x, height});
    // Centres the box on the text: a height of 300 puts the centre at -150, so the box reaches
    // from 0 down to -300. Subtracting the label's x cancels its sideways offset.
    grip.SetCenter({-text.object().local_position().x, -height / 2});

    // Reached after a good download only, so a notice that failed to load stays unread.
    self::read_gonggao(gonggao_select_id);
    SetActive("gonggao_panel/list_panel", false);
    detail.SetActive(true);
    OpenView("gonggao_panel");
}

void SetPanel::LeaveNotice() {
    if (open_mode_ != kOnNotice) return OpenView("main_panel");
    // A player who has not signed in for the reward yet is led on to that panel.
    if (self::player->sign_finish() == 0) GUIRoot::ShowGUI("SignPanel", {});
    ReleaseAchievements();
    CloseSelf();
}

// Whatever closes the panel: the rejoin offer and a team's invitation close it too.
void SetPanel::OnDestroy() { ReleaseAchievements(); }

void SetPanel::ReleaseAchievements() {
    // Reading the flag also clears it, so OnDestroy does nothing after LeaveNotice has released. A
    // panel that never took the hold cannot end one that belongs to another.
    if (std::exchange(holds_achievements_, false)) AchieveAnimation::SetDelayStatus(false);
}

void SetPanel::CheckCode() {
    TextInput& input = Get<TextInput>("code_panel/code_input");
    if (input.value().empty()) return prompts::ShowNoticeKey("SetPanel_003");
    protocol::game::cmsg_libao request;
    request.set_code(input.value());
    GameTcp::Send(opclient_t::CMSG_LIBAO, request, {opclient_t::SMSG_LIBAO});
    // Cleared after the code has gone into the request. A second press then finds the field empty
    // and sends nothing.
    input.SetValue("");
}

void SetPanel::SMSG_LIBAO(const protocol::game::smsg_libao& reply) {
    const Grants grants{.rewards = self::count_reward(reply)};
    // The same list is booked and then shown, so the panel displays exactly what was counted in.
    grants.Book();
    prompts::ShowNoticeKey("SetPanel_004");
    GUIRoot::ShowGUI("GainPanel", {grants.rewards});
}

}  // namespace game
