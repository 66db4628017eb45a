#include "backend/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "encoding/code_page.hpp"
#include "encoding/line_ends.hpp"
#include "encoding/utf8_decoder.hpp"

namespace copyspeed {

namespace {

constexpr std::uint8_t BACKSPACE_BYTE = 0x08;
constexpr std::uint8_t ESC_BYTE = 0x1B;
constexpr std::uint8_t DEL_BYTE = 0x7F;

// What follows ESC: "[" starts a control sequence, "O" a single-shift-3 sequence.
constexpr std::uint8_t CSI_INTRODUCER = '[';
constexpr std::uint8_t SS3_INTRODUCER = 'O';

// The first parameter is only ever compared with small key numbers; longer digit runs saturate.
constexpr int PARAMETER_LIMIT = 10000;

// NO_PARAMETER in `parameter`: the key is named by the final byte alone and parameters (such as a
// modifier) are ignored. Otherwise the final byte is '~' and the first parameter names the key.
constexpr int NO_PARAMETER = -1;

// How a sequence starts: CSI ("ESC ["), SS3 ("ESC O") or the Linux console's "ESC [ [", one bit
// each, so that a key may be sent after more than one of them.
using Introducers = std::uint8_t;
constexpr Introducers CSI = 1U << 0U;
constexpr Introducers SS3 = 1U << 1U;
constexpr Introducers LINUX_CONSOLE = 1U << 2U;

struct SequenceKey {
    Introducers introducers;
    std::uint8_t final_byte;
    int parameter;
    std::uint8_t scan;
};

// clang-format off
constexpr std::array SEQUENCE_KEYS = {
    // Cursor keys, in normal cursor mode (CSI, every ANSI terminal) and application cursor mode
    // (SS3); Home and End as xterm and VTE send them, in both modes.
    SequenceKey{CSI | SS3, 'A', NO_PARAMETER, scan_code::UP},
    SequenceKey{CSI | SS3, 'B', NO_PARAMETER, scan_code::DOWN},
    SequenceKey{CSI | SS3, 'C', NO_PARAMETER, scan_code::RIGHT},
    SequenceKey{CSI | SS3, 'D', NO_PARAMETER, scan_code::LEFT},
    SequenceKey{CSI | SS3, 'H', NO_PARAMETER, scan_code::HOME},
    SequenceKey{CSI | SS3, 'F', NO_PARAMETER, scan_code::END},
    // Home and End of the VT220 keypad (Linux console, screen, tmux) and of rxvt.
    SequenceKey{CSI, '~', 1, scan_code::HOME},
    SequenceKey{CSI, '~', 7, scan_code::HOME},
    SequenceKey{CSI, '~', 4, scan_code::END},
    SequenceKey{CSI, '~', 8, scan_code::END},
    // The VT220 editing keypad.
    SequenceKey{CSI, '~', 2, scan_code::INSERT},
    SequenceKey{CSI, '~', 3, scan_code::DELETE},
    SequenceKey{CSI, '~', 5, scan_code::PAGE_UP},
    SequenceKey{CSI, '~', 6, scan_code::PAGE_DOWN},
    // F1 to F4 as the VT100 PF keys (xterm, VTE).
    SequenceKey{SS3, 'P', NO_PARAMETER, scan_code::F1},
    SequenceKey{SS3, 'Q', NO_PARAMETER, scan_code::F2},
    SequenceKey{SS3, 'R', NO_PARAMETER, scan_code::F3},
    SequenceKey{SS3, 'S', NO_PARAMETER, scan_code::F4},
    // F1 to F4 of rxvt and old xterm; F5 to F12 of every VT220-like terminal.
    SequenceKey{CSI, '~', 11, scan_code::F1},
    SequenceKey{CSI, '~', 12, scan_code::F2},
    SequenceKey{CSI, '~', 13, scan_code::F3},
    SequenceKey{CSI, '~', 14, scan_code::F4},
    SequenceKey{CSI, '~', 15, scan_code::F5},
    SequenceKey{CSI, '~', 17, scan_code::F6},
    SequenceKey{CSI, '~', 18, scan_code::F7},
    SequenceKey{CSI, '~', 19, scan_code::F8},
    SequenceKey{CSI, '~', 20, scan_code::F9},
    SequenceKey{CSI, '~', 21, scan_code::F10},
    SequenceKey{CSI, '~', 23, scan_code::F11},
    SequenceKey{CSI, '~', 24, scan_code::F12},
    // F1 to F5 of the Linux console.
    SequenceKey{LINUX_CONSOLE, 'A', NO_PARAMETER, scan_code::F1},
    SequenceKey{LINUX_CONSOLE, 'B', NO_PARAMETER, scan_code::F2},
    SequenceKey{LINUX_CONSOLE, 'C', NO_PARAMETER, scan_code::F3},
    SequenceKey{LINUX_CONSOLE, 'D', NO_PARAMETER, scan_code::F4},
    SequenceKey{LINUX_CONSOLE, 'E', NO_PARAMETER, scan_code::F5},
};
// clang-format on

bool isParameterByte(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
bool isIntermediateByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool isFinalByte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
bool isDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

InputEvent keyEvent(std::uint8_t code, std::uint8_t scan = 0) {
    return InputEvent{InputEvent::Kind::key, Key{code, scan}};
}

// A key for each code of decoded text.
void appendCodeKeys(const std::string& codes, std::vector<InputEvent>& out) {
    for (const char code : codes) {
        out.push_back(keyEvent(static_cast<std::uint8_t>(code)));
    }
}

std::optional<std::uint8_t> lookUpScan(Introducers introducer, std::uint8_t final_byte,
                                       int parameter) {
    for (const SequenceKey& entry : SEQUENCE_KEYS) {
        if ((entry.introducers & introducer) != 0 && entry.final_byte == final_byte &&
            entry.parameter == parameter) {
            return entry.scan;
        }
    }
    return std::nullopt;
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, Millis now, std::vector<InputEvent>& out) {
    switch (state_) {
        case State::ground:
            decodeGround(byte, now, out);
            return;
        case State::escape:
            decodeEscape(byte, now, out);
            return;
        case State::sequence:
            decodeSequence(byte, now, out);
            return;
        case State::linux_function:
            decodeLinuxFunction(byte, now, out);
            return;
        case State::utf8:
            decodeUtf8(byte, now, out);
            return;
    }
}

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, Millis now,
                      std::vector<InputEvent>& out) {
    out.reserve(out.size() + bytes.size());
    const auto printable = [](std::uint8_t byte) { return byte >= 0x20 && byte < DEL_BYTE; };
    auto next = bytes.begin();
    while (next != bytes.end()) {
        // Printable ASCII bytes between keys are each the key of their code: by far the commonest
        // bytes, a run of them needs no trip through the states.
        if (state_ == State::ground && printable(*next)) {
            const auto end = std::find_if_not(next, bytes.end(), printable);
            const std::size_t start = out.size();
            out.resize(start + static_cast<std::size_t>(end - next));
            std::transform(next, end, out.begin() + static_cast<std::ptrdiff_t>(start),
                           [](std::uint8_t byte) { return keyEvent(byte); });
            // Bytes that are no line ends, as line_ends_ would have been told of each.
            line_ends_.reset();
            next = end;
        } else {
            feed(*next, now, out);
            ++next;
        }
    }
}

void KeyDecoder::expire(Millis now, std::vector<InputEvent>& out) {
    if (state_ == State::escape && now - escape_time_ >= LONE_ESC_TIMEOUT_MS) {
        state_ = State::ground;
        out.push_back(keyEvent(key_code::ESC));
    }
}

std::optional<Millis> KeyDecoder::deadline() const {
    if (state_ == State::escape) {
        return escape_time_ + LONE_ESC_TIMEOUT_MS;
    }
    return std::nullopt;
}

void KeyDecoder::finish(std::vector<InputEvent>& out) {
    switch (state_) {
        case State::escape:
            out.push_back(keyEvent(key_code::ESC));
            break;
        case State::utf8: {
            std::string codes;
            utf8_.finish(codes);
            appendCodeKeys(codes, out);
            break;
        }
        case State::ground:
        case State::sequence:
        case State::linux_function:
            break;
    }
    state_ = State::ground;
    line_ends_.reset();
}

void KeyDecoder::decodeGround(std::uint8_t byte, Millis now, std::vector<InputEvent>& out) {
    // CR LF is one Enter.
    switch (line_ends_.take(byte)) {
        case LineEnds::Byte::dropped:
            return;
        case LineEnds::Byte::line_end:
            out.push_back(keyEvent(key_code::ENTER));
            return;
        case LineEnds::Byte::other:
            break;
    }
    if (byte >= 0x80) {
        decodeUtf8(byte, now, out);
        return;
    }
    switch (byte) {
        case CTRL_C:
            out.push_back(InputEvent{InputEvent::Kind::break_request, Key{}});
            return;
        case BACKSPACE_BYTE:
        case DEL_BYTE:
            out.push_back(keyEvent(key_code::BACKSPACE));
            return;
        case ESC_BYTE:
            state_ = State::escape;
            escape_time_ = now;
            return;
        default:
            break;
    }
    out.push_back(keyEvent(byte));
}

// After an Esc: "[" or "O" soon enough starts a sequence; anything else makes the Esc a key of
// its own and is decoded afresh.
void KeyDecoder::decodeEscape(std::uint8_t byte, Millis now, std::vector<InputEvent>& out) {
    state_ = State::ground;
    if (now - escape_time_ < LONE_ESC_TIMEOUT_MS &&
        (byte == CSI_INTRODUCER || byte == SS3_INTRODUCER)) {
        state_ = State::sequence;
        ss3_ = byte == SS3_INTRODUCER;
        sequence_empty_ = true;
        in_intermediates_ = false;
        first_parameter_done_ = false;
        private_parameters_ = false;
        first_parameter_ = 0;
        return;
    }
    out.push_back(keyEvent(key_code::ESC));
    decodeGround(byte, now, out);
}

// Inside a sequence: parameters, intermediates, then the final byte that names the key. A byte
// that can be none of them ends the sequence unnamed and is decoded afresh.
void KeyDecoder::decodeSequence(std::uint8_t byte, Millis now, std::vector<InputEvent>& out) {
    if (isFinalByte(byte)) {
        if (byte == CSI_INTRODUCER && !ss3_ && sequence_empty_) {
            state_ = State::linux_function;
            return;
        }
        state_ = State::ground;
        finishSequence(byte, out);
        return;
    }
    if (isIntermediateByte(byte)) {
        sequence_empty_ = false;
        in_intermediates_ = true;
        return;
    }
    if (isParameterByte(byte) && !in_intermediates_) {
        sequence_empty_ = false;
        if (!isDigit(byte)) {
            first_parameter_done_ = true;
            private_parameters_ = private_parameters_ || byte != ';';
        } else if (!first_parameter_done_) {
            first_parameter_ = std::min(first_parameter_ * 10 + (byte - '0'), PARAMETER_LIMIT);
        }
        return;
    }
    state_ = State::ground;
    decodeGround(byte, now, out);
}

// After "ESC [ [": the Linux console's function keys F1 to F5 end here.
void KeyDecoder::decodeLinuxFunction(std::uint8_t byte, Millis now, std::vector<InputEvent>& out) {
    state_ = State::ground;
    if (isFinalByte(byte)) {
        if (const auto scan = lookUpScan(LINUX_CONSOLE, byte, NO_PARAMETER)) {
            out.push_back(keyEvent(0, *scan));
        }
        return;
    }
    decodeGround(byte, now, out);
}

void KeyDecoder::decodeUtf8(std::uint8_t byte, Millis now, std::vector<InputEvent>& out) {
    std::string codes;
    const Utf8Decoder::Fed fed = utf8_.feed(byte, codes);
    appendCodeKeys(codes, out);
    state_ = utf8_.pending() ? State::utf8 : State::ground;
    if (fed == Utf8Decoder::Fed::ascii) {
        decodeGround(byte, now, out);
    }
}

void KeyDecoder::finishSequence(std::uint8_t final_byte, std::vector<InputEvent>& out) const {
    // A sequence with intermediate bytes is none of the keys, whatever its final byte.
    if (in_intermediates_) {
        return;
    }
    // A "~" key is named by plain numbers only: "ESC [ 3 ? ~" is no Delete.
    if (final_byte == '~' && private_parameters_) {
        return;
    }
    const Introducers introducer = ss3_ ? SS3 : CSI;
    const int parameter = final_byte == '~' ? first_parameter_ : NO_PARAMETER;
    if (const auto scan = lookUpScan(introducer, final_byte, parameter)) {
        out.push_back(keyEvent(0, *scan));
    }
}

}  // namespace copyspeed
