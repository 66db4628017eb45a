/*
 * Checks how KeyDecoder turns terminal bytes into key and break events. Rows of DecodeCase feed
 * the Decoding suite, which runs each row twice, byte by byte and as one block, both at time 0 and
 * closed by finish, so the way input is split must not change the events. The tests after the
 * tables drive a decoder by hand at chosen times, for the 50 ms a lone Esc waits and for the state
 * finish leaves behind. A decoder keeps unfinished bytes between calls, so each run starts with a
 * new one.
 */
#include "backend/key_decoder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

namespace copyspeed {

// GoogleTest finds this by argument-dependent lookup, so it stands in InputEvent's own namespace.
// The int conversions print the codes as numbers; as bytes they would come out as raw characters.
void PrintTo(const InputEvent& event, std::ostream* os) {
    if (event.kind == InputEvent::Kind::break_request) {
        *os << "break";
    } else {
        *os << "key(" << int{event.key.code} << ", " << int{event.key.scan} << ")";
    }
}

namespace {

using namespace std::string_view_literals;

InputEvent key(std::uint8_t code) {
    return InputEvent{InputEvent::Kind::key, Key{code, 0}};
}
// A key without a character has code 0 and is told by its scan code. That keeps it apart from a
// typed NUL, key(0), whose scan code is 0 too.
InputEvent noCharacter(std::uint8_t scan) {
    return InputEvent{InputEvent::Kind::key, Key{0, scan}};
}
const InputEvent BREAK{InputEvent::Kind::break_request, Key{}};
// CR and LF each give this, but an LF directly after a CR adds nothing: "\r\n\n" is two Enters,
// and so is "\ra\n", where the letter parts the pair.
const InputEvent ENTER = key(key_code::ENTER);
const InputEvent BACKSPACE = key(key_code::BACKSPACE);
const InputEvent ESC = key(key_code::ESC);
// Stands for input that has no key code of its own. U+25A0 has the same code, 0xFE, so the two
// cannot be told apart in the expected events.
const InputEvent UNKNOWN = key(254);

// All bytes at once, then the end of the input.
std::vector<InputEvent> decodeAll(std::string_view bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    for (const char byte : bytes) {
        // Every byte arrives at time 0, so no Esc can time out here: only the next byte or finish
        // settles it.
        decoder.feed(static_cast<std::uint8_t>(byte), 0, out);
    }
    // Without this a trailing lone Esc or a cut-off UTF-8 character would stay in the decoder and
    // be missing from the result.
    decoder.finish(out);
    return out;
}

// One row of the tables: the bytes typed and the exact events, in order. Bytes that contain a NUL
// need the sv suffix, because a view made from a plain literal ends at its first NUL.
struct DecodeCase {
    std::string_view name;
    std::string_view bytes;
    std::vector<InputEvent> events;
};

// The suites are instantiated without a name generator, so their tests are numbered; printing the
// row's name as the parameter is what identifies a failing case.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Decoding : public testing::TestWithParam<DecodeCase> {};

// The same bytes handed over as one block.
std::vector<InputEvent> decodeBlock(std::string_view bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    // The span overload takes the whole text with a single arrival time, unlike the byte overload
    // used above.
    decoder.feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0,
                 out);
    decoder.finish(out);
    return out;
}

TEST_P(Decoding, GivesTheEvents) {
    EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().events);
    EXPECT_EQ(decodeBlock(GetParam().bytes), GetParam().events);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SingleBytes, Decoding,
    testing::Values(
        DecodeCase{"ctrl_c", "\x03", {BREAK}},
        DecodeCase{"cr", "\r", {ENTER}},
        DecodeCase{"lf", "\n", {ENTER}},
        DecodeCase{"cr_lf", "\r\n", {ENTER}},
        DecodeCase{"cr_cr", "\r\r", {ENTER, ENTER}},
        DecodeCase{"lf_lf", "\n\n", {ENTER, ENTER}},
        DecodeCase{"lf_cr", "\n\r", {ENTER, ENTER}},
        DecodeCase{"cr_lf_lf", "\r\n\n", {ENTER, ENTER}},
        DecodeCase{"cr_a_lf", "\ra\n", {ENTER, key('a'), ENTER}},
        DecodeCase{"del", "\x7f", {BACKSPACE}},
        DecodeCase{"ctrl_h", "\x08", {BACKSPACE}},
        DecodeCase{"nul", "\0"sv, {key(0)}},
        DecodeCase{"tab", "\t", {key(key_code::TAB)}},
        DecodeCase{"ctrl_a", "\x01", {key(0x01)}},
        DecodeCase{"ctrl_d", "\x04", {key(0x04)}},
        DecodeCase{"ctrl_backslash", "\x1c", {key(0x1C)}},
        DecodeCase{"ctrl_underscore", "\x1f", {key(0x1F)}},
        DecodeCase{"blank", " ", {key(' ')}},
        DecodeCase{"tilde", "~", {key('~')}},
        DecodeCase{"text", "Ab1[O", {key('A'), key('b'), key('1'), key('['), key('O')}}));

