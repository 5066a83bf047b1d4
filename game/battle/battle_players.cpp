#include "game/battle/battle_players.h"

#include "engine/core/launch_resets.h"
#include "engine/core/log.h"
#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/cell_index.h"
#include "game/data/tables/config.h"
#include "game/units/battle_player_ai.h"
#include "game/units/guid.h"

namespace game {
namespace {

/// Someone the world calls, or a stand-in that does nothing.
template <typename Interface>
struct Observer {
    Interface& get() { return connected ? *connected : nobody; }

    Interface* connected = nullptr;
    Interface nobody;
};

Observer<WorldView> world_view;
Observer<WorldProgress> world_progress;
Observer<WorldHost> world_host;

constexpr int kItemKinds = 5;

// Fini ends a battle; a new launch finds the numbers of none begun, too.
[[maybe_unused]] const bool kReset =
    engine::LaunchResets::Add("BattlePlayers", &BattlePlayers::Fini) &&
    engine::LaunchResets::Keep(
        "BattlePlayers", BattlePlayers::settings, BattlePlayers::battle_guid, BattlePlayers::battle_type,
        BattlePlayers::self_camp, BattlePlayers::team_num, BattlePlayers::member_num, BattlePlayers::seed,
        BattlePlayers::seed_add, BattlePlayers::dis, BattlePlayers::jiasu, BattlePlayers::init_item,
        BattlePlayers::zhen, BattlePlayers::max_zhen, BattlePlayers::tid, BattlePlayers::item_num);

}  // namespace

void BattlePlayers::Connect(WorldView* view, WorldProgress* progress, WorldHost* host) {
    world_view.connected = view;
    world_progress.connected = progress;
    world_host.connected = host;
}

WorldView& BattlePlayers::view() { return world_view.get(); }
WorldProgress& BattlePlayers::progress() { return world_progress.get(); }
WorldHost& BattlePlayers::host() { return world_host.get(); }

bool BattlePlayers::Init(const std::string& guid) {
    Fini();
    battle_guid = guid;
    item_num.clear();
    for (int kind = 1; kind <= kItemKinds; ++kind) item_num[kind] = 0;
    init_item = false;
    jiasu = false;
    zhen = 0;
    max_zhen = -1;
    battle_type = battle_kind::kSingle;
    self_camp = 0;
    team_num = 0;
    member_num = 0;
    dis = kCameraDistance;
    Config::SetBattleRandom(BattleOperation::random);

    try {
        BattleGrid::Init(settings.map_name);
    } catch (const std::runtime_error& error) {
        engine::Log::Error("cannot start a battle on {}: {}", settings.map_name, error.what());
        return false;
    }
    start = true;
    view().WorldStarted();
    return true;
}

void BattlePlayers::Fini() {
    view().WorldCleared();
    BattleGrid::Fini();
    BattlePlayerAI::Fini();
    effects_list.clear();
    effects.clear();
    effects_list_change = false;
    items.clear();
    players.clear();
    units_by_number.clear();
    players_list.clear();
    penguin_list.clear();
    players_list_change = false;
    Camps.clear();
    me = nullptr;
    Boss = nullptr;
    ClearOperations();
    start = false;
}

BattleAnimal* BattlePlayers::FindUnit(const std::string& guid) {
    const auto found = players.find(guid);
    return found == players.end() ? nullptr : found->second.get();
}

BattleAnimal* BattlePlayers::FindUnitByNumber(std::uint64_t guid) {
    BattleAnimal* const* found = units_by_number.find(guid);
    return found ? *found : nullptr;
}

BattleAnimalPlayer* BattlePlayers::FindPlayer(const std::string& guid) {
    BattleAnimal* unit = FindUnit(guid);
    return unit ? unit->as_player() : nullptr;
}

std::vector<BattleAnimal*> BattlePlayers::UnitsNear(int x, int y, int sz) {
    // Kept from call to call, so that a look-up allocates only the list that it gives.
    static std::vector<BattleAnimal*> units;
    UnitsNear(x, y, sz, units);
    return {units.begin(), units.end()};
}

void BattlePlayers::UnitsNear(int x, int y, int sz, std::vector<BattleAnimal*>& units) {
    units.clear();
    const auto gather = [&units](const std::string& guid, std::uint64_t number) {
        // Most guids are numbers; the unit found by one is the unit of this text when its guid is the text.
        BattleAnimal* unit = FindUnitByNumber(number);
        if (!unit || unit->animal.guid != guid) unit = FindUnit(guid);
        if (unit) units.push_back(unit);
    };
    BattleGrid::ForEachNear(grid_type::et_player, x, y, sz, gather);
    // A grid key names one unit at most, so the order of the units' guids is that of the keys.
    if (units.size() > 1) {
        std::ranges::sort(units, std::less{},
                          [](const BattleAnimal* unit) -> const std::string& { return unit->animal.guid; });
    }
}

}  // namespace game
