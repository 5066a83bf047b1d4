// What the battle's display shows of the local player: skills, experience, talents and states.

#include <gmock/gmock.h>

#include <set>
#include <utility>

#include "engine/ui/hit_area.h"
#include "engine/ui/probe.h"
#include "engine/ui/widget.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/skill_buttons.h"
#include "game/battle_view/hud/talents.h"
#include "game/data/tables/config.h"
#include "game/shell/prelude.h"
#include "tests/driver/battle_controls.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace game;
using engine::Key;
using enum engine::PointerEvent::Phase;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

class Growth : public GameTest {
protected:
    // The stage is built from the running game, so the launch happens in its initialiser. The base
    // is complete by then, which makes calling its members from here valid.
    Growth() : stage_(LaunchToHall(), BattleStage::kOfflineSingle) {}
    Growth(int width, int height) : stage_(LaunchAt(width, height), BattleStage::kOfflineSingle) {}

    // Sets the size before launching, since the launch comes as part of building the stage. It
    // uses only what the base holds, because this class's own member isn't built yet.
    Driver& LaunchAt(int width, int height) {
        options_.width = width;
        options_.height = height;
        return LaunchToHall();
    }

    static BattlePanel& hud() { return *Battle::battle_panel; }
    static BattleAnimalPlayer& me() { return *BattlePlayers::me; }
    // False also when a parent is hidden, so a part counts as shown only if it could be seen.
    static bool Shows(const std::string& path) { return hud().Child(path).active_in_hierarchy(); }
    static float FillOf(const std::string& path) { return hud().Get<Sprite>(path).fill_amount(); }
    static std::string Card(int number) { return fmt::format("Bottom/talent_panel/area_{}/2nd", number); }
    // Each card carries the id of its talent in a label. The text has to be a number, so this is
    // for cards that hold an offer.
    static int OfferOn(int number) { return std::stoi(hud().Get<Label>(Card(number) + "/hide_text").text()); }

    /// The name and x of each active child.
    static std::vector<std::pair<std::string, float>> Row(const std::string& path) {
        std::vector<std::pair<std::string, float>> row;
        for (const Ref<Object>& child : hud().Child(path).children()) {
            if (child->active()) row.emplace_back(child->name(), child->local_position().x);
        }
        // Sorted from left to right, so tests can list what is seen without depending on the order
        // of the children.
        std::ranges::sort(row, {}, [](const auto& entry) { return entry.second; });
        return row;
    }
    // Counts the active children alone: effects that have ended stay in the panel, switched off,
    // to be used again.
    static int Flying() { return static_cast<int>(std::ssize(Row("bottomleft/effectpanel"))); }

    std::string Text(const std::string& path) { return game().Text("BattlePanel/" + path); }
    // The tests change the player's state directly, and the display takes it up as the game runs.
    // This gives it time to do so.
    void Settle() { game().StepSeconds(0.2f); }

    BattleStage stage_;
};

TEST_F(Growth, ButtonsShowEnergyCooldownAndTheSnowmansTime) {
    // Half of what the skill costs, so the gauge stands at one half and the mask shows that it
    // can't be used yet.
    me().player.cost = BattlePlayers::POWERUP / 2;
    Settle();
    EXPECT_TRUE(Shows("bottomright/sskill_2/Sprite/mask"));
    EXPECT_NEAR(FillOf("bottomright/sskill_2/Sprite/pow"), 0.5f, 0.05f);
    me().player.cost = 2 * BattlePlayers::POWERUP;
    Settle();
    EXPECT_FALSE(Shows("bottomright/sskill_2/Sprite/mask"));
    EXPECT_TRUE(Shows("bottomright/sskill_2/Sprite/Sprite"));

    game().TapKey(Key::k2);
    game().TapKey(Key::k1);
    // The sprint cools for ten seconds, so 4.5 are left. The label rounds up to 5, while get_cd
    // gives about 4500 milliseconds.
    game().StepSeconds(5.5f);
    EXPECT_EQ(Text("bottomright/sskill_2/cd/text"), "5");
    EXPECT_NEAR(SkillButtons::get_cd(skill_ids::kSprint), 4500, 300);
    // While the snowman lasts, its button shows the time left of it, 0.45 here. Its cooldown shows
    // only after that has run out, as checked at the end.
    EXPECT_FALSE(Shows("bottomright/sskill/cd"));
    EXPECT_FALSE(Shows("bottomright/sskill/Sprite/mask"));
    EXPECT_NEAR(FillOf("bottomright/sskill/Sprite/lq"), 0.45f, 0.05f);
    EXPECT_EQ(hud().Get<Sprite>("bottomright/sskill/Sprite/xuerenIcon").sprite_name(), "sfic_bxr2");

    game().WaitGone("BattlePanel/bottomright/sskill_2/cd");
    EXPECT_EQ(Flying(), 1);
    game().StepSeconds(1);
    EXPECT_EQ(Flying(), 0) << "it flashes once";
    EXPECT_TRUE(Shows("bottomright/sskill/cd"));
    EXPECT_FALSE(Shows("bottomright/sskill/Sprite/lq"));
}

