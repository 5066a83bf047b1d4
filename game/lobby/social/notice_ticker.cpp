/*
 * Queues server notices and horns and scrolls them across a strip one by one. AddNotice and
 * AddHorn both end in Queue, and Tick takes the front item off once the previous one's hold has
 * run out. Roll then clones the template line, sets it moving and has it destroyed when its tween
 * ends.
 */
#include "game/lobby/social/notice_ticker.h"

#include <cmath>

#include "game/lobby/social/latest_of_kind.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

constexpr int kRollSeconds = 10;
/// Items waiting of each kind, at most. Each holds the strip for eleven seconds, so that this is some five
/// minutes of each; past them a busy server's oldest go, and horns never push out a notice.
constexpr std::ptrdiff_t kWaitingOfEachKind = 30;

}  // namespace

NoticeTicker::NoticeTicker(Object& strip)
    : background_(strip.Child("notice_bg")),
      model_(strip.Child("notice_res")),
      view_(strip.Get<Panel>("notice_view")) {}

void NoticeTicker::AddNotice(const std::string& text) { Queue({false, "", {}, text}); }

void NoticeTicker::AddHorn(const std::string& sender, int name_color, const std::string& text) {
    Queue({true, sender, name_color, "[c2e5ed]." + text + "[-]"});
}

void NoticeTicker::Queue(Item item) {
    const bool horn = item.horn;
    AppendKeepingLatest(notice_msgs_, std::move(item), kWaitingOfEachKind,
                        [horn](const Item& waiting) { return waiting.horn == horn; });
}

void NoticeTicker::Tick() {
    // A roll sets the count to 10, the next ten ticks count it down, and the eleventh starts the
    // next item or, with nothing waiting, hides the background.
    if (seconds_left_ > 0) {
        --seconds_left_;
        return;
    }
    background_->SetActive(!notice_msgs_.empty());
    if (notice_msgs_.empty()) return;
    Roll(notice_msgs_.front());
    notice_msgs_.pop_front();
    seconds_left_ = kRollSeconds;
}

void NoticeTicker::Stop() {
    view_->object().DestroyChildren();
    background_->SetActive(false);
    seconds_left_ = 0;
}

void NoticeTicker::Clear() {
    notice_msgs_.clear();
    seconds_left_ = 0;
}

void NoticeTicker::Roll(const Item& item) {
    Object& line = model_->Clone(view_->object());
    Label& name = line.Get<Label>();
    Label& text = line.Get<Label>("text");
    name.SetText(item.sender);
    // A notice carries no colour, so its empty name keeps the template's look.
    if (item.name_color) IconPanel::InitVipLabel(name, *item.name_color);
    text.SetText(item.text);
    text.object().SetLocalPosition({name.size().x, 0, 0});

    const float width = view_->size().x;
    const Vec3 start{width / 2, 0, 0};
    // With a view of 600, a name of 100 and a text of 300, the line goes from 300 to -700, where
    // its text ends at -300, the view's left edge.
    const Vec3 travel{std::trunc(width + name.size().x + text.size().x), 0, 0};
    line.SetLocalPosition(start);
    line.SetActive(true);
    TweenManager::Add_Tween_Postion(line, kRollSeconds, start, start - travel, TweenManager::kLinear);
    line.DestroyAfter(kRollSeconds);
}

}  // namespace game
