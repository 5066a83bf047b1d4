/*
 * Runs a full-screen panel with two tabs, one for rewards by player level and one for daily tasks.
 * Opening a tab lays out its widgets from the config tables and the player's record, and clicks
 * come back through one handler that tells widgets apart by name, with ids carried in object names
 * and label texts. A claim is noted as outstanding, sent to the server and booked when its reply
 * arrives, after which the affected page is repainted. The level tab draws its widgets from pools
 * keyed by template name, which must be released before the tab changes. The length loaded so far
 * and the chosen level decide what the level strip shows.
 */
#include "game/lobby/profile/level_task.h"

#include <algorithm>

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "engine/scene/animator.h"
#include "game/data/rules/task_claims.h"
#include "game/data/store_hooks.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/flow/grants.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/shell/nav_util_ui.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("LevelTask", LevelTask::Instance);

using namespace protocol::game;

/// Forgets the claim outstanding once its wait is over.
constexpr const char* kClaimTimer = "LevelTask_claim";
// The strip grows by this many levels at each opening of the level page and each time a drag
// reaches its end, capped at the highest level: with 50 levels it goes 20, 40, 50.
constexpr int kStripBatch = 20;
/// Fewer levels than this after the chosen one rest the strip on its right.
constexpr int kFewFollowing = 5;
// The page has widgets reward_1 to reward_3, so a level's rewards past the third are not drawn.
constexpr int kRewardSlots = 3;
constexpr int kTaskSlots = 3;
/// The activity bar is full at this many points, whatever the rewards ask.
constexpr float kActivityBarPoints = 110;

/// A reward's frame by its quality, and by the quality's last digit for the special ones above 10.
const std::map<int, std::string_view> frame_color{
    {1, "djframe-blue"}, {2, "djframe-purple"}, {3, "djframe-y"}};
const std::map<int, std::string_view> frame_color_two{
    {1, "djframe-blue_sp"}, {2, "djframe-purple_sp"}, {3, "djframe-y_sp"}};
/// A task reward's count, by its quality's last digit; other qualities keep the template's colour.
const Color frame_true_color[] = {Color{0, 0, 1, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}};

// With kSpecialQuality at 10, quality 2 gives the plain purple frame and 12 gives 12 % 10 = 2, the
// purple "_sp" one. Anything below 2, negatives included, takes the plain blue frame.
std::string_view FrameOf(int colour) {
    // A key without a frame falls back to entry 1, so both maps must keep that entry: at(1) throws
    // without it. Quality 5 gets "djframe-blue" and quality 20, whose last digit is 0, gets
    // "djframe-blue_sp".
    const auto entry = [](const std::map<int, std::string_view>& frames, int key) {
        const auto found = frames.find(key);
        return found != frames.end() ? found->second : frames.at(1);
    };
    if (colour < 2) return frame_color.at(1);
    if (colour > IconPanel::kSpecialQuality)
        return entry(frame_color_two, colour % IconPanel::kSpecialQuality);
    return entry(frame_color, colour);
}

// Read-only view of the player record, which must exist before the panel paints anything. The
// reply handlers change it through self::player instead.
const kez::player_t& Player() { return *self::player; }

// Text that is no number gives 0, which SelectLevel turns away as below level 1.
int NumberIn(const std::string& name) { return engine::TryParseNumber<int>(name).value_or(0); }

// A count of 0 or less hides the dot and leaves its old number in place, to be overwritten before
// the dot shows again.
void SetRedDot(Object& dot, int count) {
    dot.SetActive(count >= 1);
    if (count >= 1) dot.Get<Label>("num").SetText(std::to_string(count));
}

std::string TabLabel(bool chosen, std::string_view key) {
    return (chosen ? "[E8FCFF]" : "[7E90A4]") + ScriptText(key) + "[-]";
}

struct StripLook {
    const char* icon;
    const char* circle;
    Color outline;
    Color top;
};

// A level above the player's own looks locked even when selected, where only the circle differs.
// For a player at level 12, level 12 has a reached look and level 13 the grey one.
StripLook LookOf(int level, bool selected) {
    const auto rgb = [](int r, int g, int b) { return Color::Rgb((r << 16) | (g << 8) | b); };
    if (level > Player().level()) {
        return {"jycz_new3", selected ? "zcz_002" : "zcz_004", rgb(101, 101, 101), rgb(218, 218, 218)};
    }
    if (selected) return {"jycz_new", "zcz_002", rgb(171, 51, 0), rgb(249, 231, 145)};
    return {"jycz_new2", "zcz_003", rgb(21, 118, 137), rgb(173, 255, 251)};
}

}  // namespace

bool LevelTask::IsComplete(int level) { return rules::IsLevelClaimable(Player(), level); }

int LevelTask::GetCompleteTaskNum() { return rules::ClaimableLevelCount(Player()); }

