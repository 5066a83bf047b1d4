// The cup badges. The top tier is open-ended: it shows one star and a number.
#include <stdexcept>

#include "engine/scene/animator.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

constexpr const char* kLitStar = "star_icon1";
constexpr const char* kUnlitStar = "star_bg01";

/// One size of badge.
struct BadgeForm {
    // The name of the template that CloneModel copies.
    const char* model;
    const char* number;                   ///< The path of the top tier's label.
    float turn;                           ///< Degrees from one star to the next.
    // Row count - 1 holds the places for count stars, so five rows allow at most five stars.
    std::vector<std::vector<Vec2>> fans;  ///< The places of one star, of two, and so on.
};

const BadgeForm kBigBadge = {"cup_big_res",
                             "lv/lv_view/Label",
                             30,
                             {
                                 {{0, 470}},
                                 {{-60, 470}, {60, 470}},
                                 {{-80, 430}, {0, 470}, {80, 430}},
                                 {{-120, 430}, {-40, 470}, {40, 470}, {120, 430}},
                                 {{-160, 390}, {-80, 440}, {0, 470}, {80, 440}, {160, 390}},
                             }};

const BadgeForm kSmallBadge = {"cup_res",
                               "lv/Label",
                               20,
                               {
                                   {{0, 110}},
                                   {{-15, 110}, {15, 110}},
                                   {{-25, 100}, {0, 110}, {25, 100}},
                                   {{-40, 100}, {-15, 110}, {15, 110}, {40, 100}},
                                   {{-45, 88}, {-25, 103}, {0, 110}, {25, 103}, {45, 88}},
                               }};

// Throws when the table gives no row. The row returned may have an id other than the one asked
// for, and the callers compare the two to recognise the open-ended tier.
const t_cup& CupRow(int id) {
    const t_cup* row = Config::get_t_cup(id);
    if (!row) throw std::out_of_range(fmt::format("there is no cup step {}", id));
    return *row;
}

/// Anticlockwise, in turns of the form. An even fan has no middle star, and leans to the right.
float Tilt(int index, int count) {
    constexpr int kWidestFan = 5;
    constexpr float kOutermostSqueeze = 0.875f;
    // Five stars give 2, 1, 0, -1, -2, and the squeeze turns the outer ones into 1.75 and -1.75,
    // or 52.5 degrees either way on the big badge. Four stars give 1, 0, -1, -2.
    const int places_from_middle = (count - 1) / 2 - index;  // whole places
    const auto from_middle = static_cast<float>(places_from_middle);
    return count >= kWidestFan && index % 2 == 0 ? from_middle * kOutermostSqueeze : from_middle;
}

Object& AddStar(Object& badge, Vec2 place) { return Attach(badge.Child("star_res").Clone(), badge, place); }

void AddFan(Object& badge, const BadgeForm& form, int count, int lit, bool animated) {
    for (int index = 0; index < count; ++index) {
        // More stars than the fans have rows for makes at() throw; a count of 0 adds nothing.
        Object& star = AddStar(badge, form.fans.at(count - 1)[index]);
        star.SetName(std::to_string(index + 1));
        star.SetLocalEulerAngles({0, 0, Tilt(index, count) * form.turn});
        // A lit star keeps the sprite of the cloned "star_res", so just the unlit ones are
        // changed.
        if (index >= lit) star.Get<Sprite>().SetSprite(kUnlitStar);
        if (const auto animator = star.GetComponent<engine::Animator>()) animator->SetEnabled(animated);
    }
}

void ShowStarCount(Label& label, const t_cup& row, int id) {
    // Steps past the row go on counting from its own stars: with a row of id 30 and 1 star, id 34
    // shows 34 - 30 + 1 = 5.
    label.SetText(std::to_string(id - row.id + row.star));
    IconPanel::InitCupLabel(row.dai_icon, label);
}

}  // namespace

Object& IconPanel::GetCup(int id, bool is_show, bool is_big, bool is_Ani) const {
    const t_cup& row = CupRow(id);
    const BadgeForm& form = is_big ? kBigBadge : kSmallBadge;
    Object& badge = *CloneModel(form.model);
    SetIcon(badge.Get<Sprite>(), row.icon);
    badge.Get<Label>("name").SetText(row.name);
    badge.Get<Sprite>("bg").SetSprite(row.dai_icon);

    // The next step having a row of its own means that this one belongs to an ordinary tier.
    // Otherwise the badge is drawn as the open-ended one, and that includes the last row itself.
    if (CupRow(id + 1).id == id + 1) {
        AddFan(badge, form, row.max_star, is_show ? row.max_star : row.star, is_Ani);
    } else {
        // The single star takes the middle place of a fan of one and is neither named nor turned.
        AddStar(badge, form.fans[0][0]);
        ShowStarCount(badge.Get<Label>(form.number), row, id);
        badge.Child("lv").SetActive(true);
    }
    return badge;
}

// The tier's name goes on the label of the cloned widget itself, and the emblem is its child
// "cup_icon".
Object& IconPanel::GetCupInf(int id) const {
    Object& widget = *CloneModel("cup_inf_res");
    ShowCupSummary(widget.Child("cup_icon"), widget.Get<Label>(), id);
    return widget;
}

// Works on an emblem that already exists and sets each part anew, so the same one can be dressed
// for another id.
void IconPanel::ShowCupSummary(Object& emblem, Label& name, int id) {
    const t_cup& row = CupRow(id);
    SetIcon(emblem.Get<Sprite>(), row.icon);
    name.SetText(row.name);
    InitCupLabel(row.dai_icon, name);

    // Unlike GetCup, this compares the id itself, so the last row still shows its own stars and no
    // number.
    const bool past_the_table = id != row.id;
    Label& number = emblem.Get<Label>("num");
    // Cleared first, so that an emblem dressed before for the open-ended tier loses its number.
    number.SetText("");
    if (past_the_table) ShowStarCount(number, row, id);

    const Object& slots = emblem.Child("star_root");
    // The slots belong to the template, so the spare ones are hidden: with five slots and a
    // max_star of 3, the last two go. Past the table one lit star remains.
    for (int index = 0; index < slots.child_count(); ++index) {
        Object& slot = slots.child(index);
        slot.SetActive(index < (past_the_table ? 1 : row.max_star));
        slot.Get<Sprite>().SetSprite(past_the_table || index < row.star ? kLitStar : kUnlitStar);
    }
}

}  // namespace game
