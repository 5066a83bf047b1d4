/*
 * Fills the eight static tables that tune a battle and answers lookups by key from them. A parser
 * empties its map, then adds and fills an entry for a row; values that need a special bound or
 * form repeated groups are left out of the column list and read separately. Four parsers also keep
 * a running maximum of the level or id, and the item parser collects pointers to the ability
 * balls. Those pointers lead into t_battle_items and last only until it is loaded again.
 */
#include "game/data/tables/battle_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

// The t_battle_item type whose rows are gathered in t_battle_ability_ball.
constexpr int kAbilityBall = 3;

}  // namespace

OrderedMap<int, t_battle_exp> BattleTables::t_battle_exps;
// Stays 1 for an empty table, as does max_pf_level; the other two maxima fall to 0.
int BattleTables::max_battle_level = 1;
OrderedMap<int, t_bodysize> BattleTables::t_bodysizes;
int BattleTables::max_score_level = 0;
OrderedMap<int, t_battle_item> BattleTables::t_battle_items;
std::vector<const t_battle_item*> BattleTables::t_battle_ability_ball;
OrderedMap<int, t_battle_buff> BattleTables::t_battle_buffs;
OrderedMap<int, t_battle_attr> BattleTables::t_battle_attrs;
OrderedMap<int, t_battle_item_pos> BattleTables::t_battle_refresh_items;
OrderedMap<int, t_hp_recover> BattleTables::t_hp_recovers;
int BattleTables::max_score_buff_id = 0;
OrderedMap<int, t_scarf> BattleTables::t_scarfs;
int BattleTables::max_pf_level = 1;

// As with the other getters, null when no row has that key; the pointer is good until the table is
// reloaded.
const t_battle_exp* BattleTables::get_t_battle_exp(int level) { return t_battle_exps.Find(level); }
const t_bodysize* BattleTables::get_t_bodysize(int id) { return t_bodysizes.Find(id); }
const t_battle_item* BattleTables::get_t_battle_item(int id) { return t_battle_items.Find(id); }
const t_battle_buff* BattleTables::get_t_battle_buff(int id) { return t_battle_buffs.Find(id); }
const t_battle_attr* BattleTables::get_t_battle_attr(int id) { return t_battle_attrs.Find(id); }
const t_hp_recover* BattleTables::get_t_hp_recover(int id) { return t_hp_recovers.Find(id); }
const t_scarf* BattleTables::get_t_scarf(int id) { return t_scarfs.Find(id); }

void BattleTables::parse_t_battle_exp(const TableSource& source) {
    constexpr Columns columns{&t_battle_exp::level,     &t_battle_exp::exp,    &t_battle_exp::gexp,
                              &t_battle_exp::bexp,      &t_battle_exp::bscore, Skip{},
                              &t_battle_exp::max_dis,   &t_battle_exp::huifu,  &t_battle_exp::item_num2,
                              &t_battle_exp::item_rate2};
    t_battle_exps.Clear();
    // Without this reset, a reload that goes from 30 levels to 20 would go on reporting 30.
    max_battle_level = 1;
    for (const Row& row : Table(source, "t_battle_exp")) {
        t_battle_exp& step = row.AddTo(t_battle_exps);
        row.Read(step, columns);
        // Uses bexp, so Read must come first: bexp 40 puts the lower bound at 1, while bexp 0
        // leaves it at 0.
        step.max_bl = row.IntFrom(step.bexp > 0 ? 1 : 0, 5);  // Pieces of size 0 would never use up the drop.
        // Taking the maximum rather than the last row makes the order irrelevant: levels listed as
        // 1, 3, 2 still give 3.
        max_battle_level = std::max(max_battle_level, step.level);
    }
}

void BattleTables::parse_t_bodysize(const TableSource& source) {
    constexpr Columns columns{&t_bodysize::id, &t_bodysize::score, &t_bodysize::scale, &t_bodysize::dis,
                              &t_bodysize::snowsize};
    t_bodysizes.Clear();
    max_score_level = 0;
    for (const Row& row : Table(source, "t_bodysize")) {
        t_bodysize& size = row.AddTo(t_bodysizes);
        row.Read(size, columns);
        max_score_level = std::max(max_score_level, size.id);
    }
}