TEST_F(Growth, ASkillThatCostsNothingAndNeverCoolsShowsFullAndReady) {
    // The table's row is shared by everything that reads it, so it is copied first and put back at
    // the end.
    t_skill& sprint = const_cast<t_skill&>(*Config::get_t_skill(skill_ids::kSprint, 1));
    const t_skill before = sprint;
    sprint.cd = 0;
    sprint.cost = 0;
    me().player.cost = 0;
    game().TapKey(Key::k2);
    Settle();
    // Makes sure that the skill really was used. Without a stamp the checks on the cooldown would
    // hold for a skill that had not been pressed.
    ASSERT_TRUE(me().cooldown_stamp(skill_ids::kSprint));
    // With a cost of 0 and no energy, the plain share would be 0 divided by 0. The button must
    // show full instead.
    EXPECT_EQ(FillOf("bottomright/sskill_2/Sprite/pow"), 1);
    EXPECT_FALSE(Shows("bottomright/sskill_2/Sprite/mask"));
    EXPECT_FALSE(Shows("bottomright/sskill_2/cd"));
    EXPECT_EQ(hud().Get<Label>("bottomright/sskill_2/cd/text").text(), "0");
    sprint = before;
}

TEST_F(Growth, TheWheelShowsASkillFromItsArrivalToItsUse) {
    const Sprite& icon = hud().Get<Sprite>("bottomright/jskill/di/icon");
    // The wheel takes presses only while it holds a skill, so the area is off before the pickup
    // and off again after the use.
    const HitCircle& area = hud().Get<HitCircle>("bottomright/jskill");
    EXPECT_FALSE(area.enabled());
    me().player.cost = 450;
    PickUpSkill(game(), item_ids::kFirstSkill);
    EXPECT_EQ(icon.sprite_name(), "skill_flurry");
    EXPECT_NEAR(FillOf("bottomright/jskill/di/level"), 0.5f, 0.05f);

    game().Click("BattlePanel/bottomright/jskill");
    game().StepSeconds(1);
    EXPECT_EQ(icon.sprite_name(), "");
    EXPECT_FALSE(area.enabled());
}

TEST_F(Growth, ExperienceReachesTheBarByOrbAndNeverOvershoots) {
    const ProgressBar& bar = hud().Get<ProgressBar>("bottomleft/exp");
    const Sprite& glow = hud().Get<Sprite>("bottomleft/exp/expft");
    const float before = bar.value();
    // Brings the total to exactly 120, whatever the player had, which is enough for the second
    // level.
    me().add_exp(120 - me().player.exp, true);
    game().StepSeconds(0.4f);
    EXPECT_EQ(Flying(), 1);
    // The orb is still in flight: the level's text has already changed, but the bar waits for the
    // orb to land.
    EXPECT_EQ(bar.value(), before);
    EXPECT_EQ(Text("bottomleft/level/text"), "Lv 2");
    game().StepSeconds(0.5f);
    EXPECT_GT(glow.whiteness(), 5);

    game().StepSeconds(5);
    EXPECT_EQ(glow.whiteness(), 1);
    // The bar creeps up to its value, so it may stop a little short, within 0.021, but it may not
    // pass it.
    EXPECT_LE(bar.value(), me().get_exp_per());
    EXPECT_NEAR(bar.value(), me().get_exp_per(), 0.021);

    // child_count takes in the inactive children too, so an unchanged number means that the landed
    // orb was used again and no new one was made.
    const int icons = hud().Child("bottomleft/effectpanel").child_count();
    me().add_exp(10, true);
    EXPECT_EQ(hud().Child("bottomleft/effectpanel").child_count(), icons) << "the orb is used again";
}

