/*
 * Checks the shipped assets against one another. One test collects what the chosen templates refer
 * to and looks each target up on disk or in the text tables, one parses the sprites, and one holds
 * the roles' hats in place, both in the templates and in the animation tracks. The tables must be
 * loaded before the first of these, since texts are found there and not among the files.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/wire.h"
#include "engine/core/templates.h"
#include "engine/scene/animation.h"
#include "engine/ui/atlas.h"
#include "game/data/tables/config.h"
#include "tests/support/world_test.h"

namespace {

using engine::AssetReference;
using engine::Assets;
using game::Config;

/// The templates that the game asks for by name. Other files are pieces of these, and are checked through
/// them.
bool IsEntryPoint(const std::string& path) {
    static const std::regex kEntryPoint(
        R"(launcher/(Resources/[^/]+|list|stick)|scenes/[^/]+|ui/Prefab/[^/]+|effect/(effect_low/)?[^/]+|unit/avatar/[^/]+|unit/([^/]+)/\2(_show)?)");
    // The whole path has to match, and `[^/]+` stops at a slash: "scenes/a" is taken, "scenes/a/b"
    // is not.
    return std::regex_match(path, kEntryPoint);
}

// A kind not named here yields false, so a new kind of reference fails the test until it gets a
// rule.
bool Exists(const AssetReference& reference) {
    const std::string& name = reference.name;
    if (reference.kind == "sprite") return Assets::Locate("ui/atlas/" + name, ".svg").has_value();
    if (reference.kind == "sound") return Assets::Locate(name, ".wav").has_value();
    if (reference.kind == "template") return Assets::Locate(name, ".json").has_value();
    return reference.kind == "text" &&
           (Config::t_ui_labels.contains(name) || Config::t_scripts.contains(name));
}

using ShippedContent = test::WorldTest;

TEST_F(ShippedContent, EveryTemplateLoadsAndAllItNamesExists) {
    app::Wire();
    Config::Init();
    int checked = 0;
    for (const std::string& path : Assets::List("", ".json")) {
        if (!IsEntryPoint(path)) continue;
        ++checked;
        // Caught per template, so one that cannot be read is reported and the loop goes on to the
        // next.
        try {
            for (const AssetReference& reference : engine::Templates::References(path)) {
                EXPECT_TRUE(Exists(reference))
                    << reference.where << ": no " << reference.kind << " " << reference.name;
            }
        } catch (const engine::ContentError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    // Without this a listing that came back empty would pass.
    EXPECT_GT(checked, 0);
}

TEST_F(ShippedContent, EverySpriteParses) {
    for (const std::string& path : Assets::List("ui/atlas", ".svg")) {
        EXPECT_NO_THROW(engine::ui::Atlas::Parse(path, *Assets::Read(path, ".svg"))) << path;
    }
}

// The roles' meshes leave out what of a hat stays inside the head however the hat turns, as they say it only
// turns about the face: the rig keeps it at the face's origin, unscaled, and no clip moves or grows it.
TEST_F(ShippedContent, ARolesHatOnlyTurnsAboutItsFace) {
    app::Wire();
    // `\1` repeats the folder's name: "unit/role_12/role_12_show" matches, "unit/role_12/role_13"
    // does not.
    static const std::regex kRole(R"(unit/(role_\d+)/\1(_show)?)");
    int checked = 0;
    for (const std::string& path : Assets::List("unit", ".json")) {
        if (!std::regex_match(path, kRole)) continue;
        SCOPED_TRACE(path);
        ++checked;
        const engine::Object& role = engine::Templates::Instantiate(path);
        const engine::Ref<engine::Object> hat =
            role.Find("rig/Bip01/Pelvis/Bip01 Spine1/Bip001 Neck/Head/Face/Hat");
        // Ends the whole test at the first role without a hat, as the lines below dereference it.
        ASSERT_TRUE(hat);
        EXPECT_EQ(hat->local_position(), engine::Vec3(0));
        EXPECT_EQ(hat->local_scale(), engine::Vec3(1));
    }
    EXPECT_GT(checked, 0);

    using Kind = engine::Channel::Kind;
    const auto controller =
        engine::AnimationController::Read(engine::Data::Parse(R"("anim/character")", "rig"));
    for (const engine::AnimationState& state : controller->states) {
        for (const engine::Track& track : state.tracks) {
            // A track holds an index into the controller's channels, and the channel tells which
            // object and property it drives. Turning the hat stays allowed.
            const engine::Channel& channel = controller->channels[track.channel];
            EXPECT_FALSE(channel.target == "Hat" &&
                         (channel.kind == Kind::kPosition || channel.kind == Kind::kScale))
                << state.name << " moves or grows the hat";
        }
    }
}

}  // namespace
