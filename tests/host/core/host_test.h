#pragma once

#include <string>

#include "host/core/singleton.h"
#include "tests/support/log_capture.h"
#include "tests/support/world_test.h"

namespace test {

/// A world for the launcher's core, with its log collected.
class HostTest : public WorldTest {
protected:
    HostTest() { Tavrin::ResetSingletons(); }
    ~HostTest() override { Tavrin::ResetSingletons(); }

    /// How often `text` occurs in the log so far.
    int LogCount(const std::string& text) const {
        const std::string log = log_.text();
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

    LogCapture log_;
};

}  // namespace test
