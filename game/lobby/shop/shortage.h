#pragma once

#include <functional>
#include <string>

#include "game/shell/prelude.h"

namespace game {

/// The texts of one screen's answer to a price the player cannot pay.
struct ShortageTexts {
    std::string jewel_prompt;  ///< Takes the colour and the name of jewels.
    std::string first_button;
    std::string second_button;
    std::string other_prompt;  ///< Takes the colour and the name of the currency.
};

/// Whether the game runs in the channel that sells no jewels.
bool InNoJewelChannel();

/// Says that the player lacks a currency. Short of jewels, outside the channel that sells none, a dialog
/// offers two buttons with their actions, after `before_dialog` has run; otherwise a short message shows.
void ShowShortage(int currency, const ShortageTexts& texts, Action first, Action second,
                  const std::function<void()>& before_dialog = {});

/// The inline colour tag of a quality, or nothing.
const std::string& FontColor(int color);

}  // namespace game
