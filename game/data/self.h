#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/io/http_client.h"
#include "game/data/tables/reward.h"
#include "game/net/proto/fwd.h"

namespace engine {
struct Image;
}

namespace game {

/// Everything the client knows about the signed-in player. Main thread only.
///
/// The records are shared with the screens that show them. The rules that change them are those of
/// game/data/rules, which the server applies too; this class adds the notices of `StoreHooks`. Before the
/// first sign-in there is no `player`: changes then do nothing and queries answer 0 or false.
class self {
public:
    using RolePtr = std::shared_ptr<kez::role_t>;
    using BattleHistory = std::vector<std::shared_ptr<kez::battle_his_t>>;
    using TextMap = std::map<std::string, std::string>;

    /// The lists that `add_social_guid` and its kin name.
    static constexpr int kFriendList = 2;
    static constexpr int kBlackList = 3;

    self() = delete;

    /// Inline colour tags by quality colour, 1 to 7.
    static const std::map<int, std::string> font_color;

    // The current sign-in.
    static std::string guid;  ///< In decimal.
    static int game_code;     ///< Proves who we are on a reconnect.
    static uint64_t userid;
    static std::string token;  ///< Never shown or logged.
    static std::string battle_code;

    // The profile.
    static std::shared_ptr<kez::player_t> player;
    static std::vector<RolePtr> roles;
    static std::vector<int> out_attr;       ///< Permanent bonuses by number; empty until computed.
    static BattleHistory battle_results;    ///< Newest first.
    static std::vector<Rds> chest_rewards;  ///< The cells of the roulette.
    static int old_level;                   ///< The last account level that the player was told about.
    static int pre_battle_num;              ///< `box_zd_num` when the battle began.
    static std::vector<std::string> ios_purchase;

    // Friends, and the hall's reminder dots.
    static std::vector<uint64_t> friend_guids;
    static std::vector<uint64_t> black_guids;
    static int post_num;
    static int apply_num;
    static bool social_gold;  ///< A friend's gift is waiting.
    static bool reject;       ///< Friend requests are refused.
    static int unread_msg_num;
    static int is_role_show;
    static int is_achiv_show;

    // Settings.
    static int mus_volum;
    static int eff_volum;
    static int quality;
    static int eff_quality;
    static int eff_quatity;  ///< The effect quality inside the running battle; not kept on the device.

    // The server description.
    static std::string login_url;
    static std::string host;
    static int port;
    static int wh;  ///< 1: only the whitelist may sign in.
    static std::string whtext;
    static std::vector<std::string> whitelist;
    static int review;
    static int load_sever_code;        ///< Who asked for it.
    static std::string load_http_url;  ///< The web post in flight.

    // Notices ("id", "title", "url") and sharing.
    static std::vector<TextMap> gonggao;
    static int max_gonggao_id;  ///< The highest one read.
    static int load_gonggao_state;
    static std::string share_url;
    static std::shared_ptr<const engine::Image> share_code;
    static std::map<std::string, TextMap> share_text;
    static std::string home_url;
    static std::string activity_url;
    static std::string help_url;
    static std::string bbs_url;
    static std::string icon_url;
    static int load_share_state;

    // Flags that the battle and the hall share; `InitData` leaves them alone.
    static bool IsScope;
    static int brokenLineCount;
    static bool IsBrokenLine;
    static bool IsRevisability;  ///< Disconnections are being counted.

    /// Restores what a launch starts with.
    static void InitData();
    /// Forgets what a sign-in refills. `player` stays until it is replaced.
    static void ClearData();
    static void day_refresh();
    static void week_refresh();
    /// Nothing resets monthly.
    static void month_refresh() {}
    /// No record needs adjusting.
    static void adjust_data(kez::player_t&, kez::role_t&) {}

    // Roles.
    static RolePtr get_role(uint64_t role_guid);
    static RolePtr get_role_id(int id);
    /// Also grants its avatar. A second role of one kind is ignored.
    static void add_role(const RolePtr& role);
    /// Deploys an owned role.
    static void role_on(const RolePtr& role);
    /// Raises the level of the record passed in, when its role is owned.
    static void role_upgrage(const RolePtr& role);
    /// Recounts `is_role_show`: the roles that can be unlocked or levelled now.
    static void check_role();

    // Possessions.
    static void add_item(int id, int num);
    static int get_item_num(int id);
    static void delete_item_num(int id, int num);
    static void add_avatar(int id);
    static bool has_avatar(int id);
    /// Head frames never expire, so `time` plays no part.
    static void add_toukuang(int id, uint64_t time = 0);
    static bool has_toukuang(int id);
    static bool is_deadline(int id) { return !has_toukuang(id); }
    static void add_fashion(int id);
    static bool has_fashion(int id);
    /// The chest is lost when every slot is taken.
    static void add_chest(int value1);

