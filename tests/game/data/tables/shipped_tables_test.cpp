// The tables in content/config, checked against each other and against the ids that the code relies on.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/core/assets.h"
#include "game/data/tables/config.h"
#include "game/data/tables/dbc.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

using testing::HasSubstr;
using testing::Not;

// Loads the packaged tables afresh for each test and offers checks that report the table and the
// id at fault. Config keeps its tables in static members, so a test that loads others leaves
// nothing behind for the next one.
class ShippedTables : public testing::Test {
protected:
    void SetUp() override { Config::Init(); }

    // A reward is a triple: type and value1 together must lead to a row, and value2 is the amount,
    // which has to be positive. The caller passes the table's name for the failure text.
    static void ExpectRewards(const std::vector<Rds>& rewards, const std::string& where) {
        for (const Rds& reward : rewards) {
            EXPECT_TRUE(Config::get_t_reward(reward.type, reward.value1))
                << where << " grants " << reward.type << "+" << reward.value1;
            EXPECT_GT(reward.value2, 0) << where;
        }
    }

    static void ExpectBonuses(const std::vector<fQua>& bonuses) {
        for (const fQua& bonus : bonuses) {
            // Only bonuses of type kBonusOutOfBattle have their param1 looked up in t_attr; the
            // other types pass unchecked.
            EXPECT_TRUE(bonus.type != kBonusOutOfBattle || Config::get_t_attr(bonus.param1)) << bonus.param1;
        }
    }

    // Goes through the whole list without stopping, so one run reports each id that is absent. An
    // empty list passes.
    static void ExpectIds(const auto& table, const char* name, const std::vector<int>& ids) {
        for (const int id : ids) EXPECT_TRUE(table.contains(id)) << name << " lacks " << id;
    }

    /// As `ExpectIds`, where 0 stands for no row.
    static void ExpectLinks(const auto& table, const char* name, std::vector<int> ids) {
        // The list is taken by value because the zeros are removed from it. With {0, 7, 0} only 7
        // is looked up.
        std::erase(ids, 0);
        ExpectIds(table, name, ids);
    }

    // Looks up as many consecutive ids as the table has rows. As ids are unique keys, this also
    // rules out ids outside the range: three rows from 1 must be 1, 2 and 3. The check for
    // emptiness is needed because the loop would otherwise pass without looking at anything.
    static void ExpectGapless(const auto& table, const char* name, int first) {
        EXPECT_FALSE(table.empty()) << name;
        for (int i = 0; i < std::ssize(table); ++i) ExpectIds(table, name, {first + i});
    }

    // As a member it is constructed before SetUp runs, so it also catches what Config::Init logs.
    const test::LogCapture log_;
};

TEST_F(ShippedTables, AllExistAndEveryRowIsFull) {
    // The prefix that dbc logs when the source has no file for a table.
    EXPECT_THAT(log_.text(), Not(HasSubstr("err config__")));
    for (const std::string& path : engine::Assets::List("config", ".txt")) {
        if (!path.starts_with("config/t_")) continue;
        const std::string file = engine::Assets::Read(path, ".txt").value();
        // Rows are counted by line feeds, so a last row without one would be dropped.
        EXPECT_TRUE(file.ends_with('\n')) << path;
        std::istringstream lines(file);
        std::string header;
        std::getline(lines, header);
        // Starts at the second header line and goes on through the rows. The tab count has to
        // match exactly because cells are numbered straight through the file: one tab too few
        // shifts each cell after it.
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(std::ranges::count(line, '\t'), std::ranges::count(header, '\t'))
                << path << ": " << line;
            // A header repeated further down would otherwise be loaded as a row of column names.
            EXPECT_NE(line, header) << path;
        }
    }
}

// A loader that reads past the last column of a blank row meets the junk after it, which is no number.
TEST_F(ShippedTables, NoLoaderReadsPastItsTablesLastColumn) {
    // Keeps the real header of each table, so the column count is right, but replaces its
    // contents. For a header of three columns the result is an empty second line, a row of two
    // tabs, and then the junk. The blank cells read as 0, while cell 3 of row 0 is already "junk",
    // on which get_int throws.
    const TableSource one_row_then_junk = [](const std::string& name) -> std::optional<std::string> {
        const std::string file = PackagedTables()(name).value_or("");
        const std::string header = file.substr(0, file.find('\n'));
        std::string junk;
        for (int cell = 0; cell < 60; ++cell) junk += "junk\t";
        // The junk line has no line feed at its end, so it does not count as a row: three line
        // feeds less two header lines leave one.
        return header + "\n\n" + std::string(std::ranges::count(header, '\t'), '\t') + "\n" + junk;
    };
    // The source stands in for the packaged tables during this one load. A TableError from any
    // loader fails the test.
    EXPECT_NO_THROW(Config::Init(Config::kEnglish, one_row_then_junk));
}

