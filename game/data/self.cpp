// The player store's fields and their resets.
#include "game/data/self.h"

#include "engine/core/launch_resets.h"
#include "game/data/rules/possessions.h"
#include "game/data/store_hooks.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

/// Gives each field the default of its type.
void Reset(auto&... fields) { ((fields = {}), ...); }

}  // namespace

// Defines the static fields of `self` and the ways they are put back. `InitData` restores the
// launch values, `ClearData` drops a few lists and load marks, and the two refreshes hand a new
// day or week to the shared rules. The function registered with `LaunchResets` runs `InitData` and
// then resets the connection flags, which `InitData` leaves alone. Starting values stand both at
// the definitions and in the resets, so a new field or a changed default has to be entered in both
// places.
const std::map<int, std::string> self::font_color = {
    {1, "[3defff]"}, {2, "[ff41da]"}, {3, "[FDD100]"}, {4, "[ffcd00]"},
    {5, "[f01c1c]"}, {6, "[c2e5ed]"}, {7, "[57FC5B]"},
};

std::string self::guid = "0";
int self::game_code = 0;
uint64_t self::userid = 0;
std::string self::token;
std::string self::battle_code;

std::shared_ptr<kez::player_t> self::player;
std::vector<self::RolePtr> self::roles;
std::vector<int> self::out_attr;
self::BattleHistory self::battle_results;
std::vector<Rds> self::chest_rewards;
int self::old_level = 1;
int self::pre_battle_num = 0;
std::vector<std::string> self::ios_purchase;

std::vector<uint64_t> self::friend_guids;
std::vector<uint64_t> self::black_guids;
int self::post_num = 0;
int self::apply_num = 0;
bool self::social_gold = false;
bool self::reject = false;
int self::unread_msg_num = 0;
int self::is_role_show = 0;
int self::is_achiv_show = 0;

int self::mus_volum = 1;
int self::eff_volum = 1;
int self::quality = 0;
int self::eff_quality = 0;
int self::eff_quatity = 0;

std::string self::login_url;
std::string self::host;
int self::port = 0;
int self::wh = 0;
std::string self::whtext;
std::vector<std::string> self::whitelist;
int self::review = 0;
int self::load_sever_code = 0;
std::string self::load_http_url;

std::vector<self::TextMap> self::gonggao;
int self::max_gonggao_id = 0;
int self::load_gonggao_state = 0;
std::string self::share_url;
std::shared_ptr<const engine::Image> self::share_code;
std::map<std::string, self::TextMap> self::share_text;
std::string self::home_url;
std::string self::activity_url;
std::string self::help_url;
std::string self::bbs_url;
std::string self::icon_url;
int self::load_share_state = 0;

bool self::IsScope = false;
int self::brokenLineCount = 0;
bool self::IsBrokenLine = false;
bool self::IsRevisability = true;

namespace {

// Signing in again keeps the last battle link's troubles; a new launch forgets them too.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Add("self", [] {
    self::InitData();
    Reset(self::IsScope, self::brokenLineCount, self::IsBrokenLine);
    // `Reset` would make this false, but counting starts switched on.
    self::IsRevisability = true;
});

}  // namespace

void self::InitData() {
    // These four do not start at the default of their type, so `Reset` cannot restore them: it
    // would turn a volume of 1 into 0.
    guid = "0";
    old_level = 1;
    mus_volum = 1;
    eff_volum = 1;
    Reset(game_code, userid, token, battle_code);
    // This drops only the store's own reference to the shared records; a screen that still holds
    // one keeps its record alive.
    Reset(player, roles, out_attr, battle_results, chest_rewards, pre_battle_num, ios_purchase);
    Reset(friend_guids, black_guids, post_num, apply_num, social_gold, reject, unread_msg_num, is_role_show,
          is_achiv_show);
    Reset(quality, eff_quality, eff_quatity);
    Reset(login_url, host, port, wh, whtext, whitelist, review, load_sever_code, load_http_url);
    Reset(gonggao, max_gonggao_id, load_gonggao_state);
    Reset(share_url, share_code, share_text, home_url, activity_url, help_url, bbs_url, icon_url,
          load_share_state);
}

// Between this call and the next profile, queries on `player` still answer from the old record
// while `roles` is already empty.
void self::ClearData() {
    Reset(roles, battle_results, chest_rewards, load_share_state, load_gonggao_state);
    StoreHooks::clear_unread_list();
}

void self::day_refresh() {
    if (player) rules::RefreshDay(*player);
}

void self::week_refresh() {
    if (!player) return;
    // The rules change the record before the notice goes out, so whoever answers it reads the
    // amounts of the new week.
    rules::RefreshWeek(*player);
    StoreHooks::refresh_money();
}

}  // namespace game
