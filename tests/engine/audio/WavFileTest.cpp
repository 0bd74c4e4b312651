/*
 * Builds WAV files byte by byte in memory and checks how they are read and written. The small put
 * functions append raw values, fmt() uses them to make a format chunk's body, and riff() wraps
 * chunks into a whole file for WavFile::parse. Good files must come back as 16-bit samples, and
 * broken ones must be refused with a fitting reason. The last test damages a valid file at random
 * and checks what the reader makes of it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/core/Random.h"

namespace {

using sky::PcmSound;
using sky::WavFile;
using Bytes = std::vector<uint8_t>;

// Copies the bytes as they lie in memory. WAV fields are little-endian, so the numbers written
// through this come out right on a little-endian machine.
void put(Bytes& b, const void* p, size_t n) {
    auto* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
}
void put16(Bytes& b, uint16_t v) { put(b, &v, 2); }
void put32(Bytes& b, uint32_t v) { put(b, &v, 4); }

// riff() copies exactly four characters of the id, so it must have that many: the format chunk's
// id is "fmt " with its space.
struct Chunk {
    std::string id;
    Bytes body;
};

// A RIFF file from chunks; riffSize -1 writes the honest size.
Bytes riff(const std::vector<Chunk>& chunks, long riffSize = -1) {
    // The RIFF size counts the "WAVE" mark and the chunks, but not the eight bytes of "RIFF" and
    // the size itself, so this part is built first and measured.
    Bytes body;
    put(body, "WAVE", 4);
    for (const auto& c : chunks) {
        put(body, c.id.data(), 4);
        put32(body, (uint32_t)c.body.size());
        put(body, c.body.data(), c.body.size());
        // Chunks start on even offsets. A 3-byte body gets one zero after it, while the size
        // written above stays 3.
        if (c.body.size() & 1) body.push_back(0);
    }
    Bytes out;
    put(out, "RIFF", 4);
    put32(out, riffSize < 0 ? (uint32_t)body.size() : (uint32_t)riffSize);
    put(out, body.data(), body.size());
    return out;
}

// Makes the body of a format chunk: 16 bytes in the plain form, 40 in the extensible one, where
// the real format code moves into the sub-format and 0xFFFE takes its place in front.
Bytes fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool extensible = false) {
    Bytes b;
    put16(b, extensible ? 0xFFFE : tag);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second, then bytes per frame: mono 16-bit at 22050 Hz gives 44100 and 2.
    put32(b, rate * channels * bits / 8);
    put16(b, (uint16_t)(channels * bits / 8));
    put16(b, bits);
    if (extensible) {
        // The number of extension bytes after this field: 2 + 4 + 2 + 14 = 22.
        put16(b, 22);
        put16(b, bits);
        put32(b, channels == 2 ? 3 : 4);
        put16(b, tag);  // sub-format GUID begins with the format code
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        put(b, rest, sizeof rest);
    }
    return b;
}

TEST(WavFile, EncodeThenParseGivesTheSameSound) {
    PcmSound s;
    s.channels = 2;
    s.frequency = 44100;
    s.samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};  // an odd count of frames is fine
    // Samples go in pairs here, so two are removed: eight samples become six, which is three
    // stereo frames.
    s.samples.pop_back();
    s.samples.pop_back();
    std::string error;
    Bytes bytes = WavFile::encode(s);
    EXPECT_EQ(bytes.size(), 44u + s.samples.size() * 2);
    auto back = WavFile::parse(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->frequency, 44100);
    EXPECT_EQ(back->samples, s.samples);
    EXPECT_EQ(back->frames(), 3u);
    EXPECT_EQ(WavFile::encode(*back), bytes);
}

TEST(WavFile, ReadsOtherSampleFormatsAsSixteenBits) {
    std::string error;
    Bytes eight = {0, 128, 255};
    auto s8 = WavFile::parse(riff({{"fmt ", fmt(1, 1, 8000, 8)}, {"data", eight}}), error);
    ASSERT_TRUE(s8) << error;
    // 8-bit samples are unsigned with silence at 128, so each becomes (v - 128) * 256: 0 gives
    // -32768 and 255 gives 32512.
    EXPECT_EQ(s8->samples, (std::vector<int16_t>{-32768, 0, 127 * 256}));

    Bytes floats;
    for (float f : {0.5f, -1.0f, 2.0f}) put(floats, &f, 4);
    auto sf = WavFile::parse(riff({{"fmt ", fmt(3, 1, 22050, 32, true)}, {"data", floats}}), error);
    ASSERT_TRUE(sf) << error;
    // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5 and so 16384, and -1 gives -32767,
    // not -32768.
    EXPECT_EQ(sf->samples, (std::vector<int16_t>{16384, -32767, 32767}));  // clamped

    // Each sample is three bytes, lowest first, and the lowest is dropped without rounding: 00 34
    // 12 becomes 0x1234 and FF FF 80 becomes 0x80FF.
    Bytes b24 = {0x00, 0x34, 0x12, 0xFF, 0xFF, 0x80};
    auto s24 = WavFile::parse(riff({{"fmt ", fmt(1, 1, 22050, 24)}, {"data", b24}}), error);
    ASSERT_TRUE(s24) << error;
    EXPECT_EQ(s24->samples, (std::vector<int16_t>{0x1234, (int16_t)0x80FF}));
}

TEST(WavFile, SkipsUnknownAndOddSizedChunksAndDropsAPartialFrame) {
    std::string error;
    Bytes data = {1, 0, 2, 0, 3};  // two frames and a stray byte
    // The 3-byte LIST chunk is padded to four, so the reader finds the format chunk only if it
    // steps over the pad byte as well.
    auto s = WavFile::parse(riff({{"LIST", Bytes(3, 'x')}, {"fmt ", fmt(1, 1, 22050, 16)}, {"fact", Bytes(4)}, {"data", data}}), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->samples, (std::vector<int16_t>{1, 2}));
    // Data before the format chunk is allowed too.
    auto t = WavFile::parse(riff({{"data", {5, 0}}, {"fmt ", fmt(1, 1, 22050, 16)}}), error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->samples, (std::vector<int16_t>{5}));
}

TEST(WavFile, RefusesBrokenOrUnsupportedFilesWithAReason) {
    Bytes good = {0, 0};
    Bytes shortFmt = fmt(1, 1, 22050, 16);
    // Two bytes short of the 16 a format needs, which cuts off the bits per sample.
    shortFmt.resize(14);
    Bytes badAlign = fmt(1, 2, 22050, 16);
    // Offset 12 is the low byte of the frame size, after 2 + 2 + 4 + 4 bytes. Two 16-bit channels
    // need 4, so 3 contradicts the other fields.
    badAlign[12] = 3;
    Bytes truncated = riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", Bytes(100)}});
    truncated.resize(truncated.size() - 10);
    Bytes hugeChunk = riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", good}});
    // The file ends with the data chunk's four size bytes and two data bytes, so the size begins
    // six from the end. At 0xFFFFFFFF, adding it to an offset in 32 bits would wrap round and look
    // small.
    hugeChunk[hugeChunk.size() - 6] = 0xFF;  // data size 0xFF..: past the end
    hugeChunk[hugeChunk.size() - 5] = 0xFF;
    hugeChunk[hugeChunk.size() - 4] = 0xFF;
    hugeChunk[hugeChunk.size() - 3] = 0xFF;

    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a WAVE file"},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAVE file"},
        {"no format", riff({{"data", good}}), "no format chunk"},
        {"no data", riff({{"fmt ", fmt(1, 1, 22050, 16)}}), "no sound data"},
        {"compressed", riff({{"fmt ", fmt(2, 1, 22050, 4)}, {"data", good}}), "compressed"},
        {"six channels", riff({{"fmt ", fmt(1, 6, 22050, 16)}, {"data", good}}), "channels"},
        {"12 bits", riff({{"fmt ", fmt(1, 1, 22050, 12)}, {"data", good}}), "12-bit"},
        {"64-bit float", riff({{"fmt ", fmt(3, 1, 22050, 64)}, {"data", good}}), "64-bit"},
        {"rate 0", riff({{"fmt ", fmt(1, 1, 0, 16)}, {"data", good}}), "sample rate"},
        {"short format", riff({{"fmt ", shortFmt}, {"data", good}}), "too short"},
        {"block size", riff({{"fmt ", badAlign}, {"data", good}}), "block size"},
        {"two formats", riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"fmt ", fmt(1, 1, 22050, 16)}, {"data", good}}), "two format"},
        {"truncated data", truncated, "runs past the end"},
        {"huge chunk size", hugeChunk, "runs past the end"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WavFile::parse(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavFile, DamagedFilesNeverCrashTheReader) {
    PcmSound s;
    s.samples.assign(64, 1000);
    Bytes good = WavFile::encode(s);
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    sky::Random::seed(7);
    for (int round = 0; round < 3000; ++round) {
        Bytes b = good;
        int edits = sky::Random::range(1, 6);
        for (int e = 0; e < edits; ++e) b[sky::Random::range(0, (int)b.size())] = (uint8_t)sky::Random::range(0, 256);
        // Every third round also cuts the file to a random length, possibly down to nothing.
        if (round % 3 == 0) b.resize(sky::Random::range(0, (int)b.size()));
        std::string error;
        auto r = WavFile::parse(b, error);
        if (r) EXPECT_LE(r->samples.size() * 2, b.size());
        else EXPECT_FALSE(error.empty());
    }
}

}  // namespace