TEST_F(ShippedTables, EveryTextExistsOnceInBothLanguages) {
    // These three tables share a layout: the key in column 0, then one column per language.
    for (const char* name : {"t_lang", "t_ui_label", "t_script_str"}) {
        dbc table;
        table.load_txt(name);
        std::set<std::string> keys;
        for (int y = 0; y < table.get_y(); ++y) {
            const std::string key = table.get(0, y);
            // insert reports false in second when the key is already there.
            EXPECT_TRUE(keys.insert(key).second) << name << " repeats " << key;
            // Language numbers start at 0 and column 0 is the key, hence the 1. English is the
            // yardstick for the other columns and is also compared with itself, which does no
            // harm.
            const std::string english = table.get(1 + Config::kEnglish, y);
            for (int x = 1; x < table.get_x(); ++x) {
                const std::string text = table.get(x, y);
                EXPECT_NE(text, "") << key;
                for (const char* placeholder : {"%s", "{0}", "{1}", "{N1}", "{N2}"}) {
                    // Compares whether a placeholder occurs, not how often or in which order. A
                    // translation that loses "{0}" would fail here, and so would one that adds it.
                    EXPECT_EQ(text.find(placeholder) == text.npos, english.find(placeholder) == text.npos)
                        << key;
                }
            }
        }
    }
}

// The second header line marks the columns that name texts.
TEST_F(ShippedTables, EveryNamedTextExists) {
    for (const std::string& path : engine::Assets::List("config", ".txt")) {
        if (!path.starts_with("config/t_")) continue;
        // The source returns this path's file whatever name it is asked for, so the table can be
        // loaded under its path, without relying on a list of table names.
        dbc table([&](const std::string&) { return engine::Assets::Read(path, ".txt"); });
        table.load_txt(path);
        const std::string file = engine::Assets::Read(path, ".txt").value();
        // Skips the first header line, so that reading starts at the second one.
        std::istringstream meanings(file.substr(file.find('\n') + 1));
        std::string meaning;
        // Walks the second header line in step with the column number x. Cells end at a tab except
        // the last, which ends at the line feed; reading that one up to a tab would run on into
        // the first row.
        for (int x = 0;
             x < table.get_x() && std::getline(meanings, meaning, x + 1 < table.get_x() ? '\t' : '\n'); ++x) {
            // Columns without the mark hold something other than text keys.
            if (meaning.find("(t_lang)") == meaning.npos) continue;
            // Blank cells are not skipped: an empty string is looked up in t_langs like any other
            // key.
            for (int y = 0; y < table.get_y(); ++y) {
                EXPECT_TRUE(Config::t_langs.contains(table.get(x, y)))
                    << path << " names \"" << table.get(x, y) << '"';
            }
        }
    }
}

