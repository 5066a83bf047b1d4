/*
 * Shows one of two cards for a key made of a type and an id joined by a plus sign. `OnParam`
 * splits the key and chooses the path: rewards fill the normal card, a talent fills the other.
 * Each path looks up its table row before changing anything and calls `ShowCard` last, so an
 * unknown id leaves the panel as it stood.
 */
#include "game/lobby/widgets/detail_panel.h"

#include "engine/core/parse_number.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

/// Types from here on are no rewards, and use the talent's card.
constexpr int kRewardTypesEnd = 10;
/// Its value is kept in hundredths of what its text speaks of.
constexpr int kTalentInHundredths = 3;

/// The text key of what sort of thing it is; empty for none.
std::string_view KindKey(int type, const tdic_reward& row) {
    // Indexed by the row's type less one, so types 1 to 3 fit and others are turned away before
    // the lookup.
    constexpr std::string_view kFashionKinds[] = {"DetailPanel_008", "DetailPanel_009", "DetailPanel_010"};
    switch (type) {
        case kRewardResource:
            return "DetailPanel_001";
        case kRewardItem:
            return row.type == kItemFragment ? "DetailPanel_002" : "DetailPanel_003";
        case kRewardRole:
            return "DetailPanel_002";
        case kRewardHeadFrame:
            return "DetailPanel_007";
        case kRewardFashion:
            return row.type >= 1 && row.type <= 3 ? kFashionKinds[row.type - 1] : "";
        default:
            return "";
    }
}

// Items give a count, and roles, head frames and fashions one of two owned or not owned texts.
// Other types give an empty text, which clears what the last reward left in the label.
std::string Ownership(int type, int id) {
    const auto owned = [](bool is_owned) {
        return ScriptText(is_owned ? "DetailPanel_005" : "DetailPanel_006");
    };
    switch (type) {
        case kRewardItem:
            return Config::Format(ScriptText("DetailPanel_004"), {self::get_item_num(id)});
        case kRewardRole:
            return owned(self::get_role_id(id) != nullptr);
        case kRewardHeadFrame:
            return owned(self::has_toukuang(id));
        case kRewardFashion:
            return owned(self::has_fashion(id));
        default:
            return "";
    }
}

}  // namespace

void DetailPanel::OnInit() {
    normal_obj_ = Child("normal_des");
    exp_obj_ = Child("exp_des");
    OnClick("bg", &DetailPanel::CloseSelf);
}

void DetailPanel::OnParam(const Params& param) {
    // No parameter closes the panel, whereas a key without a plus sign or with a part that is no
    // number just returns.
    if (param.empty()) return CloseSelf();
    const std::string_view key = param.Get<std::string>(0);
    const size_t plus = key.find('+');
    if (plus == std::string_view::npos) return;
    // "2+15" has its plus at 1, which gives type 2 and id 15.
    const auto type = engine::TryParseNumber<int>(key.substr(0, plus));
    const auto id = engine::TryParseNumber<int>(key.substr(plus + 1));
    if (!type || !id) return;
    // From 10 on, `kTalent` fills the card; any other type merely brings that card up with the
    // content it has.
    if (*type < kRewardTypesEnd) return ShowReward(*type, *id);
    *type == kTalent ? ShowTalent(*id) : ShowCard(*exp_obj_);
}

void DetailPanel::ShowReward(int type, int id) {
    const tdic_reward* row = Config::get_t_reward(type, id);
    if (!row) return;
    IconPanel::Instance->ModifyIcon(Child("normal_des/item_icon"), row->icon, row->color);
    SetText("normal_des/name", row->name);
    // The icon takes the whole `color` but the label its remainder, so colors a multiple of
    // `kSpecialQuality` apart share one label quality.
    IconPanel::InitQualityLabel(Get<Label>("normal_des/name"), row->color % IconPanel::kSpecialQuality);
    SetTextKey("normal_des/type", KindKey(type, *row));
    SetText("normal_des/num", Ownership(type, id));
    SetText("normal_des/desc", row->desc);
    ShowCard(*normal_obj_);
}

void DetailPanel::ShowTalent(int id) {
    const t_talent* row = Config::get_t_talent(id);
    if (!row) return;
    IconPanel::SetIcon(Get<Sprite>("exp_des/icon"), row->icon);
    // For talent 3 a `param3` of 300 is shown as 3; other talents show it as it is.
    const int value = id == kTalentInHundredths ? row->param3 / 100 : row->param3;
    SetText("exp_des/name", TimeUtil::gsub(row->desc1, "{N1}", 1));
    SetText("exp_des/desc", TimeUtil::gsub(row->desc2, "{N2}", value));
    ShowCard(*exp_obj_);
}

// Cards are matched by address, so passing one of the two shows it and hides the other.
void DetailPanel::ShowCard(Object& card) {
    for (const Ref<Object>& each : {normal_obj_, exp_obj_}) each->SetActive(each.get() == &card);
}

}  // namespace game
