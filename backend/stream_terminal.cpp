/*
 * Runs the program over plain byte streams: input bytes become key events, and the screen goes out
 * once, as text, when the program finishes. A wait reads a block, decodes it and queues the
 * events, then hands them on from the queue up to the next break request. Polling leaves the queue
 * alone. Input counts as ended only when the source has run dry and the queue is empty.
 */
#include "backend/stream_terminal.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "backend/key_decoder.hpp"
#include "backend/screen_text.hpp"

namespace copyspeed {

void PendingKeys::add(std::vector<InputEvent>& events) {
    if (empty()) {
        events_.swap(events);
        // delivered_ counts the events already handed out from the front of events_, so it
        // restarts with each new block.
        delivered_ = 0;
    } else {
        events_.insert(events_.end(), events.begin(), events.end());
    }
}

// For a, b, break, c queued and an empty `out` at each call: the first gives a and b, the second
// the break alone, the third c, while delivered_ goes 2, 3 and back to 0.
void PendingKeys::takeUpToBreak(std::vector<InputEvent>& out) {
    const auto first = events_.begin() + static_cast<std::ptrdiff_t>(delivered_);
    auto last = std::find_if(first, events_.end(), [](const InputEvent& event) {
        return event.kind == InputEvent::Kind::break_request;
    });
    if (last == first && first != events_.end() && out.empty()) {
        ++last;
    }
    // A block without a break, the usual case, is handed on whole.
    if (delivered_ == 0 && last == events_.end() && out.empty()) {
        out.swap(events_);
        events_.clear();
        return;
    }
    out.insert(out.end(), first, last);
    delivered_ += static_cast<std::size_t>(std::distance(first, last));
    if (empty()) {
        clear();
    }
}

void PendingKeys::clear() {
    events_.clear();
    delivered_ = 0;
}

namespace {

class StreamTerminal final : public Terminal {
  public:
    StreamTerminal(std::unique_ptr<ByteSource> input, std::unique_ptr<ByteSink> output,
                   std::unique_ptr<ByteSink> errors)
        : input_(std::move(input)), output_(std::move(output)), errors_(std::move(errors)) {}

    Input waitForInput(const Screen& screen) override {
        Input input = pollInput(screen);
        // A block may complete no key, such as half an escape sequence, so the wait goes on.
        while (input.events.empty() && !input.ended && !input.terminate) {
            if (!pending_.empty()) {
                pending_.takeUpToBreak(input.events);
            } else {
                // The next byte, not a timer, tells a lone Esc from an escape sequence, so the
                // bytes all count as arriving at once.
                awaitBytes();
            }
            input_->takeEvents(input);
            // Judged after the taking, so the last keys may come together with `ended` set.
            input.ended = nothingLeft();
        }
        return input;
    }

    // The platform's events only: a key is taken from the input only when the program waits
    // for one.
    Input pollInput(const Screen& /*screen*/) override {
        Input input;
        input_->takeEvents(input);
        input.ended = nothingLeft();
        return input;
    }

    // A lost screen is never reported as success.
    int finish(const Screen& screen) override {
        // A second call writes nothing and returns the first one's status.
        if (!finished_) {
            finished_ = true;
            const int read_error = input_->readError();
            if (read_error != 0) {
                complain("read error", read_error);
            }
            const int write_error = output_->writeAll(screenAsText(screen));
            if (write_error != 0) {
                complain("write error", write_error);
            }
            input_->close();
            status_ = read_error != 0 || write_error != 0 ? 1 : 0;
        }
        return status_;
    }

  private:
    void awaitBytes() {
        bytes_.clear();
        std::vector<InputEvent> events;
        const bool more = input_->awaitBytes(bytes_);
        // With equal times the Esc timeout never passes: an ESC ending one block and "[A" starting
        // the next still make the Up key.
        decoder_.feed(bytes_, 0, events);
        if (!more) {
            // No byte can follow now, so a waiting Esc becomes a key, queued behind the rest.
            decoder_.finish(events);
            ended_ = true;
        }
        pending_.add(events);
    }

    void complain(std::string_view what, int error) { errors_->writeAll(errorLine(what, error)); }

    [[nodiscard]] bool nothingLeft() const { return ended_ && pending_.empty(); }

    std::unique_ptr<ByteSource> input_;
    std::unique_ptr<ByteSink> output_;
    std::unique_ptr<ByteSink> errors_;
    std::vector<std::uint8_t> bytes_;  // of the last wait
    KeyDecoder decoder_;
    PendingKeys pending_;
    bool ended_ = false;
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace

std::unique_ptr<Terminal> openStreamTerminal(std::unique_ptr<ByteSource> input,
                                             std::unique_ptr<ByteSink> output,
                                             std::unique_ptr<ByteSink> errors) {
    return std::make_unique<StreamTerminal>(std::move(input), std::move(output), std::move(errors));
}

}  // namespace copyspeed
