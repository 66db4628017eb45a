/*
 * Decodes RIFF WAVE bytes into mono float samples, either all at once into memory (readWav) or
 * afresh at each play (openWav). Both wrap their input in a Bytes reader, let readLayout consume
 * the chunks up to the data's first byte, and hand the same reader to readFrames, which goes on
 * from exactly there; the reader's position is the state they share, so that order is fixed.
 * readFrames sends each block through mixBlock to a callback that can stop it. The format is
 * checked once, in parseFormat, and the later divisions by block_align and the choice of decoder
 * rely on it.
 */
#include "listen/wav_reader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace copyspeed {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::size_t BLOCK_BYTES = 1 << 16;

// The source's bytes after `head`, read exactly.
class Bytes {
  public:
    // Neither argument is copied in depth: the head's characters and the source itself must
    // outlive this object.
    Bytes(std::string_view head, const ByteSource& source) : head_(head), source_(source) {}

    // Up to `size` bytes: fewer only at the end of the file; none on a read error.
    std::optional<std::size_t> read(char* data, std::size_t size) {
        std::size_t done = 0;
        const std::size_t from_head = std::min(size, head_.size());
        if (from_head > 0) {  // an empty head may have no bytes at all to copy from
            std::memcpy(data, head_.data(), from_head);
        }
        head_.remove_prefix(from_head);
        done += from_head;
        // The source may return fewer bytes than asked for without being at its end, so it is
        // asked again until the request is full. Callers can therefore take a short count as the
        // end of the file.
        while (done < size && !ended_) {
            const std::ptrdiff_t got = source_(data + done, size - done);
            if (got < 0) {
                return std::nullopt;
            }
            if (got == 0) {
                // Remembered across calls, so that a source that has reported its end is not asked
                // again.
                ended_ = true;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    // Skips `size` bytes; false on a read error or the end of the file.
    std::optional<bool> skip(std::uint64_t size) {
        // A ByteSource cannot seek, so skipped bytes are read into a scratch buffer and dropped.
        // The two failures stay apart because readLayout reports an empty result as read_error and
        // false as malformed.
        std::array<char, 4096> scratch{};
        while (size > 0) {
            const auto part =
                static_cast<std::size_t>(std::min<std::uint64_t>(size, scratch.size()));
            const auto got = read(scratch.data(), part);
            if (!got) {
                return std::nullopt;
            }
            if (*got < part) {
                return false;
            }
            size -= part;
        }
        return true;
    }

  private:
    std::string_view head_;
    const ByteSource& source_;
    bool ended_ = false;
};

std::uint32_t little32(const char* bytes) {
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index) {
        // The cast to an unsigned byte keeps a char of 0x80 or more from sign-extending over the
        // higher bytes. The bytes 44 AC 00 00 build up from the last to the first: 0, 0, 0xAC,
        // 0xAC44, which is 44100.
        value = value << 8 | static_cast<std::uint8_t>(bytes[index]);
    }
    return value;
}

std::uint16_t little16(const char* bytes) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                      static_cast<std::uint8_t>(bytes[1]) << 8);
}

struct Format {
    std::uint16_t encoding = 0;  // FORMAT_PCM or FORMAT_FLOAT
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits = 0;
};

