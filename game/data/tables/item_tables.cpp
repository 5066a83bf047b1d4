#include "game/data/tables/item_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

constexpr int kFragmentColorOffset = 10;

}  // namespace

OrderedMap<int, tdic_resource> ItemTables::t_resource;
OrderedMap<int, tdic_item> ItemTables::t_item;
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

const t_avatar* ItemTables::get_t_avatar_id(int role_id) {
    return FindFirst(t_avatars, [&](const t_avatar& avatar) { return avatar.role_id == role_id; });
}

void ItemTables::parse_t_resource(const TableSource& source) {
    t_resource.Clear();
    for (const Row& row : Table(source, "t_resource")) {
        tdic_resource& resource = row.ReplaceIn(t_resource);
        resource.id = row.Int(0);
        resource.name = row.Translated(2);
        resource.color = row.Int(3);
        resource.icon = row.Text(5);
        resource.mid_icon = row.Text(6);
        resource.small_icon = row.Text(7);
        resource.desc = row.Translated(9);
    }
}

void ItemTables::parse_t_item(const TableSource& source) {
    t_item.Clear();
    t_item_ids.clear();
    for (const Row& row : Table(source, "t_item")) {
        tdic_item& item = row.ReplaceIn(t_item);
        item.id = row.Int(0);
        item.name = row.Translated(2);
        item.color = row.Int(3);
        item.type = row.Int(4);
        item.level = row.Int(5);
        item.desc = row.Translated(7);
        item.icon = row.Text(8);
        item.price = row.Int(9);
        item.sell_type = row.Int(10);
        item.sell = row.Int(11);
        item.def1 = row.Int(12);
        item.def2 = row.Int(13);
        item.def3 = row.Int(14);
        item.def4 = row.Int(15);
        if (item.type == kItemFragment) item.color += kFragmentColorOffset;
        t_item_ids.push_back(item.id);
    }
}

void ItemTables::parse_t_avatar(const TableSource& source) {
    t_avatars.Clear();
    t_avatar_ids.clear();
    for (const Row& row : Table(source, "t_avatar")) {
        t_avatar& avatar = row.AddTo(t_avatars);
        avatar.id = row.Int(0);
        avatar.name = row.Translated(2);
        avatar.role_id = row.Int(3);
        avatar.icon = row.Text(4);
        avatar.desc1 = row.Translated(5);
        avatar.desc2 = row.Translated(6);
        avatar.color = row.Int(7);
        avatar.lock_state = row.Int(8);
        t_avatar_ids.push_back(avatar.id);
    }
}

void ItemTables::parse_t_toukuang(const TableSource& source) {
    t_toukuangs.Clear();
    t_toukuang_ids.clear();
    for (const Row& row : Table(source, "t_toukuang")) {
        t_toukuang& frame = row.AddTo(t_toukuangs);
        frame.id = row.Int(0);
        frame.name = row.Translated(2);
        frame.big_icon = row.Text(3);
        frame.color = row.Int(4);
        frame.desc1 = row.Translated(5);
        frame.desc2 = row.Translated(6);
        frame.desc = frame.desc1 + "\n" + frame.desc2;
        frame.icon = row.Text(8);
        frame.gskills = row.Bonuses(9, 3, Keep::kNonZero);
        frame.lock_state = row.Int(21);
        t_toukuang_ids.push_back(frame.id);
    }
}

void ItemTables::parse_t_fashion(const TableSource& source) {
    t_fashions.Clear();
    t_fashion_ids.clear();
    for (const Row& row : Table(source, "t_fashion")) {
        t_fashion& fashion = row.AddTo(t_fashions);
        fashion.id = row.Int(0);
        fashion.name = row.Translated(2);
        fashion.type = row.Int(3);
        fashion.icon = row.Text(4);
        fashion.color = row.Int(5);
        fashion.model = row.Text(6);
        fashion.hit_effect = row.Text(7);
        fashion.down_effect = row.Text(8);
        fashion.show = row.Text(9);
        fashion.desc1 = row.Translated(11);
        fashion.desc2 = row.Translated(13);
        fashion.desc = fashion.desc1 + "\n" + fashion.desc2;
        fashion.buchang = row.Int(14);
        fashion.param_type = row.Int(15);
        fashion.param1 = row.Int(16);
        fashion.param2 = row.Int(17);
        fashion.param3 = row.Int(18);
        t_fashion_ids.push_back(fashion.id);
    }
}

void ItemTables::parse_t_biaoqing(const TableSource& source) {
    t_biaoqing.Clear();
    for (const Row& row : Table(source, "t_biaoqing")) {
        tdic_biaoqing& expression = row.ReplaceIn(t_biaoqing);
        expression.id = row.Int(0);
        expression.desc = row.Text(1);
        expression.icon = row.Text(2);
    }
}

}  // namespace game
