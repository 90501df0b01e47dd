/*
 * Converts a stream of audio bytes along a list of formats. planConversion chooses that list, and
 * ConversionChain builds one ConversionStep per adjacent pair through makeStep. push() hands each
 * step's output to the next step. Steps that need whole units hold partial input in a Collector
 * between pushes. flush() ends the stream by draining each step into the steps after it. No data
 * may be pushed after flush().
 */
#include "ConversionChain.h"

#include "Codecs.h"
#include "core/UserError.h"

#include <soxr.h>

#include <QtEndian>

#include <cstring>

namespace audio {

namespace {

using Samples = std::vector<std::int16_t>;

// The one failure used by the planner, the step factory and resampler creation alike.
[[noreturn]] void notPossible() {
    throw UserError(QStringLiteral("Conversion not possible."));
}

// Collects input until whole units of `unit` bytes are there.
class Collector {
public:
    explicit Collector(int unit) : unit_(unit) {}
    QByteArray take(const QByteArray& input) {
        pending_ += input;
        // Only the largest whole multiple of the unit is released. With unit 4, 3 bytes pending
        // plus 6 new gives 8 out and 1 kept.
        const qsizetype whole = pending_.size() / unit_ * unit_;
        QByteArray ready = pending_.left(whole);
        pending_.remove(0, whole);
        return ready;
    }
    // The partial unit left at the end, padded with silence to a whole one; empty when none.
    QByteArray rest() {
        if (pending_.isEmpty())
            return {};
        QByteArray last = pending_;
        // With unit 4 and 1 byte pending, the result is that byte followed by three zero bytes.
        last.resize(unit_, '\0');
        pending_.clear();
        return last;
    }

private:
    int unit_;
    QByteArray pending_;
};

Samples toSamples(const QByteArray& bytes, int bits) {
    Samples samples;
    // 8-bit data is unsigned: byte 128 maps to 0, 0 to -32768, and 255 to 32512. Any other bit
    // depth is read as 16-bit little-endian, and an odd trailing byte is ignored.
    if (bits == 8) {
        samples.reserve(bytes.size());
        for (char byte : bytes)
            samples.push_back(static_cast<std::int16_t>((static_cast<unsigned char>(byte) - 128) << 8));
    } else {
        samples.resize(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = qFromLittleEndian<std::int16_t>(bytes.constData() + 2 * i);
    }
    return samples;
}

QByteArray fromSamples(const Samples& samples, int bits) {
    QByteArray bytes;
    if (bits == 8) {
        bytes.resize(static_cast<qsizetype>(samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            bytes[i] = static_cast<char>((samples[i] >> 8) + 128);
    } else {
        bytes.resize(static_cast<qsizetype>(samples.size() * 2));
        for (size_t i = 0; i < samples.size(); ++i)
            qToLittleEndian(samples[i], bytes.data() + 2 * i);
    }
    return bytes;
}

Samples remix(const Samples& in, int from, int to) {
    if (from == to)
        return in;
    Samples out;
    // Two channels are averaged pair by pair, with the division truncating, so (1000, -3000) gives
    // -1000. Any other differing count is treated as mono and each sample is duplicated.
    if (from == 2) {
        out.reserve(in.size() / 2);
        for (size_t i = 0; i + 1 < in.size(); i += 2)
            out.push_back(static_cast<std::int16_t>((in[i] + in[i + 1]) / 2));
    } else {
        out.reserve(in.size() * 2);
        for (auto s : in)
            out.insert(out.end(), {s, s});
    }
    return out;
}

// PCM to PCM: sample size, channels and, through libsoxr, the rate.
class PcmStep final : public ConversionStep {
public:
    // The collector's unit is the input's blockAlign, so only whole frames reach the conversion.
    PcmStep(const WaveFormat& in, const WaveFormat& out) : in_(in), out_(out), collect_(in.blockAlign) {
        // A resampler is made only when the rates differ. It handles interleaved 16-bit samples on
        // both sides at medium quality. When there is no resampler, channels_ stays at 1 and is
        // unused.
        if (in.samplesPerSec != out.samplesPerSec) {
            const int channels = std::min(in.channels, out.channels);
            const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
            const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
            soxr_error_t error = nullptr;
            resampler_ =
                soxr_create(in.samplesPerSec, out.samplesPerSec, channels, &error, &io, &quality, nullptr);
            if (error)
                notPossible();
            channels_ = channels;
        }
    }
    ~PcmStep() override {
        if (resampler_)
            soxr_delete(resampler_);
    }

    QByteArray push(const QByteArray& input) override {
        Samples samples = toSamples(collect_.take(input), in_.bitsPerSample);
        if (resampler_) {
            // Resample at the smaller channel count, so downmixing happens before and upmixing after.
            samples = resample(remix(samples, in_.channels, channels_));
            samples = remix(samples, channels_, out_.channels);
        } else {
            samples = remix(samples, in_.channels, out_.channels);
        }
        return fromSamples(samples, out_.bitsPerSample);
    }

    QByteArray flush() override {
        if (!resampler_)
            return {};
        // A null input tells libsoxr the stream has ended; it then gives out its filter's tail.
        Samples tail;
        // Room for 4096 frames of channels_ samples each per drain call.
        Samples chunk(4096 * static_cast<size_t>(channels_));
        for (;;) {
            size_t made = 0;
            soxr_process(resampler_, nullptr, 0, nullptr, chunk.data(), 4096, &made);
            // Draining stops once libsoxr produces nothing more.
            if (made == 0)
                break;
            tail.insert(tail.end(), chunk.begin(),
                        chunk.begin() + static_cast<std::ptrdiff_t>(made * channels_));
        }
        return fromSamples(remix(tail, channels_, out_.channels), out_.bitsPerSample);
    }

private:
    Samples resample(const Samples& in) {
        const size_t frames = in.size() / channels_;
        Samples out;
        if (frames == 0)
            return out; // a null input would tell libsoxr the stream has ended
        // The output room is the rate ratio times the input plus a 64-frame margin. 1000 frames
        // from 44100 to 16000 Hz give 362 + 64 = 426 frames.
        const size_t room = frames * out_.samplesPerSec / in_.samplesPerSec + 64;
        size_t consumed = 0;
        // libsoxr may take only part of the input per call, so the rest is fed again until all
        // frames are used.
        while (consumed < frames) {
            Samples chunk(room * channels_);
            size_t used = 0, made = 0;
            soxr_process(resampler_, in.data() + consumed * channels_, frames - consumed, &used, chunk.data(),
                         room, &made);
            consumed += used;
            out.insert(out.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(made * channels_));
            // The loop stops when a call neither takes nor produces anything, so it cannot spin
            // forever.
            if (used == 0 && made == 0)
                break;
        }
        return out;
    }

    WaveFormat in_, out_;
    Collector collect_;
    soxr_t resampler_ = nullptr;
    int channels_ = 1;
};

class G711Encoder final : public ConversionStep {
public:
    // A 2-byte collector holds a lone odd byte until the next push; each whole sample becomes one
    // code byte.
    explicit G711Encoder(bool aLaw) : aLaw_(aLaw), collect_(2) {}
    QByteArray push(const QByteArray& input) override {
        const Samples samples = toSamples(collect_.take(input), 16);
        QByteArray out(static_cast<qsizetype>(samples.size()), '\0');
        for (size_t i = 0; i < samples.size(); ++i)
            out[i] =
                static_cast<char>(aLaw_ ? codec::linearToALaw(samples[i]) : codec::linearToMuLaw(samples[i]));
        return out;
    }

private:
    bool aLaw_;
    Collector collect_;
};

class G711Decoder final : public ConversionStep {
public:
    // Every byte is a complete code, so no collector is needed.
    explicit G711Decoder(bool aLaw) : aLaw_(aLaw) {}
    QByteArray push(const QByteArray& input) override {
        Samples samples(static_cast<size_t>(input.size()));
        for (qsizetype i = 0; i < input.size(); ++i) {
            const auto code = static_cast<std::uint8_t>(input[i]);
            samples[i] = aLaw_ ? codec::aLawToLinear(code) : codec::muLawToLinear(code);
        }
        return fromSamples(samples, 16);
    }

private:
    bool aLaw_;
};

class BlockEncoder final : public ConversionStep {
public:
    explicit BlockEncoder(const WaveFormat& format)
        : format_(format), collect_(format.samplesPerBlock() * format.channels * 2) {}
    QByteArray push(const QByteArray& input) override { return encode(collect_.take(input)); }
    // The padded partial block is encoded too, so the stream's last samples are not lost.
    QByteArray flush() override { return encode(collect_.rest()); }

private:
    QByteArray encode(const QByteArray& pcm) {
        const Samples samples = toSamples(pcm, 16);
        const size_t perBlock = static_cast<size_t>(format_.samplesPerBlock()) * format_.channels;
        QByteArray out;
        for (size_t at = 0; at + perBlock <= samples.size(); at += perBlock) {
            // Every tag other than GSM 6.10 is encoded as IMA ADPCM. gsm_ keeps its state across
            // blocks, which is why one step serves the whole stream.
            out += format_.tag == TagGsm610
                       ? gsm_.encodeBlock(samples.data() + at)
                       : codec::encodeImaBlock(samples.data() + at, format_.channels,
                                               format_.samplesPerBlock(), format_.blockAlign);
        }
        return out;
    }

    WaveFormat format_;
    Collector collect_;
    codec::Gsm610 gsm_;
};

class BlockDecoder final : public ConversionStep {
public:
    // Only whole blockAlign-sized blocks are decoded; a remainder waits for the next push.
    explicit BlockDecoder(const WaveFormat& format) : format_(format), collect_(format.blockAlign) {}
    QByteArray push(const QByteArray& input) override {
        const QByteArray blocks = collect_.take(input);
        Samples samples;
        for (qsizetype at = 0; at + format_.blockAlign <= blocks.size(); at += format_.blockAlign) {
            const char* block = blocks.constData() + at;
            const Samples decoded =
                format_.tag == TagGsm610
                    ? gsm_.decodeBlock(block)
                    : codec::decodeImaBlock(block, format_.channels, format_.samplesPerBlock());
            samples.insert(samples.end(), decoded.begin(), decoded.end());
        }
        return fromSamples(samples, 16);
    }

private:
    WaveFormat format_;
    Collector collect_;
    codec::Gsm610 gsm_;
};

class CopyStep final : public ConversionStep {
public:
    QByteArray push(const QByteArray& input) override { return input; }
};

// True when pcm is exactly 16-bit PCM at other's rate and channel count, which is the only PCM a
// codec step reads or writes.
bool isPcm16Of(const WaveFormat& pcm, const WaveFormat& other) {
    return pcm == WaveFormat::pcm(other.samplesPerSec, 16, other.channels);
}

// The order matters: identical formats copy; two PCM formats convert directly; 16-bit PCM next to
// a codec of the same rate and channels encodes or decodes; anything else throws. isDirect must
// accept exactly these same pairs.
std::unique_ptr<ConversionStep> makeStep(const WaveFormat& in, const WaveFormat& out) {
    if (in == out)
        return std::make_unique<CopyStep>();
    if (in.isPcm() && out.isPcm())
        return std::make_unique<PcmStep>(in, out);
    if (in.isPcm() && isPcm16Of(in, out)) {
        if (out.tag == TagALaw || out.tag == TagMuLaw)
            return std::make_unique<G711Encoder>(out.tag == TagALaw);
        return std::make_unique<BlockEncoder>(out);
    }
    if (out.isPcm() && isPcm16Of(out, in)) {
        if (in.tag == TagALaw || in.tag == TagMuLaw)
            return std::make_unique<G711Decoder>(in.tag == TagALaw);
        return std::make_unique<BlockDecoder>(in);
    }
    notPossible();
}

bool isDirect(const WaveFormat& in, const WaveFormat& out) {
    // Mirrors makeStep's accepted pairs, so a two-format plan never asks makeStep for a step it
    // would reject.
    return in == out || (in.isPcm() && out.isPcm()) || (in.isPcm() && isPcm16Of(in, out)) ||
           (out.isPcm() && isPcm16Of(out, in));
}

} // namespace

QList<WaveFormat> planConversion(const WaveFormat& in, const WaveFormat& out) {
    if (!in.isSupported() || !out.isSupported())
        notPossible();
    if (isDirect(in, out))
        return {in, out};
    // A codec end is reached through its PCM suggestion. Codec A to codec B gives [A, pcm(A),
    // pcm(B), B]; PCM to a codec gives [in, pcm(out), out].
    QList<WaveFormat> formats{in};
    if (!in.isPcm())
        formats << pcmSuggestion(in);
    // When both codecs share a PCM suggestion, it is added once; adding it twice would put a
    // needless copy step in the chain.
    if (!out.isPcm() && formats.last() != pcmSuggestion(out))
        formats << pcmSuggestion(out);
    formats << out;
    return formats;
}

ConversionChain::ConversionChain(const WaveFormat& in, const WaveFormat& out)
    : formats_(planConversion(in, out)) {
    // One step per adjacent pair, so n formats give n-1 steps.
    for (qsizetype i = 0; i + 1 < formats_.size(); ++i)
        steps_.push_back(makeStep(formats_[i], formats_[i + 1]));
}

ConversionChain::~ConversionChain() = default;

QByteArray ConversionChain::push(const QByteArray& input) {
    // Any step may hold back a partial unit, so a push can come out empty even when the input was
    // not.
    QByteArray data = input;
    for (auto& step : steps_)
        data = step->push(data);
    return data;
}

QByteArray ConversionChain::flush() {
    // Each step's tail passes through the steps after it before they give out their own.
    QByteArray data;
    // Step k receives everything earlier steps flushed, then appends its own tail. With two steps,
    // step 2 gets step 1's tail pushed through before flushing itself. The first step is pushed an
    // empty array, which yields nothing.
    for (auto& step : steps_) {
        data = step->push(data);
        data += step->flush();
    }
    return data;
}

} // namespace audio
