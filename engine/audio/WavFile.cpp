/*
 * Turns WAVE bytes into 16-bit samples and back. read loads a file and passes it to parse, which
 * walks the chunks, has readFormat vet the format, and converts the data sample by sample once the
 * walk is done. A failure comes back as an empty result or false, with the reason in error. encode
 * builds a 44-byte header followed by the samples, and write puts that on disk.
 */
#include "engine/audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace sky {
namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t u16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
// Widening before the shift matters: a byte of 128 or more shifted by 24 as a plain int would
// overflow.
uint32_t u32(const uint8_t* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24); }
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back((uint8_t)(v & 0xFF));
    out.push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)((v >> (8 * i)) & 0xFF));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)tag[i]);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
};

bool readFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "the format chunk is too short";
        return false;
    }
    f.tag = u16(p);
    f.channels = u16(p + 2);
    // The cap keeps a huge rate from turning negative as an int; the range check below then
    // refuses it.
    f.frequency = (int)std::min<uint32_t>(u32(p + 4), 1u << 30);
    f.blockAlign = u16(p + 12);
    f.bits = u16(p + 14);
    if (f.tag == kFormatExtensible) {
        if (size < 40) {
            error = "the extensible format chunk is too short";
            return false;
        }
        f.tag = u16(p + 24);  // first two bytes of the sub-format GUID
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = "compressed sound (format " + std::to_string(f.tag) + ") is not supported; use PCM";
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = std::to_string(f.channels) + " channels; only mono and stereo are supported";
        return false;
    }
    if (f.frequency < WavFile::kMinFrequency || f.frequency > WavFile::kMaxFrequency) {
        error = "sample rate " + std::to_string(f.frequency) + " Hz is out of range";
        return false;
    }
    bool bitsOk = f.tag == kFormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk) {
        error = std::to_string(f.bits) + "-bit samples are not supported";
        return false;
    }
    // 16-bit stereo must say 2 * 16 / 8 = 4. The match also keeps parse from dividing by zero and
    // from stepping past the end of the data.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "the block size does not match channels and sample size";
        return false;
    }
    return true;
}

int16_t convertSample(const uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float v;
        std::memcpy(&v, p, 4);
        // fmin and fmax prefer a number to NaN, so without this line a NaN would come out at full
        // scale.
        if (!(v == v)) v = 0.0f;  // NaN
        v = std::fmax(-1.0f, std::fmin(1.0f, v));
        return (int16_t)std::lrint(v * 32767.0f);
    }
    switch (f.bits) {
        // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
        case 8: return (int16_t)((p[0] - 128) * 256);
        case 16: return (int16_t)u16(p);
        // Wider samples keep their top two bytes, which are stored last: the bytes 56 34 12 give
        // 0x1234.
        case 24: return (int16_t)u16(p + 1);
        default: return (int16_t)u16(p + 2);
    }
}
}  // namespace

std::optional<PcmSound> WavFile::parse(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE")) {
        error = "not a WAVE file";
        return std::nullopt;
    }
    // Chunks are read inside the RIFF size when it is honest, else inside the file.
    uint64_t limit = std::min<uint64_t>(bytes.size(), 8ull + u32(bytes.data() + 4));
    Format fmt;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    uint64_t dataSize = 0;
    // Positions are 64-bit, so a chunk size near 4 GB can't wrap the sums. Fewer than 8 bytes left
    // over at the end are ignored.
    for (uint64_t pos = 12; pos + 8 <= limit;) {
        const uint8_t* head = bytes.data() + pos;
        uint64_t size = u32(head + 4);
        if (pos + 8 + size > limit) {
            error = "the \"" + std::string((const char*)head, 4) + "\" chunk runs past the end of the file";
            return std::nullopt;
        }
        if (tagIs(head, "fmt ")) {
            if (haveFormat) {
                error = "two format chunks";
                return std::nullopt;
            }
            if (!readFormat(head + 8, (uint32_t)size, fmt, error)) return std::nullopt;
            haveFormat = true;
        } else if (tagIs(head, "data") && !data) {
            // Just noted here and converted after the loop, so the data may come before the
            // format. A second data chunk is skipped.
            data = head + 8;
            dataSize = size;
        }
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "no sound data";
        return std::nullopt;
    }
    PcmSound out;
    out.channels = fmt.channels;
    out.frequency = fmt.frequency;
    const int bytesPerSample = fmt.bits / 8;
    const uint64_t frames = dataSize / (uint64_t)fmt.blockAlign;  // a trailing partial frame is dropped
    // 10 bytes of 16-bit stereo hold 10 / 4 = 2 frames, so 4 samples. An empty data chunk gives a
    // sound with no samples, not an error.
    out.samples.resize(frames * (uint64_t)fmt.channels);
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = convertSample(data + i * bytesPerSample, fmt);
    return out;
}

std::optional<PcmSound> WavFile::read(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes) {
        error = file.string() + " is too large for a sound (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), (std::streamsize)size)) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    auto sound = parse(bytes, error);
    if (!sound) error = file.string() + ": " + error;
    return sound;
}

std::vector<uint8_t> WavFile::encode(const PcmSound& s) {
    const uint32_t dataBytes = (uint32_t)(s.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte head: 4 for the WAVE tag, 24 for the format chunk
    // and 8 for the data chunk's head make 36. Samples take 2 bytes, so the data is even and needs
    // no padding.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, (uint16_t)s.channels);
    put32(out, (uint32_t)s.frequency);
    put32(out, (uint32_t)(s.frequency * s.channels * 2));
    put16(out, (uint16_t)(s.channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t v : s.samples) put16(out, (uint16_t)v);
    return out;
}

bool WavFile::write(const std::filesystem::path& file, const PcmSound& sound, std::string& error) {
    std::vector<uint8_t> bytes = encode(sound);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The flush brings out a late failure, such as a full disk, while it can still be reported;
    // the destructor would drop it.
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size()) || !out.flush()) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace sky
