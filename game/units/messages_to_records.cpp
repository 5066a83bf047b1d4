#include "game/battle/required_row.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_state.pb.h"
#include "game/units/type_transform.h"

namespace game {
namespace {

using namespace protocol::game;

template <typename List>
std::vector<typename List::value_type> ListOf(const List& list) {
    return {list.begin(), list.end()};
}

/// Whether parallel lists have one length; says so when they have not.
template <typename... Lists>
bool PairUp(const battle_unit& info, const std::vector<int>& first, const Lists&... others) {
    if (((others.size() == first.size()) && ...)) return true;
    engine::Log::Error("the snapshot's lists of unit {} do not pair up", info.guid);
    return false;
}

bool ReadUnit(const msg_battle_unit& msg, battle_unit& info) {
    info.guid = std::to_string(msg.guid());
    info.role_id = msg.role_id();
    info.x = msg.x();
    info.y = msg.y();
    info.r = msg.r();
    info.r_py = msg.r_py();
    info.is_move = msg.is_move();
    info.re_tid = msg.re_tid();
    info.re_state = msg.re_state();
    info.re_id = msg.re_id();
    info.re_level = msg.re_level();
    info.re_time = msg.re_time();
    info.re_x = msg.re_x();
    info.re_y = msg.re_y();
    info.re_r = msg.re_r();
    info.save_re_id = ListOf(msg.save_re_id());
    info.save_re_zhen = ListOf(msg.save_re_zhen());
    info.is_jf = msg.is_jf();
    info.jf_sx = msg.jf_sx();
    info.jf_sy = msg.jf_sy();
    info.jf_xx = msg.jf_xx();
    info.jf_yy = msg.jf_yy();
    info.jf_speed = msg.jf_speed();
    info.jf_r = msg.jf_r();
    info.bhit_tids = ListOf(msg.bhit_tids());
    info.death_time = msg.death_time();
    info.rtime = msg.rtime();
    info.attackr = msg.attackr();
    info.hp = msg.hp();
    info.buffs = ListOf(msg.buffs());
    info.buffs_time = ListOf(msg.buffs_time());
    info.is_ai = msg.is_ai();
    info.eyeRange = msg.eyerange();
    info.ai_state = msg.ai_state();
    info.nextPoint_x = msg.nextpoint_x();
    info.nextPoint_y = msg.nextpoint_y();
    info.totalZhen = msg.totalzhen();
    return PairUp(info, info.save_re_id, info.save_re_zhen) && PairUp(info, info.buffs, info.buffs_time);
}

battle_item_base ReadItem(const msg_battle_item_base& msg, int birth_pos) {
    return {msg.tid(), msg.id(), msg.x(), msg.y(), msg.param(), msg.zhen(), birth_pos};
}

}  // namespace

std::optional<battle_player> TypeTransform::toBattlePlayer(const msg_battle_player& msg) {
    battle_player info;
    if (!ReadUnit(msg.unit(), info)) return {};
    info.type = unit_type::Player;
    info.name = msg.name();
    info.sex = msg.sex();
    info.role_level = msg.role_level();
    info.camp = msg.camp();
    info.attr_type = ListOf(msg.attr_type());
    info.attr_param1 = ListOf(msg.attr_param1());
    info.attr_param2 = ListOf(msg.attr_param2());
    info.attr_param3 = ListOf(msg.attr_param3());
    info.avatar = msg.avatar();
    info.cup = msg.cup();
    info.toukuang = msg.toukuang();
    info.fashion = ListOf(msg.fashion());
    info.region_id = msg.region_id();
    info.name_color = msg.name_color();
    info.level = msg.level();
    info.exp = msg.exp();
    info.score = msg.score();
    info.score_level = msg.score_level();
    info.lattr_value = ListOf(msg.lattr_value());
    info.talent_id = ListOf(msg.talent_id());
    info.talent_level = ListOf(msg.talent_level());
    info.talent_point = msg.talent_point();
    info.die = msg.die();
    info.sha = msg.sha();
    info.lsha = msg.lsha();
    info.max_lsha = msg.max_lsha();
    info.skill_id = msg.skill_id();
    info.skill_level = msg.skill_level();
    info.re_pre = msg.re_pre();
    info.re_pre_zhen = msg.re_pre_zhen();
    info.re_pre_zhen1 = msg.re_pre_zhen1();
    info.xueren_zhen = msg.xueren_zhen();
    info.is_xueren = msg.is_xueren();
    info.cost = msg.cost();
    info.attack_state = msg.attack_state();
    info.attackZhen = msg.attackzhen();
    info.birth_x = msg.birth_x();
    info.birth_y = msg.birth_y();
    info.attack_guid = msg.attack_guid();
    if (!PairUp(info, info.talent_id, info.talent_level)) return {};
    if (!PairUp(info, info.attr_type, info.attr_param1, info.attr_param2, info.attr_param3)) return {};
    return info;
}

std::optional<battle_monster> TypeTransform::toBattleMonster(const msg_battle_monster& msg) {
    battle_monster info;
    const int id = msg.unit().is_ai();
    const t_penguin* row = Required(Config::get_t_penguin(id), "t_penguin", id);
    if (!row || !ReadUnit(msg.unit(), info)) return {};
    info.TakeIdentity(*row);
    info.birth_x = msg.birth_x();
    info.birth_y = msg.birth_y();
    info.attack_guid = msg.attack_guid();
    return info;
}

std::optional<battle_boss> TypeTransform::toBattleBoss(const msg_battle_boss& msg) {
    battle_boss info;
    const auto id = static_cast<int>(msg.unit().guid());
    const t_boss_attr* row = Required(Config::get_t_boss_attr(id), "t_boss_attr", id);
    if (!row || !ReadUnit(msg.unit(), info)) return {};
    info.type = unit_type::Boss;
    info.camp = info.boss_id = row->id;
    info.name = row->name;
    info.role_level = 1;
    info.attack_state = msg.attack_state();
    info.attackZhen = msg.attackzhen();
    info.boss_birth_time = msg.boss_birth_time();
    return info;
}

EffectState TypeTransform::toBattleEffect(const msg_battle_effect& msg) {
    EffectState info;
    info.tid = msg.tid();
    info.re_tid = msg.re_tid();
    info.id = msg.id();
    info.sx = msg.sx();
    info.sy = msg.sy();
    info.x = msg.x();
    info.y = msg.y();
    info.xx = msg.xx();
    info.yy = msg.yy();
    info.r = msg.r();
    info.re_guid = msg.re_guid();
    info.re_ur = msg.re_ur();
    info.hit_guids = ListOf(msg.hit_guids());
    info.time = msg.time();
    info.dd_time = msg.dd_time();
    info.state = msg.state();
    info.len = msg.len();
    info.pre_zhen = msg.pre_zhen();
    info.camp = msg.camp();
    info.follow_guid = msg.follow_guid();
    return info;
}

std::vector<battle_item_base> TypeTransform::toBattleItem(const Messages<msg_battle_item>& items,
                                                          const Messages<msg_battle_item_base>& bases) {
    std::vector<battle_item_base> records;
    for (const msg_battle_item& msg : items) records.push_back(ReadItem(msg.item(), msg.birth_pos()));
    for (const msg_battle_item_base& msg : bases) records.push_back(ReadItem(msg, 0));
    return records;
}

}  // namespace game