TEST_F(Growth, TalentsRollWithTheWorldAndArePickedByClickOrKey) {
    GainLevels(2);
    Settle();
    // The reels run on the battle's time: three seconds that pass during a pause don't bring them
    // to rest. Until they rest, neither key nor click may spend a point, so both points remain.
    Battle::isPause = true;
    game().StepSeconds(3);
    PickTalent(game(), Key::k1);
    EXPECT_EQ(me().player.talent_point, 2) << "the reels have not stopped";
    EXPECT_FALSE(hud().Get<HitBox>(Card(1)).enabled());
    Battle::isPause = false;

    AwaitTalents(game());
    EXPECT_EQ(std::set({OfferOn(1), OfferOn(2), OfferOn(3)}).size(), 3u);
    EXPECT_NEAR(hud().Child(Card(3)).local_position().y, 240, 0.01f);
    // Read before the click, because the card is given the next offer afterwards.
    const int first = OfferOn(2);
    game().Click("BattlePanel/" + Card(2));
    EXPECT_THAT(OwnedTalents(me().player), ElementsAre(Pair(first, 1)));
    // The click on the card must not reach the battlefield as well, where it would throw a
    // snowball and leave a stamp.
    EXPECT_FALSE(me().cooldown_stamp(skill_ids::kThrow));
    EXPECT_THAT(Row("Bottom/foodsIcon"), IsEmpty()) << "until its flight lands";

    AwaitTalents(game());
    // The talent just learnt may be offered again at a higher level. The three offers differ, so
    // if card 1 has it, card 3 can't, and the second pick always adds another icon.
    const int number = OfferOn(1) == first ? 3 : 1;
    const int second = OfferOn(number);
    PickTalent(game(), number == 1 ? Key::k1 : Key::k3);
    game().StepSeconds(1);
    EXPECT_FALSE(Shows("Bottom/talent_panel"));
    // The icons are ordered by id, not by when they were learnt, and stand 112 apart around the
    // middle.
    EXPECT_THAT(Row("Bottom/foodsIcon"), ElementsAre(Pair(std::to_string(std::min(first, second)), -56),
                                                     Pair(std::to_string(std::max(first, second)), 56)));
}

// The spare slot and the cards are the click dispatcher's, like the HUD's other buttons: other callers, the
// result rows among them, reach them through it by name.
TEST_F(Growth, TheDispatcherTakesTheCardsAndTheSpareSlotByName) {
    GainLevels(1);
    AwaitTalents(game());
    const int offer = OfferOn(3);
    hud().OnClick(hud().Child(Card(3)));
    EXPECT_THAT(OwnedTalents(me().player), ElementsAre(Pair(offer, 1)));

    // The slot is shown by hand because nothing in this test fills it. Handing it to OnClick must
    // turn its area off at once, so that a second press finds nothing.
    hud().SetActive("bottomright/thskill", true);
    hud().OnClick(hud().Child("bottomright/thskill"));
    EXPECT_FALSE(hud().Get<HitCircle>("bottomright/thskill").enabled());
}

class GrowthAtFourToThree : public Growth {
protected:
    GrowthAtFourToThree() : Growth(1440, 1080) {}
};

TEST_F(GrowthAtFourToThree, EveryTalentOwnedWrapsTheRowAtFullSizeBelowTheOffer) {
    for (const auto& [id, talent] : Config::t_talents) {
        me().player.talent_id.push_back(id);
        // One level short of the highest, but at least 1: a talent of three levels gets 2 and one
        // of a single level gets 1. So all are owned and there is still something to offer.
        me().player.talent_level.push_back(std::max(1, talent.max_level - 1));
    }
    // Two points, of which one is spent below. The second offer then stays on screen and the row
    // can be measured against its cards.
    GainLevels(2);
    AwaitTalents(game());
    PickTalent(game(), Key::k1);
    game().StepSeconds(1.5f);
    AwaitTalents(game());

    const auto in_interface = [](const Object& object, const ui::Rect& area) {
        return ui::ToInterface(object, area);
    };
    std::vector<ui::Rect> targets;
    for (const Ref<Object>& ball : hud().Child("Bottom/foodsIcon").children()) {
        if (!ball->active()) continue;
        const ui::Rect drawn = in_interface(*ball, *ui::AreaOf(*ball));
        EXPECT_GE(drawn.size().x, 88) << ball->name();
        EXPECT_GE(drawn.size().y, 88) << ball->name();
        // What is drawn and what takes presses are measured separately: the icon must be large
        // enough to see, and the hit boxes must not overlap.
        targets.push_back(in_interface(*ball, ball->Get<HitBox>().bounds()));
    }
    ASSERT_EQ(targets.size(), Config::t_talents.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        // Starting at i + 1 takes each pair once and keeps a target from being compared with
        // itself.
        for (size_t j = i + 1; j < targets.size(); ++j) {
            EXPECT_TRUE(targets[i].Intersection(targets[j]).empty()) << "targets " << i << " and " << j;
        }
    }
    std::vector<std::string> neighbours = {"bottomleft/move", "bottomleft/exp", "bottomleft/level",
                                           "bottomright/sskill", "bottomright/sskill_2"};
    for (int number = 1; number <= 3; ++number) neighbours.push_back(Card(number));
    for (const std::string& path : neighbours) {
        const Object& neighbour = hud().Child(path);
        const Ref<ui::HitArea> box = neighbour.GetComponent<ui::HitArea>();
        // A part that takes presses is measured by its hit area; one that doesn't, by what it
        // draws.
        const std::optional<ui::Rect> area = box ? box->bounds() : ui::AreaOf(neighbour);
        ASSERT_TRUE(area) << path;
        const ui::Rect around = in_interface(neighbour, *area);
        for (const ui::Rect& target : targets) EXPECT_TRUE(target.Intersection(around).empty()) << path;
    }

    // In one row, 90 apart, all of them would run off the page's shelf.
    game().Click("BattlePanel/bottomright/jkb");
    game().StepSeconds(1);
    const std::string page = "JobLines_panel/ContentBlock/rightBlock/sxPanel/";
    const Object& shelf = hud().Child(page + "shelf");
    const ui::Rect well = in_interface(shelf, *ui::AreaOf(shelf));
    int entries = 0;
    for (const Ref<Object>& entry : hud().Child(page + "JobInfo").children()) {
        if (!entry->active()) continue;
        for (const auto& box : entry->GetComponentsInChildren<ui::HitBox>()) {
            const ui::Rect target = in_interface(box->object(), box->bounds());
            // The overlap with the well equals the target only when the target lies wholly inside
            // it.
            EXPECT_EQ(target.Intersection(well), target) << box->object().name();
            ++entries;
        }
    }
    EXPECT_EQ(entries, std::ssize(Config::t_talents));
}

