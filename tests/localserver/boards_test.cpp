#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>

#include "localserver/storage/players.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

/// The boards as a walk over every stored player reads them: the order the index has to keep.
std::vector<std::pair<std::uint64_t, int>> Walked(Database& database, Players& players, int board,
                                                  std::size_t most) {
    std::vector<kez::player_t> all;
    for (const Database::Row& row : database.Run("SELECT guid FROM players")) {
        if (std::optional<Player> player = players.Readable(row.number(0))) all.push_back(player->record);
    }
    std::ranges::stable_sort(all, std::greater(),
                             [board](const kez::player_t& player) { return BoardValue(player, board); });
    std::vector<std::pair<std::uint64_t, int>> best;
    for (const kez::player_t& player : all) {
        if (best.size() == most) break;
        best.emplace_back(player.guid(), BoardValue(player, board));
    }
    return best;
}

std::vector<std::pair<std::uint64_t, int>> Indexed(Players& players, int board, std::size_t most) {
    std::vector<std::pair<std::uint64_t, int>> best;
    for (const kez::player_t& player : players.Best(board, most))
        best.emplace_back(player.guid(), BoardValue(player, board));
    return best;
}

class Boards : public testing::TestWithParam<unsigned> {
protected:
    /// Few values, so that most places are shared, and the extremes, which a careless order overflows at.
    int Value() {
        static constexpr std::array kValues = {INT_MIN, -1, 0, 0, 1, 2, 2, 3, INT_MAX};
        return kValues.at(random_() % kValues.size());
    }
    void SetValues(kez::player_t& player) {
        player.set_cup(Value());
        player.set_achieve_point(Value());
        player.set_max_score(Value());
        player.set_max_sha(Value());
        player.set_max_lsha(Value());
    }
    void SaveNew() {
        Player player;
        player.record.set_guid(1'000 + random_() % 100'000);
        SetValues(player.record);
        players_->Save(player);
    }
    void Change() {
        const auto guids = database_.Run("SELECT guid FROM players");
        if (guids.empty()) return SaveNew();
        std::optional<Player> player = players_->Readable(guids.at(random_() % guids.size()).number(0));
        if (!player) return;
        // Now one board, now all of them.
        if (random_() % 2 == 0) {
            SetValues(player->record);
        } else {
            player->record.set_max_score(Value());
        }
        players_->Save(*player);
    }
    void ExpectAsWalked(const char* after) {
        for (int board = 0; board < kBoards; ++board) {
            for (const std::size_t most : {0, 1, 5, 1'000}) {
                ASSERT_EQ(Indexed(*players_, board, most), Walked(database_, *players_, board, most))
                    << "after " << after << ", board " << board << ", most " << most;
            }
        }
    }

    test::TempFolder folder_;
    test::LogCapture log_;  ///< The damaged records are logged.
    Database database_{folder_.path()};
    std::optional<Players> players_{std::in_place, database_};
    std::mt19937 random_{GetParam()};
};

TEST_P(Boards, KeepTheOrderOfAWalkOverEveryPlayerThroughChangesUndoneSavesAndDamage) {
    database_.Transact([&] {
        for (int made = 0; made < 40; ++made) SaveNew();
    });
    ExpectAsWalked("the first players");
    for (int step = 0; step < 200; ++step) {
        switch (random_() % 6) {
            case 0:
                database_.Transact([&] { SaveNew(); });
                ExpectAsWalked("a new player");
                break;
            case 1:
                database_.Transact([&] { Change(); });
                ExpectAsWalked("a change");
                break;
            case 2:
                // Newcomers and changes that a refusal undoes; the boards may be read on the way, and even
                // be made there by a server that had not read them before.
                if (random_() % 3 == 0) players_.emplace(database_);
                EXPECT_THROW(database_.Transact([&] {
                    Change();
                    SaveNew();
                    if (random_() % 2 == 0) players_->Best(0, 3);
                    Change();
                    throw std::runtime_error("refused");
                }),
                             std::runtime_error);
                ExpectAsWalked("an undone transaction");
                break;
            case 3: {
                const auto guids = database_.Run("SELECT guid FROM players");
                database_.Run(
                    "UPDATE players SET record = ? WHERE guid = ?",
                    {std::string_view("\xff\xff\xff"), guids.at(random_() % guids.size()).number(0)});
                ExpectAsWalked("a damaged record");
                break;
            }
            case 4:
                players_.emplace(database_);
                ExpectAsWalked("a start");
                break;
            default:
                // Saved outside a transaction, as an upgrade of the file at the start does.
                Change();
                ExpectAsWalked("a save on its own");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Boards, testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace localserver
