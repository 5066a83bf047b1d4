/*
 * Lists the roles and shows a single role with its stats, skills and the actions open to it:
 * obtaining it, levelling it up or deploying it. panel_state_ switches between the list and the
 * role view, and cur_role_id_ names the role that the buttons and the server replies refer to. A
 * button handler tests the conditions locally and sends a request; the matching reply handler
 * books the change in the player's data and then repaints through the Init methods. Reply handlers
 * test panel_state_ first, so a reply that arrives back in the list view is dropped.
 */
#include "game/lobby/profile/role_panel.h"

#include <algorithm>

#include "engine/core/parse_number.h"
#include "engine/scene/animator.h"
#include "game/aftermath/achievements/lua_achieve.h"
#include "game/data/rules/progress.h"
#include "game/data/rules/role_costs.h"
#include "game/data/store_hooks.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/hall/hall_scene.h"
#include "game/lobby/profile/side_camera.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/map_manager.h"
#include "game/shell/platform.h"
#include "game/shell/resource_manager.h"

namespace game {
namespace {

using namespace protocol::game;

/// The only role that the roster lists.
constexpr int kListedRole = 1001;
// A role with this type, or with the get type below, stays out of the list whatever its id.
constexpr int kUnlistedType = 1;
constexpr int kUnlistedGetType = 99;

constexpr float kEffectSeconds = 3;
/// A skill attribute of this kind is stored in hundredths.
constexpr int kHundredthsAttr = 87;
// Also turns a role's stored speed and range into the figures shown.
constexpr int kPercent = 100;
// Stored speed and range that fill their bars: a speed of 10000 fills a quarter of its bar, a
// range of 10000 a fifth.
constexpr float kSpeedScale = 40000;
constexpr float kRangeScale = 50000;
const std::string kGreenArrow = "jiantou-g";
const std::string kBlueArrow = "jiantou-b";
const std::string kRowGreenFill = "jdt-14-green";
const std::string kGreenFill = "jdt-30-green";
const std::string kBlueFill = "jdt-30-blue";

// Fragments are ordinary inventory items, so the count is looked up under the role's suipian_id.
int Fragments(const t_role& role) { return self::get_item_num(role.suipian_id); }

// The list row, the role view, the detail panel and the booking of a level-up all take their price
// from here, so they agree. An empty result is treated as having no further level to buy.
std::optional<rules::LevelCost> NextCost(const t_role& role, int level) {
    return rules::NextLevelCost(role, level, self::get_out_attr);
}

std::string Colored(const t_role& role, const std::string& text) {
    const auto color = self::font_color.find(role.color);
    return (color == self::font_color.end() ? "" : color->second) + text + "[-]";
}

/// "350" reads "3.5".
std::string Shortest(float value) { return fmt::format("{}", value); }

std::string Replaced(const std::string& text, int n1, int n2) {
    return TimeUtil::gsub(TimeUtil::gsub(text, "{N1}", n1), "{N2}", n2);
}

std::string FormatKey(std::string_view key, int value) { return Config::Format(ScriptText(key), {value}); }

// The value is a share of the bar: 30 of 40 fragments pass 0.75. It is not clamped here, so 50 of
// 40 pass 1.25.
void SetBar(Object& bar, float value, const std::string& label) {
    bar.Get<ProgressBar>().SetValue(value);
    bar.Get<Label>("Label").SetText(label);
}

std::string Ratio(int have, int need) { return fmt::format("{}/{}", have, need); }

// Compares guids, not template ids: the player's role_on holds the guid of one owned role.
bool IsDeployed(const kez::role_t& role) { return role.guid() == self::player->role_on(); }

}  // namespace

std::vector<const t_role*> RolePanel::RankRole() {
    std::vector<const t_role*> roles;
    for (const auto& [id, role] : Config::t_roles) {
        if (role.type != kUnlistedType && role.get_type != kUnlistedGetType && id == kListedRole)
            roles.push_back(&role);
    }
    // Each pass swaps neighbours that stand in the wrong order, and as many passes as there are
    // rows are enough to sort them. Writing the bound as i + 1 keeps an empty list from wrapping
    // the unsigned size.
    for (size_t pass = 0; pass < roles.size(); ++pass) {
        for (size_t i = 0; i + 1 < roles.size(); ++i) {
            if (ComPareRole(*roles[i], *roles[i + 1]) == -1) std::swap(roles[i], roles[i + 1]);
        }
    }
    return roles;
}

// Returns 1 when `a` belongs before `b`: owned roles come first, then lower colours. Equal roles
// give 1 both ways round, so RankRole leaves them as they stand; for the same reason the result
// cannot serve as a strict ordering for std::sort.
int RolePanel::ComPareRole(const t_role& a, const t_role& b) {
    const bool a_owned = self::get_role_id(a.id) != nullptr;
    if (a_owned != (self::get_role_id(b.id) != nullptr)) return a_owned ? 1 : -1;
    return a.color > b.color ? -1 : 1;
}

// Shows `n` stars under the holder and, with `blink`, lets the last one pulse. Star objects are
// kept and reused between calls, so each is first hidden and its tween stopped; otherwise a role
// with fewer stars would keep those of the one before.
void RolePanel::UpdateLevelStar(Object& holder, int n, bool blink) {
    Object& stars = holder.Child("star_bg");
    Object& model = stars.Child("star_res");
    for (const Ref<Object>& star : stars.children()) {
        star->SetActive(false);
        if (const Ref<TweenAlpha> tween = star->GetComponent<TweenAlpha>()) tween->SetEnabled(false);
    }
    for (int k = 1; k <= n; ++k) {
        // Stars count from 1 and children from 0, so k = 3 uses child 2. With three children and n
        // = 5, the fourth and fifth stars are cloned from the model.
        Object& star = k <= stars.child_count() ? stars.child(k - 1) : model.Clone(stars);
        star.SetActive(true);
        if (const Ref<TweenAlpha> tween = star.GetComponent<TweenAlpha>()) tween->SetEnabled(blink && k == n);
        // An earlier blink may have stopped with the star half faded, so a steady star gets its
        // full alpha back.
        if (!(blink && k == n)) star.Get<Widget>().SetAlpha(1);
    }
    stars.Get<Grid>().Reposition();
}

void RolePanel::OnInit() {
    GUIRoot::UIEffect(object(), GUIRoot::kFromAbove);
    LuaHelper::GetMapManager()->SetTargetCam(SideCameraOffset());
    ShowBackBar(BackPanel::kNameOnly);

    pack_ = Child("Anchor_right/pack_panel");
    grid_ = pack_->Child("role_view/content");
    row_model_ = pack_->Child("role_res");
    pack_->Get<Panel>("role_view").SetSoftness(view_softness);
    detail_ = Child("detail_panel");
    info_ = Child("Anchor_top_right/roleinf_panel");
    operate_ = Child("Anchor_bottom_left/operate_panel");

    OnClick(detail_->Child("up_btn"), &RolePanel::Upgrade, "levelup");
    OnClick(detail_->Child("close_btn"), &RolePanel::CloseDetail);
    OnClick(operate_->Child("upgrade_panel/upgrade_btn"), &RolePanel::CheckDetail);
    OnClick(operate_->Child("craft_panel/craft_btn"), &RolePanel::HECHENG);
    OnClick(operate_->Child("battle_panel/battle_btn"), &RolePanel::Batlle, "ready");
    SetActive(detail_, false);
    SetActive(info_, false);
    SetActive(operate_, false);

    // Rows are cloned from row_model_ into grid_, so both must have been looked up before the list
    // is built.
    InitRoleList();
    OnDrag(object(), [](Vec2 delta) { HallScene::Instance().Roll(delta.x); });
    OnMessage(BackPanel::kRechargeMessage, &RolePanel::Recharge);
    OnMessage("team_join_msg", &RolePanel::TeamJoin);
    OnReply(opclient_t::SMSG_ROLE_ON, &RolePanel::SMSG_ROLE_ON);
    OnReply(opclient_t::SMSG_ROLE_HECHENG, &RolePanel::SMSG_ROLE_HECHENG);
    OnReply(opclient_t::SMSG_ROLE_LEVELUP, &RolePanel::SMSG_ROLE_LEVELUP);
}

void RolePanel::OnDestroy() {
    cur_role_id_ = 0;
    panel_state_ = kListView;
}

// Goes back in two steps: from the role view to the list, and only from the list out of the
// screen. The list is rebuilt on the way, because a role may have been gained, levelled or
// deployed in the meantime.
void RolePanel::Back() {
    if (panel_state_ == kRoleView) {
        panel_state_ = kListView;
        InitRoleList();
        SetActive(operate_, false);
        SetActive(info_, false);
        SetActive(pack_, true);
        HallScene::Instance().AddRole();
        return;
    }
    cur_role_id_ = 0;
    FullScreenPanel::Back();
}

void RolePanel::InitRoleList() {
    // Rows are reused across calls. Hiding them all first keeps surplus rows out of sight when the
    // new list is shorter, since InitRoleRow activates only the ones it fills.
    for (const Ref<Object>& row : grid_->children()) row->SetActive(false);
    const std::vector<const t_role*> roles = RankRole();
    for (size_t i = 0; i < roles.size(); ++i) {
        if (i >= roleList.size()) {
            Object& row = row_model_->Clone(grid_);
            row.SetLocalScale(Vec3(1));
            roleList.emplace_back(&row);
        } else if (const Ref<Object> old = roleList[i]->Find("role_icon")) {
            // InitRoleRow adds a new child under the same name, so the old icon has to be gone
            // before that rather than at some later moment.
            old->DestroyNow();
        }
        InitRoleRow(*roleList[i], *roles[i]);
    }
    SetActive(pack_, true);
    grid_->Get<Grid>().Reposition();
}

void RolePanel::InitRoleRow(Object& row, const t_role& role) {
    const Ref<Object> icon = IconPanel::Instance->GetIcon(
        "role_res", {"icon", Bind<Object&>(&RolePanel::OperateRole)}, role.icon, role.color);
    icon->SetName("role_icon");
    icon->SetParent(row);
    icon->SetLocalPosition(row.Child("icon_at").local_position());
    icon->SetLocalScale(Vec3(1));
    icon->SetActive(true);
    // The clickable part is renamed to the role's id, which is how OperateRole learns which role
    // was tapped. After this the name "icon" no longer finds it.
    icon->Child("icon").SetName(std::to_string(role.id));

    Object& bar = row.Child("patch_slider");
    // The template's bar keeps its original sprites, and the end of this method reads them to undo
    // the green look on a reused row.
    Object& model_bar = row_model_->Child("patch_slider");
    SetActive(row.Child("mask"), false);
    SetActive(row.Child("battle_tip"), false);
    const self::RolePtr owned = self::get_role_id(role.id);
    const int fragments = Fragments(role);
    bool ready = false;
    bool green = false;
    int cost = 0;
    // A role not yet owned shows as many stars as its colour; an owned one shows its level.
    int stars = role.color;
    if (owned) {
        SetActive(row.Child("has"), false);
        stars = owned->level();
        if (const auto next = NextCost(role, owned->level())) {
            cost = next->fragments;
            green = fragments >= cost;
            // Enough fragments alone turn the bar green, but the ready animation also needs the
            // gold. With 45 fragments against a cost of 40 and too little gold, the row is green
            // and plays "role_normal".
            ready = green && self::player->gold() >= next->gold;
        }
        SetActive(row.Child("battle_tip"), IsDeployed(*owned));
    } else {
        SetActive(row.Child("mask"), true);
        SetActive(row.Child("has"), true);
        SetText(row.Child("has"), ScriptText("RolePanel_016"));
        if (role.get_type == t_role::kByFragments) {
            cost = role.suipian_cost;
            ready = fragments >= cost;
        } else if (const tdic_role_level* second = Config::get_t_role_level(2)) {
            // Roles that are not had by fragments have no fragment price of their own, so the bar
            // measures the fragments against the cost of level 2.
            cost = second->suipian_cost;
        }
    }
    // A cost of 0 means there is nothing to collect towards, as for an owned role without a next
    // level. The bar is then full with a fixed text, and the division is avoided.
    SetBar(bar, cost != 0 ? static_cast<float>(fragments) / static_cast<float>(cost) : 1,
           cost != 0 ? Ratio(fragments, cost) : ScriptText("RolePanel_001"));
    if (!owned) {
        switch (role.get_type) {
            case t_role::kByAccountLevel:
                // For this get type suipian_cost holds the account level required, not a number of
                // fragments.
                if (self::player->level() < role.suipian_cost) {
                    SetText(row.Child("has"), FormatKey("RolePanel_002", role.suipian_cost));
                } else {
                    SetText(row.Child("has"), ScriptText("RolePanel_003"));
                    ready = true;
                }
                break;
            case t_role::kByShop:
                SetTextKey(row.Child("has"), "RolePanel_004");
                break;
            case t_role::kByFirstRecharge:
                SetTextKey(row.Child("has"), "RolePanel_005");
                break;
            case t_role::kByVipCard:
                SetTextKey(row.Child("has"), "RolePanel_006");
                break;
            default:
                break;
        }
    }
    const Ref<Label> name = row.Get<Label>("name");
    name->SetText(role.name);
    IconPanel::InitQualityLabel(name, role.color % IconPanel::kSpecialQuality);
    UpdateLevelStar(row, stars, false);
    const bool lit = green || ready;
    bar.Get<Sprite>("arrow").SetSprite(lit ? kGreenArrow : model_bar.Get<Sprite>("arrow").sprite_name());
    bar.Get<Sprite>("fg").SetSprite(lit ? kRowGreenFill : model_bar.Get<Sprite>("fg").sprite_name());
    bar.Get<engine::Animator>().Play(ready ? "role_up" : "role_normal");
    row.SetActive(true);
}

// Opens the role view for the tapped icon, whose name is the role's id. An owned role gets the
// level-up and deploy areas, any other the craft area.
void RolePanel::OperateRole(Object& icon) {
    cur_role_id_ = engine::ParseNumber<int>(icon.name());
    const t_role* role = Config::get_t_role(cur_role_id_);
    if (!role) return;
    const self::RolePtr owned = self::get_role_id(role->id);
    HallScene::Instance().AddRole(role);
    InitRoleInf(*role, owned);
    if (owned) {
        InitUpgradePanel(*role, *owned);
        InitbattlePanel(*owned);
    } else {
        InitHECHENGPanel(*role);
    }
    SetActive(operate_, true);
    SetActive(info_, true);
    SetActive(pack_, false);
    // The button and reply handlers act only in this state, so it is set once the view has been
    // filled.
    panel_state_ = kRoleView;
}

void RolePanel::InitRoleInf(const t_role& role, const self::RolePtr& owned) {
    Object& icon = info_->Child("role_icon");
    icon.Child("icon").DestroyChildren();
    IconPanel::Instance->ModifyIcon(&icon, role.icon, role.color);
    SetActive(icon.Child("battle_tip"), false);
    SetActive(info_->Child("sex_icon"), false);
    const Ref<Label> name = info_->Get<Label>("name");
    name->SetText(role.name);
    IconPanel::InitQualityLabel(name, role.color % IconPanel::kSpecialQuality);
    SetText(info_->Child("desc"), role.desc);

    // A role not owned is previewed with its skills at the level equal to its colour but its stats
    // at level 1. With colour 3 the halo skill reads Lv.3, the battle skill Lv.1 and the stats
    // show their base values.
    const int skill_level = owned ? owned->level() : role.color;
    const int stat_level = owned ? owned->level() : 1;
    if (owned) SetActive(icon.Child("battle_tip"), IsDeployed(*owned));
    UpdateLevelStar(icon, skill_level, false);

    std::string halo;
    for (const int id : role.gskills) {
        if (const t_role_buff* buff = Config::get_t_role_buff(id)) {
            // {N1} in the description becomes the buff's value at this level, and {N2} its param4.
            halo += Colored(role, buff->name) +
                    Replaced(buff->desc, buff->param_value(skill_level), buff->param4);
        }
    }
    SetText(info_->Child("halo_skill/desc"), halo);
    std::string skills;
    for (const int id : role.bskills) {
        const t_role_skill* skill = Config::get_t_role_skill(id);
        if (!skill || skill->attrs.empty()) continue;
        // Only the first attribute supplies the numbers for the description; a skill without
        // attributes is left out.
        const SAttr& attr = skill->attrs.front();
        int value = attr.param_value(skill_level);
        int growth = attr.param4;
        if (attr.param1 == kHundredthsAttr) {
            // This is integer division, so a stored 1250 is shown as 12.
            value /= kPercent;
            growth /= kPercent;
        }
        skills += Colored(role, skill->name) + Replaced(skill->desc, value, growth);
    }
    SetText(info_->Child("bat_skill/desc"), skills);
    SetText(info_->Child("halo_skill/Label"), "Lv." + std::to_string(skill_level));
    // The battle skill counts from the role's colour: a role of colour 3 at level 5 has it at 5 -
    // 3 + 1 = 3.
    SetText(info_->Child("bat_skill/Label"), "Lv." + std::to_string(skill_level - role.color + 1));
    ShowPropertyValue(*info_, role, stat_level);
}

// Each growing stat is drawn as a share of what the same role reaches at the top level. With base
// 100, growth 10, level 3 and a top level of 11, the value is 120 of 200 and the bar stands at
// 0.6. Speed and range do not grow with the level and use fixed scales.
void RolePanel::ShowPropertyValue(Object& info, const t_role& role, int level) const {
    const auto stat = [&](const char* bar, int base, int growth) {
        const int value = base + growth * (level - 1);
        const int top = base + growth * (Config::max_role_lev - 1);
        SetBar(info.Child(bar), top != 0 ? static_cast<float>(value) / static_cast<float>(top) : 0,
               std::to_string(value));
    };
    stat("hp_slider", role.hp, role.hp_add);
    stat("atk_slider", role.atk, role.atk_add);
    stat("def_slider", role.def, role.def_add);
    SetBar(info.Child("speed_value"), static_cast<float>(role.speed) / kSpeedScale,
           Shortest(static_cast<float>(role.speed) / kPercent));
    SetBar(info.Child("atk_range"), static_cast<float>(role.range) / kRangeScale,
           Shortest(static_cast<float>(role.range) / kPercent));
}

// The craft and upgrade views share one up_slider, so each of them must call this, also with
// false, to clear what the other left.
void RolePanel::ShowReadiness(bool ready) const {
    Object& bar = operate_->Child("up_slider");
    Sprite& effect = bar.Get<Sprite>("effec");
    effect.SetSprite(ready ? "lizi" : "lizi3");
    bar.Get<engine::Animator>().Play(ready ? "role_up" : "role_normal");
}

void RolePanel::InitHECHENGPanel(const t_role& role) {
    for (const char* area : {"upgrade_panel", "craft_panel", "battle_panel"})
        SetActive(operate_->Child(area), false);
    Object& bar = operate_->Child("up_slider");
    // The shared bar starts out blue because an earlier role may have left it green; it turns
    // green again below only when the role can be had now.
    bar.Get<Sprite>("arrow").SetSprite(kBlueArrow);
    bar.Get<Sprite>("fg").SetSprite(kBlueFill);
    SetActive(bar.Child("arrow"), true);
    SetActive(operate_->Child("full_tip"), false);
    const int fragments = Fragments(role);
    const int cost = role.suipian_cost;
    Object& button = operate_->Child("craft_panel/craft_btn");
    Sprite& sprite = button.Get<Sprite>();
    sprite.SetSprite("b1_green");
    SetActive(button, true);
    SetActive(operate_, true);

    bool ready = false;
    const float share = cost != 0 ? static_cast<float>(fragments) / static_cast<float>(cost) : 1;
    bar.Get<ProgressBar>().SetValue(share);
    switch (role.get_type) {
        case t_role::kByFragments:
            SetTextKey(button.Child("Label"), "RolePanel_007");
            SetText(bar.Child("Label"), Ratio(fragments, cost));
            ready = fragments >= cost;
            // The grey button still takes clicks; HECHENG then answers with a notice instead of a
            // request.
            if (!ready) sprite.SetSprite("b1_gray");
            break;
        case t_role::kByAccountLevel:
            SetTextKey(button.Child("Label"), "RolePanel_008");
            if (self::player->level() < cost) {
                sprite.SetSprite("b1_gray");
                SetText(bar.Child("Label"), FormatKey("RolePanel_002", cost));
            } else {
                SetTextKey(bar.Child("Label"), "RolePanel_003");
                ready = true;
            }
            break;
        // For this and the two cases below `ready` stays false: the bar keeps its blue look while
        // the button stays green, since it leads to the place where the role is had.
        case t_role::kByShop:
            SetTextKey(button.Child("Label"), "RolePanel_009");
            SetTextKey(bar.Child("Label"), "RolePanel_004");
            break;
        case t_role::kByFirstRecharge:
            SetTextKey(button.Child("Label"), "RolePanel_010");
            SetTextKey(bar.Child("Label"), "RolePanel_005");
            break;
        case t_role::kByVipCard:
            SetTextKey(button.Child("Label"), "RolePanel_010");
            SetTextKey(bar.Child("Label"), "RolePanel_006");
            break;
        default:
            break;
    }
    if (ready) {
        bar.Get<Sprite>("arrow").SetSprite(kGreenArrow);
        bar.Get<Sprite>("fg").SetSprite(kGreenFill);
    }
    ShowReadiness(ready);
    SetActive(operate_->Child("craft_panel"), true);
}

void RolePanel::InitUpgradePanel(const t_role& role, const kez::role_t& owned) {
    SetActive(operate_->Child("craft_panel"), false);
    // Hidden first and shown again only when there is a next level, so a role at its top level
    // keeps no upgrade button.
    SetActive(operate_->Child("upgrade_panel"), false);
    Object& bar = operate_->Child("up_slider");
    bar.Get<Sprite>("arrow").SetSprite(kBlueArrow);
    bar.Get<Sprite>("fg").SetSprite(kBlueFill);
    SetActive(operate_->Child("full_tip"), false);
    const int fragments = Fragments(role);
    bool ready = false;
    if (const auto next = NextCost(role, owned.level())) {
        if (fragments >= next->fragments) {
            bar.Get<Sprite>("arrow").SetSprite(kGreenArrow);
            bar.Get<Sprite>("fg").SetSprite(kGreenFill);
            // Fragments decide the colour of the bar, while readiness needs the gold as well, as
            // in the list row.
            ready = self::player->gold() >= next->gold;
        }
        SetBar(bar,
               next->fragments != 0 ? static_cast<float>(fragments) / static_cast<float>(next->fragments) : 1,
               Ratio(fragments, next->fragments));
        SetActive(operate_->Child("upgrade_panel"), true);
        SetActive(bar.Child("arrow"), true);
    } else {
        SetActive(bar.Child("arrow"), false);
        SetActive(operate_->Child("full_tip"), true);
        // Without a next level there is no cost to compare with, so the label gives the plain
        // number of fragments left over.
        SetBar(bar, 1, std::to_string(fragments));
    }
    SetActive(operate_, true);
    ShowReadiness(ready);
}

void RolePanel::InitbattlePanel(const kez::role_t& owned) {
    Object& area = operate_->Child("battle_panel");
    SetActive(operate_->Child("craft_panel"), false);
    // The deploy button and the deployed mark exclude each other, so a role already in use cannot
    // be sent again from here.
    SetActive(area.Child("battle_btn"), !IsDeployed(owned));
    SetActive(area.Child("battle_tip"), IsDeployed(owned));
    SetActive(area, true);
}

void RolePanel::InitDetailPanel(const t_role& role, const kez::role_t& owned) {
    Object& icon = detail_->Child("role_icon");
    icon.Child("icon").DestroyChildren();
    IconPanel::Instance->ModifyIcon(&icon, role.icon, role.color);
    const Ref<Label> name = detail_->Get<Label>("name");
    name->SetText(role.name);
    IconPanel::InitQualityLabel(name, role.color % IconPanel::kSpecialQuality);
    SetActive(icon.Child("battle_tip"), IsDeployed(owned));

    const int level = owned.level();
    const auto grows = [&](const char* row, int base, int growth) {
        // The two columns show the stat now and the stat after the level-up, not the difference.
        // Base 100 with growth 10 at level 3 gives 120 and 130.
        SetText(detail_->Child(std::string(row) + "/Label"), std::to_string(base + growth * (level - 1)));
        SetText(detail_->Child(std::string(row) + "/add"), std::to_string(base + growth * level));
    };
    grows("hp_value", role.hp, role.hp_add);
    grows("atk_value", role.atk, role.atk_add);
    grows("def_value", role.def, role.def_add);
    SetText(detail_->Child("halo_skill/Label"), "Lv." + std::to_string(level));
    SetText(detail_->Child("halo_skill/add"), "Lv." + std::to_string(level + 1));
    SetText(detail_->Child("bat_skill/Label"), "Lv." + std::to_string(level - role.color + 1));
    SetText(detail_->Child("bat_skill/add"), "Lv." + std::to_string(level - role.color + 2));

    // CheckDetail opens this panel only when a next level exists, so the default cost is just a
    // fallback.
    const rules::LevelCost next = NextCost(role, level).value_or(rules::LevelCost{});
    // The button's colour reflects the fragments only; missing gold shows in the colour of the
    // price below.
    detail_->Get<Sprite>("up_btn").SetSprite(Fragments(role) < next.fragments ? "b1_gray" : "b1_green");
    const bool short_of_gold = self::player->gold() < next.gold;
    SetText(detail_->Child("gold_cost/Label"),
            (short_of_gold ? "[e04b4d]" : "[fcf36d]") + std::to_string(next.gold));
    // Previews the next level: a role at level 3 shows four stars with the fourth blinking.
    UpdateLevelStar(icon, level + 1, true);
    GUIRoot::UIEffectScalePos(*detail_, true, GUIRoot::kBounce);
    SetActive(detail_, true);
}

void RolePanel::CheckDetail() {
    const t_role* role = Config::get_t_role(cur_role_id_);
    const self::RolePtr owned = self::get_role_id(cur_role_id_);
    if (role && owned && NextCost(*role, owned->level())) InitDetailPanel(*role, *owned);
}

void RolePanel::Batlle() {
    if (panel_state_ != kRoleView) return;
    const self::RolePtr owned = self::get_role_id(cur_role_id_);
    if (!owned) return prompts::ShowNoticeKey("RolePanel_015");
    cmsg_role_on request;
    request.set_role_guid(owned->guid());
    // Nothing changes locally yet; the role counts as deployed once SMSG_ROLE_ON has run.
    GameTcp::Send(opclient_t::CMSG_ROLE_ON, request, {opclient_t::SMSG_ROLE_ON});
}

// Tests the price before sending, and names the shortage in a notice if there is one. Whatever the
// outcome, the detail panel closes; fragments and gold are booked only when the reply arrives.
void RolePanel::Upgrade() {
    if (panel_state_ != kRoleView) return;
    const t_role* role = Config::get_t_role(cur_role_id_);
    const self::RolePtr owned = self::get_role_id(cur_role_id_);
    if (role && owned) {
        switch (rules::LevelUpShortage(*self::player, *role, owned->level(), self::get_out_attr)) {
            case rules::LevelShortage::kNone: {
                cmsg_role_levelup request;
                request.set_role_guid(owned->guid());
                GameTcp::Send(opclient_t::CMSG_ROLE_LEVELUP, request, {opclient_t::SMSG_ROLE_LEVELUP});
                break;
            }
            case rules::LevelShortage::kFragments:
                prompts::ShowNoticeKey("RolePanel_011");
                break;
            case rules::LevelShortage::kGold:
                prompts::ShowNoticeKey("RolePanel_012");
                break;
            case rules::LevelShortage::kTopLevel:
                break;
        }
    }
    CloseDetail();
}

// Acts on the craft button according to how the role is obtained. The meaning of suipian_cost
// follows the get type: a number of fragments in one case, an account level in another.
void RolePanel::HECHENG() {
    if (panel_state_ != kRoleView) return;
    const t_role* role = Config::get_t_role(cur_role_id_);
    if (!role) return;
    switch (role->get_type) {
        case t_role::kByShop:
            GUIRoot::ShowGUI("BuyPanel",
                             {role->suipian_cost, std::vector<std::string>{"RolePanel", "BackPanel"},
                              Action{this, &RolePanel::BuyRoleFinish}});
            return;
        case t_role::kByAccountLevel:
            if (self::player->level() < role->suipian_cost) {
                return prompts::ShowNotice(FormatKey("RolePanel_014", role->suipian_cost));
            }
            CloseWithBar();
            // The required account level is passed on, so the level screen opens with that level
            // chosen, where the role can be claimed.
            GUIRoot::ShowGUI("LevelTask", {role->suipian_cost});
            return;
        case t_role::kByFragments:
            if (Fragments(*role) < role->suipian_cost) return prompts::ShowNoticeKey("RolePanel_013");
            {
                cmsg_role_hecheng request;
                request.set_role_id(role->id);
                GameTcp::Send(opclient_t::CMSG_ROLE_HECHENG, request, {opclient_t::SMSG_ROLE_HECHENG});
            }
            return;
        default: {
            // Roles had by other means are not obtained on this screen, so it closes and the hall
            // is told which get type was wanted.
            const int get_type = role->get_type;
            CloseWithBar();
            GUIRoot::ShowGUI("HallPanel", {});
            if (HallPanel::Instance) HallPanel::Instance->RoleToHall(get_type);
        }
    }
}

void RolePanel::BuyRoleFinish() {
    const t_role* role = Config::get_t_role(cur_role_id_);
    const self::RolePtr owned = self::get_role_id(cur_role_id_);
    // If the role is still not owned when the purchase ends, the craft view stays as it was.
    if (!role || !owned) return;
    InitUpgradePanel(*role, *owned);
    InitbattlePanel(*owned);
}

void RolePanel::RefreshRoleView(bool information) {
    const t_role* role = Config::get_t_role(cur_role_id_);
    const self::RolePtr owned = self::get_role_id(cur_role_id_);
    if (!role || !owned) return;
    if (information) InitRoleInf(*role, owned);
    InitUpgradePanel(*role, *owned);
    InitbattlePanel(*owned);
}

void RolePanel::SMSG_ROLE_ON() {
    if (panel_state_ != kRoleView) return;
    const self::RolePtr owned = self::get_role_id(cur_role_id_);
    if (!owned) return;
    // Booked before the repaint, because both Init calls below decide the deployed mark by
    // comparing guids with the player's role_on.
    self::role_on(owned);
    const t_role* role = Config::get_t_role(cur_role_id_);
    if (role) InitRoleInf(*role, owned);
    InitbattlePanel(*owned);
    StoreHooks::show_tip();
}

void RolePanel::SMSG_ROLE_LEVELUP() {
    if (panel_state_ != kRoleView) return;
    const t_role* role = Config::get_t_role(cur_role_id_);
    const self::RolePtr owned = self::get_role_id(cur_role_id_);
    if (!role || !owned) return;
    // The reply names no role and no price: it is for the level-up that was tested before sending.
    const auto cost = NextCost(*role, owned->level());
    if (!cost) return;
    // Fragments and gold are tested again, since either may have changed between the request and
    // its reply.
    const bool affordable = Fragments(*role) >= cost->fragments && self::player->gold() >= cost->gold;
    if (!affordable) {
        // The purse changed since; the server has booked what it charged and will say so. Nothing more is
        // shown for a level-up whose price is not in hand.
        self::role_upgrage(owned);
        self::add_all_type_num(rules::kProgressRoleLevelUp, 1);
        platform::_instance().on_game_user_upgrade(owned->level());
        return;
    }
    // The cost was worked out from the level before the rise; asking NextCost after this call
    // would give the price of the following level.
    rules::LevelUp(*self::player, *role, *owned, *cost);
    // NextCost depends on these attributes, so they are recomputed before RefreshRoleView paints
    // the next price.
    self::calc_out_attr();
    StoreHooks::refresh_money();
    platform::_instance().on_game_user_upgrade(owned->level());
    ShowEffect();
    self::check_role();
    RefreshRoleView(true);
    LuaAchieve::RoleStarLevelUp();
}

void RolePanel::ShowEffect() {
    Object& effect = LuaHelper::GetResManager()->CreateEffect("Unit_createCharacter", false);
    effect.SetParent(LuaHelper::GetResManager()->UnitRoot());
    // The local transform is reset after parenting, so the effect sits exactly on the unit root.
    effect.SetLocalPosition({});
    effect.SetLocalEulerAngles({});
    effect.SetLocalScale(Vec3(1));
    effect.DestroyAfter(kEffectSeconds);
}

void RolePanel::SMSG_ROLE_HECHENG(const smsg_role_hecheng& reply) {
    if (panel_state_ != kRoleView) return;
    // The role is copied out of the reply because it is handed on to the player's roles and to the
    // pop-up.
    const auto role = std::make_shared<kez::role_t>(reply.role());
    const t_role* row = Config::get_t_role(cur_role_id_);
    // Must be read before add_role, after which the role would count as owned.
    const bool had = self::get_role_id(role->template_id()) != nullptr;
    self::add_role(role);
    // Fragments are taken only for a newly gained role and only when they cover the cost: 50
    // fragments at a cost of 40 leave 10.
    if (row && !had && Fragments(*row) >= row->suipian_cost) {
        self::delete_item_num(row->suipian_id, row->suipian_cost);
        RefreshRoleView(true);
        LuaAchieve::RoleAmountChange(true);
    }
    self::check_role();
    // The pop-up appears for a role already owned too. It hides this screen and the back bar, and
    // shows them again when it closes.
    GUIRoot::ShowGUI("RoleGetPanel",
                     {std::vector<self::RolePtr>{role}, std::vector<std::string>{"RolePanel", "BackPanel"}});
}

}  // namespace game
