/*
 * Stacks chat lines downward in a scroll view and keeps the running heights that place, trim and
 * scroll them. `Make` hands out a copy or a spare, `Place` books it at depth `maxh_`, and `Trim`
 * drops the oldest and adds its height to `minh_`. Both sums only grow until `Clear`, so lines
 * that stay never move when older ones go.
 */
#include "game/lobby/widgets/chat_list.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

/// A view this close to its bottom still counts as showing the newest line.
constexpr float kFollowSlack = 24;
/// A line's plate reaches this far past its top and its text together. The window is this much taller than
/// the height that the unread rules take.
constexpr float kPlateMargins = 20;
constexpr float kWindowOverView = 10;

}  // namespace

ChatList::ChatList(ScrollView& view, size_t most_lines, const std::optional<Vec3>& first_line)
    : view_(view),
      home_(view.object().local_position()),
      most_lines_(most_lines),
      first_line_(first_line.value_or(Vec3(0, view.panel().clip_center().y + ViewHeight() / 2, 0))) {}

void ChatList::Clear() {
    for (const Line& line : lines_) line.object->Destroy();
    for (const Spare& spare : spares_) {
        if (spare.object) spare.object->Destroy();
    }
    lines_.clear();
    spares_.clear();
    made_ = {};
    maxh_ = minh_ = first_box_ = 0;
    ScrollTo(0);
}

float ChatList::ViewHeight() const { return view_->panel().size().y; }

// Zero when the first line starts at the window's top by default; with the window's top at 200 and
// `first_line_.y` at 180 it is 20.
float ChatList::Lead() const { return view_->panel().clip_center().y + ViewHeight() / 2 - first_line_.y; }

float ChatList::Depth() const { return -view_->panel().clip_offset().y; }

// With a view of 400, no lead and 1000 of lines, a depth of 580 counts as newest (1004 >= 1000)
// and 570 does not (994).
bool ChatList::ShowsNewest() const { return Depth() + ViewHeight() + kFollowSlack >= Lead() + maxh_; }

ChatList::Made ChatList::Make(const Object& model, int kind) {
    // A spare hidden beside its model may have been destroyed by others since, which leaves its
    // reference empty.
    std::erase_if(spares_, [](const Spare& spare) { return !spare.object; });
    const auto spare =
        std::ranges::find_if(spares_, [&](const Spare& at) { return at.model == &model && at.kind == kind; });
    if (spare == spares_.end()) {
        made_ = {model.Clone(view_->object()), &model, kind, model.parent()};
        return {*made_.object};
    }
    made_ = *spare;
    spares_.erase(spare);
    // Where a new copy would stand: the view's last child.
    made_.object->SetParent(view_->object());
    return {*made_.object, true};
}

void ChatList::Place(Object& line, float height, float box) {
    line.SetLocalPosition(first_line_ - Vec3(0, maxh_, 0));
    line.SetActive(true);
    // Only the line `Make` returned last carries its model; a line from elsewhere gets an empty
    // one, and `Trim` will destroy it.
    const Spare made = made_.object.get() == &line ? std::exchange(made_, {}) : Spare();
    lines_.push_back({line, height, box, made.model, made.kind, Time::frame(), made.beside_model});
    if (maxh_ == 0) first_box_ = box;
    maxh_ += height;
}

// Walks from the text up to the line, adding offsets. A text reaching 30 below its origin, placed
// at -10, ends at 40; a gap of 15 makes the height 55 and the plate 60. If the line's own widget
// is 70 tall, they become 70 and 75.
void ChatList::Place(Object& line, const Widget& text) {
    float below_text = -text.area().min.y;
    for (const Object* at = &text.object(); at != &line; at = at->parent().get())
        below_text -= at->local_position().y;
    const float gap = line.Get<Widget>("gap").size().y;
    float height = below_text + gap;
    if (const Ref<Widget> own = line.GetComponent<Widget>()) height = std::max(height, own->size().y);
    Place(line, height, height - gap + kPlateMargins);
}

void ChatList::Place(Object& line, float height) { Place(line, height, height); }

// Drops at most one line a call, so it is to be called after each `Place`.
void ChatList::Trim() {
    if (lines_.size() <= most_lines_) return;
    // A reference into the deque: everything needed from it is read before `pop_front`.
    const Line& oldest = lines_.front();
    minh_ += oldest.height;
    if (oldest.model && oldest.made == Time::frame() && oldest.object && oldest.beside_model) {
        oldest.object->SetActive(false);
        if (oldest.object->parent() != oldest.beside_model) oldest.object->SetParent(oldest.beside_model);
        spares_.push_back({oldest.object, oldest.model, oldest.kind, oldest.beside_model});
    } else {
        oldest.object->Destroy();
    }
    lines_.pop_front();
    if (Depth() <= minh_) ScrollTo(minh_);
}

// The view's place is judged before the new line adds its height, or a tall line would itself make
// the player seem scrolled away.
bool ChatList::Add(Object& line, const Widget& text) {
    const bool was_away = !ShowsNewest();
    Place(line, text);
    if (!was_away) ShowNewest();
    Trim();
    return was_away;
}

ChatList::Measures ChatList::Measure() const {
    Measures measures{.clip_y = view_->panel().clip_offset().y, .viewh = ViewHeight() - kWindowOverView};
    if (lines_.empty()) return measures;
    measures.pre_height = lines_.back().height;
    measures.box = lines_.back().box;
    measures.first_height = first_box_;
    // Heights of 50, 60 and 70 with a first plate of 55 give 55 + 180 - 70 = 165.
    measures.maxh = first_box_ + maxh_ - measures.pre_height;
    return measures;
}

// The floor of `minh_` keeps a list shorter than the window at its first remaining line.
void ChatList::ShowNewest() { ScrollTo(std::max(minh_, Lead() + maxh_ - ViewHeight())); }

void ChatList::StopSpring() { view_->StopSpring(); }

// The clip offset and the view's position change by opposite amounts, so the window stays put on
// screen while the lines move. A spring left running could go on moving the view afterwards.
void ChatList::ScrollTo(float depth) {
    view_->StopSpring();
    view_->panel().SetClipOffset({0, -depth});
    view_->object().SetLocalPosition({home_.x, home_.y + depth, home_.z});
}

}  // namespace game
