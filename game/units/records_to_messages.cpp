#include "game/net/proto/battle_state.pb.h"
#include "game/units/guid.h"
#include "game/units/type_transform.h"

namespace game {
namespace {

using namespace protocol::game;

template <typename Values, typename List>
void CopyList(const Values& values, List& list) {
    list.Add(values.begin(), values.end());
}

void WriteUnit(const battle_unit& info, msg_battle_unit& msg) {
    msg.set_guid(GuidNumber(info.guid));
    msg.set_role_id(info.role_id);
    msg.set_x(info.x);
    msg.set_y(info.y);
    msg.set_r(info.r);
    msg.set_r_py(info.r_py);
    msg.set_is_move(info.is_move);
    msg.set_re_tid(info.re_tid);
    msg.set_re_state(info.re_state);
    msg.set_re_id(info.re_id);
    msg.set_re_level(info.re_level);
    msg.set_re_time(info.re_time);
    msg.set_re_x(info.re_x);
    msg.set_re_y(info.re_y);
    msg.set_re_r(info.re_r);
    CopyList(info.save_re_id, *msg.mutable_save_re_id());
    CopyList(info.save_re_zhen, *msg.mutable_save_re_zhen());
    msg.set_is_jf(info.is_jf);
    msg.set_jf_sx(info.jf_sx);
    msg.set_jf_sy(info.jf_sy);
    msg.set_jf_xx(info.jf_xx);
    msg.set_jf_yy(info.jf_yy);
    msg.set_jf_speed(info.jf_speed);
    msg.set_jf_r(info.jf_r);
    CopyList(info.bhit_tids, *msg.mutable_bhit_tids());
    msg.set_death_time(info.death_time);
    msg.set_rtime(info.rtime);
    msg.set_attackr(info.attackr);
    msg.set_hp(info.hp);
    CopyList(info.buffs, *msg.mutable_buffs());
    CopyList(info.buffs_time, *msg.mutable_buffs_time());
    msg.set_is_ai(info.is_ai);
    msg.set_eyerange(info.eyeRange);
    msg.set_ai_state(info.ai_state);
    msg.set_nextpoint_x(info.nextPoint_x);
    msg.set_nextpoint_y(info.nextPoint_y);
    msg.set_totalzhen(info.totalZhen);
}

void WriteItem(const battle_item_base& info, msg_battle_item_base& msg) {
    msg.set_tid(info.tid);
    msg.set_id(info.id);
    msg.set_x(info.x);
    msg.set_y(info.y);
    msg.set_param(info.param);
    msg.set_zhen(info.zhen);
}

}  // namespace

msg_battle_player TypeTransform::toMsgBattlePlayer(const battle_player& info) {
    msg_battle_player msg;
    WriteUnit(info, *msg.mutable_unit());
    msg.set_name(info.name);
    msg.set_sex(info.sex);
    msg.set_role_level(info.role_level);
    msg.set_camp(info.camp);
    CopyList(info.attr_type, *msg.mutable_attr_type());
    CopyList(info.attr_param1, *msg.mutable_attr_param1());
    CopyList(info.attr_param2, *msg.mutable_attr_param2());
    CopyList(info.attr_param3, *msg.mutable_attr_param3());
    msg.set_avatar(info.avatar);
    msg.set_cup(info.cup);
    msg.set_toukuang(info.toukuang);
    CopyList(info.fashion, *msg.mutable_fashion());
    msg.set_region_id(info.region_id);
    msg.set_name_color(info.name_color);
    msg.set_level(info.level);
    msg.set_exp(info.exp);
    msg.set_score(info.score);
    msg.set_score_level(info.score_level);
    CopyList(info.lattr_value, *msg.mutable_lattr_value());
    CopyList(info.talent_id, *msg.mutable_talent_id());
    CopyList(info.talent_level, *msg.mutable_talent_level());
    msg.set_talent_point(info.talent_point);
    msg.set_die(info.die);
    msg.set_sha(info.sha);
    msg.set_lsha(info.lsha);
    msg.set_max_lsha(info.max_lsha);
    msg.set_skill_id(info.skill_id);
    msg.set_skill_level(info.skill_level);
    msg.set_re_pre(info.re_pre);
    msg.set_re_pre_zhen(info.re_pre_zhen);
    msg.set_re_pre_zhen1(info.re_pre_zhen1);
    msg.set_xueren_zhen(info.xueren_zhen);
    msg.set_is_xueren(info.is_xueren);
    msg.set_cost(info.cost);
    msg.set_attack_state(info.attack_state);
    msg.set_attackzhen(info.attackZhen);
    msg.set_birth_x(info.birth_x);
    msg.set_birth_y(info.birth_y);
    msg.set_attack_guid(info.attack_guid);
    return msg;
}

msg_battle_monster TypeTransform::toMsgBattleMonster(const battle_monster& info) {
    msg_battle_monster msg;
    WriteUnit(info, *msg.mutable_unit());
    msg.set_birth_x(info.birth_x);
    msg.set_birth_y(info.birth_y);
    msg.set_attack_guid(info.attack_guid);
    return msg;
}

msg_battle_boss TypeTransform::toMsgBattleBoss(const battle_boss& info) {
    msg_battle_boss msg;
    WriteUnit(info, *msg.mutable_unit());
    msg.set_attack_state(info.attack_state);
    msg.set_attackzhen(info.attackZhen);
    msg.set_boss_birth_time(info.boss_birth_time);
    return msg;
}

msg_battle_effect TypeTransform::toMsgBattleEffect(const EffectState& info) {
    msg_battle_effect msg;
    msg.set_tid(info.tid);
    msg.set_re_tid(info.re_tid);
    msg.set_id(info.id);
    msg.set_sx(info.sx);
    msg.set_sy(info.sy);
    msg.set_x(info.x);
    msg.set_y(info.y);
    msg.set_xx(info.xx);
    msg.set_yy(info.yy);
    msg.set_r(info.r);
    msg.set_re_guid(info.re_guid);
    msg.set_re_ur(info.re_ur);
    CopyList(info.hit_guids, *msg.mutable_hit_guids());
    msg.set_time(info.time);
    msg.set_dd_time(info.dd_time);
    msg.set_state(info.state);
    msg.set_len(info.len);
    msg.set_pre_zhen(info.pre_zhen);
    msg.set_camp(info.camp);
    msg.set_follow_guid(info.follow_guid);
    return msg;
}

void TypeTransform::toBattleItem(const std::vector<battle_item_base>& list, Messages<msg_battle_item>& items,
                                 Messages<msg_battle_item_base>& bases) {
    for (const battle_item_base& info : list) {
        if (info.birth_pos == 0) {
            WriteItem(info, *bases.Add());
            continue;
        }
        msg_battle_item& msg = *items.Add();
        WriteItem(info, *msg.mutable_item());
        msg.set_birth_pos(info.birth_pos);
    }
}

}  // namespace game
