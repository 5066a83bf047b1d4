/*
 * Pins down the JSON form of the avatar's records and the lookup from slots to bones, without a
 * server. Records are written out and read back, so key order, absent values and refused numbers
 * are all part of what is checked. The bones tests share one global BonesConfig, whose answers
 * depend on the order of its entries.
 */
#include <gtest/gtest.h>

#include "engine/core/launch_resets.h"
#include "host/avatar/avatar_records.h"
#include "tests/support/world_test.h"

namespace Tavrin::Avatar {
namespace {

TEST(AvatarRecordsTest, PartRecordsWriteEveryFieldInOrderWithAbsentTextsAsNull) {
    ElementData data;
    data.model = "http://a/b/hair.bundle";
    data.element = Element::Hair;
    data.publish_status = 2;
    // The text is compared whole, so adding, renaming or moving a field fails here.
    EXPECT_EQ(ToJsonText(data),
              R"({"id":null,"model":"http://a/b/hair.bundle","element":5,"texture":null,"icon":null,)"
              R"("name":null,"model_name":null,"publish_status":2,"version":0,"crc":0})");

    // Unknown keys are ignored, missing ones stay at their defaults, and any slot number travels.
    const auto read = FromJsonText<ElementData>(R"({"price":3,"element":41,"texture":"t","name":""})");
    EXPECT_EQ(read.publish_status, 0);
    EXPECT_EQ(static_cast<int>(read.element), 41);
    // A missing key leaves no value at all, while an empty text in the JSON is kept as a present,
    // empty string.
    EXPECT_FALSE(read.model.has_value());
    EXPECT_EQ(read.name, std::string());
    EXPECT_EQ(FromJsonText<ElementData>(ToJsonText(data)).model, data.model);

    EXPECT_THROW(FromJsonText<ElementData>("{\"element\":"), std::exception);
    EXPECT_THROW(FromJsonText<ElementData>("[1]"), std::exception);
    EXPECT_THROW(FromJsonText<ElementData>(R"({"element":"Hair"})"), std::exception);
    // One entry that is not an object refuses the whole list, even after a good one.
    EXPECT_THROW(ElementDataListFromJson(R"([{"element":1},2])"), std::exception);
}

TEST(AvatarRecordsTest, ANumberIsCutToItsFieldButOneTheFieldCannotHoldIsRefused) {
    // 2.9 is cut to 2 and -0.5 to 0, which is the slot None. The whole number -1 wraps in 32 bits
    // instead: 4294967296 - 1 = 4294967295.
    const auto read = FromJsonText<ElementData>(R"({"version":2.9,"crc":-1,"element":-0.5})");
    EXPECT_EQ(read.version, 2u);
    EXPECT_EQ(read.crc, 4294967295u) << "a whole number wraps, as it always has";
    EXPECT_EQ(read.element, Element::None);
    // Floating-point numbers do not wrap: -1.5 would be cut to -1, which the unsigned version
    // cannot hold, and 2147483648.0 is one above the largest int.
    for (const char* text : {R"({"version":1e300})", R"({"version":-1.5})", R"({"element":2147483648.0})",
                             R"({"publish_status":-3e9})"})
        EXPECT_THROW(FromJsonText<ElementData>(text), std::out_of_range) << text;
    EXPECT_THROW(FromJsonText<AvatarOptions>(R"({"pid":1e20})"), std::out_of_range);
}

TEST(AvatarRecordsTest, UsablePartsNeedAModelATextureAndASlot) {
    // Slot 99 has no name and is still usable; only slot 0 rules a record out. An empty model and
    // a missing texture both count as absent.
    const struct {
        const char* json;
        bool usable;
    } cases[] = {
        {R"({"model":"m","texture":"t","element":5})", true},
        {R"({"model":"m","texture":"t","element":99})", true},
        {R"({"model":"m","texture":"t","element":0})", false},
        {R"({"model":"","texture":"t","element":5})", false},
        {R"({"model":"m","element":5})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FromJsonText<ElementData>(c.json).IsUsable(), c.usable) << c.json;
}

TEST(AvatarRecordsTest, SlotsAreNamedOrWrittenAsTheirNumber) {
    EXPECT_EQ(ElementName(Element::None), "None");
    EXPECT_EQ(ElementName(Element::Handheld_R), "Handheld_R");
    EXPECT_EQ(ElementName(Element::Eyebrow), "Eyebrow");
    EXPECT_EQ(ElementName(static_cast<Element>(41)), "41");
    EXPECT_EQ(ElementName(static_cast<Element>(-3)), "-3");
    EXPECT_TRUE(AvatarSetting::IsDefault(Element::Legs));
    EXPECT_FALSE(AvatarSetting::IsDefault(Element::Hair));
}

TEST(AvatarRecordsTest, ConfigsAndOptionsKeepTheirKeyOrder) {
    AvatarConfig config;
    config.name = "mine";
    config.AddConfig(std::make_shared<ElementData>());
    const std::string text = ToJsonText(config);
    EXPECT_TRUE(
        text.starts_with(R"({"name":"mine","group":null,"icon":null,"md5":null,"items":[{"id":null,)"))
        << text;
    const auto back = FromJsonText<AvatarConfig>(text);
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(ToJsonText(back), text);
    // A null list is read as an empty one, while a number, an object or a list with a wrong entry
    // is refused.
    EXPECT_TRUE(FromJsonText<AvatarConfig>(R"({"group":"g","items":null})").items.empty());
    for (const char* malformed : {R"({"items":5})", R"({"items":[{},3]})", R"({"items":{"id":"a"}})"})
        EXPECT_THROW(FromJsonText<AvatarConfig>(malformed), std::exception) << malformed;

    const auto options = FromJsonText<AvatarOptions>(R"({"skeleton":"s","pid":7,"userId":"4"})");
    // The keys were read in another order, but are written in the record's own, with null or 0 for
    // those not given.
    EXPECT_EQ(ToJsonText(options),
              R"({"address":null,"skeleton":"s","version":0,"crc":0,"config":null,"userId":"4",)"
              R"("quality":null,"pid":7})");
}

class BonesConfigTest : public test::CountedFailuresTest {
protected:
    // The mapping is a shared instance, so entries left by one test would otherwise decide lookups
    // in the next.
    ~BonesConfigTest() override { engine::LaunchResets::RunAll(); }
    BonesConfig& bones_ = BonesConfig::instance();
};

TEST_F(BonesConfigTest, TheFirstEntryOfASlotDecidesEvenWhenItsPathIsEmpty) {
    bones_.Initialized(R"([{"location_path":"","position_type":5},{"location_path":"a/b","position_type":5},)"
                       R"({"location_path":"root/head","position_type":19}])");
    EXPECT_EQ(bones_.GetConfig(Element::Hair), nullptr);
    // Lookup stops at the first entry of a slot, which is empty here. Nothing is removed and
    // "root/hair" is appended behind it, so the size becomes 3 + 1 = 4.
    bones_.RemoveConfig(Element::Hair);
    bones_.AddConfig(Element::Hair, "root/hair");
    EXPECT_EQ(bones_.GetConfig(Element::Hair), nullptr) << "the empty entry still hides the new one";
    EXPECT_EQ(bones_.configs().size(), 4u);

    ASSERT_NE(bones_.GetConfig(Element::Head), nullptr);
    // This slot has an entry with a path, so the path is replaced in place and the size stays 4.
    bones_.AddConfig(Element::Head, "root/neck/head");
    EXPECT_EQ(Str(bones_.GetConfig(Element::Head)->location_path), "root/neck/head");
    EXPECT_EQ(bones_.configs().size(), 4u);

    bones_.Initialized("");
    EXPECT_EQ(bones_.configs().size(), 4u) << "an empty text keeps the mapping";
    EXPECT_THROW(bones_.Initialized("{}"), std::exception);
    // The first entry is good, yet the size of 4 below shows that a refused text adds none of its
    // entries.
    EXPECT_THROW(bones_.Initialized(R"([{"location_path":"a","position_type":5},"b"])"), std::exception);
    EXPECT_EQ(bones_.configs().size(), 4u);
}

}  // namespace
}  // namespace Tavrin::Avatar
