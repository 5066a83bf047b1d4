#pragma once

#include <deque>
#include <map>
#include <optional>

#include "game/lobby/widgets/pending_claim.h"
#include "game/shell/prelude.h"

namespace game {

/// One queued achievement and, once it is shown, the state of its pop-up's level bar, which counts the new
/// points in one by one, from level to level.
struct hall_achieve_data {
    int achieve_id = 0;
    int now_level = 0;      ///< Before this achievement's points; raised as the bar climbs.
    int now_point = 0;      ///< The player's points before this achievement.
    int current_point = 0;  ///< Where the count has got to.
    int final_level = 0;    ///< Where the count stops.
    bool finish = false;    ///< All points are counted in.
    bool init = false;      ///< The widgets below are those of the shown pop-up.
    Ref<ProgressBar> sc;
    Ref<Label> l_level;
    Ref<Label> r_level;
    Ref<Object> arrow;
};

/// Turns completed achievements into pop-ups: claims each from the server, shows it, and waits for the
/// player's OK before it claims the next. It exists from sign-in on; until then the operations do nothing.
class AchieveAnimation : public BEventListener {
public:
    static inline Ref<AchieveAnimation> Instance;

    void OnInit() override;

    /// Queues an achievement. Without `check`, a free queue starts at once when the game is in the hall.
    static void AddHallAchieve(int achieve_id, bool check);
    /// What is queued and not yet claimed, oldest first.
    const std::deque<game::hall_achieve_data>& Queued() const { return hall_achieve_list; }
    /// The one shown last, or an empty entry before the first.
    const game::hall_achieve_data& Shown() const { return hall_achieve_data; }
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
    void OpenHallAchieve(const game::hall_achieve_data& entry);
    /// How far the shown count is towards the next level; none at the top level.
    std::optional<float> Fraction() const;
    void ShowLevels();
    void CloseHallAchieve();

    std::deque<game::hall_achieve_data> hall_achieve_list;
    /// From the claim until the OK, the refusal or the time-out.
    bool hall_achieve_state = false;
    bool hall_delay_status = false;
    /// The last one claimed.
    game::hall_achieve_data send_achieve;
    /// Whether `send_achieve` awaits its answer, which may come after the time-out. The link keeps its order
    /// and the server answers each claim once, with the grant or an error, so the next of these is this
    /// claim's.
    PendingClaim claim_;
    game::hall_achieve_data hall_achieve_data;
    Ref<Object> hall_achieve_obj;
};

}  // namespace game