int LevelTask::GetDailyTaskCompleteNumber() { return self::check_task_daily_num(); }

void LevelTask::OnInit() {
    Instance = this;
    ShowBackBar(BackPanel::kLevelOnly);
    GUIRoot::UIEffect(object(), GUIRoot::kFromAbove);
    level_page_ = Child("level_task_page");
    daily_page_ = Child("daily_task_page");
    strip_ = level_page_->Child("bottomArea");
    const Object& marks = level_page_->Child("strip_marks");
    // Layout distances are read from marker objects in the scene, so the strip can be respaced
    // there without touching code. They must be read before Show at the end, which already places
    // widgets with them.
    strip_origin_ = marks.Child("level_0").local_position().x;
    // level_1 hangs under level_0, so its local x is the distance between two neighbouring levels
    // and not a position on the page.
    strip_pitch_ = marks.Child("level_0/level_1").local_position().x;
    strip_left_rest_ = marks.Child("left_rest").local_position().x;
    strip_right_rest_ = marks.Child("right_rest").local_position().x;
    bonus_lines_ = Stride::Of(level_page_->Child("leftArea/bonus_marks/line_0"));
    task_rewards_ = Stride::Of(level_page_->Child("rightArea/reward_marks/reward_0"));
    daily_rewards_ = Stride::Of(daily_page_->Child("reward_marks/reward_0"));
    for (const char* tab : {"left_menu/level_task", "left_menu/daily_task"}) AddButtonEvent(tab, "click");
    // Set before Show, because laying out the strip and the details beside it both read the chosen
    // level.
    current_level_ = 1;
    OnMessage(BackPanel::kRechargeMessage, &LevelTask::Recharge);
    OnMessage("team_join_msg", &LevelTask::TeamJoin);
    OnReply(opclient_t::SMSG_LEVEL_REWARD, &LevelTask::SMSG_LEVEL_REWARD);
    OnReply(opclient_t::SMSG_TASK, &LevelTask::SMSG_TASK);
    OnReply(opclient_t::SMSG_DAILY, &LevelTask::SMSG_DAILY);
    OnReply(opclient_t::SMSG_DAILY_REWARD, &LevelTask::SMSG_DAILY_REWARD);
    // An error reply drops all four outstanding claims, whichever of them it answers, so a later
    // reply finds nothing to book.
    OnReply(opclient_t::SMSG_ERROR, &LevelTask::ForgetClaims);

    AddButtonEvent(level_page_->Child("leftArea/level_reward/level_btn"), "click");
    AddButtonEvent(level_page_->Child("rightArea/go_btn"), "click");
    for (int slot = 1; slot <= kTaskSlots; ++slot)
        AddButtonEvent(level_page_->Child(fmt::format("rightArea/exp_task/exp_task_{}/task/get_btn", slot)),
                       "click");
    // These are templates to clone from, so they stay hidden themselves; the reward slots cloned
    // from reward_res are switched on as they are filled.
    for (const char* model : {"daily_task_res", "top/reward_res", "top/sign_res"})
        SetActive(daily_page_->Child(model), false);
    Show();
}

// An integer as the first parameter picks the level to open at; without one the selection stays as
// it was.
void LevelTask::OnParam(const Params& param) {
    if (param.empty() || !param.Is<int>(0)) return;
    JumpToLevel(param.Get<int>(0), false);
}

void LevelTask::OnDestroy() {
    for (auto& [name, pool] : level_task_pools) {
        for (DT& clone : pool) {
            if (clone.obj) clone.obj->Destroy();
        }
    }
    level_task_pools.clear();
    // Must go back to 0 together with the pools: the number says which levels have an item on the
    // strip, and none is left.
    level_task_load_Pos = 0;
    select_tab_ = kLevelTab;
}

// Releases the pooled widgets while select_tab_ still names the tab they belong to, then lets the
// base class go back.
void LevelTask::Back() {
    ClearCurrent();
    FullScreenPanel::Back();
}

void LevelTask::Show() {
    SetText(Child("left_menu/level_task/label"), TabLabel(select_tab_ == kLevelTab, "LevelTask_003"));
    SetText(Child("left_menu/daily_task/label"), TabLabel(select_tab_ == kDailyTab, "LevelTask_004"));
    SetActive(Child("left_menu/level_task/on"), select_tab_ == kLevelTab);
    SetActive(Child("left_menu/daily_task/on"), select_tab_ == kDailyTab);
    if (select_tab_ == kDailyTab) {
        OpenDailyTaskPage();
    } else {
        OpenLevelTaskPage();
    }
    RefreshRedDots();
}

void LevelTask::RefreshRedDots() const {
    SetRedDot(Child("left_menu/level_task/red"), GetCompleteTaskNum());
    SetRedDot(Child("left_menu/daily_task/red"), GetDailyTaskCompleteNumber());
}

