// Input: pairs of (byte, timing). The timing's low 7 bits are the milliseconds since the byte
// before, so that gaps fall on both sides of the lone-Esc timeout; its top bit asks for an
// expire() at the new time before the byte is fed, as a terminal does when its timer fires.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend/key_decoder.hpp"
#include "console/key.hpp"
#include "fuzz/fuzz_check.hpp"

namespace copyspeed::fuzz {
namespace {

// The scan codes that a key without a character may carry. The size is written out: a code added
// without raising it does not compile, and one removed without lowering it leaves a 0 in the
// table.
constexpr std::array<std::uint8_t, 22> SCAN_CODES = {
    scan_code::UP,  scan_code::DOWN,   scan_code::RIGHT,  scan_code::LEFT,    scan_code::HOME,
    scan_code::END, scan_code::INSERT, scan_code::DELETE, scan_code::PAGE_UP, scan_code::PAGE_DOWN,
    scan_code::F1,  scan_code::F2,     scan_code::F3,     scan_code::F4,      scan_code::F5,
    scan_code::F6,  scan_code::F7,     scan_code::F8,     scan_code::F9,      scan_code::F10,
    scan_code::F11, scan_code::F12,
};

bool isTableScan(std::uint8_t scan) {
    return std::find(SCAN_CODES.begin(), SCAN_CODES.end(), scan) != SCAN_CODES.end();
}

// Compares the whole key, so a stray scan code beside the right character fails too.
bool isKey(const InputEvent& event, std::uint8_t code) {
    return event.kind == InputEvent::Kind::key && event.key == Key{code, 0};
}

// Where the byte stream stands with respect to escape sequences, as the key table describes them.
// UTF-8 needs no state here: a byte that cannot continue a UTF-8 sequence is decoded afresh.
struct EscapeModel {
    enum class State : std::uint8_t { ground, escape, sequence, linux_function };
    State state = State::ground;
    // Read only in State::escape; starting a sequence sets it back to 0.
    Millis escape_time = 0;
    // The sequence was opened by Esc O and not by Esc [.
    bool ss3 = false;
    // No parameter or intermediate byte has come since the opening.
    bool empty = false;
    // A byte of 0x20-0x2F has come, after which 0x30-0x3F no longer continue the sequence.
    bool intermediates = false;
    bool after_carriage_return = false;
};

// What the model expects of one fed byte.
struct Expectation {
    bool consumed = false;     // the byte is part of an escape sequence
    bool pending_esc = false;  // an Esc waiting before the byte is given out as a key first
    bool dropped_lf = false;   // the line feed of a CR LF pair
};

// Takes a byte outside any sequence. The flag is read before it is rewritten: in CR LF LF the
// first LF is dropped and clears it, so the second counts as an Enter.
Expectation decodeGround(EscapeModel& model, std::uint8_t byte, Millis now) {
    Expectation expectation;
    expectation.dropped_lf = model.after_carriage_return && byte == '\n';
    model.after_carriage_return = byte == '\r';
    if (byte == 0x1B) {
        model.state = EscapeModel::State::escape;
        model.escape_time = now;
    }
    return expectation;
}

// Moves the model on by one byte. A byte that breaks off an escape or a sequence goes to
// decodeGround in the same call, so it is judged afresh and not swallowed.
Expectation advance(EscapeModel& model, std::uint8_t byte, Millis now) {
    using State = EscapeModel::State;
    const bool final_byte = byte >= 0x40 && byte <= 0x7E;
    switch (model.state) {
        case State::ground:
            return decodeGround(model, byte, now);
        case State::escape: {
            // An Esc exactly as old as the timeout is already a lone key, in step with the >= of
            // the expire check below.
            if (now - model.escape_time < LONE_ESC_TIMEOUT_MS && (byte == '[' || byte == 'O')) {
                model = EscapeModel{State::sequence, 0, byte == 'O', true, false, false};
                return {true, false, false};
            }
            // The state is set first because decodeGround changes it only for an Esc: in Esc Esc
            // the second byte releases the first and starts a wait of its own.
            model.state = State::ground;
            Expectation expectation = decodeGround(model, byte, now);
            expectation.pending_esc = true;
            return expectation;
        }
        case State::sequence:
            if (final_byte) {
                // Only a '[' straight after Esc [ leads on to one more byte. In Esc [ 1 [ the
                // digit has cleared `empty`, so the last '[' is a plain final byte.
                const bool linux_function = byte == '[' && !model.ss3 && model.empty;
                model.state = linux_function ? State::linux_function : State::ground;
                return {true, false, false};
            }
            // Parameters must come before intermediates. In Esc [ 1 5 ~ both digits are taken
            // here, and '~' (0x7E) then ends the sequence above.
            if ((byte >= 0x20 && byte <= 0x2F) ||
                (byte >= 0x30 && byte <= 0x3F && !model.intermediates)) {
                model.intermediates = model.intermediates || byte <= 0x2F;
                model.empty = false;
                return {true, false, false};
            }
            // A control byte, DEL, a byte from 0x80 up, or a parameter after an intermediate ends
            // the sequence early. No Esc is expected back for it, unlike for an Esc that was still
            // waiting.
            model.state = State::ground;
            return decodeGround(model, byte, now);
        case State::linux_function:
            model.state = State::ground;
            if (final_byte) {
                return {true, false, false};
            }
            return decodeGround(model, byte, now);
    }
    return {};
}

void checkWellFormed(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::break_request) {
        require(event.key == Key{}, "a break request carries no key");
        return;
    }
    if (event.key.code != 0) {
        require(event.key.scan == 0, "a key with a character has scan code 0");
    } else {
        // Scan code 0 passes here as the key 0/0; checkFeed ties that key to the byte 0x00.
        require(event.key.scan == 0 || isTableScan(event.key.scan), "scan code from the key table");
    }
    require(event.key.code != '\n' && event.key.code != 0x7F && event.key.code != 0x03,
            "LF, DEL and Ctrl+C never arrive as their own codes");
}

// The code that a byte standing for itself gives.
std::uint8_t ownCode(std::uint8_t byte) {
    if (byte == '\r' || byte == '\n') {
        return key_code::ENTER;
    }
    if (byte == 0x7F) {
        return key_code::BACKSPACE;
    }
    return byte;
}

// Checks what one byte gave: first each event with its place, then the totals against the model.
// The place matters because whatever the byte cut off comes out before the byte's own key, which
// must therefore be last.
void checkFeed(std::uint8_t byte, const Expectation& expectation,
               const std::vector<InputEvent>& events) {
    std::size_t breaks = 0;
    std::size_t escs = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& event = events[i];
        checkWellFormed(event);
        const bool last = i + 1 == events.size();
        if (event.kind == InputEvent::Kind::break_request) {
            ++breaks;
            require(last, "nothing follows the break request of a Ctrl+C byte");
            continue;
        }
        const std::uint8_t code = event.key.code;
        // An Esc byte only ever starts a wait, so every Esc key is one that waited.
        if (code == key_code::ESC) {
            ++escs;
            require(i == 0, "a waiting Esc comes out before anything else");
            continue;
        }
        if (code == 0 && event.key.scan == 0) {
            require(last && byte == 0x00, "the key 0/0 comes only from a 0x00 byte");
        } else if (code == 0) {
            require(last && expectation.consumed, "a scan-code key ends an escape sequence");
        } else if (code < 0x20) {
            // Compared through ownCode because Enter may come from a LF and Backspace from a DEL.
            require(last && code == ownCode(byte), "control codes come only from control bytes");
        } else if (code < 0x80) {
            require(last && code == byte, "an ASCII key comes only from its own byte");
        } else if (code != 254) {
            // Code 254 is exempt: a cut-off UTF-8 sequence gives one for each byte held, so it may
            // stand before the last event and come from an ASCII byte.
            require(last && byte >= 0x80, "a code-page character ends a UTF-8 sequence");
        }
    }
    // This holds in the middle of a sequence too, as 0x03 continues none and is decoded afresh.
    require(breaks == (byte == 0x03 ? 1U : 0U), "each Ctrl+C byte raises exactly one break");
    require(escs == (expectation.pending_esc ? 1U : 0U), "a waiting Esc is given out once");
    if (expectation.consumed) {
        require(events.size() <= 1, "a sequence byte gives at most the sequence's key");
        require(events.empty() || events.front().key.code == 0, "a sequence gives a scan-code key");
        return;
    }
    // Returns here because the next check would demand an Enter for this LF.
    if (byte == '\n' && expectation.dropped_lf) {
        require(events.size() == escs, "the LF of CR LF gives nothing");
        return;
    }
    // 0x03 gives a break request and 0x1B only starts a wait, so neither has a key of its own;
    // bytes from 0x80 up may still be waiting for the rest of a character.
    if (byte < 0x80 && byte != 0x03 && byte != 0x1B) {
        require(!events.empty() && isKey(events.back(), ownCode(byte)),
                "a byte outside any sequence comes out as its own key");
    }
}

