/*
 * Turns social relations and chat lines into one PlayerCard and draws that card as a list row or
 * as a portrait alone. Each portrait carries the player's guid as the name of its avatar object,
 * which is how GuidOf can tell whose portrait it is given. The Instance of AvaIconPanel must be
 * set before a portrait is drawn, and that of IconPanel before a row.
 */
#include "game/lobby/widgets/player_row.h"

#include <algorithm>

#include "engine/core/parse_number.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/social.pb.h"

namespace game {
PlayerCard CardOf(const kez::social_t& relation) {
    return {.guid = relation.target_guid(),
            .name = relation.name(),
            .name_color = std::max(0, relation.name_color()),
            .level = relation.level(),
            .cup = relation.cup(),
            .avatar = relation.avatar(),
            .toukuang = relation.toukuang(),
            .sex = relation.sex()};
}

// The cup is not filled in here; the portrait functions do not read it, but ShowPlayerRow does.
PlayerCard CardOf(const protocol::game::smsg_chat& line) {
    return {.guid = line.player_guid(),
            .name = line.player_name(),
            .name_color = line.name_color(),
            .level = line.level(),
            .avatar = line.avatar(),
            .toukuang = line.toukuang(),
            .sex = line.sex()};
}

void ShowPlayerRow(Object& row, const PlayerCard& card, std::string_view portrait,
                   WidgetBinder::WidgetAction open_profile) {
    Label& name = row.Get<Label>("name");
    name.SetText(card.name);
    IconPanel::InitVipLabel(name, card.name_color);
    row.Get<Label>("lv/Label").SetText(std::to_string(card.level));

    Object& cup_root = row.Child("cup_root");
    // Emptied first, so that a row shown again does not pile up emblems.
    cup_root.DestroyChildren();
    Attach(IconPanel::Instance->GetCupInf(card.cup), cup_root);

    ShowPortrait(row.Child("avatar_root"), card, portrait, std::move(open_profile));
}

Ref<Object> ShowPortrait(Object& holder, const PlayerCard& card, std::string_view portrait,
                         WidgetBinder::WidgetAction open_profile) {
    holder.DestroyChildren();
    const Ref<Object> picture = AvaIconPanel::Instance->GetAvatarSex(
        portrait, std::move(open_profile), card.avatar, "", card.toukuang, card.sex);
    // The old portrait is already gone by now, so a failure leaves the holder empty.
    if (!picture) return {};
    Attach(*picture, holder);
    picture->Child("avatar").SetName(std::to_string(card.guid));
    return picture;
}

Ref<Object> ShowPortraitAgain(Object& holder, const PlayerCard& card, std::string_view portrait,
                              WidgetBinder::WidgetAction open_profile) {
    // Redressing needs exactly one child in the holder. The action is passed on without a move,
    // because the fallback below still needs it.
    if (holder.child_count() != 1 ||
        !AvaIconPanel::Instance->RedressAvatarSex(holder.child(0), portrait, open_profile, card.avatar,
                                                  card.toukuang, card.sex)) {
        return ShowPortrait(holder, card, portrait, std::move(open_profile));
    }
    Object& picture = holder.child(0);
    // Relies on the redressed portrait having a child called "avatar" again, although ShowPortrait
    // renamed it to the guid.
    picture.Child("avatar").SetName(std::to_string(card.guid));
    return picture;
}

// A name that is not a number, such as an avatar not yet renamed, gives 0.
uint64_t GuidOf(const Object& named) { return engine::TryParseNumber<uint64_t>(named.name()).value_or(0); }

}  // namespace game
