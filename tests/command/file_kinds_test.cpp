/*
 * Checks which names count as Windows devices, judged from the text alone, and the error that
 * reports a device.
 */
#include "command/file_kinds.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace copyspeed {
namespace {

TEST(FileKindsTest, WindowsDeviceNamesWithAnyExtensionInAnyFolder) {
    const struct {
        // Case is ignored and the last part of the path decides, up to its first dot: Con.copy.txt
        // is a device, .nul is not. Ports run from 1 to 9, so com0 and com10 are ordinary names,
        // but the superscript digits written as C2 B9 and C2 B3 count as well.
        std::string_view name;
        bool device;
    } cases[] = {
        {"NUL", true},
        {"nul.txt", true},
        {"con", true},
        {"Con.copy.txt", true},
        {"aux.txt", true},
        {"PRN", true},
        {"com1.txt", true},
        {"COM9", true},
        {"lpt1", true},
        {"LPT5.log", true},
        {"com\xc2\xb9.txt", true},
        {"lpt\xc2\xb3", true},
        {"CONIN$", true},
        {"conout$.txt", true},
        {"copies\\nul.txt", true},
        {"C:/copies/aux", true},
        {"C:NUL", true},
        {"COM1:", true},
        {"nul .txt", true},
        {R"(\\.\PhysicalDrive0)", true},
        {"//./COM3", true},
        // Names that merely look alike.
        {"null.txt", false},
        {"nul_copy.txt", false},
        {"com0", false},
        {"com10.txt", false},
        {"lpt", false},
        {"console.txt", false},
        {"my nul.txt", false},
        {".nul", false},
        {"nul\\copy.txt", false},
        {R"(\\?\C:\copies\copy.txt)", false},
        {"copy.txt", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWindowsDeviceName(c.name), c.device) << c.name;
    }
}

TEST(FileKindsTest, TheReasonSaysWhatTheFileIs) {
    EXPECT_EQ(notAFileError().message(), "Is a device, not a regular file or a pipe");
    // A std::error_code is true only when its value is not zero; with zero the refusal would read
    // as success.
    EXPECT_TRUE(notAFileError());
}

}  // namespace
}  // namespace copyspeed
