/*
 * Checks how copies and lists of names are read from named files, folders, pipes and standard
 * input, using real files in a temporary folder. CopyFiles is given the descriptor that stands for
 * standard input, so a test can hand it the read end of its own pipe and then ask for "-". A read
 * yields either its result or a std::error_code, and the small helpers unwrap the one a test
 * expects. Successive reads of "-" draw on one stream, so the order of calls within a test decides
 * what each of them gets.
 */
#include "command/copy_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace copyspeed {
namespace {

// A fresh folder for each test, removed with all it holds afterwards, so that tests can reuse
// names such as a.txt without meeting each other's files.
class FileInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "copyspeed-score-XXXXXX").string();
        // mkdtemp overwrites the six X in place, so the pattern must be a modifiable string and
        // names the real folder only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    [[nodiscard]] std::string write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = folder_ / name;
        // Binary mode keeps CR and LF exactly as given. The unnamed stream is closed at the end of
        // the statement, so the bytes are in the file before its path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path folder_;
};

std::string copyOf(const std::variant<CopyFile, std::error_code>& read) {
    // std::get throws when the read failed, so an unexpected error fails the test instead of
    // passing for an empty copy.
    return std::get<CopyFile>(read).copy;
}

// A template because read and readNames return different variants, which share only the
// std::error_code alternative.
template <typename Read>
std::string errorOf(const Read& read) {
    return std::get<std::error_code>(read).message();
}

TEST_F(FileInputTest, FilesAndWhyTheyCannotBeRead) {
    CopyFiles files(STDIN_FILENO);
    // Line ends are dropped and the line with a lone * ends the copy, so two lines of five letters
    // give ten characters.
    EXPECT_EQ(copyOf(files.read(write("a.txt", "PARIS\r\nPARIS\r\n*\r\n"))), "PARISPARIS");
    EXPECT_EQ(copyOf(files.read(write("empty.txt", ""))), "");
    EXPECT_EQ(errorOf(files.read((folder_ / "missing").string())), "No such file or directory");
    EXPECT_EQ(errorOf(files.read(folder_.string())), "Is a directory");
    const std::string locked = write("locked.txt", "PARIS");
    // TearDown can still delete this file: deleting needs write permission on the folder, not on
    // the file.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (geteuid() != 0) {  // root reads it all the same
        EXPECT_EQ(errorOf(files.read(locked)), "Permission denied");
    }
}

TEST_F(FileInputTest, StandardInputGoesOnAfterEachCopy) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    // Holds three copies: PA ends at a marker between bare CRs, RIS at one between CR LF pairs,
    // and last has no marker, so only the end of input ends it.
    const std::string input = "PA\r*\rRIS\r\n*\r\nlast";
    // The few bytes fit in the pipe's buffer, so this write does not wait for a reader. The :: is
    // needed because the fixture's own write hides the system call. The write end is closed next,
    // or the read of the last copy would wait for more.
    ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(ends[1]);
    CopyFiles files(ends[0]);
    EXPECT_EQ(copyOf(files.read("-")), "PA");
    EXPECT_EQ(copyOf(files.read("-")), "RIS");
    EXPECT_EQ(copyOf(files.read("-")), "last");
    // With the input used up, a further read is an empty copy and not an error.
    EXPECT_EQ(copyOf(files.read("-")), "");
    ::close(ends[0]);
}

TEST_F(FileInputTest, DevicesAreRefusedAndNeverReadOrWaitedOn) {
    // Read, /dev/null would pass for an empty legal copy, /dev/zero for a copy too long, and a
    // terminal would wait for typing; a folder keeps its own reason, and a pipe is read.
    CopyFiles files(STDIN_FILENO);
    const std::string device = "Is a device, not a regular file or a pipe";
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {"/dev/null", device},
        {"/dev/zero", device},
        {"/dev/tty", device},
        {"/dev/full", device},
        {folder_.string(), "Is a directory"},
    };
    for (const auto& c : cases) {
        // Not every system has all of these devices, so an absent one is skipped rather than
        // reported as a missing file.
        if (std::filesystem::exists(c.name)) {
            EXPECT_EQ(errorOf(files.read(c.name)), c.reason) << c.name;
            EXPECT_EQ(errorOf(files.readNames(c.name)), c.reason) << c.name;
        }
    }
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO waits until its other end is opened too, so the writer has to be a second
    // process.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::ofstream(fifo, std::ios::binary) << "PARIS\n";
        // _exit skips destructors and the rest of the test run; otherwise the child would also go
        // through TearDown and delete the folder its parent is still using.
        _exit(0);
    }
    EXPECT_EQ(copyOf(files.read(fifo)), "PARIS");
    int status = 0;
    // Collects the ended child so that it does not stay behind as a zombie.
    waitpid(writer, &status, 0);
}

