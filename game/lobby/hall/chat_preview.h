#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace game {

/// The last few lines of the world chat. It follows the newest line unless the player has scrolled away.
class ChatPreview {
public:
    explicit ChatPreview(Object& chat_panel);

    void NewMesssage(const protocol::game::smsg_chat& chat);
    void NewSysMessage(const protocol::game::smsg_sys_info& info);

    /// Where the parts of a line stand, and how wide its name and text may be together. The text's place
    /// across follows the name's width.
    struct Columns {
        Vec3 region;
        Vec3 name;
        float text_y = 0;
        float width = 0;
    };

private:
    struct Line {
        Ref<Object> object;
        float height = 0;
        bool system = false;
        std::int64_t made = 0;  ///< The frame.
    };
    struct Spare {
        Ref<Object> object;
        bool system = false;
    };

    /// A line dropped in the frame that made it, so never drawn, of the same kind when there is one, or else
    /// a new copy of the template: a burst of lines in one frame then makes one copy more of each kind than
    /// the preview keeps, where a copy for each line held them all until the frame's end.
    Object& NewLine(const char* title_key, bool system);
    void Append(Object& line, bool system);
    /// `depth` is how far below the first line ever added the top of the view lies.
    void ScrollTo(float depth) const;

    Ref<ScrollView> chat_view_;
    Ref<Object> chat_msg_res_;
    Vec3 first_line_;
    float view_y_;
    float viewh_;  ///< The height of the strip that shows the lines, as the template has it.
    Columns plain_, broadcast_, system_;  ///< As the template has them.
    std::deque<Line> show_msg_prefabs_;   ///< Newest first.
    std::vector<Spare> spares_;           ///< Out of the view, under the template's parent.
    float maxh_ = 0;                      ///< The height of all lines ever added.
    float minh_ = 0;                      ///< The height of those dropped since.
};

}  // namespace game
