/*
 * Keeps one bar over each unit, with its health, name and, for players, level, energy and medal.
 * The `add_` methods clone a template through `Add`, which files the bar under the unit's guid and
 * registers it with the scene's widget pool to follow the unit's view. `update_min_pro` then runs
 * over all bars at three rates: visibility and medals once per few battle frames, values once per
 * new battle frame, and the health trail on every call. `del_min_pro` undoes both the filing and
 * the registration.
 */
#include "game/battle_view/hud/overhead_bars.h"

#include <algorithm>

#include "engine/ui/picture_room.h"
#include "game/battle/battle_operation.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/hud_texts.h"
#include "game/battle_view/hud/standings.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr float kLift = 1;
constexpr float kBodyHeight = 1.5f;
constexpr float kBossHeight = 3;
constexpr int kOwnDepth = -1;

constexpr char kAllyFill[] = "zdxt_004";
constexpr char kEnemyFill[] = "zdxt_005";
constexpr const char* kMedals[] = {"mc_one", "mc_two", "mc_three"};

constexpr int kHealthPerTick = 250;
/// More would merge into one stripe, and a join may claim any number of hit points.
constexpr int kMostTicks = 100;
constexpr char kTickName[] = "jg_copy";
constexpr float kTrailPerSecond = 0.5f;
constexpr int kFramesPerVisibilityCheck = 5;

bool ShouldShowBar(const BattleAnimal& bp) {
    // Before there is a local player the sight test is skipped, and only death and the model
    // decide.
    return !bp.is_die && (!BattlePlayers::me || BattleOperation::can_see(*BattlePlayers::me, &bp)) &&
           IsModelVisible(bp);
}

}  // namespace

OverheadBars::OverheadBars(BattlePanel& hud, Standings& standings)
    : standings_(standings),
      hp_panel_(hud.Child("bottomleft/hp_panel")),
      min_pro_(hp_panel_->Child("min_pro")),
      monster_pro_(hp_panel_->Child("monster_pro")),
      boss_pro_(hp_panel_->Child("boss_pro")) {}

void OverheadBars::add_min_pro(BattleAnimalPlayer& bp) {
    xt_info& bar = Add(*min_pro_, bp, kBodyHeight);
    // The local player's bar keeps the fill of its template.
    if (!bp.is_local()) {
        bar.hp->fill_sprite().SetSprite(bp.player.camp == BattlePlayers::self_camp ? kAllyFill : kEnemyFill);
    }
    // In a team battle the name is followed by the team in its colour, such as "[5AB0F0](Blue
    // Jays)".
    const std::string team = IsTeamBattle() ? InBrackets(TeamName(bp.player.camp)) : "";
    bar.obj->Get<Label>("name").SetText(ScriptText(bp.player.name + team));
    for (int i = 1; i <= kEnergyCells; ++i) {
        const Object& cell = bar.obj->Child(fmt::format("pow_bg/pow_{}", i));
        bar.powerList.push_back({cell.Get<ProgressBar>(), cell.Get<TweenAlpha>("border")});
    }
}

void OverheadBars::Prepare() {
    for (const Ref<Object>& model : {min_pro_, monster_pro_, boss_pro_}) {
        Sprite& fill = model->Get<ProgressBar>("bg/hp").fill_sprite();
        const std::string shown = fill.sprite_name();
        // Whether a bar needs the ally's or the enemy's fill is known only once its unit joins, so
        // every template is drawn with both.
        for (const char* other : {kAllyFill, kEnemyFill}) {
            fill.SetSprite(other);
            engine::ui::PictureRoom::Prepare(*model);
        }
        fill.SetSprite(shown);
    }
}

void OverheadBars::add_monster_min_pro(BattleAnimalMonster& bp) {
    AddCreature(*monster_pro_, bp, kBodyHeight);
}

void OverheadBars::add_min_boss_pro(BattleAnimalBoss& bp) { AddCreature(*boss_pro_, bp, kBossHeight); }