TEST_F(ShippedTables, HoldTheRowsThatTheLobbyNames) {
    // The ids here and below have to stay in the tables, whatever else is changed in them. An id
    // that the lobby starts to use belongs in these lists as well.
    ExpectIds(Config::t_resource, "t_resource", {1, 2, 3, 4, 6, 7, 9, 10});
    ExpectIds(Config::t_roles, "t_role", {2006, 3005, 3006});
    ExpectIds(Config::t_item, "t_item", {50010001, 50010002});
    // Looks from the item to the offer, the opposite direction to a lookup by shop id, so the
    // items must be on sale and not merely exist.
    EXPECT_TRUE(Config::get_shop_by_item(50010001) && Config::get_shop_by_item(50010002));
    ExpectIds(Config::tdic_shopDic, "t_shop", {5001});
    ExpectIds(Config::tdic_chestDic, "t_chest", {201, 301});
    ExpectIds(Config::t_item_box, "t_itembox", {1001, 100201, 100301});
    ExpectIds(Config::tdic_rechargeDic, "t_recharge", {2001, 2002});
    ExpectIds(Config::t_toukuangs, "t_toukuang", {1, 104, 201, 202});
    ExpectIds(Config::t_vip_attrs, "t_vip_attr", {1, 2});
    ExpectIds(Config::t_withdrawal, "t_withdrawal", {1, 2});
    ExpectIds(Config::t_errorDic, "t_error", {50007});
    // max_flagCount is used as an id here, not as a size: the region with that very number must
    // exist.
    ExpectIds(Config::t_regions, "t_region", {Config::max_flagCount});
    ExpectIds(Config::tdic_signDic, "t_sign", {7});
    ExpectIds(Config::t_rank_type, "t_rank_type", {4});
    // The key of t_mode is not the id of the row: key 2 leads to the mode whose id is 1.
    EXPECT_EQ(Config::t_mode.at(2)->id, 1);

    // In these tables an id can be reached by counting up from the first one. The last argument is
    // where the numbering starts, 0 for some tables and 1 for others, so a row removed from the
    // middle or a wrong start fails.
    ExpectGapless(Config::t_regions, "t_region", 0);
    ExpectGapless(Config::t_rank_type, "t_rank_type", 0);
    ExpectGapless(Config::t_teamids, "t_teamid", 0);
    ExpectGapless(Config::t_cups, "t_cup", 0);
    ExpectGapless(Config::t_exps, "t_exp", 1);
    ExpectGapless(Config::t_role_level, "t_role_level", 1);
    ExpectGapless(Config::tdic_signDic, "t_sign", 1);
    ExpectGapless(Config::t_daily_reward, "t_daily_reward", 1);
    ExpectGapless(Config::t_achievement_reward, "t_achievement_reward", 1);
    for (const auto& [id, team] : Config::t_teamids)
        EXPECT_THAT(team.name, testing::MatchesRegex("\\[[0-9A-F]{6}\\].+"));
    // Some tip must be found; which one does not matter.
    EXPECT_TRUE(Config::get_t_tips());
}

TEST_F(ShippedTables, EveryRoleIsCompleteAndCanBeObtained) {
    // Skills are checked for each role, but avatar, item and way of obtaining only for the
    // playable ones.
    for (const auto& [id, role] : Config::t_roles) {
        SCOPED_TRACE(id);
        ExpectIds(Config::t_role_buffs, "t_role_buff", role.gskills);
        ExpectIds(Config::t_role_skills, "t_role_skill", role.bskills);
        if (role.type != t_role::kPlayable) continue;
        EXPECT_TRUE(Config::get_t_avatar_id(id));
        // The link must hold in both directions: the role names its item by suipian_id, and that
        // item names the role in def1.
        EXPECT_EQ(Config::t_item.at(role.suipian_id).def1, id);
        // The meaning of suipian_cost depends on get_type. For kByShop it is the id of a shop
        // offer, which must sell this role; for kByAccountLevel it is a level in t_exps, whose
        // rewards must include the role exactly once. Other ways of obtaining a role are not
        // checked.
        if (role.get_type == t_role::kByShop) {
            EXPECT_EQ(Config::tdic_shopDic.at(role.suipian_cost).value1, id);
        } else if (role.get_type == t_role::kByAccountLevel) {
            EXPECT_THAT(Config::t_exps.at(role.suipian_cost).rewards,
                        testing::Contains(Rds{kRewardRole, id, 1}));
        }
    }
    // Wraps each passive as a list of one bonus to reuse the check for bonuses.
    for (const auto& [id, passive] : Config::t_role_buffs) ExpectBonuses({{passive.type, passive.param1}});
    for (const auto& [id, avatar] : Config::t_avatars) ExpectIds(Config::t_roles, "t_role", {avatar.role_id});
}

