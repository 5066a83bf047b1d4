/*
 * Checks rotations, object transforms and UTF-8 conversion against values worked out by hand.
 */
#include <cmath>
#include <cstring>

#include "engine/core/utf8.h"
#include "tests/support/world_test.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

TEST(Rotations, FollowTheLeftHandedConventions) {
    ExpectNear(Euler({90, 0, 0}) * kForward, -kUp);
    ExpectNear(Euler({0, 90, 0}) * kForward, kRight);
    ExpectNear(Euler({0, 0, 90}) * kRight, kUp);
    ExpectNear(Euler({90, 90, 0}) * kUp, kRight);
    // Angles come back between 0 and 360, so -25 reads 335 and -52 reads 308; the factor 3 shows
    // that the quaternion need not have unit length.
    ExpectNear(EulerAngles(Euler({-25, -52, 20}) * 3.0f), {335, 308, 20});
    ExpectNear(EulerAngles(Euler({90, 30, 0})), {90, 30, 0}, 0.05f);
    ExpectNear(LookRotation({1, 0, 1}) * kForward, Normalized({1, 0, 1}));
    for (const Vec3& to : {kUp, -kUp, kRight}) ExpectNear(FromToRotation(kUp, to) * kUp, to);
    // A zero vector has no direction, so the answer is no turn.
    EXPECT_EQ(FromToRotation({}, kUp), Quat());
}

using Transforms = test::WorldTest;

TEST_F(Transforms, WorldReadsFollowEveryWriteAndSurviveReparenting) {
    Object& arm = Object::Create("arm");
    Object& hand = Object::Create("hand", arm);
    hand.SetLocalPosition(kForward);
    // Read before the arm is written, so that a position kept from here would be caught below.
    ExpectNear(hand.position(), kForward);
    arm.SetLocalEulerAngles({0, 90, 0});
    arm.SetLocalScale(Vec3(2));
    arm.SetPosition(kUp);
    // The hand's (0, 0, 1) is doubled, turned to (2, 0, 0) and raised by 1.
    ExpectNear(hand.position(), {2, 1, 0});
    ExpectNear(hand.PointToLocal(hand.PointToWorld({1, 2, 3})), {1, 2, 3});

    EXPECT_THROW(arm.SetParent(hand), std::logic_error);
    hand.SetParent(nullptr, Keep::kWorldPose);
    ExpectNear(hand.local_position(), {2, 1, 0});
    ExpectNear(hand.local_scale(), Vec3(2));
    ExpectNear(hand.forward(), kRight);
}

TEST_F(Transforms, ASignedZeroIsAChangeToo) {
    Object& point = Object::Create("point");
    ExpectNear(point.position(), {});
    // -0.0f == 0.0f holds, so a setter that skipped equal values by == would drop this write.
    point.SetLocalPosition({-0.0f, 0, 0});
    EXPECT_TRUE(std::signbit(point.position().x));
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("aé雪😀")), "aé雪😀");
    EXPECT_EQ(Utf16Length("aé雪😀"), 5u);
    for (const char* bad : {"\x80", "\xC0\x80", "\xE9\x9B", "\xED\xA0\x80", "\xFF"}) {
        // Each bad byte gives its own replacement: "\xE9\x9B" becomes two, then z.
        EXPECT_EQ(DecodeUtf8(std::string(bad) + "z"),
                  std::u32string(std::strlen(bad), kReplacementCharacter) + U"z");
    }
}

}  // namespace
}  // namespace engine
