/*
 * Checks the way from a Hearing to written output. listenResult joins a hearing with an optional
 * speed setting and gives a status and a ratio in thousandths, ListenReport writes such results as
 * text, CSV or JSON, and exitStatus turns a status into a number for the shell. A text report
 * remembers whether it has written a file before, so the order of its fileOutput calls matters.
 */
#include "listen/listen_report.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

Hearing paris() {
    Hearing hearing;
    hearing.outcome = HearingOutcome::decoded;
    hearing.text = "PARIS PARIS";
    hearing.units = 100;
    hearing.tone_hz = 600.4;
    hearing.character_wpm = 20.0625;
    hearing.overall_wpm = 19.9995;
    return hearing;
}

// 20.0625 is held exactly in binary, so 20062.5 thousandths is a true tie and goes to 20063, and
// its negative to -20063. 1.9994999 gives 1999.4999 and falls to 1999.
TEST(ListenReportTest, FiguresAreRoundedToThousandthsWithAHalfAwayFromZero) {
    const struct {
        double value;
        std::string written;
    } cases[] = {
        {20.0, "20.000"},     {20.0625, "20.063"}, {-20.0625, "-20.063"}, {0.0004, "0.000"},
        {1.9994999, "1.999"}, {0.1, "0.100"},      {123.4567, "123.457"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(threeDecimals(thousandths(c.value)), c.written) << c.value;
    }
}

// The range is judged on the rounded ratio: 4.98 over 50 is 0.0996, which rounds to 100
// thousandths and passes, while 4.97 gives 99 and fails.
TEST(ListenReportTest, TheRatioIsTheOverallSpeedOverTheSettingAndMustBeInRange) {
    const struct {
        double overall_wpm;
        std::int16_t speed;
        std::int64_t ratio;
        ListenStatus status;
    } cases[] = {
        {20.0, 20, 1000, ListenStatus::decoded},
        {22.5, 20, 1125, ListenStatus::decoded},
        {1.9995 * 10, 10, 2000, ListenStatus::ratio_out_of_range},
        {1.9004 * 10, 10, 1900, ListenStatus::decoded},
        {0.0996 * 50, 50, 100, ListenStatus::decoded},
        {0.0994 * 50, 50, 99, ListenStatus::ratio_out_of_range},
    };
    for (const auto& c : cases) {
        Hearing hearing = paris();
        hearing.overall_wpm = c.overall_wpm;
        const ListenResult result = listenResult(hearing, c.speed);
        // The ratio is kept even when it is out of range, and the CSV form writes it.
        EXPECT_EQ(result.ratio_thousandths, c.ratio) << c.overall_wpm;
        EXPECT_EQ(result.status, c.status) << c.overall_wpm;
    }
    EXPECT_EQ(listenResult(paris(), std::nullopt).ratio_thousandths, std::nullopt);
    EXPECT_EQ(listenResult(Hearing{}, 20).status, ListenStatus::no_morse);
}

TEST(ListenReportTest, EachFormatWritesTheFieldsThatApply) {
    Hearing fast = paris();
    fast.overall_wpm = 45.0;
    const ListenResult decoded = listenResult(paris(), 20);
    const ListenResult out_of_range = listenResult(fast, 20);
    const ListenResult no_morse = listenResult(Hearing{}, 20);
    const ListenResult unreadable = unreadableResult();

    // With true as the last argument each file written gets a heading, and a blank line parts it
    // from the one before.
    ListenReport text(ListenFormat::text, 20, true);
    EXPECT_EQ(text.opening(), "");
    EXPECT_EQ(
        text.fileOutput("a.wav", decoded),
        "==> a.wav <==\nText = PARIS PARIS\nUnits = 100\nTone = 600 Hz\n"
        "Character speed = 20.063 WPM\nOverall speed = 20.000 WPM\nRatio to 20 WPM = 1.000\n");
    EXPECT_EQ(text.fileOutput("b c.wav", out_of_range),
              "\n==> 'b c.wav' <==\nText = PARIS PARIS\nUnits = 100\nTone = 600 Hz\n"
              "Character speed = 20.063 WPM\nOverall speed = 45.000 WPM\n"
              "Ratio to 20 WPM = out of range\n");
    // An unreadable file writes nothing in the text form, and the next heading still has just one
    // blank line before it.
    EXPECT_EQ(text.fileOutput("gone.wav", unreadable), "");
    EXPECT_EQ(text.fileOutput("hiss.wav", no_morse), "\n==> hiss.wav <==\nStatus = no-morse\n");

    // With false and no setting there is neither a heading nor a ratio line.
    ListenReport alone(ListenFormat::text, std::nullopt, false);
    EXPECT_EQ(alone.fileOutput("a.wav", listenResult(paris(), std::nullopt)),
              "Text = PARIS PARIS\nUnits = 100\nTone = 600 Hz\n"
              "Character speed = 20.063 WPM\nOverall speed = 20.000 WPM\n");

    ListenReport csv(ListenFormat::csv, 20, true);
    EXPECT_EQ(csv.opening(), "file,status,text,units,tone_hz,character_wpm,overall_wpm,ratio\n");
    EXPECT_EQ(csv.fileOutput("a,b.wav", decoded),
              "\"a,b.wav\",decoded,PARIS PARIS,100,600,20.063,20.000,1.000\n");
    EXPECT_EQ(csv.fileOutput("f.wav", out_of_range),
              "f.wav,ratio-out-of-range,PARIS PARIS,100,600,20.063,45.000,2.250\n");
    // The empty fields keep their commas, so the row still has the eight columns of the opening
    // line.
    EXPECT_EQ(csv.fileOutput("hiss.wav", no_morse), "hiss.wav,no-morse,,,,,,\n");
    EXPECT_EQ(csv.fileOutput("gone.wav", unreadable), "gone.wav,unreadable,,,,,,\n");

    // Fields that do not apply stay as null, so each object has the same keys.
    ListenReport json(ListenFormat::json, std::nullopt, true);
    EXPECT_EQ(json.fileOutput("\"q\".wav", listenResult(paris(), std::nullopt)),
              "{\"file\":\"\\\"q\\\".wav\",\"status\":\"decoded\",\"text\":\"PARIS PARIS\","
              "\"units\":100,\"tone_hz\":600,\"character_wpm\":20.063,\"overall_wpm\":20.000,"
              "\"ratio\":null}\n");
    EXPECT_EQ(json.fileOutput("gone.wav", unreadable),
              "{\"file\":\"gone.wav\",\"status\":\"unreadable\",\"text\":null,\"units\":null,"
              "\"tone_hz\":null,\"character_wpm\":null,\"overall_wpm\":null,\"ratio\":null}\n");
}

TEST(ListenReportTest, ExitStatusesRankTheOutcomes) {
    EXPECT_EQ(exitStatus(ListenStatus::decoded), 0);
    EXPECT_EQ(exitStatus(ListenStatus::no_morse), 1);
    EXPECT_EQ(exitStatus(ListenStatus::ratio_out_of_range), 1);
    EXPECT_EQ(exitStatus(ListenStatus::unreadable), 2);
}

}  // namespace
}  // namespace copyspeed