    // Resources and rewards. Giving `is_show` at all keeps a change of snow from refreshing the bars.
    static void add_resource(int value1, int value2, std::optional<bool> is_show = {});
    /// -1 for a resource that the profile does not hold.
    static int get_resource(int type);
    static void set_cup(int cup);
    /// The rewards of a reply's four parallel lists, less the roles, which arrive as records. Throws
    /// `std::invalid_argument` when a list is shorter than `types`.
    static std::vector<Rds> count_reward(std::span<const int> types, std::span<const int> value1s,
                                         std::span<const int> value2s, std::span<const int> value3s);
    /// The same, given the reply itself.
    static std::vector<Rds> count_reward(const auto& reply) {
        const auto list = [](const auto& field) { return std::span<const int>(field.data(), field.size()); };
        return count_reward(list(reply.types()), list(reply.value1s()), list(reply.value2s()),
                            list(reply.value3s()));
    }
    static void add_reward(const Rds& reward, std::optional<bool> is_show = {});

    /// Keeps the ten newest.
    static void add_battle_result(const std::shared_ptr<kez::battle_his_t>& record);
    static BattleHistory rank_battle_result(BattleHistory list);

    // Friends.
    static void add_social_guid(int type, uint64_t other);
    static void del_social_guid(int type, uint64_t other);
    /// The list that holds the player; 0 for neither.
    static int social_type(uint64_t other);
    /// Whether that friend has been given gold today.
    static bool send_social_golds(uint64_t other);

    // Progress counters. With `check`, only goals that battles count are advanced.
    static int get_achieve_num(int id);
    static void add_achieve_num(int id, int num, bool check);
    static void del_achieve_num(int id);
    static void add_achieve_type_num(int t, int num);
    static int get_task_num(int id);
    static void add_task_num(int id, int num, bool check);
    static void del_task_num(int id);
    static void add_task_type_num(int t, int num);
    static int get_daily_num(int id);
    static void add_daily_num(int id, int num, bool check);
    static void del_daily_num(int id);
    static void add_daily_type_num(int type, int num);
    static void add_all_type_num(int t, int num);
    /// Recounts `is_achiv_show`: the achievement levels whose rewards can be claimed.
    static void check_achieve();
    /// How many daily quests and activity rewards can be claimed. A day's points below nothing become
    /// nothing.
    static int check_task_daily_num();

    // Out-of-battle attributes and VIP cards.
    static void calc_out_attr();
    /// Includes the bonus of a running card.
    static int get_out_attr(int id);
    /// 2 while the year card runs, else 1 while the month card runs, else 0.
    static int get_name_color();
    static int GetVipNameColor() { return get_name_color(); }

    // Token amounts carry four implied decimals.
    static std::string getNumRate(uint64_t value);
    /// "0" for anything below 1.
    static std::string getNumRate(int value);
    static uint64_t getNumRateNum(uint64_t value);
    static uint64_t getNumRateRestore(float value);
    /// A whole number above 0, with no sign and no leading zero.
    static bool IsInteger(std::string_view text);
    /// That, or a number of two digits or more with an optional sign and an optional point between digits.
    static bool IsDecimalSign(std::string_view text);

    // The device's clock, since 1970 UTC.
    /// "yyyy/MM/dd HH:mm:ss \n" in the device's zone.
    static std::string GetTime(double ms);
    static uint64_t GetTimeStamp(bool isMillisecond);
    /// Milliseconds since `tempTime`.
    static uint64_t GetTimeStampCount(uint64_t tempTime);

    /// A setting that is missing or is not a number leaves its field as it is.
    static void load_set();
    static void save_set();
    /// Keeps `unread_msg_num` for the signed-in player where `load_set` reads it again.
    static void save_unread_total();

    // Notices and the share description. Each reader takes a finished download and ignores a malformed reply.
    static void load_gongao(const engine::io::HttpResponse& download);
    static std::vector<TextMap> rank_gonggao(std::vector<TextMap> list) { return list; }
    static const TextMap* get_gonggao(int id);
    /// Marks a notice, and so all before it, as read. The first of the list is never marked.
    static void read_gonggao(int id);
    static void load_share(const engine::io::HttpResponse& download);
    /// Fills `share_text`; false when the reply is malformed.
    static bool ReadShareText(std::string_view reply);

    static bool is_whitelist(std::string_view user_name);

    // The server description, fetched before every sign-in, and the posts to the account service.

    using HttpCallback = engine::Callback<void(const engine::io::HttpResponse&)>;
    /// Who asks for the server description.
    static constexpr int kForAccountScreen = 1;
    static constexpr int kForSignIn = 2;
    static constexpr float kDefaultTimeLimit = 10;

    static void InitServer(int code);
    static void load_server(const engine::io::HttpResponse& download);
    /// Posts behind the mask, which `back_func` must lift. A failure or a time-out lifts it and tells the
    /// player.
    static void send_http(const std::string& url, const engine::io::HttpForm& form, HttpCallback back_func,
                          const std::string& text = {}, float time = kDefaultTimeLimit);
    static void over_time_http();
    static void fail_http();
    static void load_weburl(std::string url, HttpCallback callback);
    /// Signs in once the notices, the share description and these texts have all been loaded.
    static void load_share_text(const engine::io::HttpResponse& download);
    /// Starts the sign-in.
    static void Init();
};

}  // namespace game