// An Esc is held until the next byte shows what it is. Only [ or O continues it; anything else
// releases the Esc key first and is then decoded by itself. In "\x1b\x1b[A" the second Esc
// releases the first and begins the sequence for Up.
INSTANTIATE_TEST_SUITE_P(
    Escape, Decoding,
    testing::Values(
        DecodeCase{"lone_esc_at_end", "\x1b", {ESC}},
        DecodeCase{"esc_then_letter", "\x1bx", {ESC, key('x')}},
        DecodeCase{"esc_esc", "\x1b\x1b", {ESC, ESC}},
        DecodeCase{"esc_esc_sequence", "\x1b\x1b[A", {ESC, noCharacter(scan_code::UP)}},
        DecodeCase{"esc_ctrl_c", "\x1b\x03", {ESC, BREAK}},
        DecodeCase{"esc_cr_lf", "\x1b\r\n", {ESC, ENTER}},
        DecodeCase{"esc_utf8", "\x1b\xc3\xa9", {ESC, key(0x82)}},
        DecodeCase{"esc_nul", "\x1b\0"sv, {ESC, key(0)}}));

// One key can have several spellings: Home is ESC [ H, ESC O H, ESC [ 1 ~ and ESC [ 7 ~. The tilde
// numbers of the function keys skip 16 and 22, so F1 to F12 do not follow from one offset. A
// second bracket changes the meaning of the letter: ESC [ A is Up, ESC [ [ A is F1.
INSTANTIATE_TEST_SUITE_P(
    KeySequences, Decoding,
    testing::Values(
        DecodeCase{"csi_up", "\x1b[A", {noCharacter(scan_code::UP)}},
        DecodeCase{"ss3_up", "\x1bOA", {noCharacter(scan_code::UP)}},
        DecodeCase{"csi_down", "\x1b[B", {noCharacter(scan_code::DOWN)}},
        DecodeCase{"ss3_down", "\x1bOB", {noCharacter(scan_code::DOWN)}},
        DecodeCase{"csi_right", "\x1b[C", {noCharacter(scan_code::RIGHT)}},
        DecodeCase{"ss3_right", "\x1bOC", {noCharacter(scan_code::RIGHT)}},
        DecodeCase{"csi_left", "\x1b[D", {noCharacter(scan_code::LEFT)}},
        DecodeCase{"ss3_left", "\x1bOD", {noCharacter(scan_code::LEFT)}},
        DecodeCase{"csi_home", "\x1b[H", {noCharacter(scan_code::HOME)}},
        DecodeCase{"ss3_home", "\x1bOH", {noCharacter(scan_code::HOME)}},
        DecodeCase{"tilde_1_home", "\x1b[1~", {noCharacter(scan_code::HOME)}},
        DecodeCase{"tilde_7_home", "\x1b[7~", {noCharacter(scan_code::HOME)}},
        DecodeCase{"csi_end", "\x1b[F", {noCharacter(scan_code::END)}},
        DecodeCase{"ss3_end", "\x1bOF", {noCharacter(scan_code::END)}},
        DecodeCase{"tilde_4_end", "\x1b[4~", {noCharacter(scan_code::END)}},
        DecodeCase{"tilde_8_end", "\x1b[8~", {noCharacter(scan_code::END)}},
        DecodeCase{"insert", "\x1b[2~", {noCharacter(scan_code::INSERT)}},
        DecodeCase{"delete", "\x1b[3~", {noCharacter(scan_code::DELETE)}},
        DecodeCase{"page_up", "\x1b[5~", {noCharacter(scan_code::PAGE_UP)}},
        DecodeCase{"page_down", "\x1b[6~", {noCharacter(scan_code::PAGE_DOWN)}},
        DecodeCase{"ss3_f1", "\x1bOP", {noCharacter(scan_code::F1)}},
        DecodeCase{"ss3_f2", "\x1bOQ", {noCharacter(scan_code::F2)}},
        DecodeCase{"ss3_f3", "\x1bOR", {noCharacter(scan_code::F3)}},
        DecodeCase{"ss3_f4", "\x1bOS", {noCharacter(scan_code::F4)}},
        DecodeCase{"tilde_11_f1", "\x1b[11~", {noCharacter(scan_code::F1)}},
        DecodeCase{"tilde_12_f2", "\x1b[12~", {noCharacter(scan_code::F2)}},
        DecodeCase{"tilde_13_f3", "\x1b[13~", {noCharacter(scan_code::F3)}},
        DecodeCase{"tilde_14_f4", "\x1b[14~", {noCharacter(scan_code::F4)}},
        DecodeCase{"tilde_15_f5", "\x1b[15~", {noCharacter(scan_code::F5)}},
        DecodeCase{"tilde_17_f6", "\x1b[17~", {noCharacter(scan_code::F6)}},
        DecodeCase{"tilde_18_f7", "\x1b[18~", {noCharacter(scan_code::F7)}},
        DecodeCase{"tilde_19_f8", "\x1b[19~", {noCharacter(scan_code::F8)}},
        DecodeCase{"tilde_20_f9", "\x1b[20~", {noCharacter(scan_code::F9)}},
        DecodeCase{"tilde_21_f10", "\x1b[21~", {noCharacter(scan_code::F10)}},
        DecodeCase{"tilde_23_f11", "\x1b[23~", {noCharacter(scan_code::F11)}},
        DecodeCase{"tilde_24_f12", "\x1b[24~", {noCharacter(scan_code::F12)}},
        DecodeCase{"linux_f1", "\x1b[[A", {noCharacter(scan_code::F1)}},
        DecodeCase{"linux_f2", "\x1b[[B", {noCharacter(scan_code::F2)}},
        DecodeCase{"linux_f3", "\x1b[[C", {noCharacter(scan_code::F3)}},
        DecodeCase{"linux_f4", "\x1b[[D", {noCharacter(scan_code::F4)}},
        DecodeCase{"linux_f5", "\x1b[[E", {noCharacter(scan_code::F5)}}));

