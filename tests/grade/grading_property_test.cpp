// The grading against a plain implementation of its definitions, on small random texts: the
// edit distance as the full table of prefixes, the solid copy as the heaviest of all pairs of
// places where the two texts agree for a while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "grade/grading.hpp"

namespace copyspeed {
namespace {

std::string compared(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return out;
}

std::int32_t weight(char c) {
    if (c >= 'A' && c <= 'Z') {
        return 1;
    }
    return std::string_view("0123456789.,?/").find(c) != std::string_view::npos ? 2 : 0;
}

std::int32_t plainDistance(const std::string& from, const std::string& to) {
    std::vector<std::vector<std::int32_t>> table(from.size() + 1,
                                                 std::vector<std::int32_t>(to.size() + 1));
    for (std::size_t i = 0; i <= from.size(); ++i) {
        for (std::size_t j = 0; j <= to.size(); ++j) {
            if (i == 0 || j == 0) {
                table[i][j] = static_cast<std::int32_t>(i + j);
                continue;
            }
            const std::int32_t replace = table[i - 1][j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            table[i][j] = std::min({replace, table[i - 1][j] + 1, table[i][j - 1] + 1});
        }
    }
    return table[from.size()][to.size()];
}

std::int32_t plainSolid(const std::string& copy, const std::string& sent) {
    std::int32_t best = 0;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        for (std::size_t j = 0; j < sent.size(); ++j) {
            std::int32_t run = 0;
            for (std::size_t k = 0; i + k < copy.size() && j + k < sent.size(); ++k) {
                if (copy[i + k] != sent[j + k]) {
                    break;
                }
                run += weight(copy[i + k]);
                best = std::max(best, run);
            }
        }
    }
    return best;
}

// Few distinct characters, so that the texts share long runs; each kind the grading treats apart.
constexpr std::string_view ALPHABET = "EeTtA19./  \t#\x82";

std::string randomText(std::mt19937& random, std::size_t longest) {
    std::uniform_int_distribution<std::size_t> size(0, longest);
    std::uniform_int_distribution<std::size_t> pick(0, ALPHABET.size() - 1);
    std::string text(size(random), ' ');
    for (char& c : text) {
        c = ALPHABET[pick(random)];
    }
    return text;
}

// A copy that missed the sent text's first characters and has others at its end instead: the
// best way through is far off the diagonal.
std::string shiftedCopyOf(std::mt19937& random, const std::string& sent) {
    std::uniform_int_distribution<std::size_t> missed(0, sent.size());
    const std::size_t count = missed(random);
    std::string copy = sent.substr(count);
    std::uniform_int_distribution<std::size_t> pick(0, ALPHABET.size() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        copy += ALPHABET[pick(random)];
    }
    return copy;
}

// A copy made from the sent text as a contestant might: a few characters changed, dropped or
// added, so that the distances stay small and the runs long.
std::string copyOf(std::mt19937& random, const std::string& sent) {
    std::uniform_int_distribution<int> action(0, 19);
    std::uniform_int_distribution<std::size_t> pick(0, ALPHABET.size() - 1);
    std::string copy;
    for (const char c : sent) {
        switch (action(random)) {
            case 0:
                break;
            case 1:
                copy += ALPHABET[pick(random)];
                break;
            case 2:
                copy += c;
                copy += ALPHABET[pick(random)];
                break;
            default:
                copy += c;
                break;
        }
    }
    return copy;
}

struct Round {
    int sent_texts;
    std::size_t longest;
};

TEST(GradingPropertyTest, AgreesWithThePlainDefinitions) {
    // Short texts, and texts of several blocks of 64 rows.
    constexpr Round ROUNDS[] = {{3000, 20}, {1500, 80}, {150, 300}};
    constexpr int COPIES_PER_SENT_TEXT = 6;
    std::mt19937 random(20261224);
    int cases = 0;
    for (const Round& round : ROUNDS) {
        for (int s = 0; s < round.sent_texts; ++s) {
            const std::string sent = randomText(random, round.longest);
            const SentText prepared(sent);
            for (int c = 0; c < COPIES_PER_SENT_TEXT; ++c) {
                std::string copy;
                switch (c % 3) {
                    case 0:
                        copy = copyOf(random, sent);
                        break;
                    case 1:
                        copy = shiftedCopyOf(random, sent);
                        break;
                    default:
                        copy = randomText(random, round.longest);
                        break;
                }
                const Grade grade = prepared.grade(copy, GradingRules{});
                ASSERT_EQ(grade.errors, plainDistance(compared(copy), compared(sent)))
                    << "copy '" << copy << "' sent '" << sent << "'";
                ASSERT_EQ(grade.solid_characters, plainSolid(compared(copy), compared(sent)))
                    << "copy '" << copy << "' sent '" << sent << "'";
                ++cases;
            }
        }
    }
    RecordProperty("cases", cases);
}

}  // namespace
}  // namespace copyspeed
