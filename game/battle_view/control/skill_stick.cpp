/*
 * Turns a skill stick into charge, aim and release orders. `Battle::ReadInput` calls `Read` at
 * each step: a held stick goes to `Hold`, which sets up the marker and sends the aim, and the step
 * that sees it let go calls `Release`. The sticks share the hold flags, the last aim sent and a
 * single marker on the ground, which belongs to the stick whose name it carries.
 */
#include "game/battle_view/control/skill_stick.h"

#include <utility>

#include "engine/core/log.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/input/battle_skill_range.h"
#include "game/battle_view/input/joystick.h"
#include "game/battle_view/input/skill_release.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/message.h"
#include "game/net/prompts.h"
#include "game/shell/joystick_registry.h"

namespace game {
namespace {

/// The `Joystick::Mode` of a button that aims nothing.
constexpr int kButtonMode = 2;
/// The cloak needs no aim.
constexpr int kInstantSkill = 201101;
/// A throw's marker appears once it has been charged for longer than this.
constexpr int kMarkerDelayMs = 300;
/// Aims are sent in steps of this many degrees.
constexpr int kAimStep = 10;

// The local unit must exist. `OnSkillChanged` checks for it before its first use.
BattleAnimalPlayer& Me() { return *BattlePlayers::me; }

bool HasMarker() { return !BattleSkillRange::GetName().empty(); }

// The throw, the snowman and the sprint post no skill messages and leave `self::IsScope` alone.
bool IsScoped(int skill_id) {
    return skill_id != skill_ids::kThrow && skill_id != skill_ids::kSnowman && skill_id != skill_ids::kSprint;
}

// Without `ch_pause` nothing is locked. With it, releases are locked outside the tutorial, but
// inside it only while `isPause` is set too, so a tutorial can forbid walking and still let the
// player throw.
bool IsReleaseLocked() { return Battle::ch_pause && (!Battle::is_newplayer_guide || Battle::isPause); }

}  // namespace

int SkillStick::SkillId() const { return kind_ == Kind::kThrow ? skill_ids::kThrow : Me().player.skill_id; }

// The throw is looked up at level 1 whatever the unit has. The result may be null, which callers
// check.
const t_skill* SkillStick::Row() const {
    const int id = SkillId();
    const int level = kind_ == Kind::kThrow ? 1 : Me().get_skill_level(id);
    return Config::get_t_skill(id, level, Me().get_skill_level_add(id));
}

bool SkillStick::OwnsMarker() const { return BattleSkillRange::GetName() == name_; }

void SkillStick::CreateMarker(const t_skill& row) const {
    BattleSkillRange::Create(name_, row.release_type, static_cast<float>(row.get_range(Me())),
                             static_cast<float>(row.get_range_param(Me())));
}

void SkillStick::Announce(Skillrelease state) const {
    if (!IsScoped(SkillId())) return;
    // Failures and immediate releases are posted too, but do not change the flag.
    if (state == Skillrelease::Scope || state == Skillrelease::Release)
        self::IsScope = state == Skillrelease::Scope;
    Message::add_message(SkillReleaseMessage(state));
}

bool SkillStick::Read() {
    bool& is_hold = Battle::is_hold_[name_];
    // An id below 1 is no skill to use, yet the result is true, so that the step goes on. Only 0
    // also removes this stick's marker and forgets the hold.
    if (const int id = SkillId(); id < 1) {
        if (id == 0 && OwnsMarker()) {
            BattleSkillRange::Destroy();
            is_hold = false;
        }
        return true;
    }
    const Ref<Joystick> stick = Joy::Get(name_);
    if (!stick) return true;

    if (stick->IsHolding()) {
        const t_skill* row = Row();
        // The price is the row's cost times `POWERUP`. False makes `ReadInput` stop, so a throw
        // that cannot be paid for also keeps the other stick from being read.
        if (!row || Me().player.cost < row->cost * BattlePlayers::POWERUP) {
            prompts::ShowNoticeKey("Battle_001");
            Announce(Skillrelease::Fail);
            return false;
        }
        Hold(*stick, *row);
    } else if (std::exchange(is_hold, false)) {
        if (stick->Mode() != kButtonMode && Release(*stick)) Announce(Skillrelease::Release);
        // Sent after the release and whether or not one went out, so that a cancelled throw ends
        // its charge too.
        if (kind_ == Kind::kThrow) Battle::send_prerelease(0);
    }
    return true;
}

void SkillStick::Hold(const Joystick& stick, const t_skill& row) {
    if (!self::IsScope) {
        Announce(Skillrelease::Scope);
        if (row.id == kInstantSkill) Announce(Skillrelease::ImmediateRelease);
    }
    const bool is_new = !std::exchange(Battle::is_hold_[name_], true);
    if (is_new && kind_ == Kind::kThrow) Battle::send_prerelease(1);
    if (stick.Mode() == kButtonMode) return;

    if (kind_ == Kind::kThrow) {
        // Any marker blocks this one, so a throw does not take over the other stick's. At exactly
        // the delay there is none yet.
        if (Me().player.re_pre_zhen * kFrameMs > kMarkerDelayMs && !HasMarker()) CreateMarker(row);
    } else if (is_new) {
        CreateMarker(row);
        Announce(Skillrelease::Release);
    } else if (!OwnsMarker()) {
        return;
    }

    // Rounds to the nearest step: 44 gives 49 / 10 * 10 = 40, 45 gives 50, and 357 gives 360.
    const int heading = (Aim(stick, row) + kAimStep / 2) / kAimStep * kAimStep;
    // A steady aim is not sent again, but a new hold sends its first aim even if it equals the
    // last one, which may be the other stick's.
    if (!is_new && heading == Battle::attack_hold_r_) return;
    Battle::attack_hold_r_ = heading;
    Battle::send_attackr(heading);
}

int SkillStick::Aim(const Joystick& stick, const t_skill& row) const {
    const int range = row.get_range(Me());
    // A stick not yet pushed gives no direction, and shapes beyond the circle ignore it, so both
    // use auto-aim.
    const bool aims_itself = stick.IsStart() || row.release_type > release_kind::kCircle;
    const find_player aim = aims_itself
                                ? Battle::GetNear(range)
                                : find_player{.r = BattleOperation::toIntSingle(stick.Axis2Angle(true))};
    if (!HasMarker()) return aim.r;

    if (aims_itself) {
        BattleSkillRange::SetPosition1(Me(), aim.r, aim.tbp);
    } else {
        BattleSkillRange::SetPosition(Me(), static_cast<float>(aim.r), stick.GetPos().x, stick.GetPos().y);
    }
    // A throw reaches further as it charges.
    if (kind_ == Kind::kThrow) {
        BattleSkillRange::SetRange(static_cast<float>(range), static_cast<float>(row.get_range_param(Me())));
    }
    BattleSkillRange::SetC(stick.IsCancel());
    return aim.r;
}

// True only when a release order was given.
bool SkillStick::Release(const Joystick& stick) const {
    const t_skill* row = Row();
    const int charge = Me().player.re_pre_zhen;
    // A throw let go before its marker appeared aims itself. With no enemy found it is sent to the
    // unit's own position with its own heading.
    if (!HasMarker()) {
        if (!row || IsReleaseLocked()) return false;
        const find_player aim = Battle::GetNear(row->get_range(Me()));
        const battle_unit& target = aim.tbp ? aim.tbp->animal : Me().animal;
        Battle::send_release(row->id, target.x, target.y, aim.r, charge);
        return true;
    }
    // The marker is the other stick's, so it stays.
    if (!OwnsMarker()) return false;

    // Read before the marker is destroyed, which happens ahead of the checks so that a cancelled
    // or locked release removes it as well.
    const auto [x, y, r] = BattleSkillRange::GetPosition();
    BattleSkillRange::Destroy();
    if (!row || stick.IsCancel() || IsReleaseLocked()) return false;
    Battle::send_release(row->id, x, y, r, charge);
    return true;
}

// Does nothing for a stick that is not held: its next hold creates a marker from the new row
// anyway.
void SkillStick::OnSkillChanged() const {
    if (!Battle::is_hold_[name_] || !BattlePlayers::me) return;
    const int id = SkillId();
    const t_skill* row = Config::get_t_skill(id, Me().player.skill_level, Me().get_skill_level_add(id));
    if (!row) return;
    engine::Log::Info("the held skill became {}: shape {}, range {}, reach {}", id, row->release_type,
                      row->get_range(Me()), row->get_range_param(Me()));
    CreateMarker(*row);
}

}  // namespace game
