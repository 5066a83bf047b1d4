/*
 * Plays the states of one JSON controller on a small model and checks pose, flags and material
 * after a known stretch of time. Each test gets its own model, whose animator starts in the
 * looping "ready" state without being told to. "throw" runs on layer 1, above the other states.
 * Time passes only through Run, so the expected values can be worked out from the keys.
 */
#include "engine/scene/animator.h"

#include "engine/scene/renderer.h"
#include "tests/engine/scene/scene_test.h"

namespace engine {
namespace {

// "move" adds to the arm's resting place (0, 1, 0), whereas "position" replaces it. Tracks name
// their object by bare name or by path, and the "tail" track matches no object in this model.
constexpr std::string_view kModel = R"({
  "Animator": {"controller": {"default": "ready", "states": {
    "ready": {"loop": true, "ease": "linear", "tracks": {"arm": {"move": [[0, [0, 0, 0]], [2, [2, 0, 0]]]},
                                                         "tail": {"move": [[0, 1]]}}},
    "run": {"tracks": {"arm": {"position": [[0, [10, 1, 0]]]}}},
    "fade": {"next": "ready", "ease": "linear",
             "tracks": {"body": {"_alpha": [[0, 1], [1, 0]]}, "body/arm": {"active": [[0, true], [0.4, false]]}}},
    "throw": {"layer": 1, "speed_parameter": "speed1", "ease": "linear",
              "tracks": {"arm": {"turn": [[0, [0, 0, 0]], [1, [0, 360, 0]]]}}}}}},
  "children": [{"name": "body", "MeshRenderer": {"mesh": {"shape": "box"}},
                "children": [{"name": "arm", "position": [0, 1, 0], "rotation": [0, 10, 0]}]}]})";

class AnimatorTest : public SceneTest {
protected:
    // Rounds to whole steps of 10 ms, so that a product just under a whole number does not lose
    // one.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds * 100)), 0.01f); }

    Object& model_ = Make(kModel);
    Animator& animator_ = model_.Get<Animator>();
    Object& arm_ = model_.Child("body/arm");
};

TEST_F(AnimatorTest, LoopsItsDefaultStateAtItsSpeed) {
    animator_.SetSpeed(2);
    // At speed 2 this is 2.5 s of a 2 s loop: 1.25 rounds, with the arm 0.5 s and so 0.5 units
    // into the second.
    Run(1.25f);
    EXPECT_THAT(arm_.local_position(), IsNear(Vec3(0.5f, 1, 0)));
    EXPECT_NEAR(animator_.normalized_time(), 1.25f, 1e-3f);
}

TEST_F(AnimatorTest, AControllerBasedOnItselfIsAnError) {
    assets_.Write("loop.json", R"({"base": "loop"})");
    EXPECT_THROW(Make(R"({"Animator": {"controller": "loop"}})"), ContentError);
}

TEST_F(AnimatorTest, TheOldStateIsCurrentUntilACrossFadeEnds) {
    animator_.CrossFade("run", 0.1f);
    Run(0.1f);
    EXPECT_EQ(animator_.current_state(), "ready");
    // The fade length is a share of the old state's 2 s, so 0.1 means 0.2 s and the fade is half
    // done: (0.1 + 10) / 2 = 5.05.
    EXPECT_THAT(arm_.local_position(), IsNear(Vec3(5.05f, 1, 0)));
    Run(5);
    // An unknown name leaves the current state playing.
    animator_.Play("no such state");
    EXPECT_EQ(animator_.current_state(), "run");
    EXPECT_THAT(arm_.local_position(), IsNear(Vec3(10, 1, 0)));
}

TEST_F(AnimatorTest, AOneShotPlaysOverTheBaseLayerAndGivesWay) {
    animator_.SetSpeed(2);
    animator_.SetFloat("speed1", 0.5f);
    animator_.Play("throw");
    Run(0.5f);
    EXPECT_EQ(animator_.current_state(), "ready");
    EXPECT_THAT(arm_.local_position(), IsNear(Vec3(1, 1, 0)));
    // The throw runs at 2 * 0.5 = 1, so half of its 360 degrees is added to the resting 10.
    EXPECT_THAT(arm_.local_euler_angles(), IsNear(Vec3(0, 190, 0)));
    Run(1);
    EXPECT_EQ(animator_.current_state(1), "");
    EXPECT_THAT(arm_.local_euler_angles(), IsNear(Vec3(0, 10, 0)));
}

TEST_F(AnimatorTest, DrivesPropertiesAndFlagsThenMovesOn) {
    // Cloned before the fade starts: a material shared by the two would change the twin's alpha as
    // well.
    const Object& twin = model_.Clone();
    animator_.Play("fade");
    Run(0.5f);
    EXPECT_NEAR(model_.Get<Renderer>("body").material().alpha, 0.5f, 1e-3f);
    EXPECT_EQ(twin.Get<Renderer>("body").material().alpha, 1);
    EXPECT_FALSE(arm_.active());
    Run(1);
    EXPECT_EQ(animator_.current_state(), "ready");
    // "ready" has no track for this flag, so the value from before the fade has to come back.
    EXPECT_TRUE(arm_.active());
}

TEST_F(AnimatorTest, DisablingFreezesAndReactivatingRestarts) {
    Run(0.5f);
    animator_.SetEnabled(false);
    Run(1);
    animator_.SetEnabled(true);
    Run(0.1f);
    // 0.5 + 0.1: the second spent disabled does not count.
    EXPECT_NEAR(arm_.local_position().x, 0.6f, 1e-3f);

    // A pooled effect may be put away while frozen.
    animator_.SetEnabled(false);
    model_.SetActive(false);
    model_.SetActive(true);
    animator_.SetEnabled(true);
    Run(0.1f);
    // Reactivating the object rewinds the state even though the animator was disabled at the time.
    EXPECT_NEAR(arm_.local_position().x, 0.1f, 1e-3f);

    model_.SetActive(false);
    // A state chosen while the object is inactive must survive the restart, which would otherwise
    // pick the default.
    animator_.Play("run");
    model_.SetActive(true);
    EXPECT_EQ(animator_.current_state(), "run");
}

}  // namespace
}  // namespace engine