// Dispatches on the widget's name, so renaming a button in the scene or in the code that paints it
// cuts it off from its action.
void LevelTask::OnClick(Object& go) {
    const std::string& name = go.name();
    if (name == "level_task" || name == "daily_task") {
        const int tab = name == "level_task" ? kLevelTab : kDailyTab;
        if (select_tab_ == tab) return;
        // Must come before select_tab_ changes, since ClearCurrent looks at it to decide whether
        // there are level widgets to release.
        ClearCurrent();
        select_tab_ = tab;
        Show();
    } else if (name == "circle") {
        // The level number is the name of the circle's first child, given to it by
        // AppendLevelItem.
        SelectLevel(NumberIn(go.child(0).name()));
    } else if (name == "level_reward_icon" || name == "degree_reward") {
        // An activity reward that can be claimed is claimed at once. One that can't falls through
        // to the detail panel, just as a level reward's icon does, with the key stored as the name
        // of the icon's first child.
        if (name == "degree_reward") {
            const int id = NumberIn(go.parent()->name());
            const tdic_daily_reward* reward = Config::get_t_daily_reward(id);
            if (reward && rules::IsActivityRewardClaimable(Player(), *reward)) {
                cmsg_daily_reward request;
                request.set_id(id);
                return SendClaim(opclient_t::CMSG_DAILY_REWARD, opclient_t::SMSG_DAILY_REWARD,
                                 send_daily_activedegree_id, id, request);
            }
        }
        if (go.child_count() > 0) GUIRoot::ShowGUI("DetailPanel", {go.child(0).name()});
    } else if (name == "go_btn") {
        // FirstClaimableLevel gives 0 when nothing is waiting, and the click then does nothing.
        if (const int level = rules::FirstClaimableLevel(Player())) JumpToLevel(level, true);
    } else if (name == "level_btn") {
        if (Player().level() >= current_level_) CMSG_LEVEL_REWARD(current_level_);
    } else if (name == "get_btn") {
        // The task id is read back from the label that PaintTask filled, here on the button's
        // parent. The daily button below carries its own label instead.
        CMSG_TASK(NumberIn(go.parent()->Get<Label>("task_id").text()));
    } else if (name == "daily_get_btn") {
        const int id = NumberIn(go.Get<Label>("task_id").text());
        cmsg_daily request;
        request.set_id(id);
        SendClaim(opclient_t::CMSG_DAILY, opclient_t::SMSG_DAILY, send_daily_task_id, id, request);
    }
}

// The id is kept on this side because the task, daily and activity reply handlers receive no
// message to read it from. All four kinds share one timer name and one ForgetClaims, so a wait
// running out clears every claim and not just the one that started it.
void LevelTask::SendClaim(opclient_t opcode, opclient_t reply, PendingClaim& claim, int id,
                          const google::protobuf::Message& request) {
    claim.Send(id);
    GameTcp::Send(opcode, request, {reply});
    AddTimer(kClaimTimer, &LevelTask::ForgetClaims, GameTcp::kDefaultWaitSeconds);
}

// No level, or one outside 1 to max_level, sends nothing and leaves any outstanding claim alone.
void LevelTask::CMSG_LEVEL_REWARD(std::optional<int> level) {
    if (!level || *level < 1 || *level > Config::max_level) return;
    cmsg_level_reward request;
    request.set_level(*level);
    SendClaim(opclient_t::CMSG_LEVEL_REWARD, opclient_t::SMSG_LEVEL_REWARD, level_reward_id, *level, request);
}

void LevelTask::CMSG_TASK(int task_id) {
    cmsg_task request;
    request.set_id(task_id);
    SendClaim(opclient_t::CMSG_TASK, opclient_t::SMSG_TASK, level_task_id, task_id, request);
}

void LevelTask::ForgetClaims() {
    for (PendingClaim* claim :
         {&level_reward_id, &level_task_id, &send_daily_task_id, &send_daily_activedegree_id})
        claim->Forget();
}

// The level page.

void LevelTask::OpenLevelTaskPage() {
    SetActive(daily_page_, false);
    SetActive(level_page_, true);
    // Coming back to the tab also adds a batch: after 20 levels on the first opening, the second
    // lays out 40.
    level_task_load_Pos = std::min(level_task_load_Pos + kStripBatch, Config::max_level);
    // After a tab switch the pool hands back the released clones, so every level is laid out again.
    for (int level = 1; level <= level_task_load_Pos; ++level) AppendLevelItem(level);
    RefreshLevelAddDesc();
}

