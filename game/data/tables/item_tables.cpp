/*
 * Loads six config tables into static maps keyed by id and answers lookups from them. Each parse
 * function describes its table with a Columns list, empties the old contents, then reads every row
 * into a map entry; items, avatars, head frames and fashions also record their ids in a vector
 * beside the map. The lookups by id read the same maps, so they give null until the matching parse
 * has run. The parse functions are protected, which leaves loading to a derived class. A reload
 * clears the map, so pointers handed out earlier dangle and must be looked up again.
 */
#include "game/data/tables/item_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

// Shifts a fragment's colour: quality 3 is stored as 13, so code that wants the quality back has
// to subtract this again.
constexpr int kFragmentColorOffset = 10;

}  // namespace

OrderedMap<int, tdic_resource> ItemTables::t_resource;
OrderedMap<int, tdic_item> ItemTables::t_item;
// Filled in row order beside t_item. The two are cleared and refilled together, or the list would
// name ids that Find no longer knows.
std::vector<int> ItemTables::t_item_ids;
OrderedMap<int, t_avatar> ItemTables::t_avatars;
std::vector<int> ItemTables::t_avatar_ids;
OrderedMap<int, t_toukuang> ItemTables::t_toukuangs;
std::vector<int> ItemTables::t_toukuang_ids;
OrderedMap<int, t_fashion> ItemTables::t_fashions;
std::vector<int> ItemTables::t_fashion_ids;
OrderedMap<int, tdic_biaoqing> ItemTables::t_biaoqing;

const tdic_resource* ItemTables::get_t_resource(int id) { return t_resource.Find(id); }
const tdic_item* ItemTables::get_t_item(int id) { return t_item.Find(id); }
const t_avatar* ItemTables::get_t_avatar(int id) { return t_avatars.Find(id); }
const t_toukuang* ItemTables::get_t_toukuang(int id) { return t_toukuangs.Find(id); }
const t_fashion* ItemTables::get_t_fashion(int id) { return t_fashions.Find(id); }
const tdic_biaoqing* ItemTables::get_t_biaoqing(int id) { return t_biaoqing.Find(id); }

// The map is keyed by avatar id, so a role has to be found by testing role_id on the avatars
// themselves; the cost grows with the table.
const t_avatar* ItemTables::get_t_avatar_id(int role_id) {
    return FindFirst(t_avatars, [&](const t_avatar& avatar) { return avatar.role_id == role_id; });
}

void ItemTables::parse_t_resource(const TableSource& source) {
    // The list is positional: entries stand for columns counted from 0, and Skip{} passes over one
    // that is not kept. Here name is column 2 and icon column 5, so dropping a Skip{} would shift
    // every later field.
    constexpr Columns columns{&tdic_resource::id,
                              Skip{},
                              Translated(&tdic_resource::name),
                              &tdic_resource::color,
                              Skip{},
                              &tdic_resource::icon,
                              &tdic_resource::mid_icon,
                              &tdic_resource::small_icon,
                              Skip{},
                              Translated(&tdic_resource::desc)};
    t_resource.Clear();
    for (const Row& row : Table(source, "t_resource")) {
        tdic_resource& resource = row.ReplaceIn(t_resource);
        row.Read(resource, columns);
    }
}

void ItemTables::parse_t_item(const TableSource& source) {
    constexpr Columns columns{&tdic_item::id,
                              Skip{},
                              Translated(&tdic_item::name),
                              &tdic_item::color,
                              &tdic_item::type,
                              &tdic_item::level,
                              Skip{},
                              Translated(&tdic_item::desc),
                              &tdic_item::icon,
                              &tdic_item::price,
                              &tdic_item::sell_type,
                              &tdic_item::sell,
                              &tdic_item::def1,
                              &tdic_item::def2,
                              &tdic_item::def3,
                              &tdic_item::def4};
    t_item.Clear();
    t_item_ids.clear();
    for (const Row& row : Table(source, "t_item")) {
        tdic_item& item = row.ReplaceIn(t_item);
        row.Read(item, columns);
        // Has to follow Read, which fills both type and color. Items of other types keep the
        // table's colour.
        if (item.type == kItemFragment) item.color += kFragmentColorOffset;
        t_item_ids.push_back(item.id);
    }
}

