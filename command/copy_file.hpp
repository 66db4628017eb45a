#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "copy/copy_text.hpp"
#include "digest/sha256.hpp"
#include "encoding/line_ends.hpp"
#include "encoding/utf8_decoder.hpp"

namespace copyspeed {

struct CopyFile {
    CopyText copy;          // the codes as the copy screen would hold them
    bool too_long = false;  // a line would have taken the copy past its limit; copy is partial
    std::vector<std::size_t> line_ends;
    std::optional<Sha256Digest>
        digest;  // of the bytes read, when asked for  // the copy's size at each of its line ends
};

// How a file's lines make one text: joined with nothing between them, as the copy screen joins
// the lines typed, or with one blank between them, for a text whose lines end between words.
enum class LineJoin : std::uint8_t { none, blank };

// Reads a file's bytes as the operator would type them on the copy screen: CR, LF and CR LF each
// end a line; every other ASCII byte is the character of that code (no line editing); UTF-8 and
// invalid bytes are decoded as the keyboard decodes them. A line has no length limit of its own.
// The copy is settled by its end-marker line or by a line that would pass the limit: the copy
// screen's, or a larger one for a text that is no copy but is read as one.
class CopyFileReader {
  public:
    explicit CopyFileReader(std::size_t limit = COPY_LIMIT, LineJoin join = LineJoin::none)
        : limit_(limit), join_(join) {}

    // Takes bytes from the front of `bytes` and returns how many: all of them, unless the copy
    // was settled by one of them, after which nothing more is taken.
    std::size_t feed(std::string_view bytes);
    [[nodiscard]] bool settled() const { return settled_; }
    // The file ends: a last line without its line end counts like any other.
    CopyFile finish();

  private:
    std::size_t takeText(std::string_view bytes);
    // The blank the next line brings before it: 0 or 1.
    [[nodiscard]] std::size_t joint() const;
    void take(std::uint8_t byte);
    // With `line_end`, the line was ended by a line end, not by the file's end or the limit.
    void endLine(bool line_end = false);

    std::size_t limit_;
    LineJoin join_;
    std::size_t lines_ = 0;   // the lines appended
    bool line_open_ = false;  // a byte of the next line has come
    Utf8Decoder decoder_;
    CopyFile file_;
    std::string line_;
    LineEnds line_ends_;
    bool settled_ = false;
};

// The copy of a whole file.
CopyFile readCopyFile(std::string_view bytes, std::size_t limit = COPY_LIMIT,
                      LineJoin join = LineJoin::none);

}  // namespace copyspeed
