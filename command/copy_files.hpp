#pragma once

#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "command/copy_file.hpp"

namespace copyspeed {

// The copies of named files, and of standard input for "-". Reading stops once a copy is
// settled: nothing after its end-marker line is read for it, but with `digests` a named file is
// read to its end for the digest of its whole contents (standard input's: the bytes its copy took).
class CopyFiles {
  public:
    explicit CopyFiles(int standard_input, bool digests = false);

    // The copy of the file, or why it cannot be read. Standard input goes on where its last copy
    // ended, so that "- -" reads two copies of one input in turn.
    std::variant<CopyFile, std::error_code> read(const std::string& name,
                                                 std::size_t limit = COPY_LIMIT,
                                                 LineJoin join = LineJoin::none);

    // The names that a list file holds, one a line (LF or CR LF ends one; empty lines are no
    // names), or why it cannot be read; "-" is standard input, read to its end.
    std::variant<std::vector<std::string>, std::error_code> readNames(const std::string& name);

  private:
    std::variant<CopyFile, std::error_code> readFrom(int descriptor, bool standard_input,
                                                     std::size_t limit, LineJoin join);

    int standard_input_;
    bool digests_;
    std::string leftover_;  // standard input's bytes read after the last copy was settled
    std::vector<char> buffer_;
};

}  // namespace copyspeed
