#pragma once

#include <string>
#include <string_view>

namespace copyspeed {

// A CSV field as RFC 4180 writes it: in double quotes, each one doubled, when it holds a comma,
// a double quote or a line end; as it is otherwise.
std::string csvField(std::string_view text);

// A file name as a CSV field that a spreadsheet shows as the text it is: valid UTF-8 with every
// control character as U+FFFD (so a line end cannot split a record), and a leading apostrophe
// when it begins with "=", "+" or "@", which a spreadsheet would take for a formula.
std::string csvNameField(std::string_view name);

// The text as a JSON string, quotes included, every byte that is not part of a valid UTF-8
// character replaced by U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

// The line that starts the block of one of several files, as head(1) writes it, with its LF; the
// name quoted as a message quotes it, so that no name can forge a line or reach the terminal
// as a control sequence.
std::string blockHeader(std::string_view name);

// What starts each file's block of text output: with `named` (more than one file) its
// blockHeader, after an empty line but for the first block, as head(1) writes them; without,
// nothing.
class FileBlocks {
  public:
    explicit FileBlocks(bool named) : named_(named) {}
    std::string start(std::string_view name);

  private:
    bool named_;
    bool started_ = false;
};

}  // namespace copyspeed