void ItemTables::parse_t_avatar(const TableSource& source) {
    // The order is the table's, not the struct's: role_id is column 3 and color column 7.
    constexpr Columns columns{&t_avatar::id,
                              Skip{},
                              Translated(&t_avatar::name),
                              &t_avatar::role_id,
                              &t_avatar::icon,
                              Translated(&t_avatar::desc1),
                              Translated(&t_avatar::desc2),
                              &t_avatar::color,
                              &t_avatar::lock_state};
    t_avatars.Clear();
    t_avatar_ids.clear();
    for (const Row& row : Table(source, "t_avatar")) {
        t_avatar& avatar = row.AddTo(t_avatars);
        row.Read(avatar, columns);
        t_avatar_ids.push_back(avatar.id);
    }
}

void ItemTables::parse_t_toukuang(const TableSource& source) {
    // gskills is t_toukuang's own vector of fQua. Through a tdic_reward reference the same name
    // reaches the inherited vector of int, which this parse leaves empty.
    constexpr Columns columns{&t_toukuang::id,
                              Skip{},
                              Translated(&t_toukuang::name),
                              &t_toukuang::big_icon,
                              &t_toukuang::color,
                              Translated(&t_toukuang::desc1),
                              Translated(&t_toukuang::desc2),
                              Skip{},
                              &t_toukuang::icon,
                              Bonuses(&t_toukuang::gskills, 3, Keep::kNonZero),
                              &t_toukuang::lock_state};
    t_toukuangs.Clear();
    t_toukuang_ids.clear();
    for (const Row& row : Table(source, "t_toukuang")) {
        t_toukuang& frame = row.AddTo(t_toukuangs);
        row.Read(frame, columns);
        // Joined once Read has filled both halves. The line break is added even when a half is
        // empty, so desc itself is never empty after a load.
        frame.desc = frame.desc1 + "\n" + frame.desc2;
        t_toukuang_ids.push_back(frame.id);
    }
}

void ItemTables::parse_t_fashion(const TableSource& source) {
    constexpr Columns columns{&t_fashion::id,
                              Skip{},
                              Translated(&t_fashion::name),
                              &t_fashion::type,
                              &t_fashion::icon,
                              &t_fashion::color,
                              &t_fashion::model,
                              &t_fashion::hit_effect,
                              &t_fashion::down_effect,
                              &t_fashion::show,
                              Skip{},
                              Translated(&t_fashion::desc1),
                              Skip{},
                              Translated(&t_fashion::desc2),
                              &t_fashion::buchang,
                              &t_fashion::param_type,
                              &t_fashion::param1,
                              &t_fashion::param2,
                              &t_fashion::param3};
    t_fashions.Clear();
    t_fashion_ids.clear();
    for (const Row& row : Table(source, "t_fashion")) {
        t_fashion& fashion = row.AddTo(t_fashions);
        row.Read(fashion, columns);
        // Built as for head frames, though the halves stand apart in this table, in columns 11 and
        // 13.
        fashion.desc = fashion.desc1 + "\n" + fashion.desc2;
        t_fashion_ids.push_back(fashion.id);
    }
}

void ItemTables::parse_t_biaoqing(const TableSource& source) {
    // desc is listed without Translated, unlike the descriptions in the other tables here.
    constexpr Columns columns{&tdic_biaoqing::id, &tdic_biaoqing::desc, &tdic_biaoqing::icon};
    t_biaoqing.Clear();
    for (const Row& row : Table(source, "t_biaoqing")) {
        tdic_biaoqing& expression = row.ReplaceIn(t_biaoqing);
        row.Read(expression, columns);
    }
}

}  // namespace game