void OverheadBars::AddCreature(const Object& model, BattleAnimal& bp, float height) {
    const xt_info& bar = Add(model, bp, height);
    bar.hp->fill_sprite().SetSprite(kEnemyFill);
    bar.obj->Get<Label>("name").SetText(bp.animal.name);
    bar.obj->Child("team_name").SetActive(false);
    bar.obj->Child("bg1").SetActive(false);
}

OverheadBars::xt_info& OverheadBars::Add(const Object& model, BattleAnimal& bp, float height) {
    // A unit that is added again gets a new bar. The old one must go first, as `emplace` would
    // keep the existing entry and drop the new bar.
    del_min_pro(bp.animal.guid);
    xt_info bar(model.Clone(hp_panel_), bp);
    bar.obj->SetName(bp.animal.guid);
    // The local player's bar has a depth of its own; the others take turns through the cycle.
    bar.obj->Get<Panel>().SetDepth(bp.is_local() ? kOwnDepth : hp_depth_.Take());

    BattleScene& scene = Battle::scene();
    bar.objid = scene.pool().add(bar.obj);
    // Without a view there is nothing to follow, and the bar is made but not tied to a unit.
    if (const UnitView* view = scene.ViewOf(bp))
        scene.pool().set_type1(bar.objid, view->objid, kLift, height);
    // The reference stays valid while other bars come and go, until this one is deleted.
    return min_pro_map_.emplace(bp.animal.guid, std::move(bar)).first->second;
}

void OverheadBars::del_min_pro(const std::string& guid) {
    // `clear_min_pro` passes the key inside the entry itself. Extracting keeps that entry, and so
    // the key, alive until the end of this function. An unknown guid is ignored.
    const auto entry = min_pro_map_.extract(guid);
    if (!entry) return;
    Battle::scene().pool().remove(entry.mapped().objid);
    entry.mapped().obj->Destroy();
}

void OverheadBars::clear_min_pro() {
    while (!min_pro_map_.empty()) del_min_pro(min_pro_map_.begin()->first);
}

Ref<Object> OverheadBars::BarOf(const std::string& guid) const {
    const auto found = min_pro_map_.find(guid);
    return found == min_pro_map_.end() ? nullptr : found->second.obj;
}

void OverheadBars::update_min_pro() {
    // Counting periods, not multiples, keeps a slow display from stepping over every fifth frame.
    const int last = std::exchange(last_update_min_pro_zhen, BattlePlayers::zhen);
    const bool is_new_frame = last != BattlePlayers::zhen;
    // Going from frame 4 to 6 changes the quotient from 0 to 1, so the check is due although 5 was
    // never seen; from 6 to 9 it stays 1.
    const bool is_check_due =
        last / kFramesPerVisibilityCheck != BattlePlayers::zhen / kFramesPerVisibilityCheck;

    for (auto& [guid, bar] : min_pro_map_) {
        // Visibility comes first. A check is due only on a new battle frame, so a bar that has
        // just appeared gets fresh values in the same pass.
        if (is_check_due) bar.obj->SetActive(ShouldShowBar(*bar.bp));
        if (!bar.obj->active()) continue;
        if (is_new_frame) {
            bar.ShowHealth();
            if (const BattleAnimalPlayer* player = bar.bp->as_player()) {
                bar.ShowLevel(*player);
                bar.ShowEnergy(player->player.cost);
            }
        }
        // Outside the test for a new frame, so that the trail glides between battle frames too.
        bar.MoveTrail();
        if (is_check_due) ShowMedal(bar);
    }
}

void OverheadBars::ShowMedal(const xt_info& bar) {
    // Medals need a battle of single players with at least three of them; otherwise the rank of -1
    // hides the icon.
    const bool competes = bar.bp->as_player() && !IsTeamBattle() && BattlePlayers::players_list.size() > 2;
    const int rank = competes ? standings_.get_rank_by_guid(bar.bp->animal.guid) : -1;
    const bool has_medal = rank >= 1 && rank <= std::ssize(kMedals);
    bar.icon->object().SetActive(has_medal);
    if (has_medal) bar.icon->SetSprite(kMedals[rank - 1]);
}

