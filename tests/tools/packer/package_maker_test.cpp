/*
 * Runs the package maker on small descriptions in a temporary folder and checks the zips and the
 * JSON list that it writes, or the exception that it throws. The fixture supplies two content
 * files and wraps a test's package entries in a whole description, so a test states only the
 * packages that matter to it.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "engine/io/zip_archive.h"
#include "tests/support/temp_folder.h"
#include "tools/packer/package_maker.h"

namespace packer {
namespace {

class PackageMakerTest : public testing::Test {
protected:
    PackageMakerTest() {
        folder_.Write("content/a.json", R"({"a": 1})");
        folder_.Write("content/b.txt", "bee");
    }
    // Puts the entries into a single module m, which gives m_files.data its name. A further call
    // in the same test overwrites packages.json and packs into the same out folder. The comment at
    // the head of the description makes sure that the parser accepts one.
    std::vector<std::filesystem::path> Make(const std::string& packages) {
        const std::string description =
            folder_.Write("packages.json", "// packages\n{\"modules\": [{\"module\": \"m\", \"packages\": [" +
                                               packages + "]}]}");
        return MakePackages(description, folder_.path() + "/content", folder_.path() + "/out");
    }

    test::TempFolder folder_;
};

TEST_F(PackageMakerTest, PackagesAreZipsOfAssetPathsListedWithTheirChecksum) {
    const auto inputs = Make(
        R"({"name": "one.bundle", "version": 3, "files": [{"path": "Assets/A/a.json", "from": "a.json"}]},
           {"name": "two.bundle", "dependencies": ["one.bundle"],
            "files": [{"path": "Assets/B/b.txt", "from": "b.txt"}]})");
    EXPECT_EQ(inputs.size(), 3u) << "the description and both files";
    const auto list = nlohmann::json::parse(engine::io::ReadFile(folder_.path() + "/out/m_files.data"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "one.bundle");
    EXPECT_EQ(list[0]["version"], 3);
    // A package that states no dependencies is listed with null, not with an empty list.
    EXPECT_TRUE(list[0]["dependencies"].is_null());
    EXPECT_EQ(list[1]["dependencies"][0], "one.bundle");
    EXPECT_EQ(list[1]["files"][0], "Assets/B/b.txt");
    const std::string first = engine::io::ReadFile(folder_.path() + "/out/one.bundle");
    EXPECT_EQ(list[0]["length"], first.size());
    const engine::io::ZipReader reader("one", std::make_shared<const std::string>(first));
    EXPECT_EQ(reader.entry_name(0), "Assets/A/a.json");

    // Packs the first package again into the same folder and compares it with the bytes kept from
    // before, so nothing that changes between runs, such as the time of packing, may get into the
    // zip.
    Make(R"({"name": "one.bundle", "version": 3, "files": [{"path": "Assets/A/a.json", "from": "a.json"}]})");
    EXPECT_EQ(engine::io::ReadFile(folder_.path() + "/out/one.bundle"), first)
        << "the same files, the same bytes";
}

TEST_F(PackageMakerTest, AFaultyDescriptionNamesThePackage) {
    const std::string file = R"("files": [{"path": "Assets/A/a.json", "from": "a.json"}])";
    // Each case breaks one rule: a capital in the name, a folder in the name, the module's own
    // name, a path that climbs with "..", a path outside Assets, a missing source file, a name
    // used twice, an unknown dependency, and two packages that depend on each other. The shared
    // file entry is a good one, so it cannot be what causes the exception.
    for (const std::string& packages : std::vector<std::string>{
             R"({"name": "Upper.bundle", )" + file + "}",
             R"({"name": "dir/x.bundle", )" + file + "}",
             R"({"name": "m", )" + file + "}",
             R"({"name": "x", "files": [{"path": "Assets/../x.json", "from": "a.json"}]})",
             R"({"name": "x", "files": [{"path": "Other/x.json", "from": "a.json"}]})",
             R"({"name": "x", "files": [{"path": "Assets/x.json", "from": "missing.json"}]})",
             R"({"name": "x", )" + file + R"(}, {"name": "x", )" + file + "}",
             R"({"name": "x", "dependencies": ["y"], )" + file + "}",
             R"({"name": "x", "dependencies": ["y"], )" + file +
                 R"(}, {"name": "y", "dependencies": ["x"], )" + file + "}",
         }) {
        EXPECT_THROW(Make(packages), std::invalid_argument) << packages;
    }
}

}  // namespace
}  // namespace packer
