#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace game {

/// What a row of a player list shows of one player.
struct PlayerCard {
    uint64_t guid = 0;
    std::string name;
    int name_color = 0;
    int level = 0;
    int cup = 0;
    int avatar = 0;
    int toukuang = 0;
    int sex = 0;
};

PlayerCard CardOf(const kez::social_t& relation);
/// The speaker of a chat line.
PlayerCard CardOf(const protocol::game::smsg_chat& line);

/// Puts the player's portrait, made from the model `portrait`, into `holder` in place of what it held, and
/// returns it; null when the model is missing. Its "avatar" child is named with the guid in decimal, and
/// clicking it runs `open_profile`, which gets that child; with no action it takes no clicks.
Ref<Object> ShowPortrait(Object& holder, const PlayerCard& card, std::string_view portrait,
                         WidgetBinder::WidgetAction open_profile = {});

/// Shows another player in the portrait that `ShowPortrait` put into `holder` from the model `portrait`, just
/// as a new one with `open_profile` would show them, and returns it; or, when `holder` holds no such
/// portrait, puts a new one in its place.
Ref<Object> ShowPortraitAgain(Object& holder, const PlayerCard& card, std::string_view portrait,
                              WidgetBinder::WidgetAction open_profile = {});

/// Fills a row of a player list. The row holds the labels "name" and "lv/Label" and two empty places,
/// "cup_root" for the cup badge and "avatar_root" for the portrait made from the model `portrait`; what
/// these held before is replaced. The portrait's "avatar" child is named with the guid in decimal, and
/// clicking it runs `open_profile`, which gets that child; with no action it takes no clicks.
void ShowPlayerRow(Object& row, const PlayerCard& card, std::string_view portrait,
                   WidgetBinder::WidgetAction open_profile = {});

/// The guid in the name of a row, a button or a portrait's "avatar"; 0 when the name is no guid.
uint64_t GuidOf(const Object& named);

}  // namespace game
