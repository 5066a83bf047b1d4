#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/assembly_extension.h"
#include "host/core/binary_extension.h"
#include "host/core/containers.h"
#include "host/core/date_time_extension.h"
#include "host/core/extension.h"
#include "host/core/file_names.h"
#include "host/core/json_extension.h"
#include "host/core/runnable_manager.h"
#include "host/core/string_extension.h"
#include "tests/host/support/host_world.h"

namespace Tavrin {
namespace {

namespace Bin = BinaryExtension;
namespace Str = StringExtension;

Bin::Bytes Hex(const std::string& digits) {
    Bin::Bytes bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

TEST(DigestTest, PublishedVectors) {
    EXPECT_EQ(Str::GetMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Str::GetMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Bin::GetMd5(Bin::GetBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Str::Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Str::Sha256("雪"), Str::Sha256("\xE9\x9B\xAA"));  // over the UTF-8 bytes
}

TEST(CipherTest, AesBlocksMatchTheStandardAndThePaddingAddsABlockToWholeBlocks) {
    const Bin::Bytes key = Hex("000102030405060708090a0b0c0d0e0f"), iv = Hex("00");
    const Bin::Bytes plain = Hex("00112233445566778899aabbccddeeff");
    const Bin::Bytes cipher = Bin::Encrypt(plain, key, iv);
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(Bin::Bytes(cipher.begin(), cipher.begin() + 16), Hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
    EXPECT_EQ(Bin::Decrypt(cipher, key, iv), plain);
    for (const std::size_t length : {1u, 15u, 17u, 100u}) {
        const Bin::Bytes data(length, 0x5a);
        const Bin::Bytes sealed = Bin::Encrypt(data, key, iv);
        EXPECT_EQ(sealed.size(), (length / 16 + 1) * 16);
        EXPECT_EQ(Bin::Decrypt(sealed, key, iv), data);
    }
}

TEST(CipherTest, BadInputFailsClearly) {
    const Bin::Bytes key(16, 1), iv(16, 2), data(16, 3);
    EXPECT_THROW(Bin::Decrypt(Bin::Bytes(20, 0), key, iv), std::invalid_argument);  // not whole blocks
    EXPECT_THROW(Bin::Encrypt(data, Bin::Bytes(5, 1), iv), std::invalid_argument);
    const auto missing = [&](const Bin::Bytes& d, const Bin::Bytes& k, const Bin::Bytes& v) {
        try {
            Bin::Encrypt(d, k, v);
        } catch (const ArgumentNullException& failure) {
            return failure.parameter();
        }
        return std::string();
    };
    EXPECT_EQ(missing({}, {}, {}), "video");
    EXPECT_EQ(missing(data, {}, {}), "Key");
    EXPECT_EQ(missing(data, key, {}), "IV");
    // A wrong key almost always leaves padding that cannot be read; it never yields the plain text.
    const Bin::Bytes sealed = Bin::Encrypt(data, key, iv);
    try {
        EXPECT_NE(Bin::Decrypt(sealed, Bin::Bytes(16, 9), iv), data);
    } catch (const std::invalid_argument&) {
    }
}

TEST(ZipTest, ReadsAStreamWrittenElsewhereAndRoundTrips) {
    const Bin::Bytes known = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb,
                              0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x28, 0xce, 0xcb, 0x2f, 0x07,
                              0x00, 0x0b, 0x62, 0xdb, 0x50, 0x0b, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bin::GetString(Bin::Unzip(known)), "hello, snow");
    Bin::Bytes large(20000);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<unsigned char>(i * 7 % 251);
    const Bin::Bytes zipped = Bin::Zip(large);
    EXPECT_EQ(zipped[0], 0x1f);
    EXPECT_EQ(Bin::Unzip(zipped), large);
    EXPECT_THROW(Bin::Unzip(Bin::Bytes(known.begin(), known.begin() + 15)), std::runtime_error);
}

TEST(JsonTest, KeepsKeyOrderAndReportsTextThatDoesNotParse) {
    test::LogCapture log;
    EXPECT_EQ(Str::GetJObject(R"({"z":1,"a":2})").dump(), R"({"z":1,"a":2})");
    EXPECT_THROW(Str::GetJObject("{not json"), std::exception);
    std::shared_ptr<std::vector<int>> numbers;
    EXPECT_TRUE(Str::TryGetJson("[1,2]", numbers));
    EXPECT_EQ(*numbers, (std::vector<int>{1, 2}));
    EXPECT_FALSE(Str::TryGetJson("[1,", numbers));
    EXPECT_EQ(numbers, nullptr);
    EXPECT_NE(log.text().find("[ERROR] "), std::string::npos);
}

TEST(JsonTest, ResponseStatusPassesOnlyOneHundredAndHandsOnACode) {
    test::LogCapture log;
    int code = 0;
    const Action<void(int)> note(&code, [&code](int value) { code = value; });
    EXPECT_TRUE(Str::EnsureResponseStatusCode(Str::GetJObject(R"({"status":"100"})"), note));
    EXPECT_TRUE(Str::EnsureResponseStatusCode(Str::GetJObject(R"({"status":100})"), note));
    EXPECT_FALSE(Str::EnsureResponseStatusCode(Str::GetJObject(R"({"status":"200","code":"17"})"), note));
    EXPECT_EQ(code, 17);
    code = 0;
    EXPECT_FALSE(
        Str::EnsureResponseStatusCode(Str::GetJObject(R"({"status":"1","code":0,"message":"m"})"), note));
    EXPECT_EQ(code, 0);
    // A code that no int holds, or that is no number, is no code.
    for (const char* reply : {R"({"status":"1","code":1e300})", R"({"status":"1","code":"99999999999"})",
                              R"({"status":"1","code":"17x"})", R"({"status":"1","code":"0x11"})"})
        EXPECT_THROW(Str::EnsureResponseStatusCode(Str::GetJObject(reply), note), std::logic_error) << reply;
    EXPECT_EQ(code, 0);
}

TEST(TextTest, PathsColoursEmailsAndCodes) {
    EXPECT_EQ(Str::GetElementAssetBundlePath("a/b/c/d.ab"), "a/b/android/d.ab");
    EXPECT_THROW(Str::GetElementAssetBundlePath("c/d.ab"), std::out_of_range);
    EXPECT_EQ(Str::GetFolder("one\\two/three", 1), "two");
    EXPECT_EQ(Str::GetFolder("one\\two/three", 3), "");
    EXPECT_EQ(Str::ToColor("#ff0000"), (engine::Color{1, 0, 0, 1}));
    EXPECT_NEAR(Str::ToColor("0x00ff0080").a, 0.50196f, 1e-5);
    EXPECT_EQ(Str::ToColor("#ffOOoo"), Str::ToColor("#ff0000"));
    EXPECT_THROW(Str::ToColor("#fff"), std::invalid_argument);
    EXPECT_THROW(Str::ToColor("#gg0000"), std::invalid_argument);
    EXPECT_EQ(Str::ToColors("0x0000ff,#ff0000"), (std::vector<engine::Color>{{0, 0, 1, 1}, {0, 0, 0, 0}}));
    EXPECT_EQ(Str::ToColors(",0x0000ff,"),
              (std::vector<engine::Color>{{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}}))
        << "an empty part is a colour too";
    EXPECT_TRUE(Str::IsValidEmail("Snow.Ball@Hall.example"));
    for (const char* bad : {"", "   ", "no-at.example", "a@b", "a@@b.c", "a b@c.d"})
        EXPECT_FALSE(Str::IsValidEmail(bad)) << bad;
    const std::string code = Str::GenerateCheckCode(6);
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_EQ(Str::GenerateCheckCode(0), "");
    EXPECT_EQ(Str::GetTypeWithStringName("ulong"), std::type_index(typeid(std::uint64_t)));
    EXPECT_EQ(Str::GetTypeWithStringName("Int"), std::type_index(typeid(Value)));
}

TEST(TextTest, AFileNameDropsTheFoldersAndItsStemTheLastExtensionOnly) {
    const struct {
        const char* path;
        const char* name;
        const char* stem;
    } cases[] = {
        {"Assets/UI/hall.png", "hall.png", "hall"},
        {"C:\\store\\ui.ab", "ui.ab", "ui"},
        {"https://cdn.example/v2/main.tar.gz", "main.tar.gz", "main.tar"},
        {"packages.v2/readme", "readme", "readme"},  // a dot in a folder is no extension
        {"plain", "plain", "plain"},
        {"folder/", "", ""},
    };
    for (const auto& [path, name, stem] : cases) {
        EXPECT_EQ(FileNameOf(path), name) << path;
        EXPECT_EQ(FileStemOf(path), stem) << path;
    }
}

TEST(TextTest, QrCodesTakeTheSmallestVersionAtTenPixelsAModule) {
    // Quartile correction holds 11 bytes in version 1 (21 modules), 20 in version 2 (25 modules).
    for (const auto& [text, modules] : {std::pair{std::string(11, 'q'), 21}, {std::string(12, 'q'), 25}}) {
        const auto image = Str::GenericSprite(text);
        const int side = (modules + 8) * 10;
        ASSERT_EQ(image->width, side);
        ASSERT_EQ(image->height, side);
        const auto dark = [&](int column, int row) {  // Counted in modules from the code's top left.
            return image->at(40 + column * 10 + 5, side - 1 - (40 + row * 10 + 5)).r == 0;
        };
        EXPECT_FALSE(dark(-1, -1)) << "the margin is light";
        // A finder pattern in three corners: a dark ring, a light ring, a dark core.
        for (const auto& [x, y] : {std::pair{0, 0}, {modules - 7, 0}, {0, modules - 7}}) {
            EXPECT_TRUE(dark(x, y) && !dark(x + 1, y + 1) && dark(x + 3, y + 3))
                << text << " at " << x << "," << y;
        }
    }
    EXPECT_THROW(Str::GenericSprite(std::string(4000, 'q')), std::invalid_argument);
}

TEST(GuidTest, TheSystemsGeneratorGivesRandomVersionFourIdentifiers) {
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const std::string first = Execute::NewGuidText(), second = Execute::NewGuidText();
    EXPECT_TRUE(std::regex_match(first, shape)) << first;
    EXPECT_NE(first, second);
}

TEST(TimeTest, StampsCutTowardZeroAndTheTimeStringHasEighteenDigits) {
    using namespace std::chrono;
    namespace Dt = DateTimeExtension;
    EXPECT_EQ(Dt::DateTimeToTimeStamp(Dt::DateTime(milliseconds(1999))), 1);
    EXPECT_EQ(Dt::DateTimeToTimeStamp(Dt::DateTime(milliseconds(-1999))), -1);
    EXPECT_EQ(Dt::DateTimeToLongTimeStamp(Dt::TimeStampToDateTime(5)), 5000);
    EXPECT_EQ(Dt::LongTimeStampToDateTime(0), Dt::timeStampStartTime);
    setenv("TZ", "UTC", 1);
    tzset();
    const auto when =
        sys_days(year(2024) / 3 / 5) + hours(7) + minutes(8) + seconds(9) + microseconds(123456);
    EXPECT_EQ(Extension::GetTimeString(time_point_cast<system_clock::duration>(when)), "202403050708091234");
}

TEST(DataListTest, ElementsAreReadByKindAndPosition) {
    const Objects list{3, std::string("text"), true};
    EXPECT_EQ(Extension::GetAndCast<std::string>(list), "text");
    EXPECT_EQ(Extension::GetAndCast<std::string>(list, std::size_t{0}), "");
    EXPECT_EQ(Extension::GetAndCast<double>(list, 2.5), 2.5);
    EXPECT_TRUE(Extension::CastOrDefault<bool>(list, 2, false));
    EXPECT_FALSE(Extension::CastOrDefault<bool>(list, 9, false));
    EXPECT_EQ(Extension::CastOrDefault<int>(list, 1, -1), -1);

    MultiKeyDictionary<std::string, int, int> table;
    EXPECT_FALSE(table.ContainsKey("a", 1));
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(table["a"].empty());
    EXPECT_EQ(table.size(), 1u);
    EXPECT_THROW(ZData().name(), NotImplementedException);
    EXPECT_FALSE(ZJson::Parse("{}", Class::Of<ZData>())) << "a placeholder reads nothing";
}

struct Entry : Instance {
    static Value Main(const Objects& arguments) { return static_cast<int>(arguments.size()) + made; }
    static inline int made = 0;
};

TEST(AssemblyTest, EntriesAreFoundByFullNameAndCalledWithTheWholeArray) {
    AssemblyExtension::Clear();
    AssemblyExtension::Load({"logic",
                             {{"Game.Tools.Helper", nullptr, {}, {}},
                              {"Game.Boot.Entry",
                               [] {
                                   ++Entry::made;
                                   return std::make_shared<Entry>();
                               },
                               {{"Main", &Entry::Main}},
                               {std::string("marked")}}}});
    const Assembly* logic = AssemblyExtension::GetAssembly("logic");
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(AssemblyExtension::GetTypeWithFullName("Game.Boot.Entry"), &logic->types[1]);
    EXPECT_EQ(AssemblyExtension::GetTypeWithFullName("Entry"), nullptr);
    EXPECT_EQ(AssemblyExtension::InvokeMethod(logic, "Main", {1, 2, 3}).As<int>(),
              4);  // made once, then called
    EXPECT_FALSE(AssemblyExtension::InvokeMethod(logic, "Absent", {}).has_value());
    EXPECT_THROW(AssemblyExtension::GetMethod(logic, "", "Main"), ArgumentNullException);
    EXPECT_EQ(AssemblyExtension::GetAttributes<std::string>(), std::vector<std::string>{"marked"});
    AssemblyExtension::Clear();
}

}  // namespace
}  // namespace Tavrin
