/*
 * Checks the stream terminal from end to end with a scripted source and string sinks, and the
 * queue of pending keys on its own. runStream hands the source and sinks to openStreamTerminal,
 * waits until an input says it ended, calls finish, and returns what was read, written and closed.
 * The results reach the tests through references into one StreamRun, as the terminal owns the
 * objects themselves. Both parts keep one rule: keys come out in order and in runs, and a break
 * request comes out alone.
 */
#include "backend/stream_terminal.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.hpp"

namespace copyspeed {
namespace {

InputEvent key(char code) {
    return InputEvent{InputEvent::Kind::key, Key{static_cast<std::uint8_t>(code), 0}};
}

const InputEvent BREAK{InputEvent::Kind::break_request, Key{}};

TEST(PendingKeysTest, KeysAreTakenUpToABreakAndTheBreakAlone) {
    struct Case {
        std::vector<InputEvent> pending;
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
        PendingKeys pending;
        // A copy is handed over, so the case's own list stays whole for the size in the failure
        // message.
        std::vector<InputEvent> added = test.pending;
        pending.add(added);
        std::vector<std::vector<InputEvent>> takes;
        while (!pending.empty()) {
            std::vector<InputEvent> out;
            pending.takeUpToBreak(out);
            ASSERT_FALSE(out.empty());
            takes.push_back(out);
        }
        EXPECT_EQ(takes, test.takes) << "pending of " << test.pending.size();
    }
}

TEST(PendingKeysTest, AKeyAlreadyTakenStopsBeforeABreak) {
    PendingKeys pending;
    std::vector<InputEvent> added = {BREAK, key('a')};
    pending.add(added);
    std::vector<InputEvent> out = {key('z')};
    pending.takeUpToBreak(out);
    EXPECT_EQ(out, std::vector<InputEvent>{key('z')});
    // With out empty again, the break that stayed at the front can be taken, by itself.
    out.clear();
    pending.takeUpToBreak(out);
    EXPECT_EQ(out, std::vector<InputEvent>{BREAK});
}

// The first take leaves BREAK and b waiting. The later c joins behind b, so the next takes are
// BREAK alone, then b and c together.
TEST(PendingKeysTest, KeysAddedWhileSomeWaitComeAfterThem) {
    PendingKeys pending;
    std::vector<InputEvent> first = {key('a'), BREAK, key('b')};
    pending.add(first);
    std::vector<InputEvent> out;
    pending.takeUpToBreak(out);
    std::vector<InputEvent> second = {key('c')};
    pending.add(second);
    std::vector<std::vector<InputEvent>> takes;
    while (!pending.empty()) {
        // A key left in out from the take before would hold back a break at the front, and the
        // loop would not end.
        out.clear();
        pending.takeUpToBreak(out);
        takes.push_back(out);
    }
    const std::vector<std::vector<InputEvent>> expected = {{BREAK}, {key('b'), key('c')}};
    EXPECT_EQ(takes, expected);
}

// What a platform's reader gives, wait by wait; the end comes after the last.
struct ScriptedWait {
    std::string bytes;
    // Raised along with the bytes of this wait; the bytes may be empty, as in {"", true}.
    bool break_request = false;
};

// Plays the waits in order, one for each awaitBytes call, and returns false when none is left.
// closed_ refers to a flag of the caller's, which must outlive the source.
class ScriptedSource final : public ByteSource {
  public:
    ScriptedSource(std::vector<ScriptedWait> waits, int read_error, bool& closed)
        : waits_(std::move(waits)), read_error_(read_error), closed_(closed) {}

    bool awaitBytes(std::vector<std::uint8_t>& bytes) override {
        if (next_ == waits_.size()) {
            return false;
        }
        const ScriptedWait& wait = waits_[next_++];
        bytes.insert(bytes.end(), wait.bytes.begin(), wait.bytes.end());
        break_waiting_ = wait.break_request;
        return true;
    }
    void takeEvents(Terminal::Input& input) override {
        if (break_waiting_) {
            // Cleared on taking, so one scripted break gives one event however often this is
            // called.
            break_waiting_ = false;
            input.events.push_back(BREAK);
        }
    }
    [[nodiscard]] int readError() const override {
        // The error shows as soon as the last wait is handed out, before awaitBytes has returned
        // false; until then it is 0.
        return next_ == waits_.size() ? read_error_ : 0;
    }
    void close() override { closed_ = true; }

