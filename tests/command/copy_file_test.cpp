/*
 * Checks how the bytes of a copy file become one copy: lines are joined, UTF-8 turns into code
 * page bytes, a line of just "*" ends the copy, and a limit bounds its length. readCopyFile does
 * this in one call. CopyFileReader does it in blocks: feed returns how many bytes it took, settled
 * tells that no more are needed, and finish gives the CopyFile. The tests hold both ways to the
 * same results.
 */
#include "command/copy_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace copyspeed {
namespace {

TEST(CopyFileTest, LinesAreJoinedUntilTheEndMarker) {
    const struct {
        const char* name;
        std::string bytes;
        std::string copy;
        // Counted in characters of the joined copy: PA and RIS end at 2 and 5. An empty line
        // repeats the last position, CR LF counts as one end, and the marker's line adds none. In
        // "not_a_marker" four lines of two characters give 2, 4, 6 and 8.
        std::vector<std::size_t> line_ends;  // where the copy stood at each line end
    } cases[] = {
        {"carriage_returns", "PA\rRIS\r*\r", "PARIS", {2, 5}},
        {"line_feeds", "PA\nRIS\n*\n", "PARIS", {2, 5}},
        {"crlf", "PA\r\nRIS\r\n*\r\n", "PARIS", {2, 5}},
        {"empty_lines", "PA\r\n\r\n\n\rRIS\r*", "PARIS", {2, 2, 2, 2, 5}},
        {"no_final_line_end", "PARIS PARIS", "PARIS PARIS", {}},
        {"marker_without_line_end", "PARIS\r\n*", "PARIS", {5}},
        {"nothing_after_the_marker", "PA\r*\rRIS\r", "PA", {2}},
        {"marker_in_the_first_line", "*\r\nPARIS\r\n", "", {}},
        {"not_a_marker", " *\r* \r**\r*x\r", " ** ***x", {2, 4, 6, 8}},
        {"marker_after_crlf_lf", "A\r\n\n*\nB", "A", {1, 1}},
        {"lf_after_cr_and_text", "A\r*\nB\r", "A", {1}},
        {"empty_file", "", "", {}},
        {"blanks_kept", "  PARIS  \r", "  PARIS  ", {9}},
        {"longer_than_an_entry", std::string(300, 'e') + "\r*\r", std::string(300, 'e'), {300}},
    };
    for (const auto& c : cases) {
        const CopyFile file = readCopyFile(c.bytes);
        EXPECT_EQ(file.copy, c.copy) << c.name;
        EXPECT_EQ(file.line_ends, c.line_ends) << c.name;
        EXPECT_FALSE(file.too_long) << c.name;
    }
}

TEST(CopyFileTest, BytesAsTheKeyboardDecodesThem) {
    // A character missing from the code page becomes one 0xFE, but an invalid or cut sequence
    // gives one for each byte, so E2 82 before a line end gives two. A cut sequence after "*"
    // makes the line longer than the marker, and reading goes on to B. The control bytes need an
    // explicit length of 6, since the last of them is a NUL.
    const struct {
        const char* name;
        std::string bytes;
        std::string copy;
    } cases[] = {
        {"utf8_character", "caf\xc3\xa9", "caf\x82"},
        {"not_in_the_code_page", "\xe2\x82\xac", "\xfe"},
        {"invalid_bytes", "\xff\x80", "\xfe\xfe"},
        {"cut_by_a_line_end", "\xe2\x82\rA",
         "\xfe\xfe"
         "A"},
        {"cut_by_the_end_of_the_file", "A\xe2\x82", "A\xfe\xfe"},
        {"marker_with_a_cut_sequence", "A\r*\xc3\rB",
         "A*\xfe"
         "B"},
        // No line editing: these are characters of the copy, illegal ones.
        {"control_bytes", std::string("\t\x08\x7f\x1b\x03\x00", 6) + "\r*",
         std::string("\t\x08\x7f\x1b\x03\x00", 6)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readCopyFile(c.bytes).copy, c.copy) << c.name;
    }
}

// The line that passes the limit is dropped whole and the lines before it stay: 1000 characters
// and then 1001 leave 1000, and a single line of 2001 leaves 0. The marker and the line ends do
// not count.
TEST(CopyFileTest, TheLimitIsTheCopyScreens) {
    const std::string line(1000, 'e');
    const struct {
        const char* name;
        std::string bytes;
        bool too_long;
        std::size_t length;
    } cases[] = {
        {"exactly_2000", line + "\r" + line + "\r*\r", false, 2000},
        {"marker_at_2000", line + line + "\r*", false, 2000},
        {"one_more_line", line + "\r" + line + "\rx\r*\r", true, 2000},
        {"one_line_of_2001", line + line + "x\r*\r", true, 0},
        {"2001_without_line_end", line + "\r" + line + "x", true, 1000},
        {"nothing_read_after_the_marker", line + "\r*\r" + line + line, false, 1000},
    };
    for (const auto& c : cases) {
        const CopyFile file = readCopyFile(c.bytes);
        EXPECT_EQ(file.too_long, c.too_long) << c.name;
        EXPECT_EQ(file.copy.size(), c.length) << c.name;
    }
}

// A text read as a copy with a limit of its own, as the sent text is.
TEST(CopyFileTest, ALargerLimit) {
    const std::string line(50000, 'e');
    const struct {
        const char* name;
        std::string bytes;
        bool too_long;
        std::size_t length;
    } cases[] = {
        {"exactly_the_limit", line + "\r\n" + line + "\n*\n", false, 100000},
        {"one_over_the_limit", line + "\r" + line + "x", true, 50000},
        {"one_long_line_over", line + line + "x", true, 0},
    };
    for (const auto& c : cases) {
        // The second argument replaces the default limit; two lines of 50000 fill it exactly.
        const CopyFile file = readCopyFile(c.bytes, 100000);
        EXPECT_EQ(file.too_long, c.too_long) << c.name;
        EXPECT_EQ(file.copy.size(), c.length) << c.name;
    }
}

TEST(CopyFileTest, FeedingStopsWhereTheCopyIsSettled) {
    CopyFileReader marker;
    const std::string bytes = "PA\rRIS\r*\rmore\r";
    // These four bytes are PA, the CR and R, so the next block begins at I, in the middle of a
    // line.
    EXPECT_EQ(marker.feed(bytes.substr(0, 4)), 4U);
    EXPECT_FALSE(marker.settled());
    EXPECT_EQ(marker.feed(bytes.substr(4)), 5U);  // "RIS\r*\r": up to the marker's line end
    EXPECT_TRUE(marker.settled());
    // Once settled, the reader takes nothing more, and finish still gives the copy as it stood.
    EXPECT_EQ(marker.feed("x"), 0U);
    EXPECT_EQ(marker.finish().copy, "PARIS");

    // A line that can only pass the limit is refused at its 2001st character, not held whole.
    CopyFileReader long_line;
    EXPECT_EQ(long_line.feed(std::string(100000, 'e')), COPY_LIMIT + 1);
    EXPECT_TRUE(long_line.finish().too_long);

    // A "*" at the limit may still be the end marker until its line ends.
    CopyFileReader at_limit;
    at_limit.feed(std::string(COPY_LIMIT, 'e') + "\r*");
    EXPECT_FALSE(at_limit.settled());
    EXPECT_EQ(at_limit.feed("\r"), 1U);
    EXPECT_FALSE(at_limit.finish().too_long);
}

// Whatever the blocks a file arrives in, the copy is the same, and so is where reading stops.
TEST(CopyFileTest, TheBlocksOfAFileDoNotChangeItsCopy) {
    // The files put CR LF pairs, UTF-8 sequences, the marker and the limit where some block size
    // cuts through them. The limit counts characters, not bytes: 1999 and two of the two-byte
    // characters make 2001, one too many.
    const std::string files[] = {
        "PA\r\nRIS\r\n\n\r*\r\nmore",
        "A\rB\r*\nC\r",
        "caf\xc3\xa9 \xe2\x82\r\xf0\x9f\x98\x80\xff*\r\n*\nB",
        std::string(1990, 'e') + "\r\n12345\xc3\xa9\r\n*\r",
        std::string(1999, 'e') + "\r\xc3\xa9\xc3\xa9\r*\r",
        std::string(2000, 'e') + "\r*x\r",
        std::string(2000, 'e') + "\r\n*\r\n",
    };
    for (const std::string& bytes : files) {
        CopyFileReader whole;
        const std::size_t whole_taken = whole.feed(bytes);
        const CopyFile expected = whole.finish();
        for (const std::size_t block : {1, 2, 3, 7, 80, 1999}) {
            CopyFileReader reader;
            std::size_t taken = 0;
            // feed may stop inside a block once the copy is settled, and the loop then ends, so
            // taken is the place where reading stopped.
            for (std::size_t start = 0; start < bytes.size() && !reader.settled(); start += block) {
                taken += reader.feed(std::string_view(bytes).substr(start, block));
            }
            const CopyFile file = reader.finish();
            EXPECT_EQ(file.copy, expected.copy) << block << " " << bytes.substr(0, 12);
            EXPECT_EQ(file.too_long, expected.too_long) << block << " " << bytes.substr(0, 12);
            EXPECT_EQ(taken, whole_taken) << block << " " << bytes.substr(0, 12);
        }
    }
}

// A text whose lines end between words: one blank between lines, none after the last.
TEST(CopyFileTest, LinesJoinedWithABlank) {
    // The blank goes in when another line follows, even an empty one: "a\n\n" gives "a ", while
    // "\n" alone gives nothing. It counts towards the limit: ab, a blank and cde make 6, over a
    // limit of 5, so only ab is kept. In "abcd\n\n" the blank alone is the fifth character, over a
    // limit of 4.
    const struct {
        std::string_view bytes;
        std::size_t limit;
        std::string_view text;
        bool too_long;
    } cases[] = {
        {"PARIS PARIS\n", 100, "PARIS PARIS", false},
        {"PARIS\nPARIS", 100, "PARIS PARIS", false},
        {"a\r\nb\r\n", 100, "a b", false},
        {"a\rb\r", 100, "a b", false},
        {"a\n\nb\n", 100, "a  b", false},  // an empty line is a line too
        {"a\n\n", 100, "a ", false},
        {"a\n*\nb\n", 100, "a", false},
        {"*\na", 100, "", false},
        {"", 100, "", false},
        {"\n", 100, "", false},
        {"ab\ncd", 5, "ab cd", false},
        {"ab\ncde", 5, "ab", true},  // the blank counts
        {"ab\nc\n", 4, "ab c", false},
        {"abcd\n\n", 4, "abcd", true},
    };
    for (const auto& c : cases) {
        const CopyFile file = readCopyFile(c.bytes, c.limit, LineJoin::blank);
        EXPECT_EQ(file.copy, c.text) << c.bytes;
        EXPECT_EQ(file.too_long, c.too_long) << c.bytes;
        // Byte by byte, the same.
        CopyFileReader reader(c.limit, LineJoin::blank);
        // settled is not asked here, as feed takes nothing after the marker. Each view lasts for
        // one pass only, so the reader has to keep the byte and not the view.
        for (const char byte : c.bytes) {
            reader.feed(std::string_view(&byte, 1));
        }
        EXPECT_EQ(reader.finish().copy, c.text) << c.bytes;
    }
}

}  // namespace
}  // namespace copyspeed
