/*
 * Checks how a package list is parsed and written, and how the static catalogue
 * PackageInfo::packages answers queries. The first two cases pass literal JSON through
 * ParsePackageList and SerializePackageList. The others fill the catalogue with records from
 * Record and look them up by name, dependency, asset or module. The catalogue belongs to the class
 * and not to a fixture, so each of these cases sets the contents its lookups need.
 */
#include <gtest/gtest.h>

#include "host/core/package_info.h"
#include "tests/support/world_test.h"

namespace Tavrin {
namespace {

// Lists left out are empty here, not absent. The module's capital letter matters to the lookup
// that ignores case.
PackageInfo::Ptr Record(std::string name, std::vector<std::string> dependencies = {},
                        std::vector<std::string> files = {}) {
    auto record = std::make_shared<PackageInfo>();
    record->name = std::move(name);
    record->module = "Avatars";
    record->dependencies = std::move(dependencies);
    record->files = std::move(files);
    return record;
}

class PackageListTest : public test::CountedFailuresTest {};

TEST_F(PackageListTest, AListReadsBackAsItWasWrittenFieldsInOrder) {
    // The first crc is the largest 32-bit unsigned value. The second record has null lists and the
    // third empty ones, and the two forms must stay apart in both directions.
    const std::string text =
        R"([{"crc":4294967295,"version":3,"length":1048575,"name":"parts/body.bundle","module":"avatars",)"
        R"("files":["Assets/Avatar/body.json"],"dependencies":["skeleton.bundle"]},)"
        R"({"crc":0,"version":0,"length":0,"name":"skeleton.bundle","module":"avatars","files":null,"dependencies":null},)"
        R"({"crc":0,"version":0,"length":0,"name":"bare.bundle","module":"avatars","files":[],"dependencies":[]}])";
    const auto list = ParsePackageList(text);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->crc, 4294967295u);
    EXPECT_EQ(list[0]->FileName(), "body.bundle");
    EXPECT_FALSE(list[1]->files) << "a null list is absent";
    EXPECT_EQ(list[2]->files, std::vector<std::string>{}) << "an empty list is there";
    // The whole text is compared, so key order, the lack of spaces and null against [] all count.
    EXPECT_EQ(SerializePackageList(list), text);
}

TEST_F(PackageListTest, AMalformedListIsRefusedWhole) {
    const std::string good = R"("crc":1,"version":1,"length":10,"module":"m","files":[],"dependencies":[])";
    // Broken syntax, a wrong outer type, missing fields, values out of range and wrong element
    // types must all surface as std::invalid_argument, so a caller needs one handler only.
    for (const std::string& text : std::vector<std::string>{
             std::string("not json"),
             std::string(R"({"name":"a"})"),
             "[{" + good + "}]",                                    // no name
             R"([{"crc":1,"version":1,"name":"a","module":"m"}])",  // no length
             R"([{"crc":-1,"version":1,"length":1,"name":"a","module":"m"}])",
             R"([{"crc":1,"version":1,"length":-5,"name":"a","module":"m"}])",
             R"([{"crc":1,"version":1,"length":99999999999999,"name":"a","module":"m"}])",
             R"([{"crc":1,"version":1,"length":1,"name":"","module":"m"}])",
             R"([{"crc":1,"version":1,"length":1,"name":"a","module":"m","files":"Assets/x"}])",
             R"([{"crc":1,"version":1,"length":1,"name":"a","module":"m","files":[3]}])",
             std::string("[7]"),
         }) {
        EXPECT_THROW(ParsePackageList(text), std::invalid_argument) << text;
    }
}

TEST_F(PackageListTest, DependenciesComeDepthFirstEachOnceAndALoopEnds) {
    // From a the walk takes b, then c below it; "gone" names no record and is passed over, and a's
    // own c is already taken. From x it reaches y, whose way back to x adds nothing.
    PackageInfo::packages = {Record("a", {"b", "c"}), Record("b", {"c", "gone"}), Record("c"),
                             Record("x", {"y"}), Record("y", {"x"})};
    const auto names = [](const std::vector<PackageInfo::Ptr>& list) {
        std::vector<std::string> found;
        for (const auto& record : list) found.push_back(record->name);
        return found;
    };
    EXPECT_EQ(names(PackageInfo::GetDependciesPackages(PackageInfo::GetPackage("a"))),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(names(PackageInfo::GetDependciesPackages(PackageInfo::GetPackage("x"))),
              (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(PackageInfo::GetDependciesPackages(nullptr).empty());

    // A chain of diamonds, each of whose tops needs both sides and both sides the next top: each record is
    // taken once, where every one of the 2^64 paths through them was walked.
    constexpr int kDiamonds = 64;
    PackageInfo::packages.clear();
    std::vector<std::string> expected;
    // A char plus a std::string joins them, so named('b', 3) is "b3".
    const auto named = [](char side, int i) { return side + std::to_string(i); };
    for (int i = 0; i < kDiamonds; ++i) {
        PackageInfo::packages.push_back(Record(named('a', i), {named('b', i), named('c', i)}));
        PackageInfo::packages.push_back(Record(named('b', i), {named('a', i + 1)}));
        PackageInfo::packages.push_back(Record(named('c', i), {named('a', i + 1)}));
        // The walk goes down through the b side of each diamond first: a0, b0, a1, b1 and so on to
        // a64.
        expected.push_back(named('a', i));
        expected.push_back(named('b', i));
    }
    // The last top needs nothing, which ends the chain.
    PackageInfo::packages.push_back(Record(named('a', kDiamonds)));
    expected.push_back(named('a', kDiamonds));
    // The c sides are met only on the way back up, from c63 to c0, and add just themselves since
    // the tops below them are taken.
    for (int i = kDiamonds; i-- > 0;) expected.push_back(named('c', i));
    EXPECT_EQ(names(PackageInfo::GetDependciesPackages(PackageInfo::GetPackage("a0"))), expected);
}

TEST_F(PackageListTest, AssetsAreFoundByFullPathOrByFileName) {
    // Needs the catalogue to be empty when the case starts. The answer is an absent list, so a
    // caller tests it before reading its size.
    EXPECT_FALSE(PackageInfo::GetModulePackages("avatars")) << "an empty catalogue has no modules";
    PackageInfo::packages = {Record("first", {}, {"Assets/Avatar/Config/language.json"}),
                             Record("second", {}, {"Assets/Other/language.json", "Assets/Logic/x.bytes"})};
    EXPECT_EQ(PackageInfo::GetPackageWithAssetName("Assets/Other/language.json")->name, "second");
    // Both records hold a file of this name; the earlier one in the catalogue wins.
    EXPECT_EQ(PackageInfo::GetPackageWithAssetName("language.json")->name, "first");
    EXPECT_EQ(PackageInfo::GetPackageWithAssetName("x.bytes")->name, "second");
    // A text with a folder in it is matched as a full path only; its file name is not tried on its
    // own.
    EXPECT_FALSE(PackageInfo::GetPackageWithAssetName("Assets/language.json"));
    EXPECT_FALSE(PackageInfo::GetPackage("FIRST")) << "names are compared exactly";
    EXPECT_EQ(PackageInfo::GetModulePackages("AVATARS")->size(), 2u) << "modules ignore case";
}

}  // namespace
}  // namespace Tavrin
