/*
 * Checks the step from a text and its options to a plan and a WAV file. Most tests go through
 * wavOfText, which gives back the plan (status, message, figures, check lines) together with the
 * bytes; the last calls planSending alone. An accepted text must yield a header followed by the
 * samples MorseSamples makes, a refused one no bytes at all.
 */
#include "send/send_plan.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "send/send_text.hpp"
#include "sending/morse_samples.hpp"
#include "sending/wav_header.hpp"

namespace copyspeed {
namespace {

// Joins four bytes, lowest first. The top byte is cast before the shift because it would otherwise
// be promoted to a signed int, where a value from 0x80 up reaches the sign bit. The caller must
// make sure that at + 3 is inside the vector.
std::uint32_t little32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8U) | (bytes[at + 2] << 16U) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24U);
}

// A unit at 20 WPM is 1.2 / 20 = 0.06 s, or 2880 samples at 48000, so 100 units are 6 s and 288000
// samples of two bytes each.
TEST(SendPlanTest, TheWorkedExample) {
    const WavBytes wav = wavOfText("PARIS PARIS\n", {"--speed", "20"});
    ASSERT_EQ(wav.plan.status, EXIT_SENT) << wav.plan.message;
    EXPECT_EQ(wav.plan.figures, "100 units, 0.1 minutes at 20 WPM");
    EXPECT_EQ(wav.plan.text, "PARIS PARIS");
    // ASSERT, because the reads below index up to the end of these bytes.
    ASSERT_EQ(wav.bytes.size(), 44U + (2U * 288000U));
    // Offset 40 of the 44-byte header holds the size of the sample data in bytes.
    EXPECT_EQ(little32(wav.bytes, 40), 2U * 288000U);
    // The samples after the header are those of the sending.
    MorseSamples samples("PARIS PARIS", {20, 20, 600, 5, 48000});
    std::vector<std::int16_t> expected(288000);
    ASSERT_EQ(samples.read(expected), expected.size());
    // A stride of 97 keeps the loop short and shares no factor with the tone's period of 80
    // samples, so the checks fall on all its phases.
    for (std::size_t i = 0; i < expected.size(); i += 97) {
        // The cast to 16 bits restores the sign: bytes 00 C0 give 0xC000, which is -16384.
        const auto value =
            static_cast<std::int16_t>(wav.bytes[44 + (2 * i)] | (wav.bytes[45 + (2 * i)] << 8U));
        ASSERT_EQ(value, expected[i]) << i;
    }
}

// Line ends count as blanks, and a line of * ends the text: the last row is sent as CQ CQ DE W1 AW
// K, 162 units. Leading blanks cost 4 units each, so two before E make 8 into 16. The minutes
// carry the digits of a single, hence 0.045714285 and not ...286.
TEST(SendPlanTest, FiguresOfTheSending) {
    const struct {
        std::string_view text;
        std::vector<std::string_view> arguments;
        std::string_view figures;
    } cases[] = {
        {"PARIS PARIS",
         {"--speed", "25", "--farnsworth", "10"},
         "100 units, 0.2 minutes at 10 WPM (characters at 25 WPM)"},
        {"PARIS\nPARIS\n",
         {"--speed", "20", "--farnsworth", "20"},
         "100 units, 0.1 minutes at 20 WPM"},
        // E and its closing: 8 units of 1.2 / 7 s.
        {"E", {"--speed", "7"}, "8 units, 0.022857143 minutes at 7 WPM"},
        {"  E", {"--speed", "7"}, "16 units, 0.045714285 minutes at 7 WPM"},
        {"CQ CQ DE W1\nAW K\n*\nignored", {"--speed", "20"}, "162 units, 0.162 minutes at 20 WPM"},
    };
    for (const auto& c : cases) {
        const WavBytes wav = wavOfText(c.text, c.arguments);
        ASSERT_EQ(wav.plan.status, EXIT_SENT) << c.text << ": " << wav.plan.message;
        EXPECT_EQ(wav.plan.figures, c.figures) << c.text;
    }
}

