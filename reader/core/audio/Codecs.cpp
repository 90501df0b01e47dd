/*
 * Per-sample G.711 A-law and μ-law conversions, plus block codecs between interleaved 16-bit PCM
 * and IMA ADPCM or GSM 6.10. The IMA encoder and decoder both update their prediction through
 * ImaChannel::apply, so a decoder fed an encoder's block follows the same predictor path. Gsm610
 * wraps libgsm handles that carry codec state from one block to the next.
 */
#include "Codecs.h"

#include <gsm.h>

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace audio::codec {

// G.711 as the standard defines it, segment by segment.
std::uint8_t linearToALaw(std::int16_t sample) {
    int value = sample >> 3; // 13 significant bits
    std::uint8_t mask;
    if (value >= 0) {
        mask = 0xD5;
    } else {
        // Negative values are folded to -value-1, so -32768 (-4096 after the shift) becomes 4095
        // and still fits the last segment.
        mask = 0x55;
        value = -value - 1;
    }
    static const int ends[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    int segment = 0;
    // The segment is the first one whose end is at least the value. For example, sample 1000 gives
    // value 125, which passes 31 and 63 but not 127, so it lands in segment 2. The code is then 32
    // | (125>>2 & 15) = 47 (0x2F) before the mask.
    while (segment < 8 && value > ends[segment])
        ++segment;
    if (segment >= 8)
        return static_cast<std::uint8_t>(0x7F ^ mask);
    int code = segment << 4;
    code |= segment < 2 ? (value >> 1) & 0x0F : (value >> segment) & 0x0F;
    return static_cast<std::uint8_t>(code ^ mask);
}

std::int16_t aLawToLinear(std::uint8_t code) {
    code ^= 0x55;
    // This rebuilds a 16-bit value from the mantissa and segment. Tracing 1000's code: after the
    // XOR it is 0xAF, with mantissa 15 (240) and segment 2, giving (240+0x108)<<1 = 1008. Its sign
    // bit is set, so 1008 is returned positive.
    int value = (code & 0x0F) << 4;
    const int segment = (code & 0x70) >> 4;
    if (segment == 0)
        value += 8;
    else if (segment == 1)
        value += 0x108;
    else
        value = (value + 0x108) << (segment - 1);
    return static_cast<std::int16_t>((code & 0x80) ? value : -value);
}

std::uint8_t linearToMuLaw(std::int16_t sample) {
    // Clipping at 32635 keeps magnitude plus bias at or below 32767.
    constexpr int bias = 0x84, clip = 32635;
    int value = sample;
    const int sign = value < 0 ? 0x80 : 0;
    if (sign)
        value = -value;
    value = std::min(value, clip) + bias;
    int exponent = 7;
    // The exponent is the position of the highest set bit from bit 14 down to bit 7, minus 7. For
    // sample 1000, 1000+132 = 1132, whose top bit is 1024, so the exponent is 3. The mantissa is
    // (1132>>6)&15 = 1, and the stored byte is ~0x31 = 0xCE.
    for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1)
        --exponent;
    const int mantissa = (value >> (exponent + 3)) & 0x0F;
    return static_cast<std::uint8_t>(~(sign | (exponent << 4) | mantissa));
}

std::int16_t muLawToLinear(std::uint8_t code) {
    code = static_cast<std::uint8_t>(~code);
    const int exponent = (code >> 4) & 0x07;
    // Decoding 0xCE: inverted it is 0x31, with exponent 3 and mantissa 1, so ((1<<3)+132)<<3 - 132
    // = 988.
    int value = (((code & 0x0F) << 3) + 0x84) << exponent;
    value -= 0x84;
    return static_cast<std::int16_t>((code & 0x80) ? -value : value);
}

namespace {

const int kStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// The second half of the index table repeats the first, so the sign bit of a code never changes
// how the step index moves.
const int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Per-channel predictor and step index for IMA ADPCM; index stays within the table's 0..88.
struct ImaChannel {
    int predictor = 0;
    int index = 0;

    // Applies one code to the state; the encoder and the decoder share this so they never drift.
    void apply(int code) {
        const int step = kStepTable[index];
        // The difference is built as step/8 plus step, step/2 and step/4 for code bits 4, 2 and 1.
        // With step 16 and code 5 it is 2 + 16 + 4 = 22; bit 8 subtracts it instead of adding it.
        int diff = step >> 3;
        if (code & 4)
            diff += step;
        if (code & 2)
            diff += step >> 1;
        if (code & 1)
            diff += step >> 2;
        predictor = std::clamp(code & 8 ? predictor - diff : predictor + diff, -32768, 32767);
        index = std::clamp(index + kIndexTable[code], 0, 88);
    }

    // Quantizes the difference from the predictor by successive approximation against step, step/2
    // and step/4, with bit 8 holding the sign. It then calls apply with that same code, so the
    // encoder's predictor stays where the decoder's will be.
    int encode(int sample) {
        const int step = kStepTable[index];
        int diff = sample - predictor;
        int code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        if (diff >= step) {
            code |= 4;
            diff -= step;
        }
        if (diff >= step >> 1) {
            code |= 2;
            diff -= step >> 1;
        }
        if (diff >= step >> 2)
            code |= 1;
        apply(code);
        return code;
    }
};

} // namespace

// Each channel's header takes 4 bytes: the first sample little-endian, the step index, and a zero
// byte. For example, mono with 505 samples per block gives 63 groups of 8 after the first sample,
// so 4 + 63*4 = 256 bytes.
QByteArray encodeImaBlock(const std::int16_t* frames, int channels, int samplesPerBlock, int blockAlign) {
    QByteArray block(blockAlign, '\0');
    char* out = block.data();
    std::vector<ImaChannel> state(channels);
    for (int c = 0; c < channels; ++c) {
        // The first frame travels whole in the header; the step index starts where the
        // second sample's difference suggests, so loud blocks do not start too fine.
        state[c].predictor = frames[c];
        // A one-sample block has no second sample, so the difference is 0 and the index starts at
        // 0.
        const int next = samplesPerBlock > 1 ? frames[channels + c] : frames[c];
        const int diff = std::abs(next - frames[c]);
        int index = 0;
        // The start index is the first one whose step is at least the difference, or 88.
        while (index < 88 && kStepTable[index] < diff)
            ++index;
        state[c].index = index;
        qToLittleEndian(static_cast<std::int16_t>(frames[c]), out + 4 * c);
        out[4 * c + 2] = static_cast<char>(index);
        out[4 * c + 3] = 0;
    }
    char* data = out + 4 * channels;
    // After the header, each channel in turn sends 8 samples in 4 bytes, low nibble first.
    for (int group = 0; 1 + group * 8 < samplesPerBlock; ++group) {
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < 8; ++i) {
                const int n = 1 + group * 8 + i;
                // Positions past samplesPerBlock in the last group are written as code 0 without
                // touching the channel state.
                const int code = n < samplesPerBlock ? state[c].encode(frames[n * channels + c]) : 0;
                // The block was zero-filled on creation, so OR-ing in each nibble is enough.
                auto& byte = reinterpret_cast<unsigned char&>(data[i / 2]);
                byte |= static_cast<unsigned char>(i % 2 ? code << 4 : code);
            }
            data += 4;
        }
    }
    return block;
}