// Takes the chunk without its pad byte. What it returns has a nonzero block_align and one of the
// six encoding and size pairs that mixBlock can decode.
std::variant<Format, RecordingFault> parseFormat(const std::string& chunk) {
    if (chunk.size() < 16) {
        return RecordingFault::malformed;
    }
    // Bytes 8 to 11, the average byte rate, are passed over: nothing here depends on them.
    Format format{little16(chunk.data()), little16(chunk.data() + 2), little32(chunk.data() + 4),
                  little16(chunk.data() + 12), little16(chunk.data() + 14)};
    if (format.encoding == FORMAT_EXTENSIBLE) {
        // The sub-format's GUID starts with the plain format's tag.
        if (chunk.size() < 40) {
            return RecordingFault::malformed;
        }
        format.encoding = little16(chunk.data() + 24);
    }
    const bool pcm = format.encoding == FORMAT_PCM && (format.bits == 8 || format.bits == 16 ||
                                                       format.bits == 24 || format.bits == 32);
    const bool floating =
        format.encoding == FORMAT_FLOAT && (format.bits == 32 || format.bits == 64);
    if (!pcm && !floating) {
        return RecordingFault::unsupported;
    }
    // A frame must be exactly its channels' samples with no padding, since mixFrames finds a
    // sample by these sizes: 2 channels of 24 bits need a block_align of 2 * 3 = 6. With channels
    // and bits nonzero, this also keeps block_align from being 0 where frames are counted by
    // dividing by it.
    if (format.channels == 0 || format.block_align != format.channels * (format.bits / 8)) {
        return RecordingFault::malformed;
    }
    // The upper bound also makes the later casts of the rate to a signed 32-bit integer lossless.
    if (format.rate < RECORDING_RATE_MIN || format.rate > RECORDING_RATE_MAX) {
        return RecordingFault::unsupported;
    }
    return format;
}

// One sample of full scale -1 to 1, for each encoding; a float that is no number counts as
// silence.
double floatValue(double value) {
    // Infinities become 0 as well, not full scale. The test has to come before the clamp, which
    // would let a NaN through and so spoil the mean of its whole frame.
    return std::isfinite(value) ? std::clamp(value, -1.0, 1.0) : 0.0;
}

double float32Value(const char* bytes) {
    float single = 0.0F;
    // Putting the bits together as an integer first makes the result independent of the machine's
    // byte order; memcpy then reinterprets them without breaking the aliasing rules.
    const std::uint32_t raw = little32(bytes);
    std::memcpy(&single, &raw, sizeof single);
    return floatValue(single);
}

double float64Value(const char* bytes) {
    double value = 0.0;
    const std::uint64_t raw =
        static_cast<std::uint64_t>(little32(bytes + 4)) << 32 | little32(bytes);
    std::memcpy(&value, &raw, sizeof value);
    return floatValue(value);
}

double pcm8Value(const char* bytes) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives 127 /
    // 128.
    return (static_cast<std::uint8_t>(bytes[0]) - 128) / 128.0;
}

double pcm16Value(const char* bytes) {
    return static_cast<std::int16_t>(little16(bytes)) / 32768.0;
}

double pcm24Value(const char* bytes) {
    const auto raw = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[0]) |
                                                static_cast<std::uint8_t>(bytes[1]) << 8 |
                                                static_cast<std::uint8_t>(bytes[2]) << 16);
    // Shifting up by 8 puts the sample's sign bit at bit 31, and the signed shift back copies it
    // down. The bytes FF FF FF become 0xFFFFFF00, or -256, and then -1.
    const auto value = static_cast<std::int32_t>(raw << 8) >> 8;
    return value / 8388608.0;
}

double pcm32Value(const char* bytes) {
    return static_cast<std::int32_t>(little32(bytes)) / 2147483648.0;
}

// A block's frames, their channels mixed by their mean; the encoding's decoding chosen once a
// block rather than once a sample.
template <double (*VALUE)(const char*)>
void mixFrames(const char* block, std::size_t frames, const Format& format, float* mixed) {
    const std::size_t frame = format.block_align;
    const std::size_t sample_bytes = format.bits / 8U;
    if (format.channels == 1) {
        // The mean of one channel, without a division a sample: 0.0 + value, as the sum gives it.
        for (std::size_t index = 0; index < frames; ++index) {
            // Adding 0.0 turns a negative zero into a positive one, as happens in the loop below,
            // whose sum starts at 0.0.
            mixed[index] = static_cast<float>(0.0 + VALUE(block + index * frame));
        }
        return;
    }
    for (std::size_t index = 0; index < frames; ++index) {
        double sum = 0.0;
        for (std::size_t channel = 0; channel < format.channels; ++channel) {
            sum += VALUE(block + index * frame + channel * sample_bytes);
        }
        // Summed in double and divided last, so the mean stays within -1 to 1. Stereo 16-bit
        // samples of 16384 and -8192 give 0.5 - 0.25 = 0.25, and a mixed value of 0.125.
        mixed[index] = static_cast<float>(sum / format.channels);
    }
}

