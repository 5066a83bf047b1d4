#include "game/lobby/widgets/reward_icons.h"

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {

std::string DetailKey(int type, int id) { return fmt::format("{}+{}", type, id); }

void ShowDetail(int type, int id) { GUIRoot::ShowGUI("DetailPanel", {DetailKey(type, id)}); }

int ShownCount(const Rds& reward) { return reward.type == kRewardHeadFrame ? 0 : reward.value2; }

Ref<Object> AddRewardIcon(Object& parent, const Rds& reward, std::string_view model) {
    const tdic_reward* row = Config::get_t_reward(reward.type, reward.value1);
    if (!row) return nullptr;
    Object& icon = *IconPanel::Instance->GetIcon(model, {}, row->icon, row->color, ShownCount(reward));
    icon.Child("icon").SetName(DetailKey(reward.type, row->id));
    Label& name = icon.Get<Label>("name");
    name.SetText(row->name);
    IconPanel::InitQualityLabel(name, row->color % IconPanel::kSpecialQuality);
    if (reward.type == kRewardResource && reward.value1 == kResourceTokenPoint) {
        icon.Get<Label>("num").SetText(self::getNumRate(reward.value2));
    }
    return Attach(icon, parent);
}

void ShowRewardIcons(Object& grid, std::span<const Rds> rewards) {
    grid.DestroyChildren();
    for (const Rds& reward : rewards) AddRewardIcon(grid, reward);
    grid.Get<Grid>().Reposition();
}

}  // namespace game