// Shows that finish left nothing behind. LF goes first because a remembered CR would swallow it,
// and a held Esc or UTF-8 byte would add an event to it.
void checkGround(KeyDecoder& decoder, Millis now) {
    std::vector<InputEvent> events;
    decoder.feed('\n', now, events);
    require(events.size() == 1 && isKey(events[0], key_code::ENTER), "after finish: LF is Enter");
    events.clear();
    decoder.feed('a', now, events);
    require(events.size() == 1 && isKey(events[0], 'a'), "after finish: 'a' is 'a'");
    events.clear();
    decoder.finish(events);
    require(events.empty(), "finish on ground gives nothing");
}

}  // namespace
}  // namespace copyspeed::fuzz

// Runs the decoder and the model side by side on the same bytes and the same clock, comparing them
// after each step. The model has to take every step the decoder takes, or the later checks compare
// different states.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace copyspeed;
    using namespace copyspeed::fuzz;
    KeyDecoder decoder;
    EscapeModel model;
    Millis now = 0;
    std::size_t bytes = 0;
    std::size_t events_total = 0;
    std::vector<InputEvent> events;
    for (std::size_t i = 0; i < size; i += 2) {
        const std::uint8_t byte = data[i];
        // An odd last byte counts as timing 0: no time passes and no expire is asked for. A timing
        // of 0x85 would add 5 ms and ask for one.
        const std::uint8_t timing = i + 1 < size ? data[i + 1] : 0;
        now += timing & 0x7F;
        if ((timing & 0x80) != 0) {
            events.clear();
            decoder.expire(now, events);
            const bool due = model.state == EscapeModel::State::escape &&
                             now - model.escape_time >= LONE_ESC_TIMEOUT_MS;
            require(events.size() == (due ? 1U : 0U), "expire gives Esc exactly when it is due");
            require(events.empty() || isKey(events[0], key_code::ESC), "expire gives only Esc");
            // The Esc is now given out; left waiting in the model, it would be expected a second
            // time at the next byte.
            if (due) {
                model.state = EscapeModel::State::ground;
            }
            events_total += events.size();
        }
        events.clear();
        const Expectation expectation = advance(model, byte, now);
        decoder.feed(byte, now, events);
        ++bytes;
        events_total += events.size();
        // The totals are compared over the whole run because one byte can give two keys: after
        // Esc, which gives none, 'a' brings out both the Esc and itself, two keys for two bytes.
        require(events_total <= bytes, "no more keys than bytes");
        checkFeed(byte, expectation, events);
        // Read after advance, so it tells whether this byte left an Esc waiting.
        const bool escape = model.state == EscapeModel::State::escape;
        require(decoder.deadline() ==
                    (escape ? std::optional<Millis>(model.escape_time + LONE_ESC_TIMEOUT_MS)
                            : std::nullopt),
                "a deadline exactly while a lone Esc waits");
    }
    events.clear();
    decoder.finish(events);
    events_total += events.size();
    require(events_total <= bytes, "no more keys than bytes after finish");
    for (const InputEvent& event : events) {
        checkWellFormed(event);
        require(event.kind == InputEvent::Kind::key &&
                    (event.key.code == key_code::ESC || event.key.code == 254),
                "finish gives only a waiting Esc or the 254s of a cut-off UTF-8 sequence");
    }
    require(!decoder.deadline(), "no deadline after finish");
    // Comes last, since it feeds the decoder bytes that the model and the totals do not see.
    checkGround(decoder, now);
    return 0;
}
