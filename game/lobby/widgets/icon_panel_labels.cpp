// The colours of names: by an item's quality, a player's VIP card and a cup's tier.
#include <map>

#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

constexpr Color kWhite;

// The parts of a name's colouring that vary; the top of the gradient is kWhite for them all.
struct Lettering {
    Color bottom;
    Color outline;
};

constexpr Lettering kBlue = {Color::Bytes(74, 204, 246), Color::Bytes(10, 91, 132)};
constexpr Lettering kPurple = {Color::Bytes(184, 100, 255), Color::Bytes(98, 13, 204)};
constexpr Lettering kYellow = {Color::Bytes(255, 192, 82), Color::Bytes(163, 112, 3)};

// Keyed by the last digit alone, so a special quality of 12 has to be passed as 2; 12 itself finds
// no row.
const std::map<int, Lettering> kByQuality = {{1, kBlue}, {2, kPurple}, {3, kYellow}};

// Keyed by the ribbon's sprite name, the dai_icon of a cup row.
const std::map<std::string_view, Lettering> kByRibbon = {
    {"jb011", {Color::Bytes(247, 137, 75), Color::Bytes(132, 66, 10)}},
    {"jb022", {Color::Bytes(194, 204, 210), Color::Bytes(94, 105, 114)}},
    {"jb033", {Color::Bytes(246, 191, 73), Color::Bytes(132, 104, 10)}},
    {"jb044", {Color::Bytes(73, 246, 214), Color::Bytes(10, 132, 120)}},
    {"jb055", kBlue},
    {"jb066", kYellow},
    {"jb077", kPurple},
    {"jb088", {Color::Bytes(255, 137, 105), Color::Bytes(204, 13, 32)}},
};

constexpr Color kPlainName = Color::Bytes(255, 206, 1);
const std::map<int, Color> kByVip = {
    {1, Color::Bytes(241, 30, 241)}, {2, kPlainName}, {3, Color::Bytes(194, 229, 237)}};

/// A key that the table lacks keeps the label's colours.
template <class Key>
void Letter(Label& label, const std::map<Key, Lettering>& table, Key key) {
    // The gradient and its white top are set even for an unknown key; just the bottom and outline
    // colours stay as they were.
    label.gradient.enabled = true;
    label.gradient.top = kWhite;
    if (const auto row = table.find(key); row != table.end()) {
        label.gradient.bottom = row->second.bottom;
        label.effect_color = row->second.outline;
    }
}

}  // namespace

void IconPanel::InitQualityLabel(Ref<Label> name_label, int color) {
    if (!name_label) return;
    Letter(*name_label, kByQuality, color);
    // The outline colour from Letter needs this effect to show. InitCupLabel sets neither effect
    // nor text colour and leaves both to the label.
    name_label->effect = Label::Effect::kOutline;
    name_label->SetColor(kWhite);
}

void IconPanel::InitVipLabel(Ref<Label> name_label, int color) {
    if (!name_label) return;
    // A value of 0 or less gives a flat plain name. From 1 up the text turns white and the
    // gradient does the colouring, with the label's old bottom colour if the table has no row, as
    // for 4.
    const bool is_vip = color >= 1;
    // Takes off an outline that the label may have from elsewhere.
    name_label->effect = Label::Effect::kNone;
    name_label->SetColor(is_vip ? kWhite : kPlainName);
    name_label->gradient.enabled = is_vip;
    name_label->gradient.top = kWhite;
    if (const auto row = kByVip.find(color); row != kByVip.end()) name_label->gradient.bottom = row->second;
}

void IconPanel::InitCupLabel(std::string_view icon_name, Ref<Label> cup_label) {
    if (cup_label) Letter(*cup_label, kByRibbon, icon_name);
}

}  // namespace game
