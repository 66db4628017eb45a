/*
 * Checks that errorLine joins the program's name, the given text and the system's message for an
 * errno value into one line.
 */
#include "console/terminal.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace copyspeed {
namespace {

TEST(TerminalTest, TheErrorLineNamesWhatWasLostAndWhy) {
    EXPECT_EQ(errorLine("write error", ENOSPC),
              "copyspeed: write error: No space left on device\n");
    EXPECT_EQ(errorLine("read error", EISDIR), "copyspeed: read error: Is a directory\n");
}

}  // namespace
}  // namespace copyspeed
