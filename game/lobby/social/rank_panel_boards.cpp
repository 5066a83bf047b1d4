// What the leaderboards' replies become: world boards as the server ranked them, friend boards ranked here.

#include <algorithm>

#include "game/data/self.h"
#include "game/lobby/social/rank_panel.h"
#include "game/net/proto/records/player.pb.h"

namespace game {

// Turns leaderboard data into boards, lists of shared entries that each hold one player's record.
// A world reply goes through ParseRank, which keeps the reply's order and copies the ranked figure
// into the entry's value. Friend boards take two steps: ParseFriendInfo flattens the relations and
// the player's own data into plain records, then SortFriendRank wraps those records once and
// orders them anew for each board code, reading the figure through RankedValue. The messages and
// their times are dropped from a copied record, as no ranking here reads them.
social_t_1::social_t_1(const kez::social_t& relation) : record(relation) {
    record.clear_msgs();
    record.clear_msgtimes();
}

// Element i of each list describes the same player, so the reply's order is the board's order and
// no sort follows. With 50 guids but 48 names, places is 48 and the last two guids get no entry.
// One empty list gives an empty board.
RankBoard RankPanel::ParseRank(const kez::rank_t& rank) {
    // A place needs every list: a board ends with its shortest one.
    const int places = std::min({rank.player_guid_size(), rank.name_size(), rank.sex_size(),
                                 rank.level_size(), rank.avatar_size(), rank.toukuang_size(),
                                 rank.region_id_size(), rank.name_color_size(), rank.value_size()});
    RankBoard board;
    for (int i = 0; i < places; ++i) {
        auto entry = std::make_shared<social_t_1>();
        entry->record.set_player_guid(rank.player_guid(i));
        entry->record.set_name(rank.name(i));
        entry->record.set_sex(rank.sex(i));
        entry->record.set_level(rank.level(i));
        entry->record.set_avatar(rank.avatar(i));
        entry->record.set_toukuang(rank.toukuang(i));
        entry->record.set_region_id(rank.region_id(i));
        entry->record.set_name_color(rank.name_color(i));
        entry->value = rank.value(i);
        board.push_back(std::move(entry));
    }
    return board;
}

std::vector<kez::social_t> RankPanel::ParseFriendInfo(
    const google::protobuf::RepeatedPtrField<kez::social_t>& friends) {
    std::vector<kez::social_t> records;
    for (const kez::social_t& relation : friends) {
        kez::social_t& record = records.emplace_back();
        // In a relation the friend is the target. Moving that guid to player_guid lets friends and
        // the player's own record be read through the same field.
        record.set_player_guid(relation.target_guid());
        record.set_name(relation.name());
        record.set_sex(relation.sex());
        record.set_level(relation.level());
        record.set_avatar(relation.avatar());
        record.set_toukuang(relation.toukuang());
        record.set_region_id(relation.region_id());
        record.set_name_color(relation.name_color());
        record.set_cup(relation.cup());
        record.set_achieve_point(relation.achieve_point());
        record.set_max_score(relation.max_score());
        record.set_max_sha(relation.max_sha());
        record.set_max_lsha(relation.max_lsha());
    }
    // The player must be loaded by now. Their record comes after all friends, so the result is
    // never empty, and the stable sort later puts them below friends with an equal figure.
    const kez::player_t& player = *self::player;
    kez::social_t& own = records.emplace_back();
    own.set_player_guid(player.guid());
    own.set_name(player.name());
    own.set_sex(player.sex());
    own.set_level(player.level());
    own.set_region_id(player.region_id());
    own.set_avatar(player.avatar_on());
    own.set_toukuang(player.toukuang_on());
    own.set_name_color(0);
    own.set_cup(player.cup());
    own.set_achieve_point(player.achieve_point());
    own.set_max_score(player.max_score());
    own.set_max_sha(player.max_sha());
    own.set_max_lsha(player.max_lsha());
    return records;
}

int RankPanel::RankedValue(const kez::social_t& record, int code) {
    switch (code) {
        case kCup:
            return record.cup();
        case kAchievement:
            return record.achieve_point();
        case kScore:
            return record.max_score();
        case kKills:
            return record.max_sha();
        case kStreak:
            return record.max_lsha();
        // An unknown code makes all records equal, so a stable sort by it would leave them in
        // their given order.
        default:
            return 0;
    }
}

std::map<int, RankBoard> RankPanel::SortFriendRank(const std::vector<kez::social_t>& records) {
    RankBoard entries;
    for (const kez::social_t& record : records) entries.push_back(std::make_shared<social_t_1>(record));
    std::map<int, RankBoard> boards;
    for (int code = 0; code < kCodes; ++code) {
        // This copies pointers, not records: the boards share their entries, and a change made
        // through one board shows in the others.
        RankBoard& board = boards[code] = entries;
        // Highest first, with ties kept in input order: cups of 30, 50, 30 become 50, the first
        // 30, the second 30. The entry's value is not filled here, so friend rows must take their
        // figure from the record.
        std::ranges::stable_sort(board, std::greater(),
                                 [code](const auto& entry) { return RankedValue(entry->record, code); });
    }
    return boards;
}

}  // namespace game
