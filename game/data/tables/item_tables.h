#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/reward.h"
#include "game/data/tables/table_source.h"

namespace game {

/// Values of `tdic_item::type`.
enum ItemType : int {
    kItemFragment = 1001,
    kItemBox = 3001,
};

struct tdic_resource : tdic_reward {};
/// A fragment's `color` is its quality plus 10.
struct tdic_item : tdic_reward {};
struct t_avatar : tdic_reward {};
struct t_fashion : tdic_reward {};

/// A head frame: the border around a portrait.
struct t_toukuang : tdic_reward {
    std::vector<fQua> gskills;  ///< Its bonuses; hides the roles' list of passives.
};

/// A chat expression.
struct tdic_biaoqing {
    int id = 0;
    std::string desc;
    std::string icon;
};

/// Resources, items and cosmetics.
class ItemTables {
public:
    static OrderedMap<int, tdic_resource> t_resource;
    static OrderedMap<int, tdic_item> t_item;
    static std::vector<int> t_item_ids;
    static OrderedMap<int, t_avatar> t_avatars;
    static std::vector<int> t_avatar_ids;
    static OrderedMap<int, t_toukuang> t_toukuangs;
    static std::vector<int> t_toukuang_ids;
    static OrderedMap<int, t_fashion> t_fashions;
    static std::vector<int> t_fashion_ids;
    static OrderedMap<int, tdic_biaoqing> t_biaoqing;

    static const tdic_resource* get_t_resource(int id);
    static const tdic_item* get_t_item(int id);
    static const t_avatar* get_t_avatar(int id);
    /// The first avatar that portrays the role.
    static const t_avatar* get_t_avatar_id(int role_id);
    static const t_toukuang* get_t_toukuang(int id);
    static const t_fashion* get_t_fashion(int id);
    static const tdic_biaoqing* get_t_biaoqing(int id);

protected:
    static void parse_t_resource(const TableSource& source);
    static void parse_t_item(const TableSource& source);
    static void parse_t_avatar(const TableSource& source);
    static void parse_t_toukuang(const TableSource& source);
    static void parse_t_fashion(const TableSource& source);
    static void parse_t_biaoqing(const TableSource& source);
};

}  // namespace game
