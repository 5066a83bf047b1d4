// The art and sounds that the design tables name. Whether templates load is checked in content_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "app/wire.h"
#include "engine/core/templates.h"
#include "game/aftermath/tutorial/guide_kinds.h"
#include "game/data/tables/config.h"
#include "tests/support/world_test.h"

namespace game {
namespace {

// The `type` of a fashion row whose models lie under unit/avatar/ and not under effect/.
constexpr int kWeaponSlot = 3;

/// Cells of one row. An empty one names nothing.
using Names = std::initializer_list<std::string>;

// Looks for folder + name + extension, for example "effect/" + "a" + ".json". An empty name passes
// before any lookup. A missing file is an expectation and not an assertion, so one run lists all
// that are missing.
void ExpectFiles(const char* table, const std::string& folder, const char* extension, Names names) {
    for (const std::string& name : names) {
        EXPECT_TRUE(name.empty() || engine::Assets::Locate(folder + name, extension))
            << table << " names the missing " << folder << name << extension;
    }
}

void ExpectIcons(const char* table, Names names) { ExpectFiles(table, "ui/atlas/icons/", ".svg", names); }
void ExpectEffects(const char* table, Names names) { ExpectFiles(table, "effect/", ".json", names); }

// Compares the role id inside the entries, not the key they are stored under, hence the search
// through the whole table.
bool IsCreature(int role_id) {
    return std::ranges::any_of(Config::penguins,
                               [&](const auto& entry) { return entry.second.role_id == role_id; });
}

class TableAssets : public test::WorldTest {
protected:
    // GoogleTest builds a new fixture for each test, so the tables are filled before any body here
    // reads them, whichever test runs first or alone.
    TableAssets() { Config::Init(); }
};

TEST_F(TableAssets, EverySpriteExists) {
    // Takes any table of id and row whose rows have an `icon`; tables with more picture columns
    // are spelled out further down.
    const auto expect_icon_column = [](const char* table, const auto& rows) {
        for (const auto& [id, row] : rows) ExpectIcons(table, {row.icon});
    };
    expect_icon_column("t_achievement", Config::t_achievements);
    expect_icon_column("t_avatar", Config::t_avatars);
    expect_icon_column("t_chest", Config::tdic_chestDic);
    expect_icon_column("t_fashion", Config::t_fashions);
    expect_icon_column("t_item", Config::t_item);
    expect_icon_column("t_recharge", Config::tdic_rechargeDic);
    expect_icon_column("t_role", Config::t_roles);
    expect_icon_column("t_shop", Config::tdic_shopDic);
    expect_icon_column("t_talent", Config::t_talents);
    // One level deeper than the others: an id leads to a table of levels, and the icon of each
    // level is checked.
    for (const auto& [id, levels] : Config::t_skills) expect_icon_column("t_skill", levels);

    for (const auto& [id, row] : Config::t_battle_attrs)
        ExpectIcons("t_battle_attr", {row.icon, row.icon_bg});
    for (const auto& [id, row] : Config::t_cups)
        ExpectIcons("t_cup", {row.icon, row.small_icon, row.dai_icon});
    for (const auto& [id, row] : Config::t_toukuangs) ExpectIcons("t_toukuang", {row.icon, row.big_icon});
    for (const auto& [id, row] : Config::t_resource)
        ExpectIcons("t_resource", {row.icon, row.mid_icon, row.small_icon});
    // The icon is also a stem: "a" needs a, a_bg and a_title. An empty icon would still ask for
    // "_bg" and "_title", so here a row cannot leave its picture out.
    for (const tdic_mode* row : Config::t_mode)
        ExpectIcons("t_mode", {row->icon, row->icon + "_bg", row->icon + "_title"});

    for (const t_region* row : Config::t_region_list)
        ExpectFiles("t_region", "ui/atlas/flag/", ".svg", {row->icon});
    // A chat line finds the picture by the id, the picker by the icon.
    for (const auto& [id, row] : Config::t_biaoqing)
        ExpectFiles("t_biaoqing", "ui/atlas/emoticon/", ".svg", {std::to_string(id), row.icon});
}

TEST_F(TableAssets, EveryEffectAndPackExists) {
    for (const auto& [id, row] : Config::t_battle_buffs)
        ExpectEffects("t_battle_buff", {row.effect, row.effect_end});
    for (const auto& [id, row] : Config::t_battle_items)
        ExpectEffects("t_battle_item", {row.effect, row.geffect});
    for (const auto& [id, row] : Config::t_skill_effects) {
        ExpectEffects("t_skill_effect",
                      {row.effect, row.xiaoshi_effect, row.xiaoshi_effect1, row.xiaoshi_effect2});
    }
    for (const auto& [id, row] : Config::t_skill_xiaoguos) ExpectEffects("t_skill_xiaoguo", {row.sj_effect});
    for (const tdic_preload& row : Config::t_preload) ExpectEffects("t_preload", {row.name});
    for (const auto& [id, row] : Config::t_fashions) {
        // The slot picks the folder for both the model and the show version; the hit and down
        // effects below are looked for under effect/ whatever the slot.
        ExpectFiles("t_fashion", row.type == kWeaponSlot ? "unit/avatar/" : "effect/", ".json",
                    {row.model, row.show});
        ExpectEffects("t_fashion", {row.hit_effect, row.down_effect});
    }
}

TEST_F(TableAssets, EveryModelExistsWithItsScript) {
    for (const auto& [id, role] : Config::t_roles) {
        // Checked by itself because ExpectFiles skips an empty name, and a role without a model
        // would slip through the two lines that follow.
        EXPECT_NE(role.res, "") << id;
        const std::string folder = "unit/" + role.res + "/";
        ExpectFiles("t_role", folder, ".json", {role.res});
        ExpectFiles("t_role", folder, ".xml", {role.res});
        // Further roles need no show model; a playable one called "a" needs unit/a/a_show.json.
        if (role.type == t_role::kPlayable) ExpectFiles("t_role", folder, ".json", {role.res + "_show"});
    }

    app::Wire();
    // Scarfs have no files of their own: they are children of this one template, so a name is
    // looked up in the built object and not on disk.
    const engine::Object& capes = engine::Templates::Instantiate("unit/pf/pf");
    for (const auto& [id, row] : Config::t_scarfs) EXPECT_TRUE(capes.Find(row.pf_name)) << row.pf_name;
}

TEST_F(TableAssets, EverySoundExists) {
    for (const auto& [id, role] : Config::t_roles) {
        // Creatures share one folder of voices, whatever their model; any other role keeps its own
        // beside its model.
        const std::string folder = IsCreature(id) ? "unit/penguin_sound/" : "unit/" + role.res + "/sound/";
        for (const std::string& voice : role.yy) ExpectFiles("t_role", folder, ".wav", {voice});
    }
    for (const auto& [sub_step, actions] : Config::t_guide_inits) {
        for (const t_guide_init& action : actions) {
            // `param_string` is taken for a sound's name under this action type alone, so the
            // other actions are passed over.
            if (action.type == guide_action::kPlayVoice)
                ExpectFiles("t_guide_init", "ui/uisound/", ".wav", {action.param_string});
        }
    }
}

}  // namespace
}  // namespace game
