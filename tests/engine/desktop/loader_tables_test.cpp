#include "engine/desktop/loader_tables.h"

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine::desktop {
namespace {

/// Kilobytes of the process's memory that hold pages of files.
long ResidentFileKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("RssFile:")) return std::stol(line.substr(line.find(':') + 1));
    }
    throw std::runtime_error("the system does not tell how much memory is in use");
}

struct Shape {
    virtual ~Shape() = default;
    virtual int corners() const = 0;
};

struct Square : Shape {
    int corners() const override { return 4; }
};

TEST(LoaderTablesTest, LetsGoOfTheTablesAndTheProgramRunsOnAsBefore) {
    void* const strlen_before = dlsym(RTLD_DEFAULT, "strlen");
    ASSERT_NE(strlen_before, nullptr);
    const long resident_before = ResidentFileKilobytes();

    ReleaseLoaderTables();

    EXPECT_LT(ResidentFileKilobytes(), resident_before);
    // Symbols are still found, through the tables read back from their files.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "strlen"), strlen_before);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "no_such_symbol_anywhere"), nullptr);
    // What the loader fixed up is kept: calls through the libraries' tables of addresses, their virtual
    // functions, their type information and their exceptions.
    std::ostringstream text;
    text << 42 << ' ' << 1.5;
    EXPECT_EQ(text.str(), "42 1.5");
    const std::unique_ptr<Shape> shape = std::make_unique<Square>();
    EXPECT_EQ(shape->corners(), 4);
    EXPECT_THROW(static_cast<void>(std::string("abc").at(7)), std::out_of_range);
}

}  // namespace
}  // namespace engine::desktop
