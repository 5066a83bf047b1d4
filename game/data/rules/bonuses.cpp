/*
 * Gathers the bonuses a player owns and sorts them by type. Those of type kBonusOutOfBattle are
 * summed into a table indexed by attribute, and those of a lower type travel in the battle card.
 * What the VIP cards add depends on the time, so CardBonus answers it separately, for one
 * attribute at a given moment.
 */
#include "game/data/rules/bonuses.h"

#include "engine/core/log.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_card.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"

namespace game::rules {
namespace {

// These numbers serve both as row ids of t_vip_attr and as the values NameColor returns.
constexpr int kMonthCard = 1;
constexpr int kYearCard = 2;

// Hands the row straight back, so a lookup can be logged and tested in one condition; the caller
// still has to handle null.
template <class Row>
const Row* LogIfMissing(const Row* row, const char* table, int id) {
    if (!row) engine::Log::Error("{} has no row {}", table, id);
    return row;
}

/// The passives of every owned role at its level, then the bonuses of every owned head frame.
std::vector<fQua> OwnedBonuses(const kez::player_t& player, const Roles& roles) {
    std::vector<fQua> bonuses;
    for (const auto& role : roles) {
        const t_role* row =
            LogIfMissing(Config::get_t_role(role->template_id()), "t_role", role->template_id());
        if (!row) continue;
        for (const int id : row->gskills) {
            if (const t_role_buff* passive = LogIfMissing(Config::get_t_role_buff(id), "t_role_buff", id)) {
                // The last value is taken at the role's own level, so the same passive can differ
                // between roles.
                bonuses.push_back(
                    {passive->type, passive->param1, passive->param2, passive->param_value(role->level())});
            }
        }
    }
    for (const int id : player.toukuang()) {
        if (const t_toukuang* frame = LogIfMissing(Config::get_t_toukuang(id), "t_toukuang", id)) {
            // A frame's bonuses are copied as they stand, with no level applied.
            bonuses.insert(bonuses.end(), frame->gskills.begin(), frame->gskills.end());
        }
    }
    return bonuses;
}

}  // namespace

std::vector<int> PermanentOutAttrs(const kez::player_t& player, const Roles& roles) {
    std::vector<fQua> bonuses = OwnedBonuses(player, roles);
    // The account level's bonuses join here and not in OwnedBonuses, so the battle card does not
    // carry them.
    if (const t_exp* level = LogIfMissing(Config::get_t_exp(player.level()), "t_exp", player.level())) {
        bonuses.insert(bonuses.end(), level->level_add.begin(), level->level_add.end());
    }
    // Starts at 0 for each attribute, with valid indices 0 to 100.
    std::vector<int> attrs(kOutAttrCount);
    for (const fQua& bonus : bonuses) {
        if (bonus.type != kBonusOutOfBattle) continue;
        // The index comes from table data, so it is checked before use: 100 is added, while 101 or
        // -1 is logged and skipped.
        if (bonus.param1 >= 0 && bonus.param1 < kOutAttrCount) {
            attrs[bonus.param1] += bonus.param3;
        } else {
            engine::Log::Error("a bonus names the unknown out-of-battle attribute {}", bonus.param1);
        }
    }
    return attrs;
}

int CardBonus(const kez::player_t& player, int attr, std::uint64_t now) {
    // The end times are exclusive: a card whose end equals now no longer runs.
    if (now >= player.yue_time() && now >= player.nian_time()) return 0;
    // The month card wins here, whereas NameColor prefers the year card. With both running, the
    // bonus comes from row 1 but the colour is 2.
    const int id = now < player.yue_time() ? kMonthCard : kYearCard;
    const t_vip_attr* card = LogIfMissing(Config::get_t_vip_attr(id), "t_vip_attr", id);
    if (!card) return 0;
    int sum = 0;
    for (const fQua& bonus : card->attrs) {
        // Several entries for one attribute add up.
        if (bonus.param1 == attr) sum += bonus.param3;
    }
    return sum;
}

int NameColor(const kez::player_t& player, std::uint64_t now) {
    if (now < player.nian_time()) return kYearCard;
    return now < player.yue_time() ? kMonthCard : 0;
}

protocol::game::msg_battle_player_info BattleCard(const kez::player_t& player, const Roles& roles,
                                                  std::uint64_t now) {
    protocol::game::msg_battle_player_info card;
    card.set_guid(player.guid());
    card.set_name(player.name());
    // When the deployed role is not among the roles, its id and level stay unset and the rest of
    // the card is still filled.
    if (const auto deployed = FindRole(roles, player.role_on())) {
        card.set_role_id(deployed->template_id());
        card.set_role_level(deployed->level());
    }
    card.set_sex(player.sex());
    card.set_avatar(player.avatar_on());
    card.set_toukuang(player.toukuang_on());
    *card.mutable_fashion() = player.fashion_on();
    card.set_region_id(player.region_id());
    card.set_cup(player.cup());
    card.set_name_color(NameColor(player, now));
    for (const fQua& bonus : OwnedBonuses(player, roles)) {
        // Out-of-battle bonuses are left out, as PermanentOutAttrs counts them.
        if (bonus.type >= kBonusOutOfBattle) continue;
        // The four lists are parallel: entry i of each belongs to the same bonus, so they must be
        // added to together.
        card.add_attr_type(bonus.type);
        card.add_attr_param1(bonus.param1);
        card.add_attr_param2(bonus.param2);
        card.add_attr_param3(bonus.param3);
    }
    return card;
}

}  // namespace game::rules