std::vector<std::int16_t> decodeImaBlock(const char* block, int channels, int samplesPerBlock) {
    std::vector<std::int16_t> frames(static_cast<size_t>(samplesPerBlock) * channels);
    std::vector<ImaChannel> state(channels);
    for (int c = 0; c < channels; ++c) {
        state[c].predictor = qFromLittleEndian<std::int16_t>(block + 4 * c);
        // The stored index byte is clamped, so any byte value stays inside the step table.
        state[c].index = std::clamp(static_cast<int>(static_cast<unsigned char>(block[4 * c + 2])), 0, 88);
        frames[c] = static_cast<std::int16_t>(state[c].predictor);
    }
    const char* data = block + 4 * channels;
    for (int group = 0; 1 + group * 8 < samplesPerBlock; ++group) {
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < 8; ++i) {
                const int n = 1 + group * 8 + i;
                // Stops at the same count the encoder filled; padding nibbles in the last group
                // are never applied.
                if (n >= samplesPerBlock)
                    break;
                const auto byte = static_cast<unsigned char>(data[i / 2]);
                state[c].apply(i % 2 ? byte >> 4 : byte & 0x0F);
                frames[n * channels + c] = static_cast<std::int16_t>(state[c].predictor);
            }
            data += 4;
        }
    }
    return frames;
}

// Each State owns one libgsm handle set to the WAV49 option, which selects the wave packing; the
// handle is destroyed with the state.
struct Gsm610::State {
    gsm handle = gsm_create();
    State() {
        int one = 1;
        gsm_option(handle, GSM_OPT_WAV49, &one);
    }
    ~State() { gsm_destroy(handle); }
};

// Separate handles let one object encode and decode without either side disturbing the other's
// codec state.
Gsm610::Gsm610() : encoder_(std::make_unique<State>()), decoder_(std::make_unique<State>()) {}
Gsm610::~Gsm610() = default;

QByteArray Gsm610::encodeBlock(const std::int16_t* samples) {
    // In the wave packing the first frame takes 32 bytes and the second 33.
    QByteArray block(65, '\0');
    gsm_signal frame[160];
    auto* out = reinterpret_cast<gsm_byte*>(block.data());
    std::copy(samples, samples + 160, frame);
    gsm_encode(encoder_->handle, frame, out);
    std::copy(samples + 160, samples + 320, frame);
    gsm_encode(encoder_->handle, frame, out + 32);
    return block;
}

std::vector<std::int16_t> Gsm610::decodeBlock(const char* block) {
    std::vector<std::int16_t> samples(320);
    gsm_byte bytes[65];
    // The 65 bytes are copied into a local gsm_byte array, and both halves are decoded from that
    // copy.
    std::memcpy(bytes, block, 65);
    gsm_decode(decoder_->handle, bytes, samples.data());
    gsm_decode(decoder_->handle, bytes + 33, samples.data() + 160);
    return samples;
}

} // namespace audio::codec
