/*
 * Checks which renderer of a part carries its texture, and when the texture handed back is the one
 * that was set or a copy of it. The component works on whatever gameObject points to, so the test
 * begins without an object and then gives it a part with one hidden and one shown child.
 */
#include <gtest/gtest.h>

#include "engine/scene/mesh_renderer.h"
#include "host/avatar/element_component.h"
#include "tests/host/avatar/avatar_world.h"

namespace Tavrin::Avatar {
namespace {

class ElementComponentTest : public test::AvatarWorld {};

TEST_F(ElementComponentTest, TheTextureGoesOnTheFirstShownRendererAndDrawnOnesAreCopied) {
    ElementComponent component(nullptr);
    EXPECT_EQ(component.GetElementTexture(), nullptr);
    // Without an object the texture is not kept; the call only leaves a line in the log.
    component.SetElementTexture(std::make_shared<engine::Texture>(2, 2));
    EXPECT_EQ(LogCount("Please set the model first before setting the map"), 1);

    engine::Object& part = engine::Object::Create("part");
    engine::Object& hidden = engine::Object::Create("hidden", &part);
    hidden.AddComponent<engine::MeshRenderer>();
    // The hidden renderer is the first child, so taking the first one regardless of its state
    // would fail below.
    hidden.SetActive(false);
    auto& shown = engine::Object::Create("shown", &part).AddComponent<engine::MeshRenderer>();
    component.gameObject = &part;

    const auto picture = std::make_shared<engine::Texture>(2, 2, "picture");
    component.SetElementTexture(picture);
    EXPECT_EQ(shown.material().texture, picture);
    EXPECT_EQ(component.GetElementTexture(), picture);

    auto drawn = std::make_shared<engine::Image>(2, 2);
    // One pixel differs from the rest, so that comparing the pixels shows the copy to have the
    // drawn content.
    drawn->at(1, 0) = {9, 8, 7, 6};
    const auto target = std::make_shared<engine::Texture>(drawn, "target");
    component.SetElementTexture(target);
    const auto copy = component.GetElementTexture();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, target);
    EXPECT_NE(copy, component.GetElementTexture()) << "a new copy each time";
    EXPECT_FALSE(copy->render_target());
    EXPECT_EQ(copy->image().pixels, drawn->pixels);

    part.SetActive(false);
    // The child's own switch is still on; it is the inactive parent that hides it.
    EXPECT_EQ(component.GetElementTexture(), nullptr) << "a hidden part shows no renderer";
    component.Dispose();
    EXPECT_EQ(component.gameObject, nullptr);
}

}  // namespace
}  // namespace Tavrin::Avatar
