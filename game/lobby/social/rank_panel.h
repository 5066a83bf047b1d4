#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/widgets/full_screen_panel.h"
#include "game/net/proto/fwd.h"
#include "game/net/proto/records/social.pb.h"

namespace game {

/// One place on a leaderboard: the player it shows, and on a world board the value it is ranked by.
struct social_t_1 {
    social_t_1() = default;
    /// Takes every scalar of the relation, but not its chat lines.
    explicit social_t_1(const kez::social_t& relation);

    kez::social_t record;
    int value = 0;  ///< 0 on friend boards, which rank by the record's own fields.
};

/// Index 0 is place 1. The five friend boards share their entries.
using RankBoard = std::vector<std::shared_ptr<const social_t_1>>;

/// The selection state of one tab.
struct RankState {
    bool state = false;
    Ref<Object> objt;
    int code = 0;
    std::string name;
};

/// The selection state of one area, "world" or "friend".
struct AreaState {
    bool state = false;
    Ref<Object> bg;
    std::string code;
};

/// The leaderboards: one rank type at a time, of the whole world or of the friends, 21 rows a page, with the
/// player's own place at the bottom. From a row: the player's profile, a gold gift or a friend request.
class RankPanel : public FullScreenPanel {
public:
    /// The rank codes.
    enum Code : int { kCup = 0, kAchievement = 1, kScore = 2, kKills = 3, kStreak = 4 };
    static constexpr int kCodes = 5;
    static constexpr int kPage = 21;

    void OnInit() override;
    void OnDestroy() override;

    // rank_panel_boards.cpp: what the server's replies become.

    static RankBoard ParseRank(const kez::rank_t& rank);
    /// One record per friend, in received order, then one for the player.
    static std::vector<kez::social_t> ParseFriendInfo(
        const google::protobuf::RepeatedPtrField<kez::social_t>& friends);
    /// Builds the five friend boards, highest value first.
    static std::map<int, RankBoard> SortFriendRank(const std::vector<kez::social_t>& records);
    /// The field of a record that a board ranks by.
    static int RankedValue(const kez::social_t& record, int code);

    int GetRankCode() const;
    std::optional<std::string> GetRankName() const;
    std::optional<std::string> GetAreaCode() const;
    const RankBoard* Board(int code, const std::string& area) const;
    int loading() const { return loading_num; }

private:
    // rank_panel.cpp
    void Back() override;
    void Click(Object& button);
    void EnableRankView(const std::string& name);
    void EnableRankArea(const std::string& code);
    void LoadBoard();
    void ShowSelected(const std::string& tab, const std::string& area);
    /// Until the board asked for is shown, a refusal or the end of the wait hands the highlight back to the
    /// board on display.
    void AwaitBoard();
    void HighlightShown();
    void CMSG_RANK(int code);
    void GetFriendsInfo(int code);
    void SMSG_RANK(const protocol::game::smsg_rank& reply);
    void SMSG_SOCAIL_LOOK(const protocol::game::smsg_social_look& reply);
    void InitRankInfo(int code, const std::string& area);
    void FillRow(Object& row, const social_t_1& entry, int index, int code, bool is_friend);
    void Drag();
    void Help();
    void OpenZonePanel(Object& avatar);
    void SMSG_PLAYER_LOOK(const protocol::game::smsg_player_look& reply);
    void GiveGold(Object& button);
    void SMSG_SOCIAL_GIFT();
    void AddFriend(Object& button);
    void Recharge() {}

    // rank_panel_rows.cpp
    Object& InitJBRank(Object& row, const social_t_1& entry, int index, bool is_friend);
    Object& InitOtherRank(Object& row, const social_t_1& entry, std::optional<int> index, int code,
                          bool is_friend);
    void InitPlace(Object& row, int index, bool set_background) const;
    void InitCommon(Object& row, const social_t_1& entry);
    void InitAction(Object& row, const social_t_1& entry, bool is_friend);
    Object& GoldOf(Object& row);

    std::map<std::string, RankState> rank_state;
    std::vector<std::string> rank_order_;  ///< The tabs in the order they are searched.
    std::map<std::string, AreaState> area_state;
    std::vector<std::string> area_order_;
    Ref<Label> title;
    std::map<int, RankBoard> world_ranks;
    std::map<int, RankBoard> friend_ranks;
    Ref<Object> rank_item;
    Ref<Object> empty;
    Ref<Object> rank_root;
    Ref<Object> rank_content;
    Ref<Object> self_info;
    int loading_num = 0;
    int offset_x = 0;
    int offset_y = 0;
    /// The friend whose gift awaits the server's word. A row may show someone else by then.
    uint64_t to_gift_guid_ = 0;
    Ref<Object> help_lb;
    Vec3 help_at_;  ///< Where the help text ends, by the template.
    std::vector<Ref<Object>> RankObjList;
    std::vector<Ref<Object>> paged_rows_;                ///< Rows appended by paging, below the scroll view.
    std::map<const Object*, Ref<Object>> gold_buttons_;  ///< Of each row filled so far.
    int world_rank_code = 0;
    /// The tab and area of the board on display; empty until the first is shown.
    std::string shown_tab_;
    std::string shown_area_;
};

}  // namespace game
