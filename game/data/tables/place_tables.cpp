/*
 * Loads flags by id, and countries, provinces and cities as lists of names. A caller goes down a
 * level by passing the chosen name to the next getter, which returns a copy, so those lists
 * outlive a reload; pointers to flags do not.
 */
#include "game/data/tables/place_tables.h"

#include "game/data/tables/table.h"

namespace game {
namespace {

// Turns an unknown name into an empty list, so callers need no null check.
std::vector<std::string> NamesOrNone(const std::vector<std::string>* names) {
    return names ? *names : std::vector<std::string>{};
}

}  // namespace

OrderedMap<int, t_region> PlaceTables::t_regions;
std::vector<const t_region*> PlaceTables::t_region_list;
std::vector<std::string> PlaceTables::t_country;
OrderedMap<std::string, std::vector<std::string>> PlaceTables::t_province;
OrderedMap<std::string, std::vector<std::string>> PlaceTables::t_city;

const t_region* PlaceTables::get_t_foregion(int id) { return t_regions.Find(id); }

std::vector<std::string> PlaceTables::get_t_province(const std::string& country) {
    return NamesOrNone(t_province.Find(country));
}

std::vector<std::string> PlaceTables::get_t_city(const std::string& province) {
    return NamesOrNone(t_city.Find(province));
}

void PlaceTables::parse_t_foregion(const TableSource& source) {
    constexpr Columns columns{&t_region::id, &t_region::icon};
    t_regions.Clear();
    t_region_list.clear();
    for (const Row& row : Table(source, "t_region")) {
        t_region& region = row.AddTo(t_regions);
        row.Read(region, columns);
        t_region_list.push_back(&region);
    }
}

void PlaceTables::parse_t_region(const TableSource& source) {
    t_country.clear();
    t_province.Clear();
    t_city.Clear();
    for (const Row& row : Table(source, "t_address")) {
        const std::string country = row.Text(0);
        const std::string province = row.Text(1);
        t_country.push_back(country);
        // Rows (A, P, X) and (A, P, Y) give A, A as countries, P, P under A, and X, Y under P.
        // operator[] starts a list when a name is first seen.
        t_province[country].push_back(province);
        t_city[province].push_back(row.Text(2));
    }
}

}  // namespace game
