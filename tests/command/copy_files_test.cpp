#include "command/copy_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace copyspeed {
namespace {

class FileInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "copyspeed-score-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    [[nodiscard]] std::string write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path folder_;
};

std::string copyOf(const std::variant<CopyFile, std::error_code>& read) {
    return std::get<CopyFile>(read).copy;
}

std::string errorOf(const std::variant<CopyFile, std::error_code>& read) {
    return std::get<std::error_code>(read).message();
}

TEST_F(FileInputTest, FilesAndWhyTheyCannotBeRead) {
    CopyFiles files(STDIN_FILENO);
    EXPECT_EQ(copyOf(files.read(write("a.txt", "PARIS\r\nPARIS\r\n*\r\n"))), "PARISPARIS");
    EXPECT_EQ(copyOf(files.read(write("empty.txt", ""))), "");
    EXPECT_EQ(errorOf(files.read((folder_ / "missing").string())), "No such file or directory");
    EXPECT_EQ(errorOf(files.read(folder_.string())), "Is a directory");
    const std::string locked = write("locked.txt", "PARIS");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (geteuid() != 0) {  // root reads it all the same
        EXPECT_EQ(errorOf(files.read(locked)), "Permission denied");
    }
}

TEST_F(FileInputTest, StandardInputGoesOnAfterEachCopy) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    const std::string input = "PA\r*\rRIS\r\n*\r\nlast";
    ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(ends[1]);
    CopyFiles files(ends[0]);
    EXPECT_EQ(copyOf(files.read("-")), "PA");
    EXPECT_EQ(copyOf(files.read("-")), "RIS");
    EXPECT_EQ(copyOf(files.read("-")), "last");
    EXPECT_EQ(copyOf(files.read("-")), "");
    ::close(ends[0]);
}

std::string digestOf(const std::variant<CopyFile, std::error_code>& read) {
    const std::optional<Sha256Digest>& digest = std::get<CopyFile>(read).digest;
    return digest ? hexDigits(*digest) : "none";
}

TEST_F(FileInputTest, DigestsOfTheWholeFileOrOfTheBytesTaken) {
    // A named file is hashed whole, past its end marker and past the limit; standard input only
    // as far as its copy took it.
    const std::string bytes = "PARIS\r\n*\r\nnot read for the copy";
    const std::string long_line(3000, 'E');
    CopyFiles files(STDIN_FILENO, true);
    EXPECT_EQ(digestOf(files.read(write("a.txt", bytes))), hexDigits(sha256(bytes)));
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
    EXPECT_EQ(digestOf(piped.read("-")), hexDigits(sha256("PA\r*\r")));
    // The copy ends at the CR of its end marker; the LF after it starts the next input.
    EXPECT_EQ(digestOf(piped.read("-")), hexDigits(sha256("RIS\r\n*\r")));
    EXPECT_EQ(digestOf(piped.read("-")), hexDigits(sha256("\nlast")));
    ::close(ends[0]);
}

}  // namespace
}  // namespace copyspeed
