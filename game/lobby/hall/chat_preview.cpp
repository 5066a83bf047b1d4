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
/// The share of the row that even the longest name leaves its text, so that a sentence stands in a few rows
/// rather than in a column of two letters; a limit of nothing would mean no limit.
constexpr float kNarrowestTextShare = 0.5f;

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
      first_line_(chat_panel.Child("first_line").local_position()),
      view_y_(chat_view_->object().local_position().y),
      viewh_(chat_view_->panel().size().y),
      plain_(ColumnsOf(chat_panel.Child("columns/plain"))),
      broadcast_(ColumnsOf(chat_panel.Child("columns/broadcast"))),
      system_(ColumnsOf(chat_panel.Child("columns/system"))) {}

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
    const float narrowest = columns.width * kNarrowestTextShare;
    Label& text = PlaceName(line, chat.player_name() + ":", columns, columns.width - narrowest);
    text.SetMaxWidth(std::max(columns.width - static_cast<float>(name.width()), narrowest));
    text.SetText(chat.text());
    Append(line, false);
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
    Append(line, true);
}

Object& ChatPreview::NewLine(const char* title_key, bool system) {
    std::erase_if(spares_, [](const Spare& spare) { return !spare.object; });
    const auto spare = std::ranges::find(spares_, system, &Spare::system);
    Ref<Object> line;
    if (spare == spares_.end()) {
        line = chat_msg_res_->Clone(chat_view_->object());
    } else {
        line = spare->object;
        spares_.erase(spare);
        line->SetParent(chat_view_->object());
    }
    line->Get<Label>("title").SetText(ScriptText(title_key));
    return *line;
}

void ChatPreview::Append(Object& line, bool system) {
    // A system line is all in its name, which may wrap too.
    const int tallest = std::max(line.Get<Label>("name").height(), line.Get<Label>("text").height());
    const float height = static_cast<float>(tallest) + kLineGap;
    line.SetLocalPosition(first_line_ - Vec3(0, maxh_, 0));
    line.SetActive(true);
    chat_view_->object().Child("../chat_back").SetActive(true);
    show_msg_prefabs_.push_front({line, height, system, Time::frame()});

    const float offset = chat_view_->panel().clip_offset().y;
    const bool was_at_bottom = offset + maxh_ <= viewh_ + kFollowSlack;
    maxh_ += height;
    if (was_at_bottom && offset + maxh_ > viewh_) ScrollTo(maxh_ - viewh_);

    if (show_msg_prefabs_.size() <= kMostLines) return;
    const Line& oldest = show_msg_prefabs_.back();
    minh_ += oldest.height;
    if (oldest.made == Time::frame()) {
        oldest.object->SetActive(false);
        oldest.object->SetParent(chat_msg_res_->parent());
        spares_.push_back({oldest.object, oldest.system});
    } else {
        oldest.object->Destroy();
    }
    show_msg_prefabs_.pop_back();
    if (offset + minh_ >= 0) ScrollTo(minh_);
}

void ChatPreview::ScrollTo(float depth) const {
    chat_view_->StopSpring();
    chat_view_->panel().SetClipOffset({0, -depth});
    chat_view_->object().SetLocalPosition({0, view_y_ + depth, 0});
}

}  // namespace game
