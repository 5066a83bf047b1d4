#pragma once

#include <string>

#include "game/shell/engine_names.h"

// What the network code shows the player. A `key` names a script text.
namespace game::prompts {

/// Blocks the screen.
void ShowMask(const std::string& text);
void HideMask();

/// The short notice that fades by itself.
void ShowNotice(const std::string& text);
void ShowNoticeKey(const std::string& key);

/// A one-button dialog.
void ShowDialog(const std::string& text, const std::string& button_key, Action action = {});
void ShowDialogKey(const std::string& key, const std::string& button_key, Action action = {});

}  // namespace game::prompts