TEST_F(FileInputTest, NameListsHoldOneNameALine) {
    // Empty lines give no name, CR LF counts as one line end and the last line needs none. Spaces
    // are kept, - and * are ordinary names here, and bytes that are not valid UTF-8 pass through
    // unchanged.
    const struct {
        std::string list;
        std::vector<std::string> names;
    } cases[] = {
        {"", {}},
        {"a.txt\n", {"a.txt"}},
        {"a.txt\nb.txt", {"a.txt", "b.txt"}},
        {"a.txt\r\nb c.txt\r\n", {"a.txt", "b c.txt"}},
        {"\n\na.txt\n\n", {"a.txt"}},
        {"-\n*\n", {"-", "*"}},
        {" lead and trail \n", {" lead and trail "}},
        {"caf\xc3\xa9\xff.txt\n", {"caf\xc3\xa9\xff.txt"}},
    };
    CopyFiles files(STDIN_FILENO);
    for (const auto& c : cases) {
        // Each case overwrites the same file, since opening the stream for output empties it
        // first.
        const auto names = files.readNames(write("list", c.list));
        ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(names)) << c.list;
        EXPECT_EQ(std::get<std::vector<std::string>>(names), c.names) << c.list;
    }
    const auto missing = files.readNames((folder_ / "missing").string());
    ASSERT_TRUE(std::holds_alternative<std::error_code>(missing));
    EXPECT_EQ(std::get<std::error_code>(missing).message(), "No such file or directory");
}

TEST_F(FileInputTest, ANameListOnStandardInputTakesWhatACopyLeft) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    // The copy stops at the CR of its marker line, so the list begins with the LF left over; that
    // empty line must not become a name.
    const std::string input = "PA\r\n*\r\na.txt\nb.txt\n";
    ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(ends[1]);
    CopyFiles files(ends[0]);
    EXPECT_EQ(copyOf(files.read("-")), "PA");
    const auto names = files.readNames("-");
    ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(names));
    EXPECT_EQ(std::get<std::vector<std::string>>(names),
              (std::vector<std::string>{"a.txt", "b.txt"}));
    ::close(ends[0]);
}

std::string digestOf(const std::variant<CopyFile, std::error_code>& read) {
    // The reference points into the variant of the caller, which outlives this call. Without
    // hashing the optional is empty and the result is "none".
    const std::optional<Sha256Digest>& digest = std::get<CopyFile>(read).digest;
    return digest ? hexDigits(*digest) : "none";
}

TEST_F(FileInputTest, DigestsOfTheWholeFileOrOfTheBytesTaken) {
    // A named file is hashed whole, past its end marker and past the limit; standard input only
    // as far as its copy took it.
    const std::string bytes = "PARIS\r\n*\r\nnot read for the copy";
    const std::string long_line(3000, 'E');
    // The second argument turns hashing on; the object built without it further down yields no
    // digest.
    CopyFiles files(STDIN_FILENO, true);
    EXPECT_EQ(digestOf(files.read(write("a.txt", bytes))), hexDigits(sha256(bytes)));
    // All 3000 bytes count towards the digest, however much of the line the copy itself could use.
    EXPECT_EQ(digestOf(files.read(write("long.txt", long_line))), hexDigits(sha256(long_line)));
    EXPECT_EQ(digestOf(files.read(write("empty.txt", ""))), hexDigits(sha256("")));
    CopyFiles without(STDIN_FILENO);
    EXPECT_EQ(digestOf(without.read(write("b.txt", bytes))), "none");

    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    const std::string input = "PA\r*\rRIS\r\n*\r\nlast";
    ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(ends[1]);
    CopyFiles piped(ends[0], true);
    // The digest covers the raw bytes taken, line ends and end marker included, and not just the
    // letters PA.
    EXPECT_EQ(digestOf(piped.read("-")), hexDigits(sha256("PA\r*\r")));
    // The copy ends at the CR of its end marker; the LF after it starts the next input.
    EXPECT_EQ(digestOf(piped.read("-")), hexDigits(sha256("RIS\r\n*\r")));
    EXPECT_EQ(digestOf(piped.read("-")), hexDigits(sha256("\nlast")));
    ::close(ends[0]);
}

}  // namespace
}  // namespace copyspeed