// Before a tilde the first parameter alone picks the key, so "3;24~" is Delete and not F12. A mark
// such as ? or : among the parameters voids a tilde sequence, but is ignored before another known
// final, as in "1?5D" for Left. An unknown sequence is dropped whole; the letter after it shows
// where the decoder took it to end. The huge number must not wrap round to a known one.
INSTANTIATE_TEST_SUITE_P(
    SequenceGrammar, Decoding,
    testing::Values(
        DecodeCase{"modifier_ignored", "\x1b[1;5D", {noCharacter(scan_code::LEFT)}},
        DecodeCase{"ss3_with_modifier", "\x1bO2P", {noCharacter(scan_code::F1)}},
        DecodeCase{"tilde_with_modifier", "\x1b[5;5~", {noCharacter(scan_code::PAGE_UP)}},
        DecodeCase{"first_parameter_names_the_key", "\x1b[3;24~", {noCharacter(scan_code::DELETE)}},
        DecodeCase{"two_sequences", "\x1b[A\x1b[B", {noCharacter(scan_code::UP), noCharacter(scan_code::DOWN)}},
        DecodeCase{"unknown_final_dropped_whole", "\x1b[Za", {key('a')}},
        DecodeCase{"unknown_tilde_number_dropped", "\x1b[99~a", {key('a')}},
        DecodeCase{"tilde_without_number_dropped", "\x1b[~a", {key('a')}},
        DecodeCase{"huge_number_dropped", "\x1b[99999999999999999999~a", {key('a')}},
        DecodeCase{"private_reply_dropped", "\x1b[?1;2ca", {key('a')}},
        DecodeCase{"tilde_question_mark_dropped", "\x1b[3?~a", {key('a')}},
        DecodeCase{"tilde_colon_dropped", "\x1b[3:5~a", {key('a')}},
        DecodeCase{"tilde_less_than_dropped", "\x1b[3<~a", {key('a')}},
        DecodeCase{"tilde_greater_than_dropped", "\x1b[2>~a", {key('a')}},
        DecodeCase{"tilde_equals_dropped", "\x1b[5=~a", {key('a')}},
        DecodeCase{"tilde_mark_between_numbers_dropped", "\x1b[1?2~a", {key('a')}},
        DecodeCase{"tilde_two_digits_and_mark_dropped", "\x1b[11?~a", {key('a')}},
        DecodeCase{"tilde_leading_mark_dropped", "\x1b[?3~a", {key('a')}},
        DecodeCase{"tilde_mark_after_modifier_dropped", "\x1b[3;5?~a", {key('a')}},
        DecodeCase{"mark_ignored_for_other_finals", "\x1b[1?5D", {noCharacter(scan_code::LEFT)}},
        DecodeCase{"unknown_ss3_dropped", "\x1bOXa", {key('a')}},
        DecodeCase{"intermediates_make_an_unknown_sequence", "\x1b[2 ~a", {key('a')}},
        DecodeCase{"bracket_after_parameter_is_a_final", "\x1b[1[a", {key('a')}},
        DecodeCase{"ss3_bracket_is_a_final", "\x1bO[a", {key('a')}},
        DecodeCase{"linux_other_final_dropped", "\x1b[[Fa", {key('a')}},
        DecodeCase{"linux_lowercase_final_dropped", "\x1b[[ab", {key('b')}}));