TEST(SendPlanTest, Refusals) {
    // Both long strings are named locals because the table holds only views of them.
    const std::string too_long(SEND_TEXT_LIMIT + 1, 'E');
    const std::string three_thousand_zeros(3000, '0');
    const struct {
        std::string_view text;
        std::vector<std::string_view> arguments;
        int status;
        std::string_view message;
        // One line for each illegal character, counted from 1; the two bytes of the accented
        // letter make a single entry.
        std::vector<std::string> check_lines;
        // Not the same as EXIT_USAGE: a text that is too long has that status with this flag
        // false.
        bool usage_error;
    } cases[] = {
        {"PAR#S ~",
         {"--speed", "20"},
         EXIT_NOT_SENT,
         "",
         {"The  4 th character is illegal.", "The  7 th character is illegal."},
         false},
        // The positions count the joined text: the line end is the blank at 3.
        {"AB\nC\xc3\xa9",
         {"--speed", "20"},
         EXIT_NOT_SENT,
         "",
         {"The  5 th character is illegal."},
         false},
        {"   \n  ", {"--speed", "20"}, EXIT_NOT_SENT, "nothing to send", {}, false},
        {"", {"--speed", "20"}, EXIT_NOT_SENT, "nothing to send", {}, false},
        {"*\nPARIS", {"--speed", "20"}, EXIT_NOT_SENT, "nothing to send", {}, false},
        {too_long,
         {"--speed", "20"},
         EXIT_USAGE,
         "the text is longer than 100000 characters",
         {},
         false},
        // 3000 zeros of 22 units at 5 WPM: 15840 s, past 2^31 samples at 192000 a second.
        {three_thousand_zeros,
         {"--speed", "5", "--rate", "192000"},
         EXIT_USAGE,
         "the WAV file would pass the format's limit of 4294967295 bytes",
         {},
         true},
        {"E", {"--speed", "0"}, EXIT_USAGE, "--speed: '0' is not a speed from 5 to 100", {}, true},
    };
    for (const auto& c : cases) {
        const WavBytes wav = wavOfText(c.text, c.arguments);
        // The label is cut to 20 characters so that a failure does not print 100001 of them.
        EXPECT_EQ(wav.plan.status, c.status) << c.text.substr(0, 20);
        EXPECT_EQ(wav.plan.message, c.message) << c.text.substr(0, 20);
        EXPECT_EQ(wav.plan.check_lines, c.check_lines) << c.text.substr(0, 20);
        EXPECT_EQ(wav.plan.usage_error, c.usage_error) << c.text.substr(0, 20);
        EXPECT_TRUE(wav.bytes.empty());
    }
}

// A text just within the format's limit is planned; one character more is refused.
TEST(SendPlanTest, TheFormatsLimitIsTheLastSample) {
    // At 5 WPM and 8000 a second a unit is 1920 samples; the limit 2147483629 is 1118481.06
    // units. 50839 zeros of 22 units, 4 E of 4 and the closing 4 make 1118478; one E more 1118482.
    const SendCommand command =
        parseSendCommandLine(std::vector<std::string_view>{"--speed", "5", "--rate", "8000"});
    // These 50843 characters stay under the 100000 allowed, so the size of the file is what
    // decides.
    std::string text(50839, '0');
    text += "EEEE";
    CopyFile file;
    file.copy = text;
    // Planning alone tests the decision without collecting some 4 GB of bytes.
    const SendPlan within = planSending(command, file);
    EXPECT_EQ(within.status, EXIT_SENT) << within.message;
    EXPECT_EQ(within.figures, "1118478 units, 4473.912 minutes at 5 WPM");
    file.copy += 'E';
    // 1118482 units of 1920 samples are 2147485440, which is 1811 past the limit.
    const SendPlan past = planSending(command, file);
    EXPECT_EQ(past.status, EXIT_USAGE);
    EXPECT_TRUE(past.usage_error);
}

}  // namespace
}  // namespace copyspeed
