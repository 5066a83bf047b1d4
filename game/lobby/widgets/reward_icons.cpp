/*
 * Turns a reward into an icon: the table row found by type and id gives picture, colour and name,
 * and the shared icon panel draws them on a new clone or on an icon being reused. The picture's
 * name and the detail panel's argument come from the same key function, so the two always agree.
 */
#include "game/lobby/widgets/reward_icons.h"

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {

std::string DetailKey(int type, int id) { return fmt::format("{}+{}", type, id); }

void ShowDetail(int type, int id) { GUIRoot::ShowGUI("DetailPanel", {DetailKey(type, id)}); }

int ShownCount(const Rds& reward) { return reward.type == kRewardHeadFrame ? 0 : reward.value2; }

Ref<Object> ShowRewardIcon(Object& parent, Ref<Object> icon, const Rds& reward, int count,
                           std::string_view model) {
    const tdic_reward* row = Config::get_t_reward(reward.type, reward.value1);
    // An unknown reward returns before a given icon is touched, so that icon keeps its old content
    // and visibility.
    if (!row) return nullptr;
    if (icon) {
        IconPanel::Instance->GetIcon(*icon, model, {}, row->icon, row->color, count);
        icon->SetActive(true);
    } else {
        icon = IconPanel::Instance->GetIcon(model, {}, row->icon, row->color, count);
        Attach(*icon, parent);
    }
    // A model without a child called "icon" must have its picture as the first child.
    const Ref<Object> picture = icon->Find("icon");
    (picture ? *picture : icon->child(0)).SetName(DetailKey(reward.type, row->id));
    Label& name = icon->Get<Label>("name");
    name.SetText(row->name);
    IconPanel::InitQualityLabel(name, row->color % IconPanel::kSpecialQuality);
    // Overwrites the plain count drawn above with the one getNumRate converts.
    if (reward.type == kRewardResource && reward.value1 == kResourceTokenPoint) {
        icon->Get<Label>("num").SetText(self::getNumRate(count));
    }
    return icon;
}

Ref<Object> AddRewardIcon(Object& parent, const Rds& reward, std::string_view model) {
    return ShowRewardIcon(parent, nullptr, reward, ShownCount(reward), model);
}

void ShowRewardIcons(Object& grid, std::span<const Rds> rewards) {
    grid.DestroyChildren();
    for (const Rds& reward : rewards) AddRewardIcon(grid, reward);
    grid.Get<Grid>().Reposition();
}

}  // namespace game
