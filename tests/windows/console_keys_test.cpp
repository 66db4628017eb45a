/*
 * Runs short sequences of console key events through a translator and compares the complete list
 * of input events that comes out, so a missing, extra or misplaced event fails the case. The small
 * builders below keep the table readable: typed makes the console's side, key and breakRequest the
 * expected side.
 */
#include "windows/console_keys.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace copyspeed {
namespace {

constexpr std::uint16_t VIRTUAL_KEY_SHIFT = 0x10;
constexpr std::uint16_t VIRTUAL_KEY_ALT = 0x12;

// A key that stands for a character is expected with scan 0, even where the console gave a scan
// code, as for the letter typed with scan code 30.
InputEvent key(std::uint8_t code, std::uint8_t scan = 0) {
    return InputEvent{InputEvent::Kind::key, Key{code, scan}};
}

InputEvent breakRequest() {
    return InputEvent{InputEvent::Kind::break_request, Key{}};
}

// The fields not named here keep ConsoleKey's defaults, which the cases rely on to mean a single
// press.
ConsoleKey typed(char16_t character, std::uint16_t scan_code = 0) {
    return ConsoleKey{.scan_code = scan_code, .character = character};
}

// One translator sees the whole sequence, because half of a surrogate pair is kept from one call
// to the next. It is new for each sequence, so a half left at the end of one case can't reach
// another.
std::vector<InputEvent> translated(const std::vector<ConsoleKey>& keys) {
    ConsoleKeyTranslator translator;
    std::vector<InputEvent> out;
    for (const ConsoleKey& console_key : keys) {
        translator.translate(console_key, out);
    }
    return out;
}

// The surrogate cases follow one rule: 0xD83D then 0xDE00 make 0x1F600, which the code page lacks,
// so one 254 comes out. A first half followed by 'a' gives 254 before the 'a'. Of two first
// halves, the earlier becomes a 254 when the later arrives, and the later still pairs with 0xDE00
// for a second 254. In the Alt case the second release carries no character and adds nothing.
TEST(ConsoleKeys, EventsBecomeTheKeysTheDecoderGivesForTheSameTyping) {
    const struct {
        const char* name;
        std::vector<ConsoleKey> keys;
        std::vector<InputEvent> expected;
    } cases[] = {
        {"letter_with_its_scan_code", {typed(u'a', 30)}, {key('a')}},
        {"released_keys_give_nothing", {ConsoleKey{.key_down = false, .character = u'a'}}, {}},
        {"enter_backspace_tab_esc",
         {typed(13), typed(8), typed(9), typed(27)},
         {key(key_code::ENTER), key(key_code::BACKSPACE), key(key_code::TAB), key(key_code::ESC)}},
        {"ctrl_enter_and_ctrl_backspace",
         {typed(10), typed(0x7F)},
         {key(key_code::ENTER), key(key_code::BACKSPACE)}},
        {"ctrl_c_as_a_character_is_the_break", {typed(3)}, {breakRequest()}},
        {"e_acute_through_the_code_page", {typed(u'\u00e9')}, {key(0x82)}},
        {"box_drawing_through_the_code_page", {typed(u'\u2502')}, {key(0xB3)}},
        {"euro_sign_is_not_in_the_code_page", {typed(u'\u20ac')}, {key(254)}},
        {"repeat_count",
         {ConsoleKey{.repeat_count = 3, .character = u'e'}},
         {key('e'), key('e'), key('e')}},
        {"function_keys",
         {typed(0, 59), typed(0, 68), typed(0, 87), typed(0, 88)},
         {key(0, scan_code::F1), key(0, scan_code::F10), key(0, scan_code::F11),
          key(0, scan_code::F12)}},
        {"cursor_keys",
         {typed(0, 71), typed(0, 72), typed(0, 75), typed(0, 77), typed(0, 80), typed(0, 83)},
         {key(0, scan_code::HOME), key(0, scan_code::UP), key(0, scan_code::LEFT),
          key(0, scan_code::RIGHT), key(0, scan_code::DOWN), key(0, scan_code::DELETE)}},
        {"shift_caps_lock_and_keypad_5_are_no_keys",
         {ConsoleKey{.virtual_key = VIRTUAL_KEY_SHIFT, .scan_code = 42}, typed(0, 58),
          typed(0, 76)},
         {}},
        {"a_pair_of_halves_is_one_character", {typed(0xD83D), typed(0xDE00)}, {key(254)}},
        {"a_lone_second_half", {typed(0xDE00), typed(u'a')}, {key(254), key('a')}},
        {"a_lone_first_half", {typed(0xD83D), typed(u'a')}, {key(254), key('a')}},
        {"two_first_halves", {typed(0xD83D), typed(0xD83D), typed(0xDE00)}, {key(254), key(254)}},
        {"alt_and_keypad_digits_come_with_the_release_of_alt",
         {ConsoleKey{.key_down = false, .virtual_key = VIRTUAL_KEY_ALT, .character = u'\u00e9'},
          ConsoleKey{.key_down = false, .virtual_key = VIRTUAL_KEY_ALT}},
         {key(0x82)}},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        EXPECT_EQ(translated(test_case.keys), test_case.expected);
    }
}

}  // namespace
}  // namespace copyspeed
