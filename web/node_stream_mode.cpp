/*
 * Joins the stream terminal to the process's standard descriptors through one byte source and two
 * byte sinks, which it hands over as unique pointers. Input arrives in blocks of up to 4096 bytes.
 * Failures are told in two ways: the source returns false and keeps the error for readError, while
 * a sink returns the errno value itself, or 0 once everything is written.
 */
#include "web/node_stream_mode.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "backend/stream_terminal.hpp"

namespace copyspeed {
namespace {

constexpr std::size_t READ_BLOCK_SIZE = 4096;

// A plain read of standard input: node has no signal to wake it. A read that fails ends the
// input as its end does.
class StandardInput final : public ByteSource {
  public:
    bool awaitBytes(std::vector<std::uint8_t>& bytes) override {
        const ssize_t count = read(STDIN_FILENO, block_.data(), block_.size());
        // An interrupted read is not the end of input, so it returns true with no bytes added.
        if (count < 0 && errno == EINTR) {
            return true;
        }
        if (count <= 0) {
            // At a plain end of input the error stays 0, which tells it from a failed read.
            read_error_ = count < 0 ? errno : 0;
            return false;
        }
        bytes.insert(bytes.end(), block_.begin(), block_.begin() + count);
        return true;
    }

    void takeEvents(Terminal::Input& /*input*/) override {}
    [[nodiscard]] int readError() const override { return read_error_; }

  private:
    std::array<std::uint8_t, READ_BLOCK_SIZE> block_{};
    int read_error_ = 0;
};

// Writes through partial writes.
class DescriptorSink final : public ByteSink {
  public:
    explicit DescriptorSink(int fd) : fd_(fd) {}

    int writeAll(std::string_view data) override {
        while (!data.empty()) {
            const ssize_t written = write(fd_, data.data(), data.size());
            // After an interruption the data is unchanged and the loop tries the same bytes again.
            if (written < 0 && errno != EINTR) {
                return errno;
            }
            if (written > 0) {
                data.remove_prefix(static_cast<std::size_t>(written));
            }
        }
        return 0;
    }

  private:
    int fd_;
};

}  // namespace

std::unique_ptr<Terminal> openNodeStreamMode() {
    return openStreamTerminal(std::make_unique<StandardInput>(),
                              std::make_unique<DescriptorSink>(STDOUT_FILENO),
                              std::make_unique<DescriptorSink>(STDERR_FILENO));
}

}  // namespace copyspeed
