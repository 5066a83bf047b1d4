/*
 * Checks ComponentCast against dynamic_cast over a small class tree, for matching and unrelated
 * targets. Expected() supplies the answer, so a new class needs no hand-written results.
 */
#include "engine/core/component_cast.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};

/// Puts the Component part of a Round away from the start of the object.
struct Padding {
    virtual ~Padding() = default;
    double filler = 0;
};
// With Padding as the first base, a cast to Wheel has to move the pointer, and one that merely
// changed its type would fail.
class Wheel : public Padding, public Round {};

template <class T>
T* Expected(Component& component) {
    return dynamic_cast<T*>(&component);
}

TEST(ComponentCast, AgreesWithDynamicCastWhetherAskedFirstOrAgain) {
    Shape shape;
    Round round;
    Square square;
    Wheel wheel;
    const std::vector<Component*> components{&shape, &round, &square, &wheel, &round, &shape, &wheel};
    // The second pass, and the repeats in the list, ask for pairs already answered, so a
    // remembered answer is compared too.
    for (int pass = 0; pass < 2; ++pass) {
        for (Component* component : components) {
            EXPECT_EQ(ComponentCast<Shape>(component), Expected<Shape>(*component));
            EXPECT_EQ(ComponentCast<Round>(component), Expected<Round>(*component));
            EXPECT_EQ(ComponentCast<Square>(component), Expected<Square>(*component));
            EXPECT_EQ(ComponentCast<Wheel>(component), Expected<Wheel>(*component));
        }
    }
    EXPECT_EQ(ComponentCast<Wheel>(static_cast<Component*>(&wheel)), &wheel);
    EXPECT_EQ(ComponentCast<Round>(static_cast<const Component*>(&wheel)), static_cast<const Round*>(&wheel));
    EXPECT_EQ(ComponentCast<Round>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine
