/*
 * Checks the shell's handling of text and numbers: patterns, log formatting, typed arguments,
 * version numbers, share ids and rounding. The tests share no state of their own and compare exact
 * results, including the exception that refused input raises.
 */
#include <gmock/gmock.h>

#include "game/shell/conversions.h"
#include "game/shell/params.h"
#include "game/shell/share_manager.h"
#include "game/shell/time_util.h"
#include "game/shell/tool_manager.h"
#include "game/shell/trace_log.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(TimeUtil, PatternsMatchCharactersNotBytes) {
    const char* name = R"(^[A-Za-z0-9@_\u4e00-\u9fa5]+$)";
    for (const char* good : {"Snow_1", "雪球a"}) EXPECT_TRUE(TimeUtil::IsMatch(good, name)) << good;
    // The pattern's range leaves out é and kana, and the last text is 雪 cut off after two of its
    // three bytes.
    for (const char* bad : {"", "a b", "é", "ゆき", "\xE9\x9B"})
        EXPECT_FALSE(TimeUtil::IsMatch(bad, name)) << bad;
    for (const char* good : {"-12.5", "+", "."}) EXPECT_TRUE(TimeUtil::IsNumeric(good)) << good;
    for (const char* bad : {"", "1.2.3", "1-"}) EXPECT_FALSE(TimeUtil::IsNumeric(bad)) << bad;
    EXPECT_THAT(TimeUtil::stringTotable("a雪"), testing::ElementsAre("a", "雪"));
}

TEST(Trace, FillsOnlyThePlaceholdersItHasValuesFor) {
    const test::LogCapture log;
    // Value 0 is 5 and value 1 is "x"; {2} has no value and stays as written.
    D::Log("a{0}b{1}{2}{0}", "#00ff00", 5, "x");
    EXPECT_EQ(log.text(), "<color=#00ff00>a5bx{2}5</color>\n");
}

TEST(Params, GivesBackExactTypesAndExplainsAMismatch) {
    int runs = 0;
    const Params param = {"text", 7, {kForever, [&] { ++runs; }}, nullptr};
    EXPECT_EQ(param.Get<std::string>(0), "text");
    EXPECT_EQ(param.Text(1), "7");
    // Index 2 holds the action, 3 a null, and 4 lies past the end; the last two must give an
    // action that does nothing.
    for (const size_t index : {2, 3, 4}) param.Or<Action>(index)();
    EXPECT_EQ(runs, 1);
    EXPECT_THAT([&] { param.Or<bool>(1); },
                ThrowsMessage<std::invalid_argument>(HasSubstr("argument 1 should be bool but is int")));
}

TEST(Versions, CompareByPaddedMinorPart) {
    // The minor part is padded on the right to four digits and added to 10000 times the major
    // part, so 1.25 gives 10000 + 2500. A longer one is not cut: 1.12345 gives 10000 + 12345.
    // 429497.0 would give 4294970000, which 32 bits cannot hold.
    const std::pair<const char*, int> cases[] = {
        {"1.0\r\n", 10000}, {"0.9", 9000}, {"1.25.7", 12500}, {"2.0105", 20105}, {"1.12345", 22345}};
    for (const auto& [text, number] : cases) EXPECT_EQ(ToolManager::CountVerInf(text), number) << text;
    for (const char* bad : {"1", "1.", "a.1", "1.x", "429497.0"}) {
        EXPECT_THROW(ToolManager::CountVerInf(bad), std::invalid_argument) << bad;
    }
}

TEST(ShareId, IsElevenCharactersWhateverTheTopByte) {
    EXPECT_EQ(ShareManager::GetShareID("0"), "4peOm1JNNEg");
    EXPECT_EQ(ShareManager::GetShareID("123456789"), "4peOm2aHOJh");
    EXPECT_EQ(ShareManager::GetShareID("18446744073709551615"), "4PaIopawkxb");
    EXPECT_THROW(ShareManager::GetShareID("-1"), std::invalid_argument);
}

TEST(Util, RoundsTiesToEvenAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(Util::Int(2.5), 2);
    EXPECT_EQ(Util::Int("3.5"), 4);
    // This is 2^53 + 1, which a double cannot hold, so the text must not pass through one.
    EXPECT_EQ(Util::Long("9007199254740993"), 9007199254740993);
    EXPECT_EQ(Util::Float(0.125), 0.12f);
    EXPECT_EQ(Util::Float("0.375"), 0.38f);
    EXPECT_THROW(Util::Int(2147483648.0), std::out_of_range);
    EXPECT_THAT([] { Util::md5file("/no/such/file"); },
                ThrowsMessage<std::runtime_error>(testing::StartsWith("md5file() fail, error:")));
}

}  // namespace
}  // namespace game
