/*
 * Builds WAV files in memory and checks both ways of reading them: readWav takes bytes from a
 * source and returns all samples, and openWav returns samples that can be played repeatedly.
 * wavFile lays out the chunks with put16, put32 and putSample as a WavLayout asks, and readBytes
 * hands the result over in pieces. The first test carries generated Morse through both readers and
 * on to hearMorse. The tests of faults overwrite or cut bytes at fixed offsets, which hold only
 * for the plain layout with a 16-byte format chunk and no extra chunks.
 */
#include "listen/wav_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "hearing/hearing.hpp"
#include "tests/hearing/morse_generator.hpp"

namespace copyspeed {
namespace {

enum class Form : std::uint8_t { pcm8, pcm16, pcm24, pcm32, float32, float64 };

// The tests fill this by position, as in {Form::pcm16, 1, false, true, true}, so a field added or
// moved in the middle changes what those rows mean.
struct WavLayout {
    Form form = Form::pcm16;
    std::uint16_t channels = 1;
    bool extensible = false;
    bool chunk_before_format = false;
    bool chunk_before_data = false;  // of an odd size, so its pad byte counts
    bool size_unknown = false;       // a data size of 0xFFFFFFFF, as a recorder on a pipe writes
};

// WAV numbers have their low byte first. Shifting gives that order on any machine: 8000, or
// 0x1F40, becomes 40 1F.
void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// The low half goes first: 0x12345678 is written 78 56 34 12.
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// pcm32 and float32 share the default. A new form of another width needs its own case, or the
// block size in the header will not match the bytes written.
int bitsOf(Form form) {
    switch (form) {
        case Form::pcm8:
            return 8;
        case Form::pcm16:
            return 16;
        case Form::pcm24:
            return 24;
        case Form::float64:
            return 64;
        default:
            return 32;
    }
}

// One sample in the file's form; the second and later channels carry the signal at other levels
// (their mean keeps it).
void putSample(std::string& out, double value, Form form) {
    // Full scale is 2^(bits-1), and the largest positive value is one less than that. In 16 bits
    // 1.0 scales to 32768 and is held at 32767, while -1.0 gives -32768, which fits. Without the
    // limit a full positive sample would wrap to a negative one.
    const auto integer = [&](int bits) {
        const double scale = std::ldexp(1.0, bits - 1);
        const double limited = std::clamp(std::round(value * scale), -scale, scale - 1);
        return static_cast<std::int64_t>(limited);
    };
    switch (form) {
        case Form::pcm8:
            // 8-bit WAV samples are unsigned with silence at 128, so -128 to 127 is moved up to 0
            // to 255.
            out += static_cast<char>(static_cast<std::uint8_t>(integer(8) + 128));
            break;
        case Form::pcm16:
            // A negative value wraps modulo 2^32 and the mask keeps its low 16 bits, so -1 becomes
            // 0xFFFF, its two's complement form.
            put16(out, static_cast<std::uint32_t>(integer(16)) & 0xFFFF);
            break;
        case Form::pcm24: {
            const auto raw = static_cast<std::uint32_t>(integer(24));
            out += static_cast<char>(raw & 0xFF);
            out += static_cast<char>(raw >> 8 & 0xFF);
            out += static_cast<char>(raw >> 16 & 0xFF);
            break;
        }
        case Form::pcm32:
            put32(out, static_cast<std::uint32_t>(integer(32)));
            break;
        case Form::float32: {
            const auto single = static_cast<float>(value);
            std::uint32_t raw = 0;
            // The bit pattern is copied, not the value converted, and floating samples are neither
            // scaled nor clipped.
            std::memcpy(&raw, &single, sizeof raw);
            put32(out, raw);
            break;
        }
        case Form::float64: {
            std::uint64_t raw = 0;
            std::memcpy(&raw, &value, sizeof raw);
            put32(out, static_cast<std::uint32_t>(raw));
            put32(out, static_cast<std::uint32_t>(raw >> 32));
            break;
        }
    }
}

std::string wavFile(const std::vector<float>& samples, std::int32_t rate, const WavLayout& layout) {
    const int bits = bitsOf(layout.form);
    // Bytes in one frame, a sample for each channel: six channels of 24 bits make 18. The byte
    // rate below is derived from it.
    const auto block = static_cast<std::uint16_t>(layout.channels * bits / 8);
    const bool floating = layout.form == Form::float32 || layout.form == Form::float64;
    std::string format;
    // The extensible form puts 0xFFFE here, and the real code, 1 for integers or 3 for floating
    // point, comes later in the extension.
    put16(format, layout.extensible ? 0xFFFE : (floating ? 3 : 1));
    put16(format, layout.channels);
    put32(format, static_cast<std::uint32_t>(rate));
    put32(format, static_cast<std::uint32_t>(rate) * block);
    put16(format, block);
    put16(format, static_cast<std::uint32_t>(bits));
    if (layout.extensible) {
        // Counts the extension bytes after this field: 2 for the valid bits, 4 for the channel
        // mask, 2 for the real code and 14 for the rest of the identifier.
        put16(format, 22);
        put16(format, static_cast<std::uint32_t>(bits));
        put32(format, 0);
        put16(format, floating ? 3 : 1);
        // The length must be given, because a string made from the bare literal would end at its
        // first zero byte.
        format += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string data;
    for (const float sample : samples) {
        for (std::uint16_t channel = 0; channel < layout.channels; ++channel) {
            // The first channel holds the sample, the second half of it, the third a third. All
            // have the same sign, so mixing lowers the level but cannot cancel the tone.
            putSample(data, sample / (1.0 + channel), layout.form);
        }
    }
    std::string body = "WAVE";
    if (layout.chunk_before_format) {
        body += "LIST";
        put32(body, 4);
        body += "INFO";
    }
    body += "fmt ";
    put32(body, static_cast<std::uint32_t>(format.size()));
    body += format;
    if (layout.chunk_before_data) {
        body += "note";
        // The size says 3 but 4 bytes follow: RIFF chunks start at even offsets, and the pad byte
        // is not counted. A reader that trusted the size alone would look for "data" one byte
        // early.
        put32(body, 3);
        body += std::string("abc\0", 4);
    }
    body += "data";
    put32(body, layout.size_unknown ? 0xFFFFFFFF : static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size covers what follows it, from "WAVE" on, and so leaves out the first 8 bytes of
    // the file.
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// The file given to the reader a few bytes at a time, as a pipe gives it.
std::variant<Recording, RecordingFault> readBytes(const std::string& file, std::size_t head = 0) {
    // The first head bytes go to readWav as already read, and the source goes on right behind
    // them, so together they give the file once without a gap.
    std::size_t position = head;
    const ByteSource source = [&](char* data, std::size_t size) {
        // At most 1000 bytes are given at a call whatever was asked for, so the reader has to ask
        // again. At the end of the file the count is 0.
        const std::size_t count = std::min({size, file.size() - position, std::size_t{1000}});
        std::copy_n(file.data() + position, count, data);
        position += count;
        return static_cast<std::ptrdiff_t>(count);
    };
    return readWav(std::string_view(file).substr(0, head), source);
}

TEST(WavReaderTest, EveryFormHoldsTheSendingAsHeard) {
    const struct {
        const char* name = nullptr;
        WavLayout layout;
        std::int32_t rate = 0;
    } cases[] = {
        {"8-bit", {Form::pcm8}, 8000},
        {"16-bit", {Form::pcm16}, 8000},
        {"24-bit", {Form::pcm24}, 22050},
        {"32-bit", {Form::pcm32}, 8000},
        {"float", {Form::float32}, 8000},
        {"double", {Form::float64}, 8000},
        {"stereo", {Form::pcm16, 2}, 44100},
        {"six channels, 24-bit", {Form::pcm24, 6}, 8000},
        {"extensible float stereo", {Form::float32, 2, true}, 8000},
        {"extensible 16-bit", {Form::pcm16, 1, true}, 8000},
        {"chunks around the format", {Form::pcm16, 1, false, true, true}, 8000},
        {"size unknown", {Form::pcm16, 1, false, false, false, true}, 8000},
    };
    // One seeded generator serves all rows, so each gets its own text, the same in every run.
    // Adding or moving a row changes the texts of those after it.
    std::mt19937 random(11);
    for (const auto& c : cases) {
        testing::Sending sending;
        sending.text = testing::randomText(random, 6);
        sending.rate = c.rate;
        const auto made = testing::generate(sending);
        // A head of 5 bytes ends inside the RIFF size field, so the header has to be pieced
        // together from head and source.
        const auto read = readBytes(wavFile(made.samples, c.rate, c.layout), 5);
        ASSERT_TRUE(std::holds_alternative<Recording>(read)) << c.name;
        const auto& recording = std::get<Recording>(read);
        EXPECT_EQ(recording.rate, c.rate) << c.name;
        // Samples are counted in frames, so the count does not grow with the channels.
        EXPECT_EQ(recording.samples.size(), made.samples.size()) << c.name;
        // Opened to be heard in plays, the same file gives the same samples at every play.
        const std::string file = wavFile(made.samples, c.rate, c.layout);
        const auto opened = openWav(bytesInMemory(file));
        ASSERT_TRUE(std::holds_alternative<Samples>(opened)) << c.name;
        const auto& samples = std::get<Samples>(opened);
        EXPECT_EQ(samples.rate, c.rate) << c.name;
        EXPECT_EQ(samples.count, recording.samples.size()) << c.name;
        // The second play shows that playing starts again from the first sample.
        for (int play = 0; play < 2; ++play) {
            std::vector<float> played;
            EXPECT_TRUE(samples.play([&](std::span<const float> part) {
                played.insert(played.end(), part.begin(), part.end());
                return true;
            })) << c.name;
            // The comparison is exact, so both readers must scale and mix with the same
            // arithmetic.
            EXPECT_EQ(played, recording.samples) << c.name;
        }
        const Hearing hearing = hearMorse(recording.samples, recording.rate);
        EXPECT_EQ(hearing.text, sending.text) << c.name;
        // The heard speeds may differ by one percent from those computed from the generated times.
        EXPECT_NEAR(hearing.character_wpm / made.character_wpm, 1.0, 0.01) << c.name;
        EXPECT_NEAR(hearing.overall_wpm / made.overall_wpm, 1.0, 0.01) << c.name;
    }
}

TEST(WavReaderTest, SamplesAreScaledToFullScaleAndChannelsMixed) {
    std::string file = wavFile({0.5F, -0.25F, 1.0F}, 8000, {Form::pcm16, 2});
    const auto read = readBytes(file);
    ASSERT_TRUE(std::holds_alternative<Recording>(read));
    const auto& samples = std::get<Recording>(read).samples;
    // Channel 1 holds half of channel 0; the mean is three quarters of it; 1.0 is clipped to
    // 32767 in 16 bits.
    ASSERT_EQ(samples.size(), 3U);
    // 0.5 and 0.25 are exact in 16 bits, and their mean is 0.375.
    EXPECT_FLOAT_EQ(samples[0], 0.375F);
    EXPECT_FLOAT_EQ(samples[1], -0.1875F);
    // 32767/32768 and 0.5 have a mean of about 0.749985, hence the wider tolerance.
    EXPECT_NEAR(samples[2], 0.75F, 1e-4);
}

// Without both RIFF and WAVE a file is of unknown format, and what breaks after them is malformed.
// A well-formed header with a coding, width or rate that is not handled is unsupported. Writing
// LIST over the data chunk's name makes its 200 bytes a chunk to skip, with no data left. A data
// size of 0xFFFFFFF0 is too long by declaration alone, whereas 0xFFFFFFFF stands for an unknown
// size.
TEST(WavReaderTest, MalformedAndForeignFilesAreRefused) {
    const std::string good = wavFile(std::vector<float>(100, 0.1F), 8000, {});
    // Overwrites as many bytes as it is given, so the file keeps its length and later offsets stay
    // right. Bytes with zeros need a string made with an explicit length.
    const auto changed = [&](std::size_t at, const std::string& bytes) {
        std::string file = good;
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    // The header: RIFF(4) size(4) WAVE(4) "fmt "(4) 16(4), then format fields from byte 20.
    const struct {
        const char* name;
        std::string file;
        RecordingFault fault;
    } cases[] = {
        {"empty", "", RecordingFault::unknown_format},
        {"text", "PARIS PARIS\n", RecordingFault::unknown_format},
        {"RIFF of no WAVE", changed(8, "AVI "), RecordingFault::unknown_format},
        {"header alone", good.substr(0, 12), RecordingFault::malformed},
        {"format cut short", good.substr(0, 30), RecordingFault::malformed},
        {"format of 8 bytes", changed(16, std::string("\x08\x00\x00\x00", 4)),
         RecordingFault::malformed},
        {"huge format chunk", changed(16, std::string("\xFF\xFF\xFF\x7F", 4)),
         RecordingFault::malformed},
        {"no channels", changed(22, std::string("\x00\x00", 2)), RecordingFault::malformed},
        {"block align wrong", changed(32, std::string("\x03\x00", 2)), RecordingFault::malformed},
        {"12 bits", changed(34, std::string("\x0C\x00", 2)), RecordingFault::unsupported},
        {"A-law", changed(20, std::string("\x06\x00", 2)), RecordingFault::unsupported},
        {"4000 a second", changed(24, std::string("\xA0\x0F\x00\x00", 4)),
         RecordingFault::unsupported},
        {"data before format", std::string("RIFF\x10\x00\x00\x00WAVEdata\x00\x00\x00\x00", 20),
         RecordingFault::malformed},
        {"no data chunk", good.substr(0, 36), RecordingFault::malformed},
        {"a chunk past the end", changed(36, "LIST"), RecordingFault::malformed},
        {"too long", changed(40, std::string("\xF0\xFF\xFF\xFF", 4)), RecordingFault::too_long},
    };
    for (const auto& c : cases) {
        const auto read = readBytes(c.file);
        ASSERT_TRUE(std::holds_alternative<RecordingFault>(read)) << c.name;
        EXPECT_EQ(std::get<RecordingFault>(read), c.fault) << c.name;
    }
}

// A cut in the samples is no fault, unlike a cut in the header: 600 bytes are declared and 64 are
// there, which gives 10 frames, and the 4 bytes left over are dropped.
TEST(WavReaderTest, ADataChunkThatEndsEarlyGivesItsWholeFrames) {
    const std::string file = wavFile(std::vector<float>(100, 0.1F), 8000, {Form::pcm24, 2});
    // 44 bytes of header, 6 a frame: cut in the middle of the 11th frame.
    const auto read = readBytes(file.substr(0, 44 + 6 * 10 + 4));
    ASSERT_TRUE(std::holds_alternative<Recording>(read));
    EXPECT_EQ(std::get<Recording>(read).samples.size(), 10U);
}

// Heard in plays, a file is bounded by what it holds, not by memory: a data chunk declared at
// nearly 4 GiB (refused when held in memory) gives the frames there are.
TEST(WavReaderTest, AFileOpenedInPlaysHoldsWhatItsSizeHolds) {
    std::string file = wavFile(std::vector<float>(100, 0.1F), 8000, {});
    // The data chunk's name is at byte 36 in this layout and its size at byte 40.
    file.replace(40, 4, std::string("\xF0\xFF\xFF\xFF", 4));
    EXPECT_EQ(std::get<RecordingFault>(readBytes(file)), RecordingFault::too_long);
    const auto opened = openWav(bytesInMemory(file));
    ASSERT_TRUE(std::holds_alternative<Samples>(opened));
    EXPECT_EQ(std::get<Samples>(opened).count, 100U);
    // 60 frames of 2 bytes and one odd byte remain, and the odd byte makes no frame.
    const auto cut = openWav(bytesInMemory(std::string_view(file).substr(0, 44 + 2 * 60 + 1)));
    ASSERT_TRUE(std::holds_alternative<Samples>(cut));
    EXPECT_EQ(std::get<Samples>(cut).count, 60U);
}

// A byte source returns the count it gave, 0 at the end and a negative number on failure. The
// reader must keep the last two apart: a file that simply ends after 30 bytes is malformed, but
// here the fault has to be read_error.
TEST(WavReaderTest, AReadErrorIsSaidAsOne) {
    const std::string file = wavFile(std::vector<float>(100, 0.1F), 8000, {});
    std::size_t calls = 0;
    const ByteSource failing = [&](char* data, std::size_t size) -> std::ptrdiff_t {
        if (++calls > 1) {
            return -1;
        }
        // 30 bytes stop inside the format chunk, so the reader cannot finish without the second
        // call, the one that fails.
        const std::size_t count = std::min<std::size_t>(size, 30);
        std::copy_n(file.data(), count, data);
        return static_cast<std::ptrdiff_t>(count);
    };
    const auto read = readWav({}, failing);
    ASSERT_TRUE(std::holds_alternative<RecordingFault>(read));
    EXPECT_EQ(std::get<RecordingFault>(read), RecordingFault::read_error);
}

}  // namespace
}  // namespace copyspeed
