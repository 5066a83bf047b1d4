#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <set>

#include "localserver/storage/players.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

/// The boards as a walk over every stored player reads them: the order the index has to keep, as it has
/// to keep those of the names and of the latest sign-ins.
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

/// The players whose names hold `text` as a walk over every stored player in guid order finds them.
std::vector<std::uint64_t> WalkedNamed(Database& database, Players& players, std::string_view text,
                                       const Players::Wanted& wanted) {
    std::vector<std::uint64_t> named;
    for (const Database::Row& row : database.Run("SELECT guid FROM players ORDER BY guid")) {
        const std::optional<Player> player = players.Readable(row.number(0));
        if (player && wanted(row.number(0)) && player->record.name().find(text) != std::string::npos)
            named.push_back(row.number(0));
    }
    return named;
}

/// The players of `first` and then the others, the latest to sign in first, as sorting every stored player
/// in guid order finds them.
std::vector<std::uint64_t> WalkedLatest(Database& database, Players& players,
                                        const std::vector<std::uint64_t>& first,
                                        const Players::Wanted& wanted) {
    std::vector<kez::player_t> all;
    for (const Database::Row& row : database.Run("SELECT guid FROM players ORDER BY guid")) {
        std::optional<Player> player = players.Readable(row.number(0));
        if (player && wanted(row.number(0))) all.push_back(std::move(player->record));
    }
    const std::set<std::uint64_t> firsts(first.begin(), first.end());
    std::ranges::stable_sort(all, std::greater(), [&firsts](const kez::player_t& player) {
        return std::pair(firsts.contains(player.guid()), player.last_login_time());
    });
    std::vector<std::uint64_t> latest;
    for (const kez::player_t& player : all) latest.push_back(player.guid());
    return latest;
}

std::vector<std::uint64_t> GuidsOf(const std::vector<kez::player_t>& records) {
    std::vector<std::uint64_t> guids;
    for (const kez::player_t& record : records) guids.push_back(record.guid());
    return guids;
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
        SetName(player);
        SetSignIn(player);
    }
    /// Of a few short pieces, so that one text is found in many names, and of letters of several bytes.
    void SetName(kez::player_t& player) {
        static constexpr std::array<std::string_view, 4> kPieces = {"ab", "b", "\u96ea", "ba"};
        std::string name;
        for (std::uint32_t piece = random_() % 5; piece > 0; --piece) name += kPieces.at(random_() % 4);
        player.set_name(name);
    }
    /// Few times, so that most are shared, and the extremes.
    void SetSignIn(kez::player_t& player) {
        static constexpr std::array<std::uint64_t, 5> kTimes = {0, 1, 2, 2, UINT64_MAX};
        player.set_last_login_time(kTimes.at(random_() % kTimes.size()));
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
        // Now one order, now all of them.
        switch (random_() % 4) {
            case 0:
                SetValues(player->record);
                break;
            case 1:
                player->record.set_max_score(Value());
                break;
            case 2:
                SetName(player->record);
                break;
            default:
                SetSignIn(player->record);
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
        // Some players signed in, and one who is not stored; a list that leaves a third of the players out.
        std::vector<std::uint64_t> signed_in = {7};
        for (const Database::Row& row : database_.Run("SELECT guid FROM players")) {
            if (random_() % 4 == 0) signed_in.push_back(row.number(0));
        }
        std::ranges::shuffle(signed_in, random_);
        const Players::Wanted everyone = [](std::uint64_t) { return true; };
        const Players::Wanted some = [](std::uint64_t guid) { return guid % 3 != 0; };
        // Each limit takes the first of one walk without a limit.
        const auto first = [](std::vector<std::uint64_t> walked, std::size_t most) {
            walked.resize(std::min(walked.size(), most));
            return walked;
        };
        for (const Players::Wanted* wanted : {&everyone, &some}) {
            // Texts shorter than a run, and longer ones that no name holds although it holds each run.
            for (const std::string_view text :
                 {"b", "ab", "bab", "abab", "ba\u96ea", "\u96ea", "b\u96eab", "bbb", "z"}) {
                const std::vector<std::uint64_t> walked = WalkedNamed(database_, *players_, text, *wanted);
                for (const std::size_t most : {0, 1, 6, 1'000}) {
                    ASSERT_EQ(GuidsOf(players_->Named(text, *wanted, most)), first(walked, most))
                        << "after " << after << ", names holding " << text << ", most " << most;
                }
            }
            const std::vector<std::uint64_t> walked = WalkedLatest(database_, *players_, signed_in, *wanted);
            for (const std::size_t most : {0, 1, 6, 1'000}) {
                ASSERT_EQ(GuidsOf(players_->Latest(signed_in, *wanted, most)), first(walked, most))
                    << "after " << after << ", latest, most " << most;
            }
        }
    }

    test::TempFolder folder_;
    test::LogCapture log_;  ///< The damaged records are logged.
    Database database_{folder_.path()};
    std::optional<Players> players_{std::in_place, database_};
    std::mt19937 random_{GetParam()};
};

TEST_P(Boards, KeepTheOrdersOfAWalkOverEveryPlayerThroughChangesUndoneSavesAndDamage) {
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
