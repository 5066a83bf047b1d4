#pragma once

#include <deque>
#include <map>
#include <optional>

#include "game/lobby/profile/achieve_level_bar.h"
#include "game/lobby/widgets/pending_claim.h"
#include "game/shell/prelude.h"

namespace game {

/// Turns completed achievements into pop-ups: claims each from the server, shows it, and waits for the
/// player's OK before it claims the next. It exists from sign-in on; until then the operations do nothing.
class AchieveAnimation : public BEventListener {
public:
    static inline Ref<AchieveAnimation> Instance;

    void OnInit() override;

    /// Queues an achievement. Without `check`, a free queue starts at once when the game is in the hall.
    static void AddHallAchieve(int achieve_id, bool check);
    /// What is queued and not yet claimed, oldest first.
    const std::deque<int>& Queued() const { return hall_achieve_list; }
    /// Claims the next one unless one is under way. Giving either value respects the hold, and a level-up
    /// pop-up shown in its place; none ignores both.
    static void CheckHallAchieve(std::optional<bool> status = {});
    /// Holds the queue for a panel that must not be covered, or releases and resumes it.
    static void SetDelayStatus(bool status);
    /// The top level is reported as soon as the one below it is reached.
    static int GetCurrentAchieveLevel();

    /// The toasts of a battle, by position: each is shown in turn for its own seconds of real time.
    struct FightQueue {
        int Length = 0;
        std::map<int, float> need_s;  ///< Seconds to show it for.
        std::map<int, float> rtimes;  ///< Seconds shown so far.
        std::map<int, Ref<Object>> objs;
        int now_pos = 0;  ///< The one being shown.
    };
    FightQueue fightQueue;

    /// Steps the toasts of a battle, once for each of its frames.
    static void UpdateFightAchieve();
    static void ClearFightQueue();
    /// Achievements are not announced in mid-battle.
    static void AddAnimation(Ref<Object> /*toast*/) {}

    /// "ok_btn" closes the pop-up and claims the next; "can_btn" shares the achievement.
    void OnClick(Object& go) override;
    /// One step of the shown pop-up's level bar.
    void UpdateAchieveExpScroll();

    static void CloseBG();
    /// Each pop-up brings its own backdrop.
    static void OpenBG() {}

private:
    void CMSG_ACHIEVE();
    void SMSG_ACHIEVE();
    void SMSG_ERROR();
    bool IsClaiming() const { return hall_achieve_state && !hall_achieve_obj; }
    /// Whether a claim sent on the link in use has had neither its grant nor its refusal.
    bool AwaitsAnswer();
    void OpenHallAchieve(int achieve_id, int level, int points);
    void CloseHallAchieve();

    std::deque<int> hall_achieve_list;
    /// From the claim until the OK, the refusal or the time-out.
    bool hall_achieve_state = false;
    bool hall_delay_status = false;
    /// The claim awaiting its answer, which may come after the time-out. The link keeps its order and the
    /// server answers each claim once, with the grant or an error, so the next of these is this claim's.
    PendingClaim send_achieve;
    Ref<Object> hall_achieve_obj;
    std::optional<AchieveLevelBar> level_bar_;
};

}  // namespace game
