/*
 * Checks which objects VisitGathered walks as a tree changes. An active object is visited if it or
 * an active descendant has a component whose gathered() is true, parents before children and
 * siblings in order. No frame is run in between, so each change must count at once.
 */
#include <gmock/gmock.h>

#include "tests/support/world_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Shown : public Component {
public:
    bool gathered() const override { return true; }
};
// Keeps the default gathered(), which brings no object into the walk.
class Plain : public Component {};

using GatheredWalk = test::WorldTest;

std::vector<std::string> Walked(const Object& root) {
    std::vector<std::string> names;
    root.VisitGathered([&](const Object& object) { names.push_back(object.name()); });
    return names;
}

TEST_F(GatheredWalk, FollowsTheGatheredComponentsAsTheTreeChanges) {
    Object& scene = Object::Create("scene");
    Object& props = Object::Create("props", scene);
    props.AddComponent<Plain>();
    Object& lamp = Object::Create("lamp", scene);
    lamp.AddComponent<Shown>();
    Object::Create("shade", lamp);
    Object& shelf = Object::Create("shelf", scene);
    Object& vase = Object::Create("vase", shelf);
    vase.AddComponent<Shown>();
    Object& hidden = Object::Create("hidden", scene);
    hidden.AddComponent<Shown>();
    hidden.SetActive(false);
    // The shelf is there only for its vase; the shade, below a gathered lamp, is not.
    EXPECT_THAT(Walked(scene), ElementsAre("scene", "lamp", "shelf", "vase"));

    vase.SetParent(props);
    hidden.SetActive(true);
    EXPECT_THAT(Walked(scene), ElementsAre("scene", "props", "vase", "lamp", "hidden"));
    EXPECT_THAT(Walked(scene.Clone()), ElementsAre("scene", "props", "vase", "lamp", "hidden"));

    lamp.GetComponent<Shown>()->Remove();
    hidden.Destroy();
    EXPECT_THAT(Walked(scene), ElementsAre("scene", "props", "vase"));
    props.Destroy();
    // Even the root drops out when nothing below it is gathered.
    EXPECT_THAT(Walked(scene), IsEmpty());
    shelf.AddComponent<Shown>();
    EXPECT_THAT(Walked(scene), ElementsAre("scene", "shelf"));
}

}  // namespace
}  // namespace engine
