/*
 * Gives illegalPositions a range of copy texts and expects the zero-based places of the characters
 * Morse cannot carry, in rising order.
 */
#include "copy/copy_check.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace copyspeed {
namespace {

TEST(IllegalPositionsTest, ListsEveryPositionMorseCannotCarryInOrder) {
    const struct {
        std::string copy;
        std::vector<std::size_t> positions;
    } cases[] = {
        {"", {}},
        {"PARIS PARIS", {}},
        {"paris", {}},
        {" eE,.?/09zZ", {}},
        {"PA*S", {2}},
        {"*PARIS*", {0, 6}},
        {"-AB\tCD:E!\x82", {0, 3, 6, 8, 9}},
        {std::string("a\0b", 3), {1}},
        {std::string(2000, '*'),
         [] {
             // Every one of the 2000 characters is illegal, so the expected list is 0 to 1999.
             std::vector<std::size_t> all(2000);
             for (std::size_t i = 0; i < all.size(); ++i) {
                 all[i] = i;
             }
             return all;
         }()},
    };
    for (const auto& c : cases) {
        // The text shown on failure is cut to 20 characters because one case is 2000 long.
        EXPECT_EQ(illegalPositions(c.copy), c.positions) << c.copy.substr(0, 20);
    }
}

}  // namespace
}  // namespace copyspeed
