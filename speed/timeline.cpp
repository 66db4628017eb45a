/*
 * Turns a text into running unit positions, recording each before adding that character's share;
 * an empty text gives the single entry {0, 4}.
 */
#include "speed/timeline.hpp"

namespace copyspeed {

std::vector<MorseUnits> textTimeline(std::string_view text) {
    std::vector<MorseUnits> starts;
    starts.reserve(text.size() + 1);
    MorseUnits at;
    for (const char character : text) {
        starts.push_back(at);
        const MorseUnits share = characterUnits(character);
        at.inside += share.inside;
        at.spacing += share.spacing;
    }
    at.spacing += CLOSING_UNITS;
    starts.push_back(at);
    return starts;
}

}  // namespace copyspeed