OverheadBars::xt_info::xt_info(Object& bar, BattleAnimal& owner)
    : obj(bar),
      bp(owner.shared_from_this()),
      hp(bar.Get<ProgressBar>("bg/hp")),
      hpbg(bar.Get<ProgressBar>("bg/hpbg")),
      expp(bar.Get<Sprite>("bg1/exp")),
      level(bar.Get<Label>("bg1/level")),
      level_icon_obj(bar.Child("bg1/max_level_icon")),
      icon(bar.Get<Sprite>("icon")) {
    // From 0 the first `MoveTrail` lifts the trail straight to the current health, so a new bar
    // shows no loss.
    hpbg->SetValue(0);
}

float OverheadBars::xt_info::health() const {
    // The lower bound of 1 avoids a division by zero.
    return static_cast<float>(bp->animal.hp) / static_cast<float>(std::max(bp->attr->max_hp(), 1));
}

void OverheadBars::xt_info::ShowHealth() {
    // Ticks are cloned widgets, so they are laid out again only when the maximum changes.
    if (const int max_hp = bp->attr->max_hp(); max_hp != last_max_hp) LayOutTicks(max_hp);
    hp->SetValue(health());
}

void OverheadBars::xt_info::LayOutTicks(int max_hp) {
    last_max_hp = max_hp;
    Object& bg = obj->Child("bg");
    // Old ticks are told from the bar's other parts by their name. They go before the limit is
    // tested, so that a maximum above it leaves none behind.
    for (const Ref<Object>& child : bg.children()) {
        if (child->name() == kTickName) child->Destroy();
    }
    if (max_hp > kMostTicks * kHealthPerTick) return;
    // Along the health bar's fill, which is centred on the bar.
    const float width = bg.Get<Widget>("hp/fill").size().x;
    const float left = bg.Child("hp").local_position().x - width / 2;
    // A maximum of 1000 gives ticks at 250, 500 and 750, a quarter of the width apart; the end of
    // the bar gets none.
    for (int mark = kHealthPerTick; mark < max_hp; mark += kHealthPerTick) {
        Object& tick = bg.Child("jg").Clone(bg);
        tick.SetName(kTickName);
        tick.SetLocalPosition({left + width * static_cast<float>(mark) / static_cast<float>(max_hp), 0, 0});
        tick.SetActive(true);
    }
}

void OverheadBars::xt_info::ShowLevel(const BattleAnimalPlayer& player) const {
    // At the top level an icon takes the place of the number.
    const bool is_top = player.player.level == Config::max_battle_level;
    expp->SetFillAmount(static_cast<float>(player.get_exp_per()));
    level_icon_obj->SetActive(is_top);
    level->object().SetActive(!is_top);
    level->SetText(std::to_string(player.player.level));
}

void OverheadBars::xt_info::ShowEnergy(int energy) const {
    bool one_filled = false;
    for (const power_unit& cell : powerList) {
        const bool is_full = energy >= BattlePlayers::POWERUP;
        // Must be read before the light is switched below, since a light that is still off is what
        // marks a cell as newly filled.
        one_filled |= is_full && !cell.light->object().active();
        cell.light->object().SetActive(is_full);
        cell.power->SetValue(static_cast<float>(energy) / BattlePlayers::POWERUP);
        // Each cell takes its share and passes on the rest: with two and a half shares the cells
        // are given 2.5, 1.5 and 0.5, and the first two light up.
        energy -= BattlePlayers::POWERUP;
    }
    // Restarted together, so that the cells pulse in step.
    if (one_filled) {
        for (const power_unit& cell : powerList) cell.light->Play();
    }
}

void OverheadBars::xt_info::MoveTrail() const {
    // After a hit the trail sinks by half a bar per second, so a fall from 1 to 0.4 takes 1.2
    // seconds. It is never below the health, so healing lifts it at once.
    hpbg->SetValue(std::max(health(), hpbg->value() - kTrailPerSecond * Time::real_delta()));
}

}  // namespace game