TEST_F(Growth, TheRollOffersWhatIsLeftToLearn) {
    constexpr int kLastStand = 3;
    const_cast<t_talent&>(Config::t_talents.at(kLastStand)).param3 = 80;  // Hundredths a level.
    for (const auto& [id, talent] : Config::t_talents) {
        me().player.talent_id.push_back(id);
        // The comparison counts as 1 for Last Stand and 0 for the rest, so everything is fully
        // learnt except for one last level of it.
        me().player.talent_level.push_back(talent.max_level - (id == kLastStand));
    }
    GainLevels(2);
    AwaitTalents(game());
    EXPECT_EQ(Text("Bottom/talent_title/area_1/name"), "Last Stand 3");
    // The third level at 80 hundredths each is 240 hundredths, or 2.4. The spaces around it keep a
    // longer number from matching.
    EXPECT_THAT(Text("Bottom/talent_title/area_1/effect"), HasSubstr(" 2.4 "));
    EXPECT_FALSE(Shows(Card(2)) || Shows("Bottom/talent_title/area_3"));
    // There is no second card, so its key must spend nothing.
    PickTalent(game(), Key::k2);
    EXPECT_EQ(me().player.talent_point, 2);
    PickTalent(game(), Key::k1);
    game().StepSeconds(1);
    EXPECT_EQ(me().player.talent_point, 1);
    // A point is left over but nothing remains to be learnt, so the panel stays closed.
    EXPECT_FALSE(Shows("Bottom/talent_panel"));

    // Holds the pointer down on an icon, reads the tip, and lets go, which must hide it. The tip's
    // height is compared in its parent's space, as the icon has a different parent: it stands 60
    // above.
    const auto tip_of = [&](const std::string& path) {
        const Vec2 pixel = game().PixelOf("BattlePanel/" + path);
        game().Point(kDown, pixel);
        const std::string text = Text("JsDesPanel/talentDescBlock");
        const Object& tip = hud().Child("JsDesPanel");
        EXPECT_NEAR(tip.local_position().y - tip.parent()->PointToLocal(hud().Child(path).position()).y, 60,
                    0.01f);
        game().Point(kUp, pixel);
        EXPECT_FALSE(Shows("JsDesPanel"));
        return text;
    };
    EXPECT_THAT(tip_of("Bottom/foodsIcon/3"), HasSubstr(" 2.4 "));
    game().Click("BattlePanel/bottomright/jkb");
    const Object& entry = hud().Child("JobLines_panel/ContentBlock/rightBlock/sxPanel/JobInfo").child(2);
    game().Point(kDown, *ui::ReachablePixel(entry.Child("3")));
    EXPECT_THAT(Text("JsDesPanel/talentDescBlock"), HasSubstr(" 3 ")) << "the page rounds up";
}

