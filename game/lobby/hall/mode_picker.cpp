/*
 * Fills a scrolling list with a card for each row of Config::t_mode and starts the battle whose
 * card is clicked. Opening the panel rebuilds the cards and the daily counter, so both are read
 * afresh each time. A row's position in the table travels as mode through the card's name, its
 * place, its details and StartGame, and must not be mixed up with the row's id. The click handlers
 * hold this, so the picker has to stay in place while the hall can call them.
 */
#include "game/lobby/hall/mode_picker.h"

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/flow/state.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

constexpr int kCountedBattlesADay = 3;
// A row id, not a position: kTeam is 2 in the Mode enum, while the row looked up for it has id 1.
constexpr int kTeamModeId = 1;

constexpr float kSlideSeconds = 0.1f;

/// One card after the other, each to its place in the template.
void SlideIn(Object& card, int mode, const Object& places) {
    // A mode without a place named after its position shares the one called "others".
    const Ref<Object> own_place = places.Find(std::to_string(mode));
    const Vec3 place = (own_place ? *own_place : places.Child("others")).local_position();
    const Vec3 entry = places.Child("entry_offset").local_position();
    // Position 1 starts after 0.2 seconds and position 2 after 0.3; until then alpha 0 keeps the
    // card unseen.
    const float delay = kSlideSeconds * static_cast<float>(1 + mode);
    card.SetLocalPosition(place);
    ui::SetAlpha(card, 0);
    TweenManager::Add_Tween_Postion(card, kSlideSeconds, place + entry, place, TweenManager::kBounceIn,
                                    delay);
    TweenManager::Add_Tween_Alpha(card, kSlideSeconds, 0, 1, TweenManager::kBounceIn, delay);
}

}  // namespace

ModePicker::ModePicker(BEventListener& hall)
    : hall_(hall), view_(hall, hall.Child("mode_panel")), mode_detail_(hall.Child("mode_detail")) {
    mode_detail_->SetActive(false);
    hall.OnClick(view_.main_panel().Child("Anchor_top_left/mode_close_btn"), [this] { HideModePanel(); });
    hall.OnClick(mode_detail_->Child("mode_detail_close"), [this] { mode_detail_->SetActive(false); });
}

void ModePicker::OpenModePanel() {
    InitModePanel();
    hall_.SetTextKey(view_.main_panel().Child("Anchor/tip"), "HallPanel_014");
    hall_.SetTextKey(view_.main_panel().Child("Anchor/time_tip"), "HallPanel_015");
    view_.Open();
}

void ModePicker::InitModePanel() {
    ShowDailyCounter();
    ScrollView& cards = view_.main_panel().Get<ScrollView>("mode_view");
    cards.object().DestroyChildren();
    cards.Rewind();
    view_.main_panel().Child("mode_res").SetActive(false);
    for (int mode = 0; mode < std::ssize(Config::t_mode); ++mode) AddCard(mode, cards.object());
}

void ModePicker::ShowDailyCounter() const {
    // After 1 counted battle this gives 2 and a bar at two thirds; after 5 it stays at 0 instead
    // of going negative.
    const int left = std::max(kCountedBattlesADay - self::player->daily_zd_num(), 0);
    const Object& bar = view_.main_panel().Child("Anchor/pro");
    bar.Get<ProgressBar>().SetValue(static_cast<float>(left) / kCountedBattlesADay);
    bar.Get<Label>("num").SetText(fmt::format("{}/{}", left, kCountedBattlesADay));
}

void ModePicker::AddCard(int mode, Object& cards) {
    const tdic_mode& row = *Config::t_mode[mode];
    Object& card = view_.main_panel().Child("mode_res").Clone(cards);
    card.SetName(std::to_string(mode));

    IconPanel::SetIcon(card.Get<Sprite>(), row.icon + "_bg");
    IconPanel::SetIcon(card.Get<Sprite>("icon"), row.icon);
    IconPanel::SetIcon(card.Get<Sprite>("icon_title"), row.icon + "_title");
    card.Get<Sprite>("icon_title").ResizeToNatural();
    card.Child("limit").SetActive(false);
    card.Child("lock").SetActive(false);
    card.Child("open_time_Label").SetActive(row.id == kTeamModeId);
    hall_.SetTextKey(card.Child("open_time_Label"), "TeamPanel_022");
    hall_.SetTextKey(card.Child("Label"), row.name1);
    hall_.SetTextKey(card.Child("eng"), row.name2);

    hall_.OnClick(card, [mode] { StartGame(mode); });
    hall_.OnClick(card.Child("tip"), [this, mode] { ModeDetail(mode); });
    // Renamed last, because Child("tip") would no longer find it for the lines above.
    card.Child("tip").SetName(card.name());

    // Each row gets a card, but only those at positions 1 and 2 are shown.
    card.SetActive(mode == kSingle || mode == kTeam);
    SlideIn(card, mode, view_.main_panel().Child("card_places"));
}

void ModePicker::ModeDetail(int mode) const {
    Object& main = mode_detail_->Child("main_panel");
    main.Get<Label>("name").SetText(Config::t_mode[mode]->name1);
    main.Get<Label>("desc").SetText(Config::t_mode[mode]->desc);
    mode_detail_->SetActive(true);
    GUIRoot::UIEffectScalePos(main, true, GUIRoot::kBounce);
}

void ModePicker::StartGame(int mode) {
    using enum opclient_t;
    if (mode == kOffline) {
        State::ChangeState(GameState::ss_ofbattle);
    } else if (mode == kSingle) {
        // HallPanel handles either reply: SMSG_SINGLE_BATTLE connects at once, while
        // SMSG_HAS_BATTLE puts up a dialog first.
        GameTcp::Send(CMSG_SINGLE_BATTLE, {SMSG_SINGLE_BATTLE, SMSG_HAS_BATTLE});
    } else if (mode == kTeam && Config::get_tdic_mode(kTeamModeId)) {
        GUIRoot::ShowGUI("TeamPanel", {});
        GUIRoot::HideGUI("HallPanel", true);
    }
}

}  // namespace game
