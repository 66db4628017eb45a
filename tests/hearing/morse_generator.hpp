#pragma once

// Recordings of Morse made for the tests by their own arithmetic (not by the project's sender):
// times in seconds as exact as a double holds them, each element's envelope and tone evaluated at
// every sample, and the figures the recording should give computed from those same times.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "copy/morse_code.hpp"

namespace copyspeed::testing {

struct Sending {
    std::string text;         // capitals, digits, marks and single blanks
    double wpm = 20.0;        // the character speed
    double farnsworth = 0.0;  // the overall speed of the spacing; 0: none
    double tone_hz = 600.0;
    double phase = 0.0;             // of the tone at each element's start, in radians
    bool continuous_phase = false;  // the tone runs on through the gaps instead
    std::int32_t rate = 8000;
    double ramp_ms = 5.0;
    double hand = 0.0;     // each element and gap stretched by 1 +- this at random
    double fade_db = 0.0;  // the level falls by this and rises again over the recording
    bool noise = false;    // white noise of the tone's power during a mark
    double dc = 0.0;       // added to every sample, of full scale
    double drive = 1.0;    // the tone amplified by this and clipped to full scale
    double amplitude = 0.5;
    std::uint32_t seed = 1;
};

struct Recording {
    std::vector<float> samples;
    double character_wpm = 0.0;  // the truth, from the times as generated
    double overall_wpm = 0.0;
    std::int64_t units = 0;
};

// A uniform number in [0, 1) from the generator's raw output, the same with every library.
inline double uniform(std::mt19937& random) {
    return static_cast<double>(random()) / 4294967296.0;
}

// A text of `words` words of 1 to 6 characters drawn from the Morse table.
inline std::string randomText(std::mt19937& random, int words) {
    std::string characters;
    for (const MorseCharacter& entry : LEGAL_CHARACTER_LIST) {
        if (!entry.code.empty() && !(entry.character >= 'a' && entry.character <= 'z')) {
            characters += entry.character;
        }
    }
    std::string text;
    for (int word = 0; word < words; ++word) {
        if (word > 0) {
            text += ' ';
        }
        const int length = 1 + static_cast<int>(uniform(random) * 6);
        for (int index = 0; index < length; ++index) {
            text += characters[static_cast<std::size_t>(uniform(random) *
                                                        static_cast<double>(characters.size()))];
        }
    }
    return text;
}

inline Recording generate(const Sending& sending) {
    std::mt19937 random(sending.seed);
    const auto stretch = [&] { return 1.0 + sending.hand * (2.0 * uniform(random) - 1.0); };
    const double unit = 1.2 / sending.wpm;
    const double spacing = sending.farnsworth > 0.0
                               ? (60.0 * sending.wpm - 37.2 * sending.farnsworth) /
                                     (19.0 * sending.wpm * sending.farnsworth)
                               : unit;

    struct Element {
        double start;
        double end;
    };
    std::vector<Element> elements;
    const double lead = 0.3;
    double time = lead;
    double inside_time = 0.0;
    double inside_units = 0.0;
    double spacing_time = 0.0;
    double spacing_units = 0.0;
    Recording recording;
    for (std::size_t place = 0; place < sending.text.size(); ++place) {
        const char character = sending.text[place];
        if (character == ' ') {
            continue;
        }
        const std::string_view code = findLegalCharacter(character)->code;
        for (std::size_t index = 0; index < code.size(); ++index) {
            const double length = (code[index] == '-' ? 3.0 : 1.0) * unit * stretch();
            elements.push_back({time, time + length});
            time += length;
            inside_time += length;
            if (index + 1 < code.size()) {
                const double gap = unit * stretch();
                time += gap;
                inside_time += gap;
            }
        }
        inside_units += codeUnits(code);
        recording.units += codeUnits(code) + 3;
        if (place + 1 < sending.text.size()) {
            const bool word = sending.text[place + 1] == ' ';
            const double units = word ? 7.0 : 3.0;
            const double gap = units * spacing * stretch();
            time += gap;
            spacing_time += gap;
            spacing_units += units;
            recording.units += word ? 4 : 0;
        }
    }
    recording.units += 4;
    const double gap_unit =
        spacing_units > 0 ? spacing_time / spacing_units : inside_time / inside_units;
    const double whole = elements.back().end - elements.front().start + 7.0 * gap_unit;
    recording.character_wpm = 1.2 / (inside_time / inside_units);
    recording.overall_wpm = 1.2 * static_cast<double>(recording.units) / whole;

    const double rate = sending.rate;
    const double total = elements.back().end + 0.5;
    const auto count = static_cast<std::size_t>(total * rate);
    recording.samples.assign(count, 0.0F);
    std::vector<double> tone(count, 0.0);
    const double ramp = sending.ramp_ms / 1000.0;
    for (const Element& element : elements) {
        const double rise = std::min(ramp, (element.end - element.start) / 2.0);
        const auto first = static_cast<std::size_t>(std::ceil(element.start * rate));
        const auto last = std::min(count, static_cast<std::size_t>(std::ceil(element.end * rate)));
        for (std::size_t n = first; n < last; ++n) {
            const double t = static_cast<double>(n) / rate;
            const auto shape = [&](double since) {
                return since >= rise ? 1.0
                                     : (1.0 - std::cos(std::numbers::pi * since / rise)) / 2.0;
            };
            const double envelope =
                rise > 0.0 ? std::min(shape(t - element.start), shape(element.end - t)) : 1.0;
            const double since = sending.continuous_phase ? t : t - element.start;
            tone[n] = envelope *
                      std::sin(2.0 * std::numbers::pi * sending.tone_hz * since + sending.phase);
        }
    }
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double fade =
            std::pow(10.0, -sending.fade_db / 20.0 * std::sin(std::numbers::pi * t / total));
        double value = sending.amplitude * fade * tone[n] * sending.drive;
        if (sending.noise) {
            // Box and Muller: a normal deviate of the tone's mean power, amplitude^2 / 2.
            const double radius = std::sqrt(-2.0 * std::log(1.0 - uniform(random)));
            value += sending.amplitude / std::sqrt(2.0) * radius *
                     std::cos(2.0 * std::numbers::pi * uniform(random));
        }
        value = std::clamp(value + sending.dc, -1.0, 1.0);
        recording.samples[n] = static_cast<float>(value);
    }
    return recording;
}

}  // namespace copyspeed::testing