void mixBlock(const char* block, std::size_t frames, const Format& format, float* mixed) {
    if (format.encoding == FORMAT_FLOAT) {
        (format.bits == 32 ? mixFrames<float32Value> : mixFrames<float64Value>)(block, frames,
                                                                                format, mixed);
        return;
    }
    switch (format.bits) {
        case 8:
            mixFrames<pcm8Value>(block, frames, format, mixed);
            break;
        case 16:
            mixFrames<pcm16Value>(block, frames, format, mixed);
            break;
        case 24:
            mixFrames<pcm24Value>(block, frames, format, mixed);
            break;
        // Only 32-bit PCM is left here, as parseFormat turns away other sizes. A size newly
        // accepted there needs its own case, or it would be decoded as 32 bits.
        default:
            mixFrames<pcm32Value>(block, frames, format, mixed);
            break;
    }
}

}  // namespace

std::string_view faultMessage(RecordingFault fault) {
    switch (fault) {
        case RecordingFault::unknown_format:
            return "not a recording in a format this program reads";
        case RecordingFault::unsupported:
            return "a WAV encoding, sample size or rate this program does not read";
        case RecordingFault::malformed:
            return "a malformed WAV file";
        case RecordingFault::too_long:
            return "longer than this program reads";
        case RecordingFault::read_error:
            break;
    }
    return "read error";
}

bool isWav(std::string_view head) {
    // The length is tested first because substr throws when its start lies past the end. The size
    // in bytes 4 to 7 is not looked at.
    return head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE";
}

