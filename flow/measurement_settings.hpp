#pragma once

#include <cstdint>

namespace copyspeed {

struct MeasurementSettings {
    std::int16_t bits_per_word = 0;
    std::int16_t keyer_speed = 0;  // words per minute the keyer was set to, 5..100
    float speed_ratio = 0.0F;      // actual over requested speed; 0 until one is accepted
    float effective_speed = 0.0F;  // keyer_speed times speed_ratio
};

}  // namespace copyspeed
