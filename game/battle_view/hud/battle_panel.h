#pragma once

#include <memory>
#include <string>

#include "game/battle/world_view.h"
#include "game/shell/b_event_listener.h"

namespace engine::ui {
class Label;
}

namespace game {

class bobjpool;
struct t_guide_init;

class BossInfo;
class BossWarning;
class DeathReport;
class FloatingNumbers;
class GuideArrows;
class GuideOverlays;
class HudClock;
class KillFeed;
class OverheadBars;
class QualityPanel;
class QuickMessages;
class RankBoard;
class Standings;
class TeamArrows;

class ExpBar;
class FlightEffects;
class FlightPlayer;
enum class FlightIcon;
struct resource_info;
class SkillButtons;
class StateIcons;
class TalentBalls;
class TalentPage;
class TalentRoll;

class CupScreen;
class DetailScreen;
class ResultScreen;
struct BattleOutcome;

/// The battle's heads-up display: it reads the world and never advances it. The panel keeps the lifecycle,
/// the order of a frame and the routing of input; its members own the widgets and their state.
class BattlePanel : public BEventListener {
public:
    static constexpr char kName[] = "BattlePanel";

    BattlePanel();
    ~BattlePanel() override;

    // Lifecycle: battle_panel.cpp.

    void OnInit() override;
    /// Each time a unit becomes the local player's: on joining, rejoining and loading a snapshot.
    void InitBattlePanel();
    /// Once per engine frame, after the world's frames. Idle while fast-forwarding or without a local unit.
    void UpdateBattlePanel();
    /// The local player has revived.
    void fuhuoInit();

    // Input: battle_panel_input.cpp.

    using BEventListener::OnClick;
    using BEventListener::OnPress;
    /// Acts on the widget's name; `AddButtonEvent(widget, "click")` routes a widget here.
    void OnClick(Object& go) override;
    void OnPress(Object& go, bool state) override;
    void MobileKeyBoardEvent(const s_message& message);

    // Overhead bars and floating numbers.

    void add_min_pro(BattleAnimalPlayer& bp);
    void add_monster_min_pro(BattleAnimalMonster& bp);
    void add_min_boss_pro(BattleAnimalBoss& bp);
    void del_min_pro(const std::string& guid);
    void clear_min_pro();
    /// Empty when the unit has no bar.
    Ref<Object> BarOf(const std::string& guid) const;
    void add_text(BattleAnimal& bp, const std::string& text, FloatingText style);

    // Reports and warnings.

    void show_kill(BattleAnimal& bp, BattleAnimal& re_bp, int lsha);
    /// `re_bp` is the killer, if there is one.
    void show_die(BattleAnimal* re_bp);
    void HideDeathReport();
    void ShowBattleInsideMsg(BattleAnimalPlayer& sender, const t_battle_msg& row);
    void refresh_self_teamer_info();
    /// Counts down from `count`, which stands in for the text's "{0}".
    void show_boss_tips(const std::string& text, int count, bool sound);
    void ClosePlayertime();
    /// Flashes the label gold and large twice, over two seconds of real time; it ends white at its size.
    static Routine ColorChange(Ref<engine::ui::Label> label);

    // Rankings. Places count from 1; what is not ranked gives -1 or null.

    void RefreshRankList();
    void RefreshRankByTeam();
    int get_rank_by_guid(const std::string& guid);
    BattleAnimalPlayer* get_rank_by_rank(int rank);
    int get_killrank_by_guid(const std::string& guid);
    BattleAnimalPlayer* get_info_by_rank_num(int rank);
    int get_rank_by_team_id(int camp);
    int get_team_id_by_num(int rank);
    int get_team_score(int camp) const;
    void UpdateRankMeColor();
    /// Brings out the board and the clock, which the tutorial starts without.
    void ShowRankPanel();

    // Skills, experience, talents, flights and states: battle_panel_skills.cpp.

    void ShowTalentPanel();
    void HideTalentPanel();
    /// Raises the talent offer by that much, to clear the rows of owned talents.
    void LiftTalentPanel(float height);
    void HideTalentPage();
    /// The world has applied the local player's pick; only one made on this display flies.
    void TalentFly(int change_talent_id);
    /// Spends a point on the talent that the control is named after.
    void AddPassSkPoint(const Object& control);
    /// The local player has picked up a skill, for wheel `ps`.
    void AddMainSkill(int ps);
    /// Its experience, as level plus fraction, has gone from `s` to `t`; with `exp_bar` an orb flies.
    void PickUpAnimation(double s, double t, bool exp_bar);
    /// It has been given that buff.
    void UnNormalState(int buff_id);
    /// A free flying icon of that type, shown; see FlightPlayer.
    resource_info& get_type_obj(FlightIcon type);
    void remove_type_obj(resource_info& icon);
    /// One frame of the flights and flashes.
    void Animation();
    void zhimang(const BattleAnimalPlayer& bp, bool flag);