namespace {

// Where a WAV file's samples are: its format, and the data chunk's declared frames (none: to the
// end of the file) after `offset` bytes of header.
struct Layout {
    Format format;
    std::optional<std::uint64_t> frames;
    std::uint64_t offset = 0;
};

// The chunks up to the data's first byte.
std::variant<Layout, RecordingFault> readLayout(Bytes& bytes) {
    std::array<char, 12> riff{};
    const auto riff_read = bytes.read(riff.data(), riff.size());
    if (!riff_read) {
        return RecordingFault::read_error;
    }
    // A file of fewer than 12 bytes, even an empty one, fails this test and is reported as an
    // unknown format, not as malformed.
    if (!isWav(std::string_view(riff.data(), *riff_read))) {
        return RecordingFault::unknown_format;
    }
    std::uint64_t offset = riff.size();
    std::optional<Format> format;
    while (true) {
        std::array<char, 8> header{};
        const auto got = bytes.read(header.data(), header.size());
        if (!got) {
            return RecordingFault::read_error;
        }
        if (*got < header.size()) {
            return RecordingFault::malformed;  // the file ended before its data
        }
        offset += header.size();
        const std::string_view id(header.data(), 4);
        const std::uint32_t size = little32(header.data() + 4);
        if (id == "fmt ") {
            // The size comes from the file, so it is bounded before memory is allocated for it. A
            // second format chunk is refused too.
            if (format || size > 1024) {
                return RecordingFault::malformed;
            }
            // Chunks are padded to an even length, and the pad byte is not counted in the declared
            // size: a chunk of 17 bytes takes up 18.
            std::string chunk(size + (size & 1), '\0');
            const auto chunk_read = bytes.read(chunk.data(), chunk.size());
            if (!chunk_read) {
                return RecordingFault::read_error;
            }
            if (*chunk_read < size) {
                return RecordingFault::malformed;
            }
            offset += chunk.size();
            // The pad byte is cut off so that parseFormat's length checks see only the declared
            // bytes.
            auto parsed = parseFormat(chunk.substr(0, size));
            if (const auto* fault = std::get_if<RecordingFault>(&parsed)) {
                return *fault;
            }
            format = std::get<Format>(parsed);
            continue;
        }
        if (id != "data") {
            // Widened before the pad is added: in 32 bits, 0xFFFFFFFF + 1 would wrap to 0 and
            // nothing would be skipped.
            const auto skipped = bytes.skip(std::uint64_t{size} + (size & 1));
            if (!skipped) {
                return RecordingFault::read_error;
            }
            if (!*skipped) {
                return RecordingFault::malformed;
            }
            offset += std::uint64_t{size} + (size & 1);
            continue;
        }
        if (!format) {
            return RecordingFault::malformed;  // data before its format
        }
        const bool to_the_end = size == 0 || size == 0xFFFFFFFF;
        // The offset now counts everything before the first sample: with a plain 16-byte format
        // chunk and no others, 12 + 8 + 16 + 8 = 44.
        Layout layout{*format, std::nullopt, offset};
        if (!to_the_end) {
            // Rounds down, so a trailing part of a frame is left out: 10 bytes of 4-byte frames
            // are 2 frames.
            layout.frames = size / format->block_align;
        }
        return layout;
    }
}

// The data's frames, up to `most` of them, mixed, a block at a time: the frames given, or none on
// a read error.
std::optional<std::uint64_t> readFrames(Bytes& bytes, const Format& format, std::uint64_t most,
                                        const std::function<bool(std::span<const float>)>& take) {
    const std::size_t frame = format.block_align;
    // Blocks hold whole frames, so no frame is split between two reads. Frames of 6 bytes give
    // 65536 / 6 = 10922 a block, or 65532 bytes.
    const std::size_t frames_per_block = std::max<std::size_t>(1, BLOCK_BYTES / frame);
    std::vector<char> block(frames_per_block * frame);
    std::vector<float> mixed(frames_per_block);
    std::uint64_t given = 0;
    while (given < most) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(most - given, frames_per_block));
        const auto block_read = bytes.read(block.data(), wanted * frame);
        if (!block_read) {
            // Blocks read before the error have already gone to `take`, so a caller must discard
            // or disown what it received.
            return std::nullopt;
        }
        // A partial frame at the end of the file is dropped here.
        const std::size_t frames = *block_read / frame;
        mixBlock(block.data(), frames, format, mixed.data());
        // Counted before `take` is asked, so the total includes a block that `take` refused.
        // `take` is not called with an empty block.
        given += frames;
        if (frames > 0 && !take(std::span<const float>(mixed.data(), frames))) {
            break;
        }
        if (*block_read < wanted * frame) {
            break;  // the file ended: what it holds is the recording
        }
    }
    return given;
}

// Compares what the chunks say, not the samples. A field added to Format or Layout has to be
// listed here as well, or a change in it would go unnoticed between plays.
bool sameLayout(const Layout& one, const Layout& other) {
    const auto fields = [](const Layout& layout) {
        const Format& format = layout.format;
        return std::tuple(layout.offset, layout.frames, format.encoding, format.channels,
                          format.rate, format.block_align, format.bits);
    };
    return fields(one) == fields(other);
}

}  // namespace