void BattleTables::parse_t_battle_item(const TableSource& source) {
    // Only desc is translated, which needs t_lang loaded beforehand; name is stored as the table
    // has it.
    constexpr Columns columns{&t_battle_item::id,
                              &t_battle_item::name,
                              &t_battle_item::type,
                              &t_battle_item::effect,
                              &t_battle_item::geffect,
                              &t_battle_item::skill,
                              &t_battle_item::max,
                              Skip{},
                              Translated(&t_battle_item::desc),
                              &t_battle_item::icon,
                              &t_battle_item::param1,
                              &t_battle_item::param2};
    t_battle_items.Clear();
    // Emptied with the map, whose entries it points at.
    t_battle_ability_ball.clear();
    for (const Row& row : Table(source, "t_battle_item")) {
        t_battle_item& item = row.AddTo(t_battle_items);
        row.Read(item, columns);
        // The type is known only after Read. The address stays good only while OrderedMap leaves
        // entries in place as later rows are added.
        if (item.type == kAbilityBall) t_battle_ability_ball.push_back(&item);
    }
}

void BattleTables::parse_t_battle_buff(const TableSource& source) {
    // Columns 6 to 17 hold four attribute changes of three columns each, 4 x 3 = 12, which the
    // loop reads through Groups. With them skipped, time comes from column 18.
    constexpr Columns columns{&t_battle_buff::id,
                              &t_battle_buff::name,
                              &t_battle_buff::effect_type,
                              &t_battle_buff::effect,
                              &t_battle_buff::effect_end,
                              &t_battle_buff::effect_bone,
                              Skip{12},
                              &t_battle_buff::time};
    t_battle_buffs.Clear();
    for (const Row& row : Table(source, "t_battle_buff")) {
        t_battle_buff& buff = row.AddTo(t_battle_buffs);
        row.Read(buff, columns);
        // The first column of a group is x: 6, 9, 12 or 15. Groups that kPositive turns away add
        // nothing, so attr holds four changes at most.
        for (const int x : row.Groups(6, 4, 3, Keep::kPositive)) {
            buff.attr.push_back({row.Int(x), row.Int(x + 1), row.Int(x + 2)});
        }
    }
}

void BattleTables::parse_t_battle_attr(const TableSource& source) {
    // After id and the three skipped columns, isBadState comes from column 4.
    constexpr Columns columns{&t_battle_attr::id, Skip{3}, &t_battle_attr::isBadState, &t_battle_attr::icon,
                              &t_battle_attr::icon_bg};
    t_battle_attrs.Clear();
    for (const Row& row : Table(source, "t_battle_attr")) {
        t_battle_attr& attr = row.AddTo(t_battle_attrs);
        row.Read(attr, columns);
    }
}

void BattleTables::parse_t_battle_item_pos(const TableSource& source) {
    // These members take columns 0 to 5, which is why the groups of choices start at 6.
    constexpr Columns columns{&t_battle_item_pos::id,      &t_battle_item_pos::name,
                              &t_battle_item_pos::pos_x,   &t_battle_item_pos::pos_y,
                              &t_battle_item_pos::max_dis, &t_battle_item_pos::max_amount};
    t_battle_refresh_items.Clear();
    for (const Row& row : Table(source, "t_battle_item_pos")) {
        t_battle_item_pos& area = row.AddTo(t_battle_refresh_items);
        row.Read(area, columns);
        // Twelve groups of four columns: x runs 6, 10 and so on up to 50, and the last group ends
        // at column 53. kAll keeps the empty ones, so a choice's index in bts matches its place in
        // the row.
        for (const int x : row.Groups(6, 12, 4, Keep::kAll)) {
            area.bts.push_back({row.Int(x), row.Text(x + 1), row.Int(x + 2), row.Int(x + 3)});
        }
    }
}

void BattleTables::parse_t_hp_recover(const TableSource& source) {
    // The upper bound is exclusive, so neighbouring tiers can share a number: with 0 to 100 and
    // 100 to 200, a score of 100 falls only in the second.
    constexpr Columns columns{&t_hp_recover::id, &t_hp_recover::min_score, &t_hp_recover::max_score,
                              &t_hp_recover::buff_id};
    t_hp_recovers.Clear();
    max_score_buff_id = 0;
    for (const Row& row : Table(source, "t_hp_recover")) {
        t_hp_recover& tier = row.AddTo(t_hp_recovers);
        row.Read(tier, columns);
        // Despite the name, this is the greatest tier id, as taken by get_t_hp_recover, and not a
        // buff_id.
        max_score_buff_id = std::max(max_score_buff_id, tier.id);
    }
}

void BattleTables::parse_t_scarf(const TableSource& source) {
    constexpr Columns columns{&t_scarf::id, &t_scarf::min, &t_scarf::max, &t_scarf::pf_name};
    t_scarfs.Clear();
    max_pf_level = 1;
    for (const Row& row : Table(source, "t_scarf")) {
        t_scarf& scarf = row.AddTo(t_scarfs);
        row.Read(scarf, columns);
        // The id doubles as the cape's level here: ids 1 to 5 give 5.
        max_pf_level = std::max(max_pf_level, scarf.id);
    }
}

}  // namespace game
