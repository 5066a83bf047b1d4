#pragma once

#include "game/lobby/widgets/chat_list.h"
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
    /// A copy of the template, or a line of the same kind taken again (see `ChatList::Make`).
    Object& NewLine(const char* title_key, bool system);
    void Append(Object& line);

    Ref<ScrollView> chat_view_;
    Ref<Object> chat_msg_res_;
    float viewh_;  ///< The height of the strip that shows the lines, as the template has it.
    Columns plain_, broadcast_, system_;  ///< As the template has them.
    ChatList show_msg_prefabs_;
};

}  // namespace game
