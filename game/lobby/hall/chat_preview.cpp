#include "game/lobby/hall/chat_preview.h"

#include <algorithm>

#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/chat.pb.h"

namespace game {
namespace {

constexpr int kBroadcast = 1;
constexpr size_t kMostLines = 10;

constexpr float kLineGap = 20;
/// A view this close to its bottom still follows new lines.
constexpr float kFollowSlack = 16;
constexpr float kGapAfterName = 10;
/// What even the longest name leaves; a limit of nothing would mean no limit.
constexpr float kNarrowestText = 64;

/// Returns the label that follows the name. A name wider than `widest`, when one is given, is cut short on
/// one row, so that the text keeps its narrowest width inside the strip.
Label& PlaceName(const Object& line, std::string text, const ChatPreview::Columns& columns,
                 float widest = 0) {
    Label& name = line.Get<Label>("name");
    if (widest > 0) name.SetMaxWidth(0);
    name.SetText(std::move(text));
    if (widest > 0 && static_cast<float>(name.width()) > widest) {
        name.SetOverflow(Label::Overflow::kCut);
        name.SetSize({widest, static_cast<float>(name.height())});
    }
    name.object().SetLocalPosition(columns.name);
    line.Child("text").SetLocalPosition(
        {columns.name.x + static_cast<float>(name.width()) + kGapAfterName, columns.text_y, 0});
    return line.Get<Label>("text");
}

ChatPreview::Columns ColumnsOf(const Object& columns) {
    const Ref<Object> region = columns.Find("region");
    const Ref<Widget> name = columns.Child("name").GetComponent<Widget>();
    return {.region = region ? region->local_position() : Vec3(),
            .name = columns.Child("name").local_position(),
            .text_y = columns.Child("text").local_position().y,
            .width = name ? name->size().x : 0};
}

}  // namespace

ChatPreview::ChatPreview(Object& chat_panel)
    : chat_view_(chat_panel.Get<ScrollView>("chat_view")),
      chat_msg_res_(chat_panel.Child("chat_msg_res")),
      viewh_(chat_view_->panel().size().y),
      plain_(ColumnsOf(chat_panel.Child("columns/plain"))),
      broadcast_(ColumnsOf(chat_panel.Child("columns/broadcast"))),
      system_(ColumnsOf(chat_panel.Child("columns/system"))),
      show_msg_prefabs_(*chat_view_, kMostLines, chat_panel.Child("first_line").local_position()) {}

void ChatPreview::NewMesssage(const protocol::game::smsg_chat& chat) {
    Object& line = NewLine("HallPanel_004", false);
    const Columns& columns = chat.type() == kBroadcast ? broadcast_ : plain_;
    line.Child("tip").SetActive(chat.type() == kBroadcast);

    const t_region* region = Config::get_t_foregion(chat.region_id());
    line.Get<Sprite>("region").SetSprite(region ? region->icon : "");
    line.Child("region").SetLocalPosition(columns.region);

    Label& name = line.Get<Label>("name");
    // A shade that the colour leaves as it is, from the template rather than from a line taken again.
    name.gradient.bottom = chat_msg_res_->Get<Label>("name").gradient.bottom;
    IconPanel::InitVipLabel(name, chat.name_color());
    Label& text = PlaceName(line, chat.player_name() + ":", columns, columns.width - kNarrowestText);
    text.SetMaxWidth(std::max(columns.width - static_cast<float>(name.width()), kNarrowestText));
    text.SetText(chat.text());
    Append(line);
}

void ChatPreview::NewSysMessage(const protocol::game::smsg_sys_info& info) {
    Object& line = NewLine("HallPanel_003", true);
    line.Child("tip").SetActive(false);
    line.Child("region").SetActive(false);
    // The text may wrap: its first row stands where a name stands, and the others hang below it rather than
    // reach up into the line above.
    Label& name = line.Get<Label>("name");
    name.SetText("");
    const float row = static_cast<float>(name.height());
    PlaceName(line, info.text(), system_).SetText("");
    name.object().SetLocalPosition(system_.name - Vec3(0, (static_cast<float>(name.height()) - row) / 2, 0));
    Append(line);
}

Object& ChatPreview::NewLine(const char* title_key, bool system) {
    Object& line = show_msg_prefabs_.Make(*chat_msg_res_, system ? 1 : 0).line;
    line.Get<Label>("title").SetText(ScriptText(title_key));
    return line;
}

void ChatPreview::Append(Object& line) {
    // A system line is all in its name, which may wrap: booked only as tall as its empty text, it would
    // have the next line stand over the name's lower rows. On one row the two are as tall.
    const int tallest = std::max(line.Get<Label>("name").height(), line.Get<Label>("text").height());
    chat_view_->object().Child("../chat_back").SetActive(true);

    const float offset = show_msg_prefabs_.Measure().clip_y;
    const bool was_at_bottom = offset + show_msg_prefabs_.height() <= viewh_ + kFollowSlack;
    show_msg_prefabs_.Place(line, static_cast<float>(tallest) + kLineGap);
    const float maxh = show_msg_prefabs_.height();
    if (was_at_bottom && offset + maxh > viewh_) show_msg_prefabs_.ScrollToClip(viewh_ - maxh);
    show_msg_prefabs_.Trim();
}

}  // namespace game