    // End screens, in the order in which they follow each other: aftermath/results/battle_panel_ending.cpp.

    /// The battle is over. Call it before the server's rewards are booked.
    void show_end();
    /// Reports an offline battle's result.
    static void CMSG_OFFLINE_BATTLE_END(int rank);
    void CountPlayerCup();
    void InitDetailPanel();
    void end_click();
    void Share();
    /// Leaves for the hall; in the tutorial, asks to skip it.
    static void hreturn();
    /// Asks before leaving a running battle.
    void GoBackHall();

    // The tutorial: see GuideOverlays and GuideMarkers.

    void set_guide(Object& target, const t_guide_init& gd, int left);
    void set_guide_3d(const Vec3& point, const t_guide_init& gd);
    void FreeGuide(int action_id);
    void FreeGuides();
    void clear_new_guide();
    void show_newplay_mask(const std::string& content, int dialog_type);
    void hide_newplay_mask();
    void DrawCalSum(int current, int limit);
    void DrawCalTime(int seconds);
    void ShowRestartTask(Action on_confirm);
    void new_player_guide_end();
    void HideGuideSkipPanel();
    void NewGuidePlaySound(const std::string& name);
    bool IsGuideSpeaking() const;
    /// Blocks the widgets named in a comma-separated list; an empty one lifts the block.
    void EnableButton(const std::string& names);
    void SetWheelStatus(int pattern);
    Ref<Object> get_obj_by_path(const std::string& path) const;
    Ref<Object> get_wheel_by_id(int id) const;

    // Shared state.

    /// The display's own pool; overhead bars are in the world's, beside the models they follow.
    bobjpool& pool() { return *pool_; }

    /// Real seconds for which the end screens still ignore clicks.
    double end_time_ = 0;
    /// The account level when the battle began.
    int self_player_level = 0;

private:
    void RegisterMessage();
    void InitSkills();
    /// Shows the local player's talents and experience as they are now, with no animation.
    void ResetGrowth();
    void InitEndScreens();
    void HideEndScreens();
    /// The work that is done ten times a second.
    void RefreshReadouts();
    void RequestSpecialSkill(int skill_id);
    /// Whether the world is fast-forwarding; what it holds back is shown at the first step after.
    bool IsCatchingUp();

    double tick_ = 0;
    /// The world has fast-forwarded since the last step.
    bool is_catching_up_ = false;
    bool pictures_prepared_ = false;
    std::unique_ptr<bobjpool> pool_;

    std::unique_ptr<Standings> standings_;
    std::unique_ptr<HudClock> clock_;
    std::unique_ptr<RankBoard> rank_board_;
    std::unique_ptr<QualityPanel> quality_;
    std::unique_ptr<OverheadBars> bars_;
    std::unique_ptr<FloatingNumbers> numbers_;
    std::unique_ptr<KillFeed> kill_feed_;
    std::unique_ptr<DeathReport> death_report_;
    std::unique_ptr<GuideArrows> guide_arrows_;
    std::unique_ptr<TeamArrows> team_arrows_;
    std::unique_ptr<QuickMessages> quick_messages_;
    std::unique_ptr<BossInfo> boss_info_;
    std::unique_ptr<BossWarning> boss_warning_;
    std::unique_ptr<GuideOverlays> guide_;

    std::unique_ptr<FlightPlayer> flights_;
    std::unique_ptr<SkillButtons> skill_buttons_;
    std::unique_ptr<ExpBar> exp_bar_;
    std::unique_ptr<TalentRoll> talent_roll_;
    std::unique_ptr<TalentBalls> talent_balls_;
    std::unique_ptr<TalentPage> talent_page_;
    std::unique_ptr<StateIcons> state_icons_;
    std::unique_ptr<FlightEffects> flight_effects_;

    std::unique_ptr<BattleOutcome> outcome_;
    std::unique_ptr<ResultScreen> result_screen_;
    std::unique_ptr<CupScreen> cup_screen_;
    std::unique_ptr<DetailScreen> detail_screen_;
    std::string_view share_type_ = "common";
};

}  // namespace game