  private:
    std::vector<ScriptedWait> waits_;
    std::size_t next_ = 0;
    bool break_waiting_ = false;
    int read_error_;
    bool& closed_;
};

class StringSink final : public ByteSink {
  public:
    StringSink(std::string& out, int error) : out_(out), error_(error) {}
    int writeAll(std::string_view data) override {
        // A sink with an error keeps nothing and returns that error for every write; 0 means the
        // data was appended.
        if (error_ == 0) {
            out_ += data;
        }
        return error_;
    }

  private:
    std::string& out_;
    int error_;
};

struct StreamRun {
    std::vector<Terminal::Input> inputs;  // every wait's, up to the end of the input
    std::string output;
    std::string errors;
    int status = -1;
    bool closed = false;
};

StreamRun runStream(std::vector<ScriptedWait> waits, int read_error, int write_error) {
    // Declared before the terminal and so destroyed after it: the source and sinks refer to its
    // flag and strings.
    StreamRun run;
    const auto terminal = openStreamTerminal(
        std::make_unique<ScriptedSource>(std::move(waits), read_error, run.closed),
        std::make_unique<StringSink>(run.output, write_error),
        std::make_unique<StringSink>(run.errors, 0));
    const Screen screen;
    for (;;) {
        Terminal::Input input = terminal->waitForInput(screen);
        // Read before input is moved into the list.
        const bool ended = input.ended;
        run.inputs.push_back(std::move(input));
        // A terminal that never reports the end would loop here for ever; the run gives up at the
        // eleventh input.
        if (ended || run.inputs.size() > 10) {
            break;
        }
    }
    EXPECT_FALSE(run.closed) << "closed before the end";
    run.status = terminal->finish(screen);
    return run;
}

TEST(StreamTerminalTest, KeysComeAsTheProgramWaitsAndABreakAlone) {
    // The byte 0x03 comes out as BREAK. The literal is split before d because d is a hex digit and
    // would be read as part of the escape. The second wait gives three inputs, c, BREAK and d, and
    // the end follows as a fifth without events.
    const StreamRun run = runStream({{"ab"},
                                     {"c\x03"
                                      "d"}},
                                    0, 0);
    const std::vector<std::vector<InputEvent>> expected = {
        {key('a'), key('b')}, {key('c')}, {BREAK}, {key('d')}, {}};
    ASSERT_EQ(run.inputs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.inputs[i].events, expected[i]) << "wait " << i;
        EXPECT_EQ(run.inputs[i].ended, i + 1 == expected.size()) << "wait " << i;
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.closed);
    EXPECT_EQ(run.errors, "");
    // An untouched Screen is written as 25 empty lines, just their line ends.
    EXPECT_EQ(run.output, std::string(25, '\n'));
}

TEST(StreamTerminalTest, ALoneEscAtTheEndIsTheEscKey) {
    // 0x1B can also begin an escape sequence; here the end of the input settles that it stands
    // alone. So the key and the end come in one input, while after plain keys the end comes in an
    // input of its own.
    const StreamRun run = runStream({{"\x1b"}}, 0, 0);
    ASSERT_EQ(run.inputs.size(), 1U);
    ASSERT_EQ(run.inputs[0].events.size(), 1U);
    EXPECT_EQ(run.inputs[0].events[0].key.code, 0x1B);
    EXPECT_TRUE(run.inputs[0].ended);
}

TEST(StreamTerminalTest, ThePlatformsBreakWakesAWaitThatBroughtNoByte) {
    const StreamRun run = runStream({{"", true}, {"x"}}, 0, 0);
    ASSERT_GE(run.inputs.size(), 2U);
    EXPECT_EQ(run.inputs[0].events, std::vector<InputEvent>{BREAK});
    EXPECT_EQ(run.inputs[1].events, std::vector<InputEvent>{key('x')});
}

TEST(StreamTerminalTest, ALostInputOrScreenIsSaidAndEndsWithStatusOne) {
    struct Case {
        int read_error;
        int write_error;
        std::string errors;
    };
    // One failure is enough for status 1. When both happen, the read error is said first. The
    // messages go to the second sink, which is given no error, so a failing output does not
    // silence them.
    const std::vector<Case> cases = {
        {EIO, 0, "copyspeed: read error: Input/output error\n"},
        {0, ENOSPC, "copyspeed: write error: No space left on device\n"},
        {EISDIR, EPIPE,
         "copyspeed: read error: Is a directory\ncopyspeed: write error: Broken pipe\n"},
    };
    for (const Case& test : cases) {
        const StreamRun run = runStream({{"a"}}, test.read_error, test.write_error);
        EXPECT_EQ(run.status, 1) << test.errors;
        EXPECT_EQ(run.errors, test.errors);
        EXPECT_TRUE(run.closed);
    }
}

}  // namespace
}  // namespace copyspeed
