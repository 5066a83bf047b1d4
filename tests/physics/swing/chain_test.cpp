/*
 * Runs joint chains and their helpers in a small simulated world and checks where they end up.
 * Most of the tests get a chain from Build, which writes a template around a shared rig and
 * instantiates it; they then step the world, usually 0.02 s a frame, and compare joint positions,
 * scales, flags or hit records. The last four set up a collider set, a looking head or a demo
 * panel instead and leave the rig alone. Expected values follow from the rig's measures, so
 * changing a length or a position there shifts limits throughout.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/templates.h"
#include "physics/swing/chain_push.h"
#include "physics/swing/collider_set.h"
#include "physics/swing/components.h"
#include "physics/swing/demo/demo_button.h"
#include "physics/swing/demo/doll_controls.h"
#include "physics/swing/look_at.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_test.h"

namespace swing {
namespace {

using testing::HasSubstr;

constexpr float kStep = 0.02f;
// Four bones of 0.25 make a chain 1 long: with its root at y = 5, the tip is at x = 1 when level
// and at y = 4 when hanging straight down.
constexpr float kBone = 0.25f;
// Index of the last joint and also the number of bones, since joint 0 is the root. Loops over
// joints therefore run to i <= kTip, loops over bones to i < kTip.
constexpr int kTip = 4;

/// A rig with two five-joint chains, "a" and "b", that start out level along x, and a ball and a target
/// below.
class SwingTest : public test::WorldTest {
protected:
    SwingTest() {
        // The templates name components such as SmoothColliderObj, so these have to be registered
        // before the first Instantiate.
        RegisterComponents();
        assets_.Write("bone.json", R"({"position": [0.25, 0, 0]})");
        // The rope's own object is joint 0, and four bones nested in one another give joints 1 to
        // 4.
        assets_.Write("rope.json", R"({"children": [{"use": "bone", "children": [{"use": "bone", "children": [
            {"use": "bone", "children": [{"use": "bone"}]}]}]}]})");
        assets_.Write("rig.json", R"({"position": [0, 5, 0], "children": [
            {"name": "a", "use": "rope"}, {"name": "b", "use": "rope", "position": [0, 0, 0.2]},
            {"name": "ball", "position": [0.45, -0.45, 0], "SmoothColliderObj": {"Radius": [0.3]}},
            {"name": "target", "position": [0.6, 0.5, 0]}]})");
    }

    /// `settings` go to the chain on "a", and `more` are further members of the rig's root.
    Chain& Build(const std::string& settings, const std::string& more = "",
                 const std::string& type = "SmoothJoint") {
        // A fresh name for each call lets one test build several rigs with different settings.
        // Chains from earlier calls stay in the world and go on moving, though rig_ then points to
        // the latest rig.
        const std::string name = "case" + std::to_string(++cases_);
        // The pieces are joined as plain text: `settings` gets its leading comma here and must not
        // end with one, whereas `more` stands before the chain's key and must bring its own
        // trailing comma.
        assets_.Write(name + ".json", R"({"use": "rig", )" + more + '"' + type +
                                          R"(": {"ChildAutoSetOn": true, "RootObj": "a", "FixRoot": false,
                                          "CollisionRadiusAll": 0.03)" +
                                          (settings.empty() ? "" : ", ") + settings + "}}");
        rig_ = engine::Templates::Instantiate(name);
        return rig_->Get<Chain>();
    }

    static void ExpectWhole(const Chain& chain) {
        // The tolerance of 2 mm leaves room for what the solver has not quite evened out.
        for (int i = 0; i < kTip; ++i) {
            EXPECT_NEAR(glm::distance(chain.JointPosition(i), chain.JointPosition(i + 1)), kBone, 2e-3f) << i;
        }
    }

    /// The least height of a joint, which a press squashes.
    static float Thinnest(const Chain& chain) {
        // Starting at 1 means that a chain without a squashed joint gives exactly 1, which the
        // tests compare with ==.
        float least = 1;
        for (const auto& joint : chain.JointObj) least = std::min(least, joint->local_scale().y);
        return least;
    }

    // The ball is named twice on purpose, to show that a collider is registered once.
    static constexpr char kWithBall[] = R"("ColliderAutoSetOn": true, "ColliderRootObj": ["ball", "ball"])";
    /// Joints that the ball squashes where it presses them.
    static constexpr char kPressed[] = R"(, "MoveAndScaleOn": true, "AddScale": 1, "PressureOn": true,
                                         "AddPressure": 4, "AddPressureGravity": 0)";

    test::TempAssets assets_;
    Ref<Object> rig_;
    int cases_ = 0;
};

TEST_F(SwingTest, HangsUnderGravityKeepingItsLengthsAndTrailsWhenMoved) {
    const Chain& chain = Build("");
    // 600 frames are 12 s, time enough for the swinging to die down before the tip is compared
    // with 5 - 1 = 4.
    Step(600, kStep);
    ExpectWhole(chain);
    EXPECT_NEAR(chain.JointPosition(kTip).y, 4, 0.02f);

    // The rig moves 20 x 0.08 = 1.6 along z within 0.4 s, fast enough for the tip to lag behind by
    // more than 0.3.
    for (int i = 0; i < 20; ++i) {
        rig_->SetPosition(rig_->position() + Vec3(0, 0, 0.08f));
        Step(1, kStep);
    }
    EXPECT_LT(chain.JointPosition(kTip).z, rig_->position().z - 0.3f);
}

TEST_F(SwingTest, DrapesOverASphereAndLeavesItsMarkOnIt) {
    const Chain& chain = Build(kWithBall);
    ASSERT_EQ(chain.CollList->size(), 1u) << "the duplicate is dropped";
    const SmoothColliderClass& ball = *chain.CollList->front();
    EXPECT_EQ(ball.ThisTransform, rig_->Find("ball/ball_SJCollider_0"));
    // Checked after each frame rather than at the end, so that a joint slipping through the ball
    // for a moment fails too. The ball's radius is 0.3, and 0.28 allows a joint's centre to sink
    // in by 0.02.
    for (int frame = 0; frame < 400; ++frame) {
        Step(1, kStep);
        for (int i = 0; i <= kTip; ++i) {
            ASSERT_GT(glm::distance(chain.JointPosition(i), ball.ThisTransform->position()), 0.28f) << frame;
        }
    }
    EXPECT_FALSE(IsZero(ball.ThisHitVec));
    EXPECT_LT(chain.JointPosition(kTip).y, 4.9f);

    // Removes the sphere's object but not the ball that made it. The chain has to cope with the
    // loss and fall back to hanging straight, with its tip at 4.
    ball.ThisTransform->Destroy();
    Step(600, kStep);
    EXPECT_NEAR(chain.JointPosition(kTip).y, 4, 0.02f);
}

TEST_F(SwingTest, RespectsItsAngleLimits) {
    const Chain& chain = Build(R"("FixZ": true, "MiniRange": [0, 0, -10], "MaxRange": [0, 0, 30])");
    Step(300, kStep);
    // Gravity turns the joints towards negative z until the lower limit of -10 stops them, which
    // reads as 350 in Euler angles. The tip is left out, having no bone to turn.
    for (int i = 0; i < kTip; ++i) EXPECT_NEAR(chain.JointObj[i]->local_euler_angles().z, 350, 0.1f) << i;
}

TEST_F(SwingTest, OnlyTheGamesChainHasAFloorAndAJointCap) {
    const Chain& floored = Build(R"("m_height_root": "ball")");
    const Chain& capped = Build(R"("m_lenght": 0)");
    const Chain& plain = Build("", "", "SmoothJoint_j");
    EXPECT_FALSE(rig_->GetComponent<SmoothJoint>());
    Step(600, kStep);
    // The ball lies at 5 - 0.45 = 4.55, and its height is the floor that keeps the tip from
    // reaching 4.
    EXPECT_GT(floored.JointPosition(kTip).y, 4.55f);
    // With a cap of 0 no joint is moved, so the tip keeps its starting height exactly.
    EXPECT_EQ(capped.JointPosition(kTip).y, 5);
    EXPECT_NEAR(plain.JointPosition(kTip).y, 4, 0.02f);
}

TEST_F(SwingTest, AFixedTargetHoldsItsJointUp) {
    // The target is at (0.6, 5.5), about 0.78 from the root and so within reach of a chain 1 long.
    // Joint 4 is the tip.
    Chain& chain = Build(
        R"("FixedTargetOn": true, "FixedTarget": ["target"], "FixedJointNo": [4], "IKRangeOn": [false])");
    Step(300, kStep);
    EXPECT_LT(glm::distance(chain.JointPosition(kTip), rig_->Child("target").position()), 0.1f);
    ExpectWhole(chain);

    chain.FixedJointNo.reset();
    chain.ChildAutoSetOn = true;
    chain.SJDataReset();
    EXPECT_EQ(chain.RangeHitIK().size(), 1u) << "a set-up without target numbers keeps the range flags";
}

TEST_F(SwingTest, GroupedChainsKeepTheirDistance) {
    // Returns the distance between the two tips after 8 s. The wind blows on "a" alone and along
    // -z, away from "b" at z = 0.2, so without grouping the gap widens.
    const auto gap_in_side_wind = [&](const char* group_on) {
        const Chain& chain = Build(
            std::string(R"("GroupAutoSetOn": true, "SearchSJO": ["b"], "NexToSJ_1": "b", "WindOn": true,
                           "Wind": [0, 0, -0.05], "WindSpeed": 7, "GroupOn": )") +
                group_on,
            R"("children": [{"name": "b", "SmoothJoint": {"ChildAutoSetOn": true, "RootObj": "", "FixRoot": false}}],)");
        Step(400, kStep);
        return glm::distance(chain.JointPosition(kTip), chain.NexToSJData[0]->JointPosition(kTip));
    };
    EXPECT_LT(gap_in_side_wind("true"), gap_in_side_wind("false") - 0.1f);
}

TEST_F(SwingTest, PressureSquashesTheJointThatIsPressedUntilTheBallLeaves) {
    const Chain& chain = Build(kWithBall + std::string(kPressed));
    const auto thinnest = [&] { return Thinnest(chain); };
    float least_seen = 1;
    // The least value over the whole run is kept, because a joint may be pressed for a few frames
    // and then spring back.
    for (int frame = 0; frame < 200; ++frame, Step(1, kStep)) least_seen = std::min(least_seen, thinnest());
    EXPECT_LT(least_seen, 0.98f);

    rig_->Child("ball").SetLocalPosition({9, 0, 0});
    Step(2, kStep);
    EXPECT_EQ(thinnest(), 1);
    // -1 stands for no joint touching the sphere.
    EXPECT_EQ(chain.CollList->front()->ThisHitNumber, -1);
}

TEST_F(SwingTest, APressEndsWithTheBallThatPressed) {
    const Chain& chain = Build(kWithBall + std::string(kPressed));
    const auto thinnest = [&] { return Thinnest(chain); };
    // Stops at the first frame with a clear squash, so that the ball is destroyed in the middle of
    // a press.
    for (int frame = 0; frame < 200 && thinnest() > 0.98f; ++frame) Step(1, kStep);
    ASSERT_LT(thinnest(), 0.98f);

    rig_->Child("ball").Destroy();
    Step(2, kStep);
    EXPECT_EQ(thinnest(), 1);
}

TEST_F(SwingTest, IsCaughtByWhatItTouchesAndReleasedWhenThatLeaves) {
    Build(kWithBall + std::string(R"(, "FixedTargetOn": true, "FixedTarget": ["target"], "FixedJointNo": [3],
                                     "IKRangeOn": [true])"),
          R"("SmoothJointCatch": {"SJAutoSetOn": true, "SmoothJointObj": ["", ""]},)");
    const Chain& chain = rig_->Get<SmoothJoint>();
    const Object& target = *chain.FixedTarget->front();
    // Taken before the catch, as the world position to which the release has to return the target.
    const Vec3 home = target.position();
    Object& ball = rig_->Child("ball");
    auto& catcher = rig_->Get<SmoothJointCatch>();
    ASSERT_EQ(catcher.SJList.size(), 1u) << "a chain listed twice is caught once";

    for (int frame = 0; frame < 300 && !catcher.CatchSet()[0][0]; ++frame) Step(1, kStep);
    // A catch hangs the target on the ball, so that the held joint follows it, and switches the
    // range flag off for as long as it lasts.
    EXPECT_EQ(target.parent().get(), &ball);
    EXPECT_FALSE((*chain.IKRangeOn)[0]);

    ball.SetLocalPosition({9, 0, 0});
    Step(1, kStep);
    // The release leaves the target without a parent instead of putting it back under the rig, so
    // its place is compared in world coordinates.
    EXPECT_FALSE(target.parent());
    EXPECT_TRUE(engine::NearlyEqual(target.position(), home));
    EXPECT_TRUE((*chain.IKRangeOn)[0]);
    EXPECT_TRUE(catcher.CatchSet()[0][0]) << "no second catch until it is cleared";

    catcher.CatchAllClear();
    EXPECT_FALSE(catcher.CatchSet()[0][0]);
    // Flags of a chain that has gone are left alone, even by a registration that finds no chains at all.
    catcher.CatchSet()[0][0] = true;
    rig_->Get<SmoothJoint>().Remove();
    Step(1, kStep);
    catcher.CatchAllClear();
    catcher.SJAutoSetOn = true;
    catcher.Validate();
    ASSERT_EQ(catcher.CatchSet().size(), 1u);
    EXPECT_TRUE(catcher.CatchSet()[0][0]);
}

TEST_F(SwingTest, StaysFiniteThroughTeleportsZeroLengthBonesLostJointsAndAnyFrameTime) {
    const Chain& chain =
        Build(kWithBall + std::string(R"(, "SpringOn": true, "AddSpring": 0.3, "WindOn": true,
        "Wind": 0.1, "RandWind": 0.5, "WindSpeed": 11, "TwistRestoreX": true, "AddEffect": 0.9, "AddRadius": 2,
        "GCollisionOn": true, "PressureOn": true, "AddImpact": 1, "FixedTargetOn": true,
        "FixedTarget": ["target", null], "FixedJointNo": [2, 5], "IKRangeOn": [true, true])"));
    // Puts joint 2 on top of joint 1, a bone of length zero, and the next line puts the ball's
    // centre on the root: both leave a direction without a length to divide by.
    chain.JointObj[2]->SetLocalPosition({});
    rig_->Child("ball").SetLocalPosition({});
    // Runs from a frame of no time at all to one of a whole second, each with jumps of up to 10000
    // between positions. One NaN or infinite coordinate makes the length non-finite.
    for (const float seconds : {0.0f, 1e-6f, kStep, 0.119f, 1.0f}) {
        for (const float x : {0.0f, 5000.0f, -5000.0f}) {
            rig_->SetPosition({x, 0, 0});
            Step(10, seconds);
            EXPECT_TRUE(std::isfinite(glm::length(chain.JointPosition(kTip)))) << seconds << " s at " << x;
        }
    }
    // Takes the tip with it, as its child. Nothing is compared afterwards: the steps just have to
    // get through.
    chain.JointObj[3]->Destroy();
    Step(2, kStep);
}

TEST_F(SwingTest, ValidationClampsAndSaysSo) {
    // Has to exist before Build, since validation logs while the template is instantiated.
    const test::LogCapture log;
    const Chain& chain = Build(R"("InertiaFriction": 1.5, "MaxRange": [10, 200, 250], "TwistRestoreSpeed": -1,
                                  "FixedTarget": ["target", "ball"], "FixedJointNo": [6])");
    EXPECT_EQ(chain.InertiaFriction, 1);
    EXPECT_EQ(chain.MaxRange, Vec3(10, 180, 180));
    EXPECT_EQ(chain.TwistRestoreSpeed, 0);
    // Two targets but one number: the list is filled up with 0. The 6 lies past the tip and is
    // reported, yet kept.
    EXPECT_EQ(chain.FixedJointNo, (std::vector{6, 0}));
    EXPECT_FALSE(chain.IKRangeOn);
    EXPECT_THAT(log.text(), HasSubstr("MaxRange.y Range: + Plus~ 0 ~ 180"));
    EXPECT_THAT(log.text(), HasSubstr("FixedJointNo Range outside"));
}

TEST_F(SwingTest, APushShootsTheChainOutAndBringsItBackToRest) {
    const Chain& chain =
        Build("", R"("MoveLPosSet": {"ChildAutoSetOn": true, "RootObj": "a", "SmoothJointObj": "",
                                                      "MoveVec": [0.25, 0, 0]},)");
    auto& push = rig_->Get<MoveLPosSet>();
    push.StartMPS = true;
    Step(5, kStep);
    // The push adds 0.25 to each bone's 0.25, so the tip reaches 4 x 0.5 = 2.
    EXPECT_NEAR(chain.JointPosition(kTip).x, 2, 1e-3f);
    Step(100, kStep);
    EXPECT_LT(chain.JointPosition(kTip).y, 4.5f);
    push.StartMPS = false;
    Step(201, kStep);
    // Rest here is the level starting pose, not the hanging one.
    EXPECT_LT(glm::distance(chain.JointPosition(kTip), Vec3(1, 5, 0)), 1e-3f);
}

TEST_F(SwingTest, AColliderSetRebuildsAndGivesWay) {
    Object& bone = Object::Create("Spine");
    auto& set = bone.AddComponent<SmoothColliderObj>();
    EXPECT_EQ(set.SJCObject(), nullptr);
    set.SJColliderNumber = 3;
    set.SetSJCollider = true;
    set.CheckEdit();
    std::vector<int> numbers;
    for (const auto& record : *set.SJCObject()) numbers.push_back(record->ThisNumber);
    // Three spheres were asked for, and two of the records share number 0.
    EXPECT_EQ(numbers, (std::vector{0, 0, 1}));

    set.CollisionAction = true;
    set.SJCObject()->front()->ThisHitVec = {0, 0.1f, 0};
    Step(2, kStep);
    // The bone gives way by half the hit and against it: 0.1 up becomes 0.05 down.
    EXPECT_EQ(bone.position(), Vec3(0, -0.05f, 0));
}

TEST_F(SwingTest, AColliderSetAskedForNoSpheresGetsOne) {
    const test::LogCapture log;
    assets_.Write("empty_set.json", R"({"SmoothColliderObj": {"SJColliderNumber": 0, "Radius": [0.4]}})");
    auto& set = engine::Templates::Instantiate("empty_set").Get<SmoothColliderObj>();
    EXPECT_THAT(log.text(), HasSubstr("SJColliderNumber Range: 1 ~"));
    EXPECT_EQ(set.SJColliderNumber, 1);
    ASSERT_EQ(set.SJCObject()->size(), 1u);
    EXPECT_EQ(set.SJCObject()->front()->ThisRadius, 0.4f);
}

TEST_F(SwingTest, AHeadEasesTowardsItsTargetAndLetsGoBehind) {
    assets_.Write("doll.json",
                  R"({"TargetLookSet": {"RootObj": "", "CenterObj": "Head", "CenterObjGol": "Head/nose",
        "OperationObj": [], "LookTargetObj": "toy", "LookRotSpeed": 0.1}, "children": [
        {"name": "Head", "children": [{"name": "nose", "position": [0, 0, 1]}]}, {"name": "toy", "position": [3, 0, 3]}]})");
    const Object& doll = engine::Templates::Instantiate("doll");
    Object& head = doll.Child("Head");
    // Calls build on one another: the second leaves the head 23 frames into its turn. Resetting
    // the rotation each frame means that the easing must remember its progress elsewhere than in
    // the head.
    const auto yaw_after = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            head.SetLocalRotation({});  // As an animation would.
            Step(1, kStep);
        }
        return head.local_euler_angles().y;
    };
    EXPECT_THAT(yaw_after(3), testing::AllOf(testing::Gt(5), testing::Lt(20)));
    // The toy at (3, 0, 3) lies at 45 degrees from straight ahead, which is +z, where the nose
    // points.
    EXPECT_NEAR(yaw_after(20), 45, 0.1f);
    doll.Child("toy").SetLocalPosition({1, 0, -5});
    EXPECT_NEAR(yaw_after(100), 0, 0.1f);
}

TEST_F(SwingTest, TheWindButtonPassesOverALostChain) {
    RegisterDemoComponents();
    assets_.Write("doll.json", R"({"children": [{"name": "a", "use": "rope", "SmoothJoint": {}},
        {"name": "b", "use": "rope", "SmoothJoint": {}}, {"name": "buttons", "DemoButtonSet": {}},
        {"name": "DollEventSystem", "DemoDataSet": {"DataComponent": ["../a", "../b"], "EffectName": "SHEffect"}}]})");
    const Ref<Object> doll = engine::Templates::Instantiate("doll");
    Step(1, kStep);
    // The demo data still lists "a", so the button meets a lost chain before it gets to "b".
    doll->Child("a").Destroy();
    Step(1, kStep);

    doll->Child("buttons").Get<DemoButtonSet>().AnimatorSet("WindEffect");
    EXPECT_TRUE(doll->Child("b").Get<SmoothJoint>().WindOn);
}

}  // namespace
}  // namespace swing
