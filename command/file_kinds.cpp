/*
 * Supplies the error for a file of the wrong kind and recognises Windows device names from their
 * text alone, without asking the system. A name is cut down to its last part without extension or
 * trailing blanks, and that stem is compared with the known devices. Since no system call is made,
 * the answer is the same on every platform.
 */
#include "command/file_kinds.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace copyspeed {
namespace {

class FileKindCategory final : public std::error_category {
  public:
    [[nodiscard]] const char* name() const noexcept override { return "copyspeed file kind"; }
    [[nodiscard]] std::string message(int /*condition*/) const override {
        return "Is a device, not a regular file or a pipe";
    }
};

constexpr std::array<std::string_view, 6> PLAIN_DEVICES = {"CON", "PRN",    "AUX",
                                                           "NUL", "CONIN$", "CONOUT$"};
// The superscript digits one, two and three in UTF-8, which Windows also takes after COM and LPT.
constexpr std::array<std::string_view, 3> SUPERSCRIPT_DIGITS = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

char upper(char c) {
    // Only ASCII letters change, whatever the locale, so the bytes of UTF-8 characters stay as
    // they are.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

bool isDeviceStem(std::string_view stem) {
    if (std::any_of(PLAIN_DEVICES.begin(), PLAIN_DEVICES.end(),
                    [stem](std::string_view device) { return equalIgnoringCase(stem, device); })) {
        return true;
    }
    if (stem.size() < 4 || !(equalIgnoringCase(stem.substr(0, 3), "COM") ||
                             equalIgnoringCase(stem.substr(0, 3), "LPT"))) {
        return false;
    }
    // At least one byte is left here. A superscript digit takes two, so it is compared as a
    // string; "COM0" and "COM10" match neither test.
    const std::string_view number = stem.substr(3);
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
           std::find(SUPERSCRIPT_DIGITS.begin(), SUPERSCRIPT_DIGITS.end(), number) !=
               SUPERSCRIPT_DIGITS.end();
}

}  // namespace

std::error_code notAFileError() {
    // Error categories are compared by address, so every call must use this one object. The value
    // beside it is not 0, as an error code of 0 tests as no error.
    static const FileKindCategory CATEGORY;
    return {1, CATEGORY};
}

bool isWindowsDeviceName(std::string_view name) {
    constexpr std::string_view DEVICE_NAMESPACE = R"(\\.\)";
    if (name.size() > DEVICE_NAMESPACE.size() &&
        (name.substr(0, DEVICE_NAMESPACE.size()) == DEVICE_NAMESPACE ||
         name.substr(0, DEVICE_NAMESPACE.size()) == "//./")) {
        return true;
    }
    // The last part of the path ("C:NUL" names the device too), a colon after it ("COM1:") aside.
    if (!name.empty() && name.back() == ':') {
        // Must come before the search for a separator: in "COM1:" the colon would count as one and
        // leave an empty stem.
        name.remove_suffix(1);
    }
    const std::size_t separator = name.find_last_of("\\/:");
    std::string_view stem = separator == std::string_view::npos ? name : name.substr(separator + 1);
    // From "C:\logs\com1 .txt" the stem is "com1 .txt", then "com1 " here, and "com1" after the
    // loop. Without a dot, min() keeps the whole stem.
    stem = stem.substr(0, std::min(stem.find('.'), stem.size()));
    while (!stem.empty() && stem.back() == ' ') {
        stem.remove_suffix(1);
    }
    return isDeviceStem(stem);
}

}  // namespace copyspeed
