#include "posix/stream_mode.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "backend/stream_terminal.hpp"
#include "posix/posix_io.hpp"
#include "posix/signals.hpp"

namespace copyspeed {
namespace {

// The input descriptor beside the self-pipe that the signal handlers write to, so that a
// signal wakes a wait on an input that stays open and silent.
class DescriptorSource final : public ByteSource {
  public:
    explicit DescriptorSource(int fd)
        : signals_(std::in_place, pipe_.writeFd(), SignalWatch{.terminal = false}), fd_(fd) {}

    // Signals first: bytes waiting beside them stay unread for now.
    bool awaitBytes(std::vector<std::uint8_t>& bytes) override {
        std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {pipe_.readFd(), POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                return true;
            }
            read_error_ = errno;
            return false;
        }
        if (fds[1].revents != 0) {
            pipe_.drain();
            return true;
        }
        if (fds[0].revents == 0) {
            return true;
        }
        const ssize_t count = read(fd_, block_.data(), block_.size());
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        // No byte from a readable descriptor, or a read error (EIO): the input has gone away.
        if (count <= 0) {
            read_error_ = count < 0 ? errno : 0;
            return false;
        }
        bytes.insert(bytes.end(), block_.begin(), block_.begin() + count);
        return true;
    }

    void takeEvents(Terminal::Input& input) override { KeyboardInput::takeSignals(input); }
    [[nodiscard]] int readError() const override { return read_error_; }
    // Until here SIGPIPE is ignored: a reader of the screen that has gone away is EPIPE.
    void close() override { signals_.reset(); }

  private:
    SelfPipe pipe_;
    std::optional<SignalHandlers> signals_;
    int fd_;
    std::array<std::uint8_t, READ_BLOCK_SIZE> block_{};
    int read_error_ = 0;
};

class DescriptorSink final : public ByteSink {
  public:
    explicit DescriptorSink(int fd) : fd_(fd) {}

    int writeAll(std::string_view data) override {
        return copyspeed::writeAll(fd_, data) == Written::all ? 0 : errno;
    }

  private:
    int fd_;
};

}  // namespace

std::unique_ptr<Terminal> openStreamMode(int input_fd, int output_fd) {
    return openStreamTerminal(std::make_unique<DescriptorSource>(input_fd),
                              std::make_unique<DescriptorSink>(output_fd),
                              std::make_unique<DescriptorSink>(STDERR_FILENO));
}

}  // namespace copyspeed
