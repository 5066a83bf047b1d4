#pragma once

#include <deque>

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
    };

    Object& NewLine(const char* title_key) const;
    void Append(Object& line);
    /// `depth` is how far below the first line ever added the top of the view lies.
    void ScrollTo(float depth) const;

    Ref<ScrollView> chat_view_;
    Ref<Object> chat_msg_res_;
    Vec3 first_line_;
    float view_y_;
    float viewh_;  ///< The height of the strip that shows the lines, as the template has it.
    Columns plain_, broadcast_, system_;  ///< As the template has them.
    std::deque<Line> show_msg_prefabs_;   ///< Newest first.
    float maxh_ = 0;                      ///< The height of all lines ever added.
    float minh_ = 0;                      ///< The height of those dropped since.
};

}  // namespace game
