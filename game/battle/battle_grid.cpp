#include "game/battle/battle_grid.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/launch_resets.h"
#include "engine/core/log.h"
#include "game/battle/cell_index.h"
#include "game/battle/obstancle.h"
#include "game/units/guid.h"
#include "game/units/nav/map_meshes.h"

namespace game {
namespace {

struct LoadedMap {
    CellIndex<std::string, std::uint64_t> by_guid;
    CellIndex<int, std::int64_t> by_tid;
};

LoadedMap loaded;

/// A number that sorts as the decimal text of `a` does among others: 10 before 9, -1 before 0. A minus sign
/// comes before every digit; after it, or without one, the digits compare as the texts would once the shorter
/// is padded with zeros to ten digits, and when they are equal, the shorter text, a prefix, comes first.
std::int64_t TextOrder(int a) {
    constexpr int kMostDigits = 10;
    constexpr std::int64_t kSignPlace = std::int64_t{1} << 40;
    constexpr auto kPowers = [] {
        std::array<std::int64_t, kMostDigits + 1> powers{1};
        for (int i = 1; i <= kMostDigits; ++i) powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    const std::int64_t magnitude = std::abs(std::int64_t{a});
    int digits = 1;
    while (digits < kMostDigits && magnitude >= kPowers[digits]) ++digits;
    const std::int64_t padded = magnitude * kPowers[kMostDigits - digits];
    return (a < 0 ? 0 : kSignPlace) + padded * (kMostDigits + 1) + digits;
}

void RequireMesh(const navMeshInfo& mesh, const std::string& name) {
    if (mesh.nodes.empty()) throw std::runtime_error("the navigation mesh " + name + " is missing or empty");
}

std::uint64_t GuidTag(const std::string& guid) { return GuidNumber(guid); }
std::int64_t TidTag(const int& tid) { return TextOrder(tid); }

}  // namespace

const bool BattleGrid::kReset = engine::LaunchResets::Keep("BattleGrid", width_, height_, obss_);

const CellIndex<std::string, std::uint64_t>& GuidCells() { return loaded.by_guid; }

void BattleGrid::Init(const std::string& map_name) {
    loaded = {};
    obss_.clear();
    width_ = height_ = 0;
    obstancle grass;
    grass.load_obs(map_name);
    // The file numbers its patches from 2.
    obss_.assign(grass.get_x(), std::vector<int>(grass.get_y()));
    for (int i = 0; i < grass.get_x(); ++i) {
        for (int j = 0; j < grass.get_y(); ++j) obss_[i][j] = std::max(grass.get(i, j), 1) - 1;
    }
    width_ = grass.get_x() * GRID_SIZE / BLOCK_SIZE;
    height_ = grass.get_y() * GRID_SIZE / BLOCK_SIZE;
    grass.clear();

    MapMeshes& meshes = MapMeshes::Current();
    meshes.load_nmi(map_name);
    RequireMesh(meshes.m_nmi1, map_name + "_nav");
    RequireMesh(meshes.m_nmi2, map_name + "_nav1");
    loaded.by_guid = {width_, height_, GuidTag};
    loaded.by_tid = {width_, height_, TidTag};
}

void BattleGrid::Fini() { MapMeshes::Current().clear_nmi(); }

bool BattleGrid::add(grid_type layer, const std::string& guid, int x, int y) {
    return loaded.by_guid.Add(layer, guid, x, y);
}

bool BattleGrid::add(grid_type layer, const std::string& guid, int x, int y, GridMark& mark) {
    return loaded.by_guid.Add(layer, guid, x, y, mark);
}

bool BattleGrid::add(grid_type layer, int tid, int x, int y) { return loaded.by_tid.Add(layer, tid, x, y); }

void BattleGrid::del(grid_type layer, const std::string& guid) {
    if (!loaded.by_guid.Remove(layer, guid)) engine::Log::Info("dont delete success!");
}

void BattleGrid::del(grid_type layer, int tid) { loaded.by_tid.Remove(layer, tid); }

std::vector<std::string> BattleGrid::get(grid_type layer, int x, int y, int sz) {
    std::vector<std::string> guids = loaded.by_guid.Near(layer, x, y, sz);
    std::ranges::sort(guids);
    return guids;
}

std::vector<int> BattleGrid::get_tids(grid_type layer, int x, int y, int sz) {
    std::vector<int> tids;
    get_tids(layer, x, y, sz, tids);
    return tids;
}

void BattleGrid::get_tids(grid_type layer, int x, int y, int sz, std::vector<int>& tids) {
    // Kept from call to call, so that a look-up allocates nothing once the lists have grown.
    static std::vector<std::pair<std::int64_t, int>> ordered;
    ordered.clear();
    loaded.by_tid.ForEachNear(layer, x, y, sz,
                              [](int tid, std::int64_t order) { ordered.emplace_back(order, tid); });
    // Each key is in one cell of one layer, so no two are alike and any sort gives one order.
    if (ordered.size() > 1) std::ranges::sort(ordered);
    tids.clear();
    tids.reserve(ordered.size());
    for (const auto& [order, tid] : ordered) tids.push_back(tid);
}

int BattleGrid::get_cao(int x, int y) {
    // Division truncates towards zero, so the first row and column reach a little below 0.
    const int column = x / GRID_SIZE;
    const int row = y / GRID_SIZE;
    if (x <= -GRID_SIZE || y <= -GRID_SIZE || column >= std::ssize(obss_)) return 0;
    const std::vector<int>& cells = obss_[column];
    return row < std::ssize(cells) ? cells[row] : 0;
}

bool BattleGrid::can_move(std::int64_t x, std::int64_t y) {
    return MapMeshes::Current().can_move(static_cast<int>(x), static_cast<int>(y));
}

bool BattleGrid::can_effect_move(int x, int y) { return MapMeshes::Current().can_move1(x, y); }

WorldPoint BattleGrid::get_move_point(int x1, int y1, int xx, int yy) {
    constexpr int kPrecision = 1000;
    const auto apart = [](std::int64_t a, std::int64_t b) { return std::abs(a - b) > kPrecision; };
    const auto halfway = [](std::int64_t a, std::int64_t b) { return static_cast<int>((a + b) / 2); };

    WorldPoint reached{x1, y1};
    WorldPoint blocked{xx, yy};
    if (can_move(xx, yy)) return blocked;
    while (apart(reached.x, blocked.x) || apart(reached.y, blocked.y)) {
        const WorldPoint middle{halfway(reached.x, blocked.x), halfway(reached.y, blocked.y)};
        (can_move(middle.x, middle.y) ? reached : blocked) = middle;
    }
    return reached;
}

}  // namespace game
