/*
 * Helpers that the display's members share: visibility and direction of units, portraits, and
 * drawing pictures ahead of use. The unit helpers read the current battle scene, and
 * `DirectionIfOffScreen` also needs a local player. The two `Prepare` functions hand widgets to
 * `PictureRoom` while they are set up as the battle will show them.
 */
#include "game/battle_view/hud/hud_support.h"

#include "engine/ui/picture_room.h"

#include "game/battle_view/control/battle.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/shell/map_manager.h"
#include "game/shell/panel_manager.h"

namespace game {
namespace {

constexpr int kBossFrame = 104;

int FrameOf(const BattleAnimal& bp) {
    // The boss is asked about first, because its frame is fixed; a unit that is neither boss nor
    // player gets 0.
    if (bp.animal.type == unit_type::Boss) return kBossFrame;
    return bp.as_player() ? bp.as_player()->player.toukuang : 0;
}

}  // namespace

// A unit may have no view, or a view without a model; both count as not visible.
bool IsModelVisible(const BattleAnimal& bp) {
    const UnitView* view = Battle::scene().ViewOf(bp);
    return view && view->model && view->model->is_vis();
}

Vec2 ScreenSize() {
    const PanelManager& panels = *LuaHelper::GetPanelManager();
    return {panels.get_w(), panels.get_h()};
}

std::optional<Vec2> DirectionIfOffScreen(const BattleAnimal& target) {
    const Vec2 on_screen = LuaHelper::GetMapManager()->WorldToScreenPoint(Battle::scene().PositionOf(target));
    // The screen test uses the position in the scene, the direction the units' battle coordinates.
    if (!IsOffScreen(on_screen, ScreenSize())) return std::nullopt;
    const battle_unit& me = BattlePlayers::me->animal;
    return Vec2(target.animal.x - me.x, target.animal.y - me.y);
}

void SetPose(Object& arrow, const ArrowPose& pose) {
    arrow.SetLocalPosition({pose.position, 0});
    arrow.SetLocalEulerAngles({0, 0, pose.turn});
}

Portrait PortraitOf(const BattleAnimal& bp) { return {bp.animal.role_id, FrameOf(bp)}; }

Ref<Object> AddPortrait(Portrait who, Object& parent, Vec2 position) {
    const t_avatar* avatar = Config::get_t_avatar_id(who.role_id);
    // Callers must expect null, either for a role without a row or when no avatar could be made.
    if (!avatar) return nullptr;
    const Ref<Object> portrait = AvaIconPanel::Instance->GetAvatar("avatar_res", avatar->id, "", who.frame);
    if (portrait) Attach(*portrait, parent, position);
    return portrait;
}

void PrepareHidden(const Object& tree) {
    // A hidden object is handed over whole and the search stops there; only visible ones are
    // searched further down.
    if (!tree.active()) return engine::ui::PictureRoom::Prepare(tree);
    for (const Ref<Object>& child : tree.children()) PrepareHidden(*child);
}

void PrepareIcons(Sprite& sprite, const std::vector<std::string>& icons) {
    // `SetIcon` may change the atlas as well as the picture, so both are kept and put back
    // together.
    const std::string atlas = sprite.atlas();
    const std::string shown = sprite.sprite_name();
    for (const std::string& icon : icons) {
        IconPanel::SetIcon(sprite, icon);
        engine::ui::PictureRoom::Prepare(sprite.object());
    }
    sprite.SetSprite(atlas, shown);
}

}  // namespace game