// A byte that cannot continue a sequence drops what came before it and is then decoded afresh. In
// "\x1b[ 1~" a digit may not follow the blank, so 1 and ~ come out as typed keys. The Esc itself
// gives no key here, since [ or O had already made it part of a sequence.
INSTANTIATE_TEST_SUITE_P(
    CutOff, Decoding,
    testing::Values(
        DecodeCase{"ctrl_c_after_csi", "\x1b[\x03", {BREAK}},
        DecodeCase{"ctrl_c_in_parameters", "\x1b[1;5\x03", {BREAK}},
        DecodeCase{"ctrl_c_after_ss3", "\x1bO\x03", {BREAK}},
        DecodeCase{"ctrl_c_in_intermediates", "\x1b[1 \x03", {BREAK}},
        DecodeCase{"ctrl_c_after_linux_bracket", "\x1b[[\x03", {BREAK}},
        DecodeCase{"cr_in_parameters", "\x1b[1;\r\n", {ENTER}},
        DecodeCase{"esc_starts_afresh", "\x1b[1\x1b[A", {noCharacter(scan_code::UP)}},
        DecodeCase{"del_cuts", "\x1bO\x7f", {BACKSPACE}},
        DecodeCase{"parameter_after_intermediate", "\x1b[ 1~", {key('1'), key('~')}},
        DecodeCase{"utf8_cuts", "\x1b[1\xc3\xa9", {key(0x82)}},
        DecodeCase{"linux_digit_cuts", "\x1b[[1", {key('1')}},
        DecodeCase{"linux_blank_cuts", "\x1b[[ ", {key(' ')}}));

// At the end of input a sequence that got past its Esc vanishes, whereas an unfinished UTF-8
// character gives one UNKNOWN for each byte received.
INSTANTIATE_TEST_SUITE_P(
    IncompleteAtEnd, Decoding,
    testing::Values(
        DecodeCase{"csi", "\x1b[", {}},
        DecodeCase{"ss3", "\x1bO", {}},
        DecodeCase{"parameters", "\x1b[1;5", {}},
        DecodeCase{"intermediates", "\x1b[2 ", {}},
        DecodeCase{"linux_bracket", "\x1b[[", {}},
        DecodeCase{"utf8_two_of_three", "\xe2\x82", {UNKNOWN, UNKNOWN}},
        DecodeCase{"utf8_three_of_four", "\xf0\x9f\x98", {UNKNOWN, UNKNOWN, UNKNOWN}}));

// A Ctrl+C byte completes whatever is unfinished before it: the keys that come of it stand
// before the break, which is never swallowed.
INSTANTIATE_TEST_SUITE_P(
    BreakAfterUnfinished, Decoding,
    testing::Values(
        DecodeCase{"lone_esc", "a\x1b\x03", {key('a'), ESC, BREAK}},
        DecodeCase{"csi", "a\x1b[\x03", {key('a'), BREAK}},
        DecodeCase{"csi_parameters", "a\x1b[1;5\x03", {key('a'), BREAK}},
        DecodeCase{"csi_intermediates", "a\x1b[1 \x03", {key('a'), BREAK}},
        DecodeCase{"ss3", "a\x1bO\x03", {key('a'), BREAK}},
        DecodeCase{"linux_function", "a\x1b[[\x03", {key('a'), BREAK}},
        DecodeCase{"cr_before_its_lf", "a\r\x03\n", {key('a'), ENTER, BREAK, ENTER}},
        DecodeCase{"utf8_one_of_two", "a\xc3\x03", {key('a'), UNKNOWN, BREAK}},
        DecodeCase{"utf8_one_of_three", "a\xe2\x03", {key('a'), UNKNOWN, BREAK}},
        DecodeCase{"utf8_two_of_three", "a\xe2\x82\x03", {key('a'), UNKNOWN, UNKNOWN, BREAK}},
        DecodeCase{"utf8_three_of_four", "a\xf0\x9f\x98\x03",
                   {key('a'), UNKNOWN, UNKNOWN, UNKNOWN, BREAK}}));