TEST_F(Growth, ThePageSplitsAttributesIntoBaseAndBonus) {
    constexpr int kSlowed = 2001;
    me().add_buff(kSlowed);
    game().Click("BattlePanel/bottomright/jkb");
    const std::string rows = "JobLines_panel/ContentBlock/rightBlock/sxPanel/attrInfos/";
    const int base = me().attr->init_max_hp();
    EXPECT_EQ(Text(rows + "attr_1/valueLabel"),
              fmt::format("[55DD77]{}[-] ([98E7EE]{}[-]+[55DD77]{}[-])", me().attr->max_hp(), base,
                          me().attr->max_hp() - base));
    // A loss is red with its own minus sign right after the base value, so there is no plus
    // between them.
    EXPECT_THAT(Text(rows + "attr_5/valueLabel"), HasSubstr("[-][ff0000]-"));
    game().Click("BattlePanel/JobLines_panel/close_btn");
    EXPECT_FALSE(Shows("JobLines_panel"));

    // The sign of the role's sex, which a value outside the two leaves as it was.
    int& sex = const_cast<t_role&>(*me().t_role).sex;
    // The role's row is shared too, so its own value is kept here and restored at the end.
    const int own_sex = std::exchange(sex, 1);
    const Sprite& sign = hud().Get<Sprite>("JobLines_panel/ContentBlock/rightBlock/sxPanel/character/sex");
    game().Click("BattlePanel/bottomright/jkb");
    EXPECT_EQ(sign.sprite_name(), "ui_wjxx_nv");
    // The same button closes the page. The sign is set on opening, so the page has to be closed
    // and opened again for the new value to be read.
    game().Click("BattlePanel/bottomright/jkb");
    sex = 2;
    game().Click("BattlePanel/bottomright/jkb");
    EXPECT_EQ(sign.sprite_name(), "ui_wjxx_nv");
    sex = own_sex;
}

TEST_F(Growth, StatesDrainInARowAndOnlyOnesOwnBlindnessDarkens) {
    constexpr int kSlowed = 2001;
    constexpr int kBlinded = 2002;
    constexpr int kSprinting = 2007;
    stage_.enemy(0).add_buff(kBlinded);
    // Half a second of sprinting, over before the states below are added.
    me().add_buff(kSprinting, 0, 500);
    Settle();
    EXPECT_FALSE(Shows("zhimang"));
    EXPECT_THAT(Row("Bottom/un_normal_state"), IsEmpty()) << "more speed is no affliction";

    game().StepSeconds(0.5f);
    me().add_buff(kBlinded, 0, 2000);
    me().add_buff(kSlowed, 0, 4000);
    game().StepSeconds(1);
    EXPECT_TRUE(Shows("zhimang"));
    // Two icons stand 95 apart around the middle. The blindness, 101, has used one of its two
    // seconds, so half of its ring is left.
    EXPECT_THAT(Row("Bottom/un_normal_state"), ElementsAre(Pair("8", -47.5f), Pair("101", 47.5f)));
    EXPECT_NEAR(FillOf("Bottom/un_normal_state/101/state_bg"), 0.5f, 0.05f);

    // At 2.3 seconds the blindness has ended and the slowness, with 1.7 to go, moves to the
    // middle. Removing it by hand must clear the row without waiting out its time.
    game().StepSeconds(1.3f);
    EXPECT_FALSE(Shows("zhimang"));
    EXPECT_THAT(Row("Bottom/un_normal_state"), ElementsAre(Pair("8", 0)));
    me().remove_buff(kSlowed);
    game().Step();
    EXPECT_THAT(Row("Bottom/un_normal_state"), IsEmpty());
}

TEST_F(Growth, SparksSpendAPointAndEmptyTheSpareSlot) {
    me().player.talent_point = 1;
    // The talent is taken from the object's name, so an object called "5" is all that is needed to
    // spend the point on it.
    hud().AddPassSkPoint(Object::Create("5", hud().object()));
    EXPECT_EQ(TalentLevel(me().player, 5), 1);
    EXPECT_EQ(Flying(), 4);
    game().StepSeconds(1.2f);

    hud().SetActive("bottomright/thskill", true);
    game().Click("BattlePanel/bottomright/thskill");
    // The slot stops taking presses at once but stays visible while its effect runs, and is gone
    // 0.7 seconds later.
    EXPECT_FALSE(hud().Get<HitCircle>("bottomright/thskill").enabled());
    game().StepSeconds(0.7f);
    EXPECT_FALSE(Shows("bottomright/thskill"));
    EXPECT_EQ(Flying(), 0);
}

}  // namespace
}  // namespace test