std::variant<Recording, RecordingFault> readWav(std::string_view head, const ByteSource& source) {
    Bytes bytes(head, source);
    auto layout = readLayout(bytes);
    if (const auto* fault = std::get_if<RecordingFault>(&layout)) {
        return *fault;
    }
    const Layout& found = std::get<Layout>(layout);
    // Checked before the reserve below, so that a huge declared size is refused without asking for
    // its memory.
    if (found.frames && *found.frames > RECORDING_HELD_MAX) {
        return RecordingFault::too_long;
    }
    Recording recording;
    recording.rate = static_cast<std::int32_t>(found.format.rate);
    if (found.frames) {
        recording.samples.reserve(static_cast<std::size_t>(*found.frames));
    }
    bool too_long = false;
    const auto read = readFrames(
        bytes, found.format, found.frames.value_or(UINT64_MAX), [&](std::span<const float> part) {
            // This is the only bound when the header declares no length, as readFrames is then
            // told to read up to UINT64_MAX frames.
            if (recording.samples.size() + part.size() > RECORDING_HELD_MAX) {
                // readFrames returns a plain count when it is stopped, the same as at a normal
                // end, so the reason is kept in this flag.
                too_long = true;
                return false;
            }
            recording.samples.insert(recording.samples.end(), part.begin(), part.end());
            return true;
        });
    if (!read) {
        return RecordingFault::read_error;
    }
    if (too_long) {
        return RecordingFault::too_long;
    }
    return recording;
}

std::variant<Samples, RecordingFault> openWav(const RereadableBytes& file) {
    if (!file.seek(0)) {
        return RecordingFault::read_error;
    }
    Bytes bytes({}, file.read);
    auto layout = readLayout(bytes);
    if (const auto* fault = std::get_if<RecordingFault>(&layout)) {
        return *fault;
    }
    const Layout found = std::get<Layout>(layout);
    // The frames the file holds: those declared, or fewer when it ends early.
    const std::uint64_t data = file.size > found.offset ? file.size - found.offset : 0;
    // With no declared length, UINT64_MAX lets the file's own count win. With 1000 frames of 4
    // bytes declared but only 2000 bytes present, the result is 500.
    const std::uint64_t frames =
        std::min(found.frames.value_or(UINT64_MAX), data / found.format.block_align);
    Samples samples;
    samples.rate = static_cast<std::int32_t>(found.format.rate);
    samples.count = frames;
    // The file's functions and the layout are captured by value because the play outlives this
    // call. Each play starts with a seek to 0 and a new Bytes, so it does not depend on where an
    // earlier one stopped.
    samples.play = [file, found, frames](const SampleSink& sink) {
        if (!file.seek(0)) {
            return false;
        }
        Bytes again({}, file.read);
        const auto layout_again = readLayout(again);
        const auto* same = std::get_if<Layout>(&layout_again);
        if (same == nullptr || !sameLayout(*same, found)) {
            return false;  // the file changed
        }
        bool stopped = false;
        const auto given =
            readFrames(again, found.format, frames, [&](std::span<const float> part) {
                stopped = !sink(part);
                return !stopped;
            });
        // A play that the sink stopped counts as a success however few frames it gave. Otherwise
        // all the counted frames must have arrived, so a file that has since become shorter makes
        // the play fail, as does a read error.
        return given && (stopped || *given == frames);
    };
    return samples;
}

Samples heldSamples(Recording recording) {
    const auto held = std::make_shared<std::vector<float>>(std::move(recording.samples));
    Samples samples = samplesInMemory(*held, recording.rate);
    // `held` is not used in the body: capturing it keeps the vector alive for as long as any copy
    // of this play exists.
    samples.play = [held, play = std::move(samples.play)](const SampleSink& sink) {
        return play(sink);
    };
    return samples;
}

RereadableBytes bytesInMemory(std::string_view bytes) {
    // Shared, because seek and read are separate closures that must move one position. Copies of
    // the result share it too, so reads through two copies move each other along.
    auto position = std::make_shared<std::size_t>(0);
    // A seek beyond the end succeeds but stops at the end, which keeps the subtraction in the read
    // below from wrapping.
    return {[bytes, position](std::uint64_t offset) {
                *position = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes.size()));
                return true;
            },
            [bytes, position](char* data, std::size_t size) {
                // At the end the count is 0, which is how a ByteSource signals that there is no
                // more.
                const std::size_t count = std::min(size, bytes.size() - *position);
                std::copy_n(bytes.data() + *position, count, data);
                *position += count;
                return static_cast<std::ptrdiff_t>(count);
            },
            bytes.size()};
}

}  // namespace copyspeed