// Hands out the first free clone of the template, or makes one if all are taken. A reused clone
// keeps the name, parent, position and active state of its last use, so the caller must set
// whatever it relies on. The pool is a deque because level_task_adds keeps pointers to its
// entries, and adding at the end of a deque leaves those valid, which a vector would not.
LevelTask::DT& LevelTask::GetObjByName(Object& model) {
    std::deque<DT>& pool = level_task_pools[model.name()];
    for (DT& clone : pool) {
        if (!clone.state && clone.obj) {
            clone.state = true;
            return clone;
        }
    }
    Object& copy = model.Clone(model.parent());
    copy.SetLocalScale(Vec3(1));
    return pool.emplace_back(DT{.obj = &copy, .state = true});
}

void LevelTask::AppendLevelItem(int level) {
    // Odd levels hang above the line and even ones below, each with its own template and therefore
    // its own pool.
    Object& model = level_page_->Child(level % 2 == 1 ? "level_item_top_res" : "level_item_bottom_res");
    Object& item = *GetObjByName(model).obj;
    item.SetActive(true);
    // The name is how the item is found again, as "content/7" for level 7, when its icon is
    // repainted or the strip grows past it.
    item.SetName(std::to_string(level));
    item.SetParent(strip_->Child("content"));
    item.SetLocalScale(Vec3(1));
    item.SetLocalPosition({StripX(level), 0, 0});
    Object& circle = item.Child("circle");
    circle.child(0).SetName(std::to_string(level));
    AddButtonEvent(circle, "click");
    item.Get<Label>("level").SetText(std::to_string(level));
    // Both get the handler, since a drag may start on the circle as well as on the rest of the
    // item, and either must be able to load more levels.
    OnDrag(item, [this] { LoadLevelItem(); });
    OnDrag(circle, [this] { LoadLevelItem(); });
    // The last loaded level has nothing to connect to, so its lines are hidden. Whoever lengthens
    // the strip must show them again and must raise level_task_load_Pos before appending, or this
    // test hides the wrong item's lines.
    item.Child("next_lines").SetActive(level != level_task_load_Pos);
    UpdateSelectLevelIcon(level, &item);
}

// Runs on drags and returns at once unless the strip is scrolled to its end and levels remain.
// From 20 loaded levels it shows the lines of level 20, moves the position to 40 and appends 21 to
// 40.
void LevelTask::LoadLevelItem() {
    if (!NavUtil::IsScrollviewEnd(*strip_) || level_task_load_Pos >= Config::max_level) return;
    const int end = std::min(level_task_load_Pos + kStripBatch, Config::max_level);
    if (const Ref<Object> last = strip_->Find("content/" + std::to_string(level_task_load_Pos)))
        last->Child("next_lines").SetActive(true);
    const int old_end = std::exchange(level_task_load_Pos, end);
    for (int level = old_end + 1; level <= end; ++level) AppendLevelItem(level);
}

// Brings the level into view and selects it, first loading every remaining level if it lies past
// the loaded part. With 20 loaded, a jump to level 20 from a parameter loads the rest too, while
// one from the go button does so from level 21 on.
void LevelTask::JumpToLevel(int level, bool from_go) {
    level = std::clamp(level, 1, Config::max_level);
    if (from_go ? level > level_task_load_Pos : level >= level_task_load_Pos) {
        if (const Ref<Object> last = strip_->Find("content/" + std::to_string(level_task_load_Pos)))
            last->Child("next_lines").SetActive(true);
        const int old_end = std::exchange(level_task_load_Pos, Config::max_level);
        // While the level page is hidden only the position moves on; OpenLevelTaskPage lays out
        // everything up to it when the page is next opened.
        if (level_page_->active()) {
            for (int next = old_end + 1; next <= level_task_load_Pos; ++next) AppendLevelItem(next);
        }
    }
    // With 60 levels loaded, level 56 has 4 after it and rests the strip on its right, while level
    // 55 has 5 and rests it on its left.
    const bool near_end = level_task_load_Pos - level < kFewFollowing;
    NavUtil::AdjustScrollview(*strip_, strip_left_rest_, strip_right_rest_, StripX(level), near_end ? 1 : 0);
    // The selection changes before both repaints, because UpdateSelectLevelIcon compares against
    // current_level_: the old item loses its ring and the new one gains it.
    const int old = std::exchange(current_level_, level);
    UpdateSelectLevelIcon(old);
    UpdateSelectLevelIcon(level);
    if (level_page_->active()) RefreshLevelAddDesc();
}

void LevelTask::SelectLevel(int level) {
    // Also drops the 0 that an unreadable name gives, and a second click on the chosen level,
    // which would restart its ring animation.
    if (level < 1 || level == current_level_) return;
    const int old = std::exchange(current_level_, level);
    UpdateSelectLevelIcon(old);
    UpdateSelectLevelIcon(level);
    RefreshLevelAddDesc();
}