// A well-formed character gives one event however many bytes it has, UNKNOWN if it has no code;
// malformed bytes give one UNKNOWN each. The pairs around a limit show this: F4 8F BF BF is the
// highest code point and one event, F4 90 80 80 lies above it and gives four. A byte that cuts a
// character short is still decoded itself. The A of cut_by_ascii is written \x41 because a plain A
// would be read as another digit of the \x82 escape.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Decoding,
    testing::Values(
        DecodeCase{"e_acute", "\xc3\xa9", {key(0x82)}},
        DecodeCase{"no_break_space", "\xc2\xa0", {key(0xFF)}},
        DecodeCase{"sharp_s", "\xc3\x9f", {key(0xE1)}},
        DecodeCase{"black_square_three_bytes", "\xe2\x96\xa0", {key(0xFE)}},
        DecodeCase{"box_drawing", "\xe2\x95\x94", {key(0xC9)}},
        DecodeCase{"euro_lacking", "\xe2\x82\xac", {UNKNOWN}},
        DecodeCase{"smiley_graphic_form_typed", "\xe2\x98\xba", {UNKNOWN}},
        DecodeCase{"c1_control", "\xc2\x80", {UNKNOWN}},
        DecodeCase{"four_bytes_one_key", "\xf0\x9f\x98\x80", {UNKNOWN}},
        DecodeCase{"highest_code_point", "\xf4\x8f\xbf\xbf", {UNKNOWN}},
        DecodeCase{"u_ffff", "\xef\xbf\xbf", {UNKNOWN}},
        DecodeCase{"after_ascii", "a\xc3\xa9z", {key('a'), key(0x82), key('z')}},
        DecodeCase{"cut_by_ascii", "\xe2\x82\x41", {UNKNOWN, UNKNOWN, key('A')}},
        DecodeCase{"lone_continuation", "\x80", {UNKNOWN}},
        DecodeCase{"two_continuations", "\xbf\x80", {UNKNOWN, UNKNOWN}},
        DecodeCase{"overlong_two_bytes_c0", "\xc0\xaf", {UNKNOWN, UNKNOWN}},
        DecodeCase{"overlong_two_bytes_c1", "\xc1\xbf", {UNKNOWN, UNKNOWN}},
        DecodeCase{"overlong_three_bytes", "\xe0\x80\xaf", {UNKNOWN, UNKNOWN, UNKNOWN}},
        DecodeCase{"overlong_four_bytes", "\xf0\x8f\xbf\xbf", {UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN}},
        DecodeCase{"surrogate", "\xed\xa0\x80", {UNKNOWN, UNKNOWN, UNKNOWN}},
        DecodeCase{"last_before_surrogates", "\xed\x9f\xbf", {UNKNOWN}},
        DecodeCase{"above_unicode", "\xf4\x90\x80\x80", {UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN}},
        DecodeCase{"lead_f5", "\xf5\x80\x80\x80", {UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN}},
        DecodeCase{"byte_ff", "\xff", {UNKNOWN}},
        DecodeCase{"lead_then_lead", "\xc3\xc3\xa9", {UNKNOWN, key(0x82)}},
        DecodeCase{"cut_by_ctrl_c", "\xe2\x82\x03", {UNKNOWN, UNKNOWN, BREAK}},
        DecodeCase{"cut_by_esc", "\xc3\x1b[A", {UNKNOWN, noCharacter(scan_code::UP)}},
        DecodeCase{"cut_by_cr_lf", "\xc3\r\n", {UNKNOWN, ENTER}}));
// clang-format on

struct TimedByte {
    std::uint8_t byte;
    // Arrival time in milliseconds; the lists below never go back in time.
    Millis at;
};

// Works on the caller's decoder and does not finish it, so a test can go on from the pending
// state. The result holds only the events settled so far.
std::vector<InputEvent> feedTimed(KeyDecoder& decoder, std::initializer_list<TimedByte> bytes) {
    std::vector<InputEvent> out;
    for (const TimedByte& timed : bytes) {
        decoder.feed(timed.byte, timed.at, out);
    }
    return out;
}

