#include "engine/core/flat_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

/// Random additions and removals over few keys, so that runs of taken slots form, wrap round the end and are
/// cut up by removals; after each change every key must be found as the standard map finds it.
template <typename Key, typename MakeKey>
void AgreesWithTheStandardMap(MakeKey make_key) {
    std::minstd_rand dice(7);
    FlatIndex<Key, int> index;
    std::unordered_map<Key, int> reference;
    for (int step = 0; step < 20000; ++step) {
        const Key key = make_key(static_cast<int>(dice() % 40));
        if (dice() % 3 == 0) {
            ASSERT_EQ(index.erase(key), reference.erase(key) == 1) << step;
        } else {
            const auto [value, added] = index.try_emplace(key, step);
            const auto [kept, reference_added] = reference.try_emplace(key, step);
            ASSERT_EQ(added, reference_added) << step;
            ASSERT_EQ(*value, kept->second) << step;
        }
        ASSERT_EQ(index.size(), reference.size());
        for (int i = 0; i < 40; ++i) {
            const auto found = reference.find(make_key(i));
            const int* value = index.find(make_key(i));
            ASSERT_EQ(value != nullptr, found != reference.end()) << step << " " << i;
            if (value) {
                ASSERT_EQ(*value, found->second) << step << " " << i;
            }
        }
    }
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_FALSE(index.contains(make_key(0)));
}

TEST(FlatIndex, FindsWhatTheStandardMapFindsThroughAdditionsAndRemovals) {
    // Multiples of a power of two share their low bits, and negative numbers their high ones.
    AgreesWithTheStandardMap<int>([](int i) { return (i - 20) * 1024; });
    AgreesWithTheStandardMap<std::uint64_t>([](int i) { return std::uint64_t{1000000} + i; });
    AgreesWithTheStandardMap<std::string>(
        [](int i) { return i % 2 ? std::to_string(i) : "0" + std::to_string(i); });
}

}  // namespace
}  // namespace engine
