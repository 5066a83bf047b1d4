/*
 * Builds a new player's record from the game tables and starts its days and weeks anew when they
 * are due. NewPlayer stamps both reset times with the moment of creation, and ApplyDueResets later
 * compares them with the current time by calendar day and by week. Times are milliseconds since
 * the Unix epoch.
 */
#include "localserver/player_life.h"

#include <chrono>
#include <set>

#include "game/data/rules/chest_clock.h"
#include "game/data/tables/config.h"
#include "localserver/services.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

using game::Config;

constexpr int kStarterRole = 1001;
constexpr int kFashionSlots = 4;
constexpr std::chrono::hours kServerZone{8};
/// Draws for a name that no other player has; the name parts allow several dozen.
constexpr int kNameDraws = 20;

std::string DrawFromNameColumn(int column) {
    const std::vector<std::string>* names = Config::t_names.Find(column);
    return names && !names->empty() ? (*names)[RandomBelow(static_cast<int>(names->size()))] : "";
}

/// Robots and people alike, so that no board or list shows two players of one name while names are left.
std::string UnusedName(Services& services, std::uint64_t guid) {
    // This reads every stored player, so its cost grows with their number; a player that can't be
    // read is passed over and its name counts as free.
    std::set<std::string> taken;
    for (const Database::Row& row : services.database.Run("SELECT guid FROM players")) {
        if (const std::optional<Player> player = services.players.Readable(row.number(0)))
            taken.insert(player->record.name());
    }
    std::string name = DrawName(guid);
    // The draw above is the first of the 20, so at most 19 follow. The last one is kept even if it
    // is taken.
    for (int draw = 1; draw < kNameDraws && taken.contains(name); ++draw) name = DrawName(guid);
    return name;
}

std::chrono::sys_days DayOf(std::uint64_t time) {
    using namespace std::chrono;
    // The shift comes before the rounding: 17:00 UTC on 1 January becomes 01:00 on 2 January,
    // which is the day counted.
    return floor<days>(sys_time<milliseconds>(milliseconds(time)) + kServerZone);
}

std::chrono::sys_days MondayOf(std::uint64_t time) {
    const std::chrono::sys_days day = DayOf(time);
    // Weekday differences wrap to 0 to 6 days: Monday gives 0 and Sunday 6, so a Sunday belongs to
    // the week begun six days earlier.
    return day - (std::chrono::weekday(day) - std::chrono::Monday);
}

}  // namespace

std::string DrawName(std::uint64_t guid) {
    const std::string name = DrawFromNameColumn(1) + DrawFromNameColumn(2);
    return name.empty() ? std::to_string(guid) : name;
}

Player NewPlayer(Services& services, std::uint64_t guid) {
    const game::t_role* starter = Config::get_t_role(kStarterRole);
    const game::t_avatar* avatar = Config::get_t_avatar_id(kStarterRole);
    // Checked before anything is built, since the pointers and the first head frame are used below
    // without another check.
    if (!starter || !avatar || Config::t_toukuang_ids.empty()) {
        throw std::runtime_error("the tables lack the starter role, its avatar or a head frame");
    }
    const std::uint64_t now = services.now();

    Player player;
    kez::player_t& record = player.record;
    record.set_guid(guid);
    record.set_name(UnusedName(services, guid));
    record.set_sex(starter->sex);
    record.set_level(1);
    record.set_is_guide(services.settings.tutorial);
    record.set_birth_time(now);
    record.set_last_daily_time(now);
    record.set_last_week_time(now);
    record.mutable_box_ids()->Resize(game::rules::kChestSlots, 0);
    record.mutable_fashion_on()->Resize(kFashionSlots, 0);
    record.set_role_on(services.players.GrantRole(player, kStarterRole)->guid());
    record.set_avatar_on(avatar->id);
    record.set_toukuang_on(Config::t_toukuang_ids.front());
    game::rules::AddHeadFrame(record, record.toukuang_on());
    return player;
}

void ApplyDueResets(kez::player_t& player, std::uint64_t now) {
    // Only a later day counts, so a clock set back resets nothing, and a player away for five days
    // gets one reset, not five.
    if (DayOf(now) > DayOf(player.last_daily_time())) {
        game::rules::RefreshDay(player);
        player.clear_advertisement_num();
        player.clear_daily_zd_num();
        player.set_last_daily_time(now);
    }
    if (MondayOf(now) > MondayOf(player.last_week_time())) {
        game::rules::RefreshWeek(player);
        player.set_last_week_time(now);
    }
}

}  // namespace localserver
