/*
 * Tests a draggable handle by feeding it pointer positions and reading back its local position,
 * its direction and the states its listener hears. The tests call BeginDrag, Drag and EndDrag
 * directly, or go through the PointerHandler interface, which turns presses and moves into a drag.
 * The repeated Touching events come from the world's fixed steps, so a test that steps no time
 * hears the start and the end alone.
 */
#include "host/services/ui/touch_object.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "tests/support/world_test.h"

namespace Tavrin::UI {
namespace {

using engine::Vec3;

class TouchObjectTest : public test::WorldTest {
protected:
    // The handle is a child of the area, so its rest position and the pointer's are both measured
    // in the area's space.
    TouchObject& Stick(Vec3 rest) {
        engine::Object& area = engine::Object::Create("area");
        engine::Object& handle = engine::Object::Create("handle", area);
        handle.SetLocalPosition(rest);
        auto& stick = handle.AddComponent<TouchObject>();
        stick.ListenerTouchEvent([this](TouchObject& told) { heard_.push_back(told.state()); });
        return stick;
    }

    std::vector<TouchState> heard_;
};

TEST_F(TouchObjectTest, TheHandleStaysInsideItsAreaAndPointsTheWay) {
    struct Case {
        Vec3 rest;
        engine::Vec4 rect;
        Vec3 pointer, handle, offset;
    };
    // The pull is measured from the rest position: with rest 20 and pointer 320 it is 300, cut to
    // 100, which puts the handle at 120. A pull of (30, -40) is 50 long and stays, giving the
    // direction (0.6, -0.8). In the 200 by 100 rectangle each axis is cut to half its side, (100,
    // 50), and divided by its length 111.8 that is (0.894, 0.447).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0, 0}, {250, 0, 0}, {100, 0, 0}, {1, 0, 0}},
        {{20, 10, 0}, {0, 0, 0, 0}, {320, 10, 0}, {120, 10, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0, 0}, {30, -40, 0}, {30, -40, 0}, {0.6f, -0.8f, 0}},
        {{0, 0, 0}, {0, 0, 200, 100}, {300, 80, 0}, {100, 50, 0}, {0.894427f, 0.447214f, 0}},
    };
    for (const auto& [rest, rect, pointer, handle, offset] : cases) {
        TouchObject& stick = Stick(rest);
        if (rect != engine::Vec4(0)) stick.SetTouchRange(rect);
        stick.BeginDrag();
        stick.Drag(pointer);
        EXPECT_NEAR(glm::distance(stick.object().local_position(), handle), 0, 1e-3f) << pointer.x;
        EXPECT_NEAR(glm::distance(stick.offset(), offset), 0, 1e-5f) << pointer.x;
        EXPECT_EQ(stick.state(), TouchState::Touching);
    }
}

TEST_F(TouchObjectTest, ItTellsItsListenerAtTheStartEachFixedStepAndTheEnd) {
    TouchObject& stick = Stick({5, 5, 0});
    Step(1, 0.001f);  // Components take part in fixed steps once they have started.
    EXPECT_EQ(stick.state(), TouchState::None);
    stick.BeginDrag();
    stick.Drag(std::nullopt);
    EXPECT_EQ(stick.state(), TouchState::TouchStart) << "an unmapped point changes nothing";
    stick.Drag(Vec3(40, 5, 0));
    Step(1, 0.05f);  // Two fixed steps of 0.02 s.
    stick.EndDrag();
    EXPECT_EQ(heard_, (std::vector<TouchState>{TouchState::TouchStart, TouchState::Touching,
                                               TouchState::Touching, TouchState::TouchEnded}));
    EXPECT_EQ(stick.object().local_position(), Vec3(5, 5, 0));
    EXPECT_EQ(stick.offset(), Vec3(0));
}

TEST_F(TouchObjectTest, ADragBeginsWithTheFirstMoveOfAPress) {
    TouchObject& stick = Stick({0, 0, 0});
    engine::ui::PointerHandler& pointer = stick;
    pointer.OnPress(true);
    pointer.OnPress(false);
    EXPECT_EQ(stick.state(), TouchState::None) << "a tap is no drag";
    pointer.OnPress(true);
    // The first move starts the drag; the second adds no state, as no fixed step runs to tell of
    // Touching.
    pointer.OnDrag({3, 4});
    pointer.OnDrag({3, 4});
    pointer.OnPress(false);
    EXPECT_EQ(heard_, (std::vector<TouchState>{TouchState::TouchStart, TouchState::TouchEnded}));
}

}  // namespace
}  // namespace Tavrin::UI