// Looks the item up by name unless the caller passes it. A level not loaded yet, or one whose item
// is hidden, is skipped; it gets its look when AppendLevelItem lays it out.
void LevelTask::UpdateSelectLevelIcon(int level, Ref<Object> item) {
    if (!item) item = strip_->Find("content/" + std::to_string(level));
    if (!item || !item->active()) return;
    item->Child("red").SetActive(IsComplete(level));
    const bool selected = level == current_level_;
    const StripLook look = LookOf(level, selected);
    item->Get<Sprite>("icon").SetSprite(look.icon);
    item->Get<Sprite>("circle").SetSprite(look.circle);
    Object& ring = item->Child("circle/ring");
    ring.SetActive(selected);
    if (selected) ring.Get<engine::Animator>().Restart();
    Label& label = item->Get<Label>("level");
    label.effect_color = look.outline;
    label.gradient = {.enabled = true, .top = look.top, .bottom = Color::Rgb(0xFFFFFF)};
}

void LevelTask::ShowGrants() {
    StoreHooks::refresh_info();
    StoreHooks::refresh_money();
}

// A reward missing from the table counts as quality 0, so it gets the plain blue frame and its
// sprite is left untouched. The name given to the icon's first child is the key that OnClick
// passes to the detail panel.
void LevelTask::PaintRewardIcon(Object& slot, const Rds& reward) {
    const tdic_reward* row = Config::get_t_reward(reward.type, reward.value1);
    const int colour = row ? std::max(row->color, 0) : 0;
    slot.Get<Sprite>().SetSprite(std::string(FrameOf(colour)));
    Object& icon = slot.Child("level_reward_icon");
    if (row) IconPanel::SetIcon(icon.Get<Sprite>(), row->icon);
    icon.child(0).SetName(DetailKey(reward.type, reward.value1));
    AddButtonEvent(icon, "click");
}

void LevelTask::PaintRewardSlot(Object& slot, const Rds& reward) {
    PaintRewardIcon(slot, reward);
    // A single piece shows no number; the count appears from 2 up.
    slot.Child("num").SetActive(reward.value2 > 1);
    slot.Get<Label>("num").SetText(std::to_string(reward.value2));
    slot.SetActive(true);
}

void LevelTask::RefreshLevelAddDesc() {
    const t_exp* row = Config::get_t_exp(current_level_);
    if (!row) return;
    // The previous level's lines go back to the pool before new ones are taken, so moving between
    // levels reuses them instead of cloning more each time.
    for (DT* line : level_task_adds) {
        line->obj->SetActive(false);
        line->state = false;
    }
    level_task_adds.clear();
    // A bonus without a text keeps its line empty.
    Object& bonuses = level_page_->Child("leftArea/add_scrollview");
    for (size_t k = 0; k < row->level_add.size(); ++k) {
        const fQua& bonus = row->level_add[k];
        const tdic_attr* attr = Config::get_t_acc_add(bonus.type, bonus.param1);
        if (!attr) continue;
        DT& line = GetObjByName(level_page_->Child("leftArea/desc_res"));
        line.obj->SetParent(bonuses);
        // Placed by the bonus's own index and not by the lines drawn so far, which is what leaves
        // the gap for a bonus without a text.
        line.obj->SetLocalPosition(bonus_lines_.At(k));
        line.obj->SetLocalScale(Vec3(1));
        line.obj->SetActive(true);
        // The text holds the placeholder {N1}, which is replaced by the bonus's param3.
        line.obj->Get<Label>("label").SetText(TimeUtil::gsub(attr->desc, "{N1}", bonus.param3));
        level_task_adds.push_back(&line);
    }

    const std::string level = std::to_string(current_level_);
    SetText(level_page_->Child("top/level_title"), ScriptText("LevelTask_001") + level);
    SetText(level_page_->Child("rightArea/right_top_icon/label"),
            ScriptText("LevelTask_001") + level + ScriptText("LevelTask_002"));

    Object& rewards = level_page_->Child("leftArea/level_reward");
    for (int i = 0; i < kRewardSlots; ++i) {
        Object& slot = rewards.Child(fmt::format("reward_{}", i + 1));
        if (i < std::ssize(row->rewards)) {
            PaintRewardSlot(slot, row->rewards[static_cast<size_t>(i)]);
        } else {
            slot.SetActive(false);
        }
    }
    // At most one of the three marks below shows. For level 8 with rewards, a player at level 10
    // sees the button, or the claimed label once it is taken, and a player at level 5 sees the
    // lock. A level without rewards shows none.
    const bool claimed = rules::Contains(Player().level_reward(), current_level_);
    const bool reached = Player().level() >= current_level_;
    SetActive(rewards.Child("level_btn"), !row->rewards.empty() && !claimed && reached);
    SetActive(rewards.Child("lyLabel"), !row->rewards.empty() && claimed);
    SetActive(rewards.Child("locked"), !row->rewards.empty() && !claimed && !reached);

    Object& area = level_page_->Child("rightArea");
    area.Child("exp_task").SetActive(reached);
    area.Child("no_exp_task").SetActive(!reached);
    if (reached) {
        for (int i = 0; i < kTaskSlots; ++i) {
            Object& slot = area.Child(fmt::format("exp_task/exp_task_{}", i + 1));
            // Checks the table as well as the list, because PaintTask dereferences the task's row
            // without a test.
            const bool has =
                i < std::ssize(row->tasks) && Config::get_t_task(row->tasks[static_cast<size_t>(i)]);
            slot.Child("no_task").SetActive(!has);
            slot.Child("task").SetActive(has);
            if (has) PaintTask(slot.Child("task"), row->tasks[static_cast<size_t>(i)]);
        }
    }
    RefreshRedDots();
    area.Child("go_btn").SetActive(rules::FirstClaimableLevel(Player()) != 0);
}

