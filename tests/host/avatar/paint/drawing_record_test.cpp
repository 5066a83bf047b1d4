/*
 * Checks the undo history shared by paint layers, which is reached through static calls on
 * DrawingRecord. A step is opened by Start before painting and closed by Ended after it; Backup
 * and Forwad then move the target texture back and forth through the closed steps. The tests
 * compare digests of the picture taken after each stroke.
 */
#include "host/avatar/paint/drawing_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/avatar/paint/drawing_data.h"
#include "tests/host/avatar/paint/paint_test.h"

namespace {

using Tavrin::Paint::DrawingData;
using Tavrin::Paint::DrawingRecord;

class DrawingRecordTest : public test::PaintTest {
protected:
    DrawingRecordTest() { Tavrin::Paint::DrawingSetting::instance().SetBrushWidth(4); }

    /// One pressed stroke, returning the picture after it.
    std::string Stroke(float u) {
        // Start must come before the stamp, because undoing the step returns to the picture as it
        // was at this call.
        DrawingRecord::Start(layer_.shared_texture());
        layer_.Drawing(u, 0.5f);
        DrawingRecord::Ended(layer_.texture());
        return Picture();
    }
    std::string Picture() const { return test::Digest(layer_.texture().image()); }

    DrawingData layer_{32, 32, "layer"};
};

TEST_F(DrawingRecordTest, UndoAndRedoWalkTheStepsAndStopAtEitherEnd) {
    DrawingRecord::Backup();
    DrawingRecord::Forwad();
    const std::string blank = Picture();
    // With no steps recorded, both calls do nothing and the index reads 0; it becomes -1 only once
    // recorded steps have all been undone.
    EXPECT_EQ(DrawingRecord::current(), 0);

    std::vector<std::string> after;
    // The centres lie at about 6, 16 and 26 texels, so strokes of width 4 never overlap and each
    // gives a different picture.
    for (const float u : {0.2f, 0.5f, 0.8f}) after.push_back(Stroke(u));
    for (int i = 2; i >= 0; --i) {
        DrawingRecord::Backup();
        EXPECT_EQ(Picture(), i ? after[i - 1] : blank);
    }
    EXPECT_EQ(DrawingRecord::current(), -1);
    DrawingRecord::Backup();
    EXPECT_EQ(Picture(), blank);
    for (int i = 0; i < 3; ++i) {
        DrawingRecord::Forwad();
        EXPECT_EQ(Picture(), after[i]);
    }
    DrawingRecord::Forwad();
    EXPECT_EQ(DrawingRecord::current(), 2);
}

TEST_F(DrawingRecordTest, KeepsTheLastTenSteps) {
    std::vector<std::string> after;
    for (int i = 0; i < 11; ++i) after.push_back(Stroke(0.05f + i * 0.08f));
    EXPECT_EQ(DrawingRecord::caches().size(), 10u);
    // Eleven strokes push out the oldest step, so the eleventh undo finds nothing. The walk ends
    // at the picture after the first stroke, not at the blank layer.
    for (int i = 0; i < 11; ++i) DrawingRecord::Backup();
    EXPECT_EQ(Picture(), after[0]);
}

TEST_F(DrawingRecordTest, ANewStrokeDropsWhatCouldBeRedone) {
    Stroke(0.2f);
    Stroke(0.5f);
    Stroke(0.8f);
    DrawingRecord::Backup();
    DrawingRecord::Backup();
    // Two undos leave one step, and this stroke replaces the two undone ones, making 2. Forwad
    // then has nothing to redo.
    const std::string fresh = Stroke(0.35f);
    EXPECT_EQ(DrawingRecord::caches().size(), 2u);
    DrawingRecord::Forwad();
    EXPECT_EQ(Picture(), fresh);
}

TEST_F(DrawingRecordTest, AStartWhileOpenKeepsTheFirstAndAnEndWithoutStartRecordsNothing) {
    DrawingRecord::Ended(layer_.texture());
    EXPECT_TRUE(DrawingRecord::caches().empty());

    const std::string blank = Picture();
    DrawingRecord::Start(layer_.shared_texture());
    layer_.Drawing(0.2f, 0.5f);
    // This second Start must not replace the picture held since the first, or one undo would take
    // back only the stamp at 0.7.
    DrawingRecord::Start(layer_.shared_texture());
    layer_.Drawing(0.7f, 0.5f);
    DrawingRecord::Ended(layer_.texture());
    ASSERT_EQ(DrawingRecord::caches().size(), 1u);
    DrawingRecord::Backup();
    EXPECT_EQ(Picture(), blank);
}

TEST_F(DrawingRecordTest, StepsOutliveTheirLayer) {
    auto layer = std::make_shared<DrawingData>(8, 8, "gone");
    DrawingRecord::Start(layer->shared_texture());
    layer->Drawing(0.5f, 0.5f);
    DrawingRecord::Ended(layer->texture());
    // A weak pointer lets the test see whether the history alone keeps the texture alive once the
    // layer is gone. The assertion also guards the lock() below from yielding null.
    const std::weak_ptr<engine::RenderTarget> target = layer->shared_texture();
    layer.reset();
    ASSERT_FALSE(target.expired());
    DrawingRecord::Backup();
    EXPECT_EQ(test::Covered(target.lock()->image()), 0);
}

}  // namespace
