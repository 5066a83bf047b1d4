#pragma once

#include <string>

#include "tests/driver/driver.h"

namespace test {

/// One line for each command, for --help.
extern const char kCommandHelp[];

/// Carries out one line of the driver's language and returns what it prints. Throws a DriverError if it
/// fails.
std::string RunCommand(Driver& driver, const std::string& line);

}  // namespace test
