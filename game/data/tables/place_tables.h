#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/table_source.h"

namespace game {

/// A flag shown beside a player's name.
struct t_region {
    int id = 0;
    std::string icon;
};

/// Where players say they are from.
class PlaceTables {
public:
    /// The region screen offers flags 1 to this.
    static constexpr int max_flagCount = 100;

    static OrderedMap<int, t_region> t_regions;
    static std::vector<const t_region*> t_region_list;
    // One entry per row of t_address: repeats are kept.
    static std::vector<std::string> t_country;
    static OrderedMap<std::string, std::vector<std::string>> t_province;
    static OrderedMap<std::string, std::vector<std::string>> t_city;

    static const t_region* get_t_foregion(int id);
    static std::vector<std::string> get_t_province(const std::string& country);
    static std::vector<std::string> get_t_city(const std::string& province);

protected:
    /// Loads t_region.
    static void parse_t_foregion(const TableSource& source);
    /// Loads t_address.
    static void parse_t_region(const TableSource& source);
};

}  // namespace game
