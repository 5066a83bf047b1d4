#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "game/shell/prelude.h"

namespace game {

/// The lines of a chat in a vertical scroll view, oldest at the top. Each line lies the height of the one
/// before it below that one; past `most_lines` the oldest go, and the view is brought down to the new first
/// line when it stood at or above it. While the newest line shows, the view follows each new one down; once
/// the player has scrolled up it stays where it is, and the new lines count as unread.
class ChatList {
public:
    ChatList() = default;
    /// The view's place when the list is cleared is its own place now. The first line's origin lies at
    /// `first_line` in the view's space, or else at the top of its window, at the left of the view.
    ChatList(ScrollView& view, size_t most_lines, const std::optional<Vec3>& first_line = {});

    /// Destroys every line and takes the view back to its top.
    void Clear();
    struct Made {
        Object& line;
        bool again = false;  ///< Whether it is a line taken again.
    };
    /// A copy of `model`, a line's template, under the view, to fill and place as the newest line. It is a
    /// line of that model and `kind` that `Trim` dropped in the frame that made it, so never drawn, when
    /// there is one: a burst of lines in one frame then makes one copy more of each than the list keeps,
    /// where a copy for each line held them all until the frame's end. A line taken again keeps what its
    /// filling set before, and is filled anew in full; `kind` parts the lines of one model whose fillings
    /// leave different parts set. Until it is taken again, a dropped line waits hidden beside its model.
    Made Make(const Object& model, int kind = 0);
    /// Places a line that lies in the view, whose top is its origin, as tall as its text and the height of
    /// its child "gap" below it, but never less tall than the line's own widget; `text` lies within the line,
    /// or is it. Returns whether the player had scrolled away from the newest lines.
    bool Add(Object& line, const Widget& text);
    /// Scrolls to the newest line.
    void ShowNewest();
    bool ShowsNewest() const;

    /// The steps of `Add`, for a list that scrolls by rules of its own as lines arrive: `Place` puts the line
    /// below the others and leaves the view where it is; `Trim` drops the oldest line when there are too
    /// many, and brings the view down to the new first line when it stood at or above it.
    void Place(Object& line, const Widget& text);
    /// Books `height` for the line, its plate as tall.
    void Place(Object& line, float height);
    void Trim();
    /// Stops the view's motion and sets its clip offset, keeping the window where it stands on the screen.
    void ScrollToClip(float clip_y) { ScrollTo(-clip_y); }
    void StopSpring();

    size_t size() const { return lines_.size(); }
    /// The height of every line placed since the list was cleared.
    float height() const { return maxh_; }

    /// Where the list stands, in the measures that the world chat's unread rules are written in.
    struct Measures {
        float clip_y = 0;  ///< The window's clip offset.
        float viewh = 0;   ///< The window's height less 10.
        /// The first line's plate, then the spacing of each later one.
        float maxh = 0;
        float pre_height = 0;    ///< The newest line's spacing.
        float box = 0;           ///< The newest line's plate.
        float first_height = 0;  ///< The plate of the first line since the list was cleared.
    };
    Measures Measure() const;

private:
    struct Line {
        Ref<Object> object;
        float height = 0;
        /// The height of its plate, which reaches from 10 above the line's top to 10 below its text, or to
        /// its least height less its gap.
        float box = 0;
        /// The template and kind it was made from by `Make`, in the frame `made`; the template is only ever
        /// compared.
        const Object* model = nullptr;
        int kind = 0;
        std::int64_t made = 0;
        Ref<Object> beside_model;
    };
    struct Spare {
        Ref<Object> object;
        const Object* model = nullptr;
        int kind = 0;
        Ref<Object> beside_model;
    };

    void Place(Object& line, float height, float box);
    float ViewHeight() const;
    /// How far the top of the first line lies below the top of the window, when the list is at its start.
    float Lead() const;
    /// How far the window has been scrolled down from the top of the first line ever added.
    float Depth() const;
    /// `depth` is how far below the top of the first line ever added the top of the window lies.
    void ScrollTo(float depth);

    Ref<ScrollView> view_;
    Vec3 home_;
    size_t most_lines_ = 0;
    Vec3 first_line_;
    std::deque<Line> lines_;  ///< Oldest first.
    float maxh_ = 0;          ///< The height of every line ever added.
    float minh_ = 0;          ///< The height of those dropped since.
    float first_box_ = 0;     ///< The plate of the first line added since the list was cleared.
    std::vector<Spare> spares_;
    Spare made_;  ///< What `Make` returned last, until it is placed.
};

}  // namespace game
