#pragma once

#include <deque>
#include <optional>
#include <string>

#include "game/shell/prelude.h"

namespace game {

/// The strip through which server notices and horn broadcasts scroll, one at a time.
class NoticeTicker {
public:
    explicit NoticeTicker(Object& strip);

    void AddNotice(const std::string& text);
    void AddHorn(const std::string& sender, int name_color, const std::string& text);

    /// Call once a second.
    void Tick();
    /// Cuts short what is scrolling. The queue waits.
    void Stop();
    /// Empties the queue and lets the next arrival start at once.
    void Clear();

private:
    struct Item {
        bool horn = false;
        std::string sender;
        std::optional<int> name_color;
        std::string text;
    };

    void Queue(Item item);
    void Roll(const Item& item);

    Ref<Object> background_;
    Ref<Object> model_;
    Ref<Panel> view_;
    std::deque<Item> notice_msgs_;
    int seconds_left_ = 0;  ///< Of the scrolling item's hold on the strip.
};

}  // namespace game
