/*
 * Goes through the unit scripts and checks that the names in them lead somewhere: an action that
 * calls another must find it in the same script, and an animation must be a state of the model's
 * animator. The models are instantiated from their templates, so the component types are
 * registered first.
 */
#include <gmock/gmock.h>

#include <pugixml.hpp>

#include "engine/core/assets.h"
#include "engine/core/templates.h"
#include "engine/scene/animator.h"
#include "engine/scene/components.h"
#include "tests/support/world_test.h"

namespace engine {
namespace {

/// Stands for the game's model component.
struct GameComponent : Component {};

using UnitFiles = test::WorldTest;

// A model's animation queue waits for ever on a state that its animator lacks.
TEST_F(UnitFiles, ScriptsNameOnlyStatesAndActionsThatExist) {
    RegisterSceneComponents();
    Templates::RegisterFallback<GameComponent>();
    int states = 0;
    for (const std::string& path : Assets::List("unit", ".xml")) {
        SCOPED_TRACE(path);
        pugi::xml_document script;
        ASSERT_TRUE(script.load_string(Assets::Read(path, ".xml")->c_str()));
        const pugi::xml_node root = script.child("unit");
        // The element's name must match the scripts letter for letter; any other spelling would
        // select nothing, and the loop would pass without a check.
        for (const pugi::xpath_node& entry : root.select_nodes("actions/atcion[@type='action']/@name")) {
            EXPECT_TRUE(root.find_child_by_attribute("actions", "name", entry.attribute().value()));
        }

        const pugi::xpath_node_set played =
            root.select_nodes("actions/atcion[starts-with(@type, 'anim')]/@name");
        for (const std::string& variant : {path, path + "_show"}) {
            // A script that plays no animation is skipped before its model is made, so that model
            // needs no animator. Either variant may be absent.
            if (played.empty() || !Assets::Locate(variant, ".json")) continue;
            const Animator& animator = Templates::Instantiate(variant).Get<Animator>();
            for (const pugi::xpath_node& state : played) {
                EXPECT_TRUE(animator.HasState(state.attribute().value())) << state.attribute().value();
                ++states;
            }
        }
    }
    // Fails the test if no state was checked at all, as when no script is found or the query
    // matches nothing.
    EXPECT_GT(states, 0);
}

}  // namespace
}  // namespace engine
