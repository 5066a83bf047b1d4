/*
 * Loads five tables of battle opponents from a TableSource into static maps, which the getters
 * then read by key. A parser empties its map, adds an entry for a row and fills it through a list
 * of members matched to columns by position. Creatures and bosses are also indexed by pointer, in
 * penguinTypeDict and t_boss_list, while the maps go on owning the entries. Loading again ends the
 * life of those entries, so pointers to them must not be kept across a reload.
 */
#include "game/data/tables/ai_tables.h"

#include "game/data/tables/table.h"

namespace game {

OrderedMap<int, t_ai_attr> AiTables::t_ai_attrs;
OrderedMap<int, t_ai_setting> AiTables::t_ai_settings;
OrderedMap<int, t_penguin> AiTables::penguins;
// A type appears here once a creature of it has been read, so a list that is found has at least
// one entry. Config::get_random_t_penguin draws from it on that footing.
OrderedMap<int, std::vector<const t_penguin*>> AiTables::penguinTypeDict;
OrderedMap<int, t_penguin_num> AiTables::t_penguin_nums;
OrderedMap<int, t_boss_attr> AiTables::t_boss_attrs;
std::vector<const t_boss_attr*> AiTables::t_boss_list;

// Like the other getters, gives null for a key the table lacks.
const t_ai_attr* AiTables::get_t_ai_attr(int ai_type) { return t_ai_attrs.Find(ai_type); }
const t_ai_setting* AiTables::get_t_ai_setting(int level) { return t_ai_settings.Find(level); }
const t_penguin* AiTables::get_t_penguin(int id) { return penguins.Find(id); }
const t_boss_attr* AiTables::get_t_boss_attr(int id) { return t_boss_attrs.Find(id); }

void AiTables::parse_t_ai_attr(const TableSource& source) {
    // A member's place in the list is its column, counted from 0: ai_type takes column 0, Skip{}
    // passes over column 1 and attack_p takes column 2. Adding or dropping an entry shifts those
    // after it.
    constexpr Columns columns{&t_ai_attr::ai_type,         Skip{},
                              &t_ai_attr::attack_p,        &t_ai_attr::attack_t,
                              &t_ai_attr::damage_p,        &t_ai_attr::snow_p,
                              &t_ai_attr::fire_p,          &t_ai_attr::exp_t,
                              &t_ai_attr::talent_p,        &t_ai_attr::stand_p,
                              &t_ai_attr::stand_min,       &t_ai_attr::stand_max,
                              &t_ai_attr::charge_attack_p, &t_ai_attr::attack_player_p};
    t_ai_attrs.Clear();
    for (const Row& row : Table(source, "t_ai_attr")) {
        t_ai_attr& ai = row.AddTo(t_ai_attrs);
        row.Read(ai, columns);
    }
}

void AiTables::parse_t_ai_setting(const TableSource& source) {
    constexpr Columns columns{&t_ai_setting::level, &t_ai_setting::low_ai_amount,
                              &t_ai_setting::mid_ai_amount, &t_ai_setting::high_ai_amount};
    t_ai_settings.Clear();
    for (const Row& row : Table(source, "t_ai_setting")) {
        t_ai_setting& setting = row.AddTo(t_ai_settings);
        row.Read(setting, columns);
    }
}

void AiTables::parse_t_penguin(const TableSource& source) {
    // max_bl is the largest piece less 1, so 0 still means pieces of size 1, whereas -1 would mean
    // size 0; hence its lower bound. The translated name needs t_lang loaded beforehand.
    constexpr Columns columns{&t_penguin::id,
                              Skip{},
                              Translated(&t_penguin::name),
                              &t_penguin::type,
                              &t_penguin::role_id,
                              &t_penguin::scale,
                              &t_penguin::view_radius,
                              &t_penguin::exp,
                              NoLessThan(0, &t_penguin::max_bl),
                              &t_penguin::max_dis,
                              &t_penguin::skill_id,
                              &t_penguin::standp,
                              &t_penguin::mint,
                              &t_penguin::maxt,
                              &t_penguin::b_amount,
                              &t_penguin::b_pro};
    penguins.Clear();
    // Must be emptied along with penguins, since its lists point at the entries just removed.
    penguinTypeDict.Clear();
    for (const Row& row : Table(source, "t_penguin")) {
        t_penguin& penguin = row.AddTo(penguins);
        row.Read(penguin, columns);
        // Has to follow Read: until then type is still 0 and the creature would be filed under the
        // wrong key. Creatures 4 and 9, both of type 2, end up together in penguinTypeDict[2]. The
        // stored address relies on OrderedMap keeping entries in place as more are added.
        penguinTypeDict[penguin.type].push_back(&penguin);
    }
}

void AiTables::parse_t_penguin_num(const TableSource& source) {
    constexpr Columns columns{&t_penguin_num::type_id, &t_penguin_num::num};
    t_penguin_nums.Clear();
    for (const Row& row : Table(source, "t_penguin_num")) {
        t_penguin_num& count = row.AddTo(t_penguin_nums);
        row.Read(count, columns);
    }
}

void AiTables::parse_t_boss_attr(const TableSource& source) {
    // Column 16 is passed over because its lower bound depends on bexp; the loop reads it into
    // maxb.
    constexpr Columns columns{&t_boss_attr::id,
                              Skip{},
                              Translated(&t_boss_attr::name),
                              &t_boss_attr::role_id,
                              &t_boss_attr::refresh_t,
                              &t_boss_attr::life_t,
                              &t_boss_attr::body_scale,
                              &t_boss_attr::birth_x,
                              &t_boss_attr::birth_y,
                              &t_boss_attr::def,
                              &t_boss_attr::skill1,
                              &t_boss_attr::skill2,
                              &t_boss_attr::patk_power,
                              &t_boss_attr::xl_power,
                              &t_boss_attr::bexp,
                              &t_boss_attr::bscore,
                              Skip{},
                              &t_boss_attr::max_dis,
                              &t_boss_attr::toukuang_id,
                              &t_boss_attr::buff_id,
                              &t_boss_attr::wt,
                              &t_boss_attr::b_amount,
                              &t_boss_attr::b_pro};
    t_boss_attrs.Clear();
    t_boss_list.clear();
    for (const Row& row : Table(source, "t_boss_attr")) {
        t_boss_attr& boss = row.AddTo(t_boss_attrs);
        row.Read(boss, columns);
        // The bound needs bexp from the Read above. A boss with bexp 50 needs pieces of at least
        // 1; with bexp 0 nothing is dropped and 0 will do.
        boss.maxb = row.IntFrom(boss.bexp > 0 ? 1 : 0, 16);
        // Keeps the bosses in the order of the table's rows.
        t_boss_list.push_back(&boss);
    }
}

}  // namespace game