// The id must have a row in the task table. Progress and the claimed state come from the player's
// record at each call, so the task has to be painted again after a claim.
void LevelTask::PaintTask(Object& task, int task_id) {
    const t_task& row = *Config::get_t_task(task_id);
    task.Get<Label>("desc_label").SetText(row.desc);
    Object& rewards = task.Child("task_rewards");
    for (const Ref<Object>& icon : rewards.children()) icon->SetActive(false);
    // Hidden icons stay taken from the pool until the tab lets its clones go.
    for (size_t j = 0; j < row.rewards.size(); ++j) {
        const Rds& reward = row.rewards[j];
        Object& icon = *GetObjByName(level_page_->Child("rightArea/exp_reward_res")).obj;
        icon.SetParent(rewards);
        icon.SetLocalPosition(task_rewards_.At(j));
        icon.SetLocalScale(Vec3(1));
        icon.SetActive(true);
        PaintRewardIcon(icon, reward);
        const tdic_reward* shown = Config::get_t_reward(reward.type, reward.value1);
        // The special qualities share the colours of the plain ones: 12 % 10 = 2 picks the third
        // entry, while 3 and above lie past the array and leave the label's colour alone.
        const int colour = shown ? std::max(shown->color, 0) % IconPanel::kSpecialQuality : 0;
        Label& count = icon.Get<Label>("num_label");
        count.object().SetActive(reward.value2 >= 1);
        count.SetText("x" + std::to_string(reward.value2));
        if (colour < std::ssize(frame_true_color)) count.SetColor(frame_true_color[colour]);
    }
    const bool claimed = rules::Contains(Player().task_reward(), task_id);
    const int progress = self::get_task_num(task_id);
    // A claimed task shows its target as reached whatever the counter now says: with a target of 5
    // it reads 5/5.
    task.Get<Label>("score_label")
        .SetText(fmt::format("{}/{}", claimed ? row.target_num : progress, row.target_num));
    Object& button = task.Child("get_btn");
    button.SetActive(!claimed);
    task.Child("lyLabel").SetActive(claimed);
    if (!claimed) {
        const bool done = progress >= row.target_num;
        button.Get<Sprite>().SetSprite(done ? "b1-78" : "b1_gray-78");
        // An unfinished task keeps its grey button visible but takes no clicks, so no claim goes
        // out for it.
        button.Get<HitBox>().SetEnabled(done);
    }
    task.Get<Label>("task_id").SetText(std::to_string(task_id));
}

// The daily page.

