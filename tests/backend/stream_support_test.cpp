/*
 * Checks how takeKeysUpToBreak moves events from a pending deque into the caller's vector: a run
 * of keys goes in one call, a break request in a call of its own. The table test calls it until
 * the deque is empty and compares the whole list of takes, so both order and grouping count.
 */
#include "backend/stream_support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace copyspeed {
namespace {

InputEvent key(char code) {
    return InputEvent{InputEvent::Kind::key, Key{static_cast<std::uint8_t>(code), 0}};
}

const InputEvent BREAK{InputEvent::Kind::break_request, Key{}};

TEST(StreamSupportTest, KeysAreTakenUpToABreakAndTheBreakAlone) {
    struct Case {
        std::deque<InputEvent> pending;
        std::vector<std::vector<InputEvent>> takes;  // what each call takes, until none is left
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{key('a'), key('b')}, {{key('a'), key('b')}}},
        {{BREAK}, {{BREAK}}},
        {{key('a'), BREAK, key('b')}, {{key('a')}, {BREAK}, {key('b')}}},
        {{BREAK, BREAK, key('c')}, {{BREAK}, {BREAK}, {key('c')}}},
        {{key('a'), key('b'), BREAK}, {{key('a'), key('b')}, {BREAK}}},
    };
    for (const Case& test : cases) {
        std::deque<InputEvent> pending = test.pending;
        std::vector<std::vector<InputEvent>> takes;
        while (!pending.empty()) {
            std::vector<InputEvent> out;
            takeKeysUpToBreak(pending, out);
            // A take that yields nothing could repeat for ever with events still pending, so the
            // test stops here.
            ASSERT_FALSE(out.empty());
            takes.push_back(out);
        }
        EXPECT_EQ(takes, test.takes) << "pending of " << test.pending.size();
    }
}

TEST(StreamSupportTest, AKeyAlreadyTakenStopsBeforeABreak) {
    // The break is at the front, but out already holds a key: the call must change neither.
    std::deque<InputEvent> pending = {BREAK, key('a')};
    std::vector<InputEvent> out = {key('z')};
    takeKeysUpToBreak(pending, out);
    EXPECT_EQ(out, std::vector<InputEvent>{key('z')});
    EXPECT_EQ(pending.size(), 2U);
}

}  // namespace
}  // namespace copyspeed
