/*
 * Lets the player pick a graphics level and an effect level, and applies the pair only on
 * confirmation. A click comes into OnClick by button name and becomes a pending pair through
 * ShowQuality, which also moves the marks. SetQuality copies that pair into the settings in
 * `self`, passes the graphics level to the engine and saves. Closing only hides the panel; opening
 * it with picQua loads the pair from the settings again, so an abandoned choice is lost.
 */
#include "game/battle_view/hud/quality_panel.h"

#include <algorithm>

#include "engine/scene/quality.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/self.h"

namespace game {
namespace {

/// The buttons of one choice, by level.
using Choices = std::vector<std::string>;

// The position in the list is the level itself, so "high" is 2. The names are also those of the
// child buttons and must stay distinct across both lists, as OnClick tells the choices apart by
// name alone.
const Choices kGraphicsChoices = {"low", "mid", "high"};
const Choices kEffectChoices = {"normal_eff", "high_eff"};

std::optional<int> LevelOf(const Choices& choices, const std::string& name) {
    const auto found = std::ranges::find(choices, name);
    if (found == choices.end()) return std::nullopt;
    return found - choices.begin();
}

void Mark(const Object& panel, const Choices& choices, int level) {
    for (int i = 0; i < std::ssize(choices); ++i) panel.Child(choices[i]).Child("tip").SetActive(i == level);
}

}  // namespace

QualityPanel::QualityPanel(BattlePanel& hud) : quality_panel_(hud.Child("quality_panel")) {
    hud.AddButtonEvent("topright/mb/picQua", "click");
    for (const Choices& buttons :
         {kGraphicsChoices, kEffectChoices, Choices{"close_btn", "quality_ok_btn"}}) {
        for (const std::string& name : buttons) hud.AddButtonEvent(quality_panel_->Child(name), "click");
    }
}

bool QualityPanel::OnClick(const std::string& name) {
    // Only one of the two levels can be pending: choosing one puts the other back to what is in force.
    if (const auto graphics = LevelOf(kGraphicsChoices, name)) {
        ShowQuality(*graphics, self::eff_quatity);
    } else if (const auto effects = LevelOf(kEffectChoices, name)) {
        ShowQuality(self::quality, *effects);
    } else if (name == "picQua") {
        ShowQuality(self::quality, self::eff_quatity);
        quality_panel_->SetActive(true);
    } else if (name == "quality_ok_btn") {
        SetQuality();
    } else if (name == "close_btn") {
        quality_panel_->SetActive(false);
    } else {
        return false;
    }
    return true;
}

void QualityPanel::ShowQuality(int graphics, int effects) {
    quality_id_ = graphics;
    eff_quatity_ = effects;
    Mark(*quality_panel_, kGraphicsChoices, graphics);
    Mark(*quality_panel_, kEffectChoices, effects);
}

void QualityPanel::SetQuality() {
    // An unchanged pair skips the engine call and the save, but the shadows are refreshed and the
    // panel is hidden either way.
    if (quality_id_ != self::quality || eff_quatity_ != self::eff_quatity) {
        self::quality = quality_id_;
        self::eff_quatity = self::eff_quality = eff_quatity_;
        engine::Quality::SetLevel(quality_id_);
        self::save_set();
    }
    BattlePlayers::ForEachUnit([](const BattleAnimal& bp) {
        // Units without a view in the scene are passed over.
        if (const UnitView* view = Battle::scene().ViewOf(bp)) view->RefreshShadow();
    });
    quality_panel_->SetActive(false);
}

}  // namespace game