void LevelTask::OpenDailyTaskPage() {
    SetActive(level_page_, false);
    SetActive(daily_page_, true);
    Object& top = daily_page_->Child("top");
    Object& row = top.Child("active_degree_reward");
    // Both lists are refilled from the tables at each opening and point into them, so they must
    // not outlive a reload of the config.
    daily_degrees.clear();
    for (const auto& [id, degree] : Config::t_daily_reward) daily_degrees.push_back(&degree);
    daily_tasks.clear();
    for (const auto& [id, daily] : Config::t_dailys) daily_tasks.push_back(&daily);

    int k = 0;
    for (const tdic_daily_reward* degree : daily_degrees) {
        Object* slot = nullptr;
        // The first reward has a fixed slot of its own, and the others get clones in the row,
        // which is why the clone list is indexed by k - 1. Slots are named 1, 2, 3 by position and
        // those names are read back as reward ids, so the ids must run from 1 in table order.
        if (k == 0) {
            slot = &top.Child("oneReward").child(0);
            slot->SetName("1");
        } else {
            // Clones are kept from one opening to the next, and a new one is made only when the
            // list is too short.
            if (static_cast<size_t>(k - 1) >= daily_task_RewardList.size())
                daily_task_RewardList.emplace_back(&top.Child("reward_res").Clone(row));
            slot = daily_task_RewardList[static_cast<size_t>(k - 1)].get();
            slot->SetParent(row);
            slot->SetLocalScale(Vec3(1));
            slot->SetName(std::to_string(k + 1));
        }
        Object& icon = slot->Child("degree_reward");
        if (const tdic_reward* reward = Config::get_t_reward(degree->type, degree->value1)) {
            IconPanel::SetIcon(icon.Get<Sprite>(), reward->icon);
            if (icon.child_count() > 0) icon.child(0).SetName(DetailKey(degree->type, degree->value1));
        }
        slot->Child("num").SetActive(degree->value2 > 1);
        slot->Get<Label>("num").SetText(std::to_string(degree->value2));
        AddButtonEvent(icon, "click");
        slot->SetActive(true);
        ++k;
    }
    row.Get<Grid>().Reposition();

    // The markers stand along the bar, the last reward's at its end.
    Object& markers = top.Child("active_degree_sign");
    const float bar_width = top.Get<Widget>("active_degree_bar").size().x;
    sign_res_List.HideAll();
    // At least 1, so that the division below can't be by zero. With a last reward at 100 points
    // and a bar 500 wide, a reward at 40 points gets its marker at 200. This counts on the last
    // row in the table having the most points.
    const int last_point = daily_degrees.empty() ? 1 : std::max(1, daily_degrees.back()->point);
    k = 0;
    for (const tdic_daily_reward* degree : daily_degrees) {
        Object& marker = sign_res_List.Take(static_cast<size_t>(k), top.Child("sign_res"), markers);
        marker.Get<Label>("label").SetText(std::to_string(degree->point));
        marker.SetLocalPosition(
            {static_cast<float>(degree->point) / static_cast<float>(last_point) * bar_width, 0, 0});
        ++k;
    }

    Object& content = daily_page_->Child("daily_task_panel/content");
    k = 0;
    for (const t_daily* daily : daily_tasks) {
        Object& line =
            daily_task_List.Take(static_cast<size_t>(k), daily_page_->Child("daily_task_res"), content);
        // RefreshDailyTask finds the task's row through this name.
        line.SetName(std::to_string(daily->id));
        AddButtonEvent(line.Child("daily_get_btn"), "click");
        ++k;
    }
    content.Get<Grid>().Reposition();
    RefreshDailyTask();
}

// Repaints states and progress on slots and lines that OpenDailyTaskPage has already made and
// named, so it can run alone after a claim. Negative points count as 0, and 55 points fill half of
// the bar.
void LevelTask::RefreshDailyTask() {
    Object& top = daily_page_->Child("top");
    const int points = std::max(0, Player().daily_point());
    SetText(top.Child("active_degree_pic/active_degree_value"), std::to_string(points));
    top.Get<ProgressBar>("active_degree_bar").SetValue(static_cast<float>(points) / kActivityBarPoints);
    for (const Ref<Object>& slot : top.Child("active_degree_reward").children()) {
        const tdic_daily_reward* degree = Config::get_t_daily_reward(NumberIn(slot->name()));
        if (!degree) continue;
        // Claimed activity rewards are listed in daily_get_id, while claimed daily tasks are in
        // daily_reward, which the task lines below use.
        const bool claimed = rules::Contains(Player().daily_get_id(), degree->id);
        slot->Child("mask").SetActive(claimed);
        slot->Child("effect").SetActive(!claimed && points >= degree->point);
    }
    for (const Ref<Object>& line : daily_task_List) {
        if (!line->active()) continue;
        const t_daily* daily = Config::get_t_daily(NumberIn(line->name()));
        if (!daily) continue;
        line->Get<Label>("title").SetText(daily->name);
        line->Get<Label>("desc").SetText(daily->desc);
        Object& rewards = line->Child("rewards");
        rewards.DestroyChildren();
        size_t placed = 0;
        for (const Rds& reward : daily->rewards) {
            const tdic_reward* row = Config::get_t_reward(reward.type, reward.value1);
            if (!row) continue;
            Object& icon = *IconPanel::Instance->GetIcon("reward_res", {}, row->icon, std::max(row->color, 0),
                                                         reward.value2);
            icon.Child("icon").SetName(DetailKey(reward.type, reward.value1));
            icon.SetParent(rewards);
            icon.SetLocalScale(Vec3(1));
            // The position counts only the icons drawn, so a reward missing from the table leaves
            // no gap, unlike the bonus lines of the level page.
            icon.SetLocalPosition(daily_rewards_.At(placed++));
            icon.SetActive(true);
        }
        // All three marks go off first and one comes back on: "finished" once claimed,
        // "getUnfinished" when the target is met but unclaimed, "unfinished" otherwise. With a
        // target of 3, 2 done gives "unfinished" and 3 done gives "getUnfinished" and a button
        // that takes clicks.
        for (const char* mark : {"finished", "unfinished", "getUnfinished"})
            line->Child(mark).SetActive(false);
        Object& button = line->Child("daily_get_btn");
        const bool claimed = rules::Contains(Player().daily_reward(), daily->id);
        line->Child("yl_label").SetActive(claimed);
        button.SetActive(!claimed);
        line->Child("times_label").SetActive(!claimed);
        line->Child(claimed ? "finished" : "unfinished").SetActive(claimed);
        if (!claimed) {
            const int done = self::get_daily_num(daily->id);
            const bool ready = done >= daily->target_num;
            button.Get<Sprite>().SetSprite(ready ? "get_button_01" : "get_button_02");
            button.Get<HitBox>().SetEnabled(ready);
            line->Child(ready ? "getUnfinished" : "unfinished").SetActive(true);
            button.Get<Label>("task_id").SetText(std::to_string(daily->id));
            line->Get<Label>("times_label").SetText(fmt::format("{}/{}", done, daily->target_num));
        }
    }
    SetRedDot(Child("left_menu/daily_task/red"), GetDailyTaskCompleteNumber());
}