// The bracket comes 49 ms after the Esc, just inside the wait, so the three bytes are one Up key.
TEST(LoneEsc, ByteWithin49MillisecondsContinuesTheSequence) {
    KeyDecoder decoder;
    EXPECT_EQ(feedTimed(decoder, {{0x1B, 1000}, {'[', 1049}, {'A', 1049}}),
              std::vector{noCharacter(scan_code::UP)});
}

// The wait is over at exactly 50 ms. Nothing calls expire here, so feed itself has to notice that
// the held Esc is overdue and give it out before the bracket.
TEST(LoneEsc, ByteAt50Or51MillisecondsFollowsAnEsc) {
    for (const Millis late : {50, 51}) {
        SCOPED_TRACE(late);
        KeyDecoder decoder;
        // The expected list needs its own parentheses, as the macro would otherwise split it at
        // the commas between the braces.
        EXPECT_EQ(feedTimed(decoder, {{0x1B, 1000}, {'[', 1000 + late}, {'A', 1000 + late}}),
                  (std::vector{ESC, key('['), key('A')}));
    }
}

TEST(LoneEsc, ExpiresAtTheDeadlineAndNotBefore) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    decoder.feed(0x1B, 1000, out);
    // The deadline is the arrival plus the wait, 1000 + 50, and it exists only while a lone Esc is
    // held.
    EXPECT_EQ(decoder.deadline(), std::optional<Millis>{1050});
    decoder.expire(1049, out);
    EXPECT_TRUE(out.empty());
    decoder.expire(1050, out);
    EXPECT_EQ(out, std::vector{ESC});
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    // Expiring again must not repeat the Esc, and the bracket that follows is an ordinary key
    // because no Esc is held any more.
    decoder.expire(1051, out);
    decoder.feed('[', 1051, out);
    EXPECT_EQ(out, (std::vector{ESC, key('[')}));
}

// A caller may wake after the deadline has passed, so expiry must not depend on hitting it
// exactly.
TEST(LoneEsc, ExpiresLateAsWell) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    decoder.feed(0x1B, 0, out);
    decoder.expire(51, out);
    EXPECT_EQ(out, std::vector{ESC});
}

// Once the bracket has arrived the timer no longer applies: the sequence waits without a deadline,
// and the tilde at 6000 still completes "1~" as Home.
TEST(LoneEsc, OnlyALoneEscWaitsForTheTimer) {
    KeyDecoder decoder;
    std::vector<InputEvent> out = feedTimed(decoder, {{0x1B, 0}, {'[', 10}, {'1', 20}});
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    decoder.expire(5000, out);
    EXPECT_TRUE(out.empty());
    decoder.feed('~', 6000, out);
    EXPECT_EQ(out, std::vector{noCharacter(scan_code::HOME)});
}

// The second Esc settles the first at once and starts its own wait, 30 + 50 = 80. The O at 79 is
// therefore in time, though 79 ms have passed since the first Esc, and the P may then come at any
// later moment.
TEST(LoneEsc, EachEscOfARunHasItsOwnDeadline) {
    KeyDecoder decoder;
    std::vector<InputEvent> out = feedTimed(decoder, {{0x1B, 0}, {0x1B, 30}});
    EXPECT_EQ(out, std::vector{ESC});
    EXPECT_EQ(decoder.deadline(), std::optional<Millis>{80});
    decoder.feed('O', 79, out);
    decoder.feed('P', 200, out);
    EXPECT_EQ(out, (std::vector{ESC, noCharacter(scan_code::F1)}));
}

// Finishing must clear the state as well as give out events. If "\x1b[1" survived the first
// finish, the A would complete a sequence instead of being a letter.
TEST(Finish, LeavesTheDecoderReadyForMoreInput) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    for (const std::uint8_t byte : std::initializer_list<std::uint8_t>{0x1B, '[', '1'}) {
        decoder.feed(byte, 0, out);
    }
    decoder.finish(out);
    decoder.feed('A', 0, out);
    decoder.feed(0xC3, 0, out);
    // The lone lead byte becomes UNKNOWN here, and the x after it starts clean.
    decoder.finish(out);
    decoder.feed('x', 0, out);
    EXPECT_EQ(out, (std::vector{key('A'), UNKNOWN, key('x')}));
}

}  // namespace
}  // namespace copyspeed