TEST_F(ShippedTables, EveryRewardPriceAndBonusNamesARow) {
    // For tables that keep a single reward in the row itself: turns its three fields into a list
    // of one.
    const auto one = [](const auto& row) { return std::vector<Rds>{{row.type, row.value1, row.value2}}; };
    for (const auto& [id, row] : Config::t_exps) ExpectRewards(row.rewards, "t_exp");
    for (const auto& [id, row] : Config::t_cups) ExpectRewards(row.rewards, "t_cup");
    for (const auto& [id, row] : Config::t_tasks) ExpectRewards(row.rewards, "t_task");
    for (const auto& [id, row] : Config::t_dailys) ExpectRewards(row.rewards, "t_daily");
    for (const auto& [id, row] : Config::t_item_box) ExpectRewards(row.rewards, "t_itembox");
    for (const auto& [id, row] : Config::tdic_signDic) ExpectRewards(one(row), "t_sign");
    for (const auto& [id, row] : Config::t_daily_reward) ExpectRewards(one(row), "t_daily_reward");
    for (const auto& [id, offer] : Config::tdic_shopDic) {
        // The currency of the price must exist even for an offer whose item_type is 0, which is
        // exempt only from the reward check that follows.
        ExpectIds(Config::t_resource, "t_resource", {offer.past_type});
        if (offer.item_type != 0) ExpectRewards({{offer.item_type, offer.value1, offer.value2}}, "t_shop");
    }
    for (const auto& [id, item] : Config::t_item) {
        // sell_type counts only for an item that can be sold, so it may hold anything when sell is
        // 0. Likewise def1 is read as the id of a box only for items of type kItemBox.
        if (item.sell > 0) ExpectIds(Config::t_resource, "t_resource", {item.sell_type});
        if (item.type == kItemBox) ExpectIds(Config::t_item_box, "t_itembox", {item.def1});
    }
    for (const auto& [id, row] : Config::t_exps) ExpectBonuses(row.level_add);
    for (const auto& [id, row] : Config::t_toukuangs) ExpectBonuses(row.gskills);
    for (const auto& [id, row] : Config::t_vip_attrs) ExpectBonuses(row.attrs);
}

TEST_F(ShippedTables, EveryGoalCanBeReached) {
    // Tasks and levels refer to each other. This loop finds a task that its level does not list,
    // the next one a level that lists a task without a row.
    for (const auto& [id, task] : Config::t_tasks)
        EXPECT_THAT(Config::t_exps.at(task.level).tasks, testing::Contains(id));
    for (const auto& [level, row] : Config::t_exps) ExpectIds(Config::t_tasks, "t_task", row.tasks);

    // Adds up the activity from finishing each daily once. If the dailies gave 100 together, a
    // reward at 100 points could be reached and one at 101 could not.
    int activity = 0;
    for (const auto& [id, daily] : Config::t_dailys) {
        for (const Rds& reward : daily.rewards) {
            if (reward.type == kRewardResource && reward.value1 == kResourceActivity)
                activity += reward.value2;
        }
    }
    for (const auto& [id, reward] : Config::t_daily_reward) EXPECT_LE(reward.point, activity);

    int points = 0;
    // Sums the points over all chains, since the highest achievement level needs no more than the
    // whole set can give.
    for (const auto& [first, chain] : Config::t_achieve_trees) {
        for (const t_achievement* achievement : chain) points += achievement->point;
    }
    EXPECT_GE(points, Config::t_achievement_reward.at(Config::max_achieve_level).total_point);
}

TEST_F(ShippedTables, TheCupLadderClimbsOneStarAtATime) {
    EXPECT_EQ(Config::t_cups.at(0).jb + Config::t_cups.at(0).tjb, 0) << "nobody falls below the first step";
    for (const auto& [id, cup] : Config::t_cups) {
        SCOPED_TRACE(id);
        // The step to which a cup falls may be the same one but not a higher one.
        EXPECT_LE(cup.down, id);
        EXPECT_LE(cup.max_star, 5);
        // Find gives null where the id has no row, which here marks the end of the ladder.
        const t_cup* next = Config::t_cups.Find(id + 1);
        // A max_star of 0 is reserved for the last step: on an earlier one it would end the climb
        // too soon, and a last step with a limit would lead nowhere.
        EXPECT_EQ(cup.max_star == 0, next == nullptr) << "only the top is open-ended";
        if (!next) continue;
        // Stars run from 0 to max_star inclusive. With max_star 3, star 2 is followed by star 3 in
        // the same duan, and star 3 by star 0 in the next duan; full adds 0 or 1 to duan.
        const bool full = cup.star == cup.max_star;
        EXPECT_EQ(next->star, full ? 0 : cup.star + 1);
        EXPECT_EQ(next->duan, cup.duan + full);
    }
}