// Frees and hides every pooled widget without destroying it, so the next opening can take it
// again. The daily tab has nothing in these pools, so leaving it needs no work here.
void LevelTask::ClearCurrent() {
    if (select_tab_ == kLevelTab) {
        for (auto& [name, pool] : level_task_pools) {
            for (DT& clone : pool) {
                clone.state = false;
                if (clone.obj) clone.obj->SetActive(false);
            }
        }
        // The lines listed here have just been freed with the rest. Left in the list, they would
        // be hidden and freed again by the next RefreshLevelAddDesc after the pool had handed them
        // to someone else.
        level_task_adds.clear();
    }
}

// Replies.

void LevelTask::SMSG_LEVEL_REWARD(const smsg_level_reward& reply) {
    // No outstanding claim, for instance after the wait ran out, means the reply is dropped and
    // nothing is booked.
    const std::optional<int> level = level_reward_id.Answer();
    if (!level) return;
    const Grants grants = Grants::Of(reply);
    grants.Book(false);
    ShowGrants();
    // Marked before the repaints below, which read the player's record; otherwise the red dot and
    // the claim button would stay on.
    rules::MarkLevelRewardClaimed(*self::player, *level);
    // Names of the panels handed to RoleGetPanel along with the roles; GainPanel joins them only
    // when it was opened just before.
    std::vector<std::string> hidden = {"LevelTask", "BackPanel"};
    if (!grants.rewards.empty()) {
        GUIRoot::ShowGUI("GainPanel", {grants.rewards});
        hidden.emplace_back("GainPanel");
    }
    if (!grants.roles.empty()) GUIRoot::ShowGUI("RoleGetPanel", {grants.roles, hidden});
    // The claimed level may no longer be the chosen one, so its item is repainted by the claim's
    // level, while the details follow current_level_.
    UpdateSelectLevelIcon(*level);
    RefreshLevelAddDesc();
    StoreHooks::show_tip();
}

// The reply brings no rewards, so they are taken from the task's own row, found by the id kept
// when the claim was sent. Without a claim or a row nothing is booked.
void LevelTask::SMSG_TASK() {
    const std::optional<int> id = level_task_id.Answer();
    const t_task* task = id ? Config::get_t_task(*id) : nullptr;
    if (!task) return;
    rules::MarkTaskClaimed(*self::player, *id);
    const Grants grants{.rewards = task->rewards};
    grants.Book(false);
    ShowGrants();
    GUIRoot::ShowGUI("GainPanel", {grants.rewards});
    UpdateSelectLevelIcon(current_level_);
    RefreshLevelAddDesc();
    StoreHooks::show_tip();
}

void LevelTask::SMSG_DAILY() {
    const std::optional<int> id = send_daily_task_id.Answer();
    const t_daily* daily = id ? Config::get_t_daily(*id) : nullptr;
    if (!daily) return;
    // Takes the whole row and not just the id, and comes before RefreshDailyTask, which reads the
    // points and the claimed list again.
    rules::MarkDailyClaimed(*self::player, *daily);
    const Grants grants{.rewards = daily->rewards};
    grants.Book(false);
    ShowGrants();
    GUIRoot::ShowGUI("GainPanel", {grants.rewards});
    RefreshDailyTask();
    StoreHooks::show_tip();
}

void LevelTask::SMSG_DAILY_REWARD() {
    const std::optional<int> id = send_daily_activedegree_id.Answer();
    const tdic_daily_reward* row = id ? Config::get_t_daily_reward(*id) : nullptr;
    if (!row) return;
    // An activity reward's row holds a single reward spread over its columns, so it is put
    // together here for booking and for the gain panel.
    const Rds reward{row->type, row->value1, row->value2, row->value3};
    self::add_reward(reward, false);
    ShowGrants();
    GUIRoot::ShowGUI("GainPanel", {std::vector<Rds>{reward}});
    rules::MarkActivityRewardClaimed(*self::player, *id);
    RefreshDailyTask();
    StoreHooks::show_tip();
}

}  // namespace game
