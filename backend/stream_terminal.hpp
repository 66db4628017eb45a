#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "console/key.hpp"
#include "console/terminal.hpp"

namespace copyspeed {

// Decoded keys not yet handed to the program.
class PendingKeys {
  public:
    // Appends `events`, which it may take over whole.
    void add(std::vector<InputEvent>& events);
    // Moves the keys up to the first break request to `out`, or the break request alone once
    // nothing is before it (nothing when `out` already holds a key): the keys that a Ctrl+C
    // byte completes are taken first.
    void takeUpToBreak(std::vector<InputEvent>& out);
    void clear();
    [[nodiscard]] bool empty() const { return delivered_ == events_.size(); }

  private:
    std::vector<InputEvent> events_;  // from `delivered_` on
    std::size_t delivered_ = 0;
};

// A stream mode's input, as each platform reads it: a descriptor beside a self-pipe, a reader
// thread, a plain read.
class ByteSource {
  public:
    ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    virtual ~ByteSource() = default;

    // Waits for bytes and appends them to `bytes`, or for a wake-up that brought none (a signal
    // or a control event, which takeEvents gives). False once the input has ended, at its end or
    // by a failed read.
    virtual bool awaitBytes(std::vector<std::uint8_t>& bytes) = 0;
    // The break request and the termination that came the platform's own way.
    virtual void takeEvents(Terminal::Input& input) = 0;
    // The errno value of the read that ended the input; 0 at its plain end.
    [[nodiscard]] virtual int readError() const = 0;
    // The screen is out and the program ends: what the source set up for it can go.
    virtual void close() {}
};

// Where a stream mode writes: all of `data`, or the errno value that says why not.
class ByteSink {
  public:
    ByteSink() = default;
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;
    virtual ~ByteSink() = default;

    virtual int writeAll(std::string_view data) = 0;
};

// The stream mode of every platform over its reader and writers: keys are the bytes of `input`,
// decoded and taken only when the program waits for one; the screen goes to `output` as 25 lines
// of text when the program ends, and a lost input or screen is said on `errors` as
// "copyspeed: read error: REASON" or "write error", and makes the exit status 1.
std::unique_ptr<Terminal> openStreamTerminal(std::unique_ptr<ByteSource> input,
                                             std::unique_ptr<ByteSink> output,
                                             std::unique_ptr<ByteSink> errors);

}  // namespace copyspeed