TEST_F(ShippedTables, HoldTheRowsThatTheBattleNames) {
    // The counterpart of the lobby's list, for ids that the battle uses. Note that 0 is a real row
    // in t_battle_item, though links to that table may use it for none.
    ExpectIds(Config::t_roles, "t_role", {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008});
    ExpectIds(Config::t_avatars, "t_avatar",
              {1011001, 1011002, 1011003, 1011004, 1011005, 1011006, 1011007, 1011008});
    ExpectIds(Config::t_skills, "t_skill", {100101, 201101, 300101, 300201, 400101, 400201, 400301});
    ExpectIds(Config::t_battle_buffs, "t_battle_buff", {1001, 1010, 2006, 3001, 3002, 4001});
    ExpectIds(Config::t_battle_items, "t_battle_item",
              {0, 1, 2, 3, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 301});
    // Together with the gapless check this guarantees a setting for each level from 1 to
    // max_level.
    ExpectIds(Config::t_ai_settings, "t_ai_setting", {Config::max_level});
    ExpectGapless(Config::t_ai_settings, "t_ai_setting", 1);
    ExpectGapless(Config::t_ai_attrs, "t_ai_attr", 1);
    ExpectGapless(Config::t_battle_exps, "t_battle_exp", 1);
    ExpectGapless(Config::t_bodysizes, "t_bodysize", 1);
    ExpectGapless(Config::t_scarfs, "t_scarf", 1);
    ExpectGapless(Config::t_hp_recovers, "t_hp_recover", 0);
    // One draw of each must work with the shipped rows; the value drawn is not examined.
    EXPECT_NO_THROW(Config::get_battle_random_name());
    EXPECT_NO_THROW(Config::get_battle_random_toukuang());
}

TEST_F(ShippedTables, EveryBattleReferenceNamesARow) {
    // An effect may leave its links at 0, so they go through ExpectLinks. Fields passed to
    // ExpectIds below are mandatory, such as the skill_id of an effect.
    const auto expect_effects = [](const std::vector<int>& ids) {
        ExpectLinks(Config::t_skill_effects, "t_skill_effect", ids);
    };
    for (const auto& [id, levels] : Config::t_skills) {
        // A skill id leads to a table of its own, keyed by level, which must start at 1 and have
        // no gaps.
        ExpectGapless(levels, "a skill's levels", 1);
        for (const auto& [level, skill] : levels) expect_effects({skill.link_effect});
    }
    for (const auto& [id, effect] : Config::t_skill_effects) {
        expect_effects({effect.link_effect, effect.link_effect1, effect.togather_effect, effect.hit_effect});
        ExpectLinks(Config::t_skill_xiaoguos, "t_skill_xiaoguo", {effect.link_xiaoguo});
        ExpectIds(Config::t_skills, "t_skill", {effect.skill_id});
    }
    for (const auto& [id, impact] : Config::t_skill_xiaoguos)
        ExpectLinks(Config::t_battle_buffs, "t_battle_buff", {impact.link_buff});
    for (const auto& [id, tier] : Config::t_hp_recovers)
        ExpectIds(Config::t_battle_buffs, "t_battle_buff", {tier.buff_id});
    for (const auto& [id, item] : Config::t_battle_items)
        ExpectLinks(Config::t_skills, "t_skill", {item.skill});
    for (const auto& [id, area] : Config::t_battle_refresh_items) {
        // A choice with id 0 stands for no item and is skipped.
        for (const auto& choice : area.bts) ExpectLinks(Config::t_battle_items, "t_battle_item", {choice.id});
    }
    for (const auto& [type, count] : Config::t_penguin_nums)
        ExpectIds(Config::penguinTypeDict, "t_penguin", {type});
    // A creature needs both a role and a skill; 0 is no way out for either.
    for (const auto& [id, creature] : Config::penguins) {
        ExpectIds(Config::t_roles, "t_role", {creature.role_id});
        ExpectIds(Config::t_skills, "t_skill", {creature.skill_id});
    }
    for (const t_boss_attr* boss : Config::t_boss_list) {
        // The boss names a role, and it is the avatar belonging to that role which has to exist.
        EXPECT_TRUE(Config::get_t_avatar_id(boss->role_id));
        ExpectIds(Config::t_toukuangs, "t_toukuang", {boss->toukuang_id});
        ExpectIds(Config::t_battle_items, "t_battle_item", {boss->buff_id});
    }
}

}  // namespace
}  // namespace game
