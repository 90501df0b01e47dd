/*
 * Checks WaveFormat header bytes and descriptions, the format lists planConversion returns, and
 * ConversionChain on generated 16-bit sine tones. Tones are pushed through chains in uneven pieces
 * by convert, then decoded back and judged by relative RMS error and zero-crossing pitch. Plans
 * list both endpoints and meet in 16-bit PCM. flush is checked for padding the last block and
 * draining the resampler, so the end of a stream comes back whole.
 */
#include "core/UserError.h"
#include "core/audio/ConversionChain.h"
#include "core/audio/WaveFormat.h"

#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace audio;

namespace {

// Builds interleaved little-endian 16-bit PCM with the same sample on every channel. An amplitude
// of 0.5 peaks near 16383.
QByteArray tone(double frequency, int rate, int channels, double seconds, double amplitude = 0.5) {
    const int frames = static_cast<int>(rate * seconds);
    QByteArray bytes(frames * channels * 2, '\0');
    for (int i = 0; i < frames; ++i) {
        const auto s =
            static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * M_PI * frequency * i / rate));
        for (int c = 0; c < channels; ++c)
            qToLittleEndian(s, bytes.data() + (i * channels + c) * 2);
    }
    return bytes;
}

// Maps 16-bit samples to doubles in [-1, 1) by dividing by 32768.
std::vector<double> samplesOf(const QByteArray& pcm16) {
    std::vector<double> out(pcm16.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<std::int16_t>(pcm16.constData() + 2 * i) / 32768.0;
    return out;
}

// A sine crosses zero twice per cycle, so 880 crossings over one second read as 440 Hz.
double zeroCrossingFrequency(const std::vector<double>& s, int rate) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings / 2.0 / (double(s.size()) / rate);
}

// Pushes in uneven pieces, as buffers arrive from a device.
QByteArray convert(ConversionChain& chain, const QByteArray& input) {
    QByteArray out;
    // Pieces run 1001, 1007, 1049 and so on, always between 2 and 3002 bytes. Odd sizes split
    // 16-bit samples across pushes, so the chain must carry partial samples over.
    for (qsizetype at = 0, piece = 1001; at < input.size(); at += piece, piece = piece * 7 % 3001 + 2)
        out += chain.push(input.mid(at, piece));
    return out;
}

} // namespace

class AudioFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void formatStructure_data() {
        QTest::addColumn<WaveFormat>("format");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("description");
        // Sizes follow the WAVEFORMATEX layout: 16 for plain PCM, 18 with the extra-size field,
        // and 20 with two extra bytes.
        QTest::newRow("pcm initial") << WaveFormat::pcm(11025, 8, 2) << 16
                                     << u"PCM: 11.025 kHz, 8 位, 立体声"_qs;
        QTest::newRow("pcm 16 mono") << WaveFormat::pcm(44100, 16, 1) << 16
                                     << u"PCM: 44.100 kHz, 16 位, 单声道"_qs;
        QTest::newRow("a-law") << WaveFormat::aLaw(8000, 1) << 18
                               << u"CCITT A-Law: 8.000 kHz, 8 位, 单声道"_qs;
        QTest::newRow("u-law") << WaveFormat::muLaw(22050, 2) << 18
                               << u"CCITT u-Law: 22.050 kHz, 8 位, 立体声"_qs;
        QTest::newRow("ima") << WaveFormat::imaAdpcm(11025, 1) << 20
                             << u"IMA ADPCM: 11.025 kHz, 4 位, 单声道"_qs;
        // GSM 6.10 shows bytes per second in place of a bit depth: 65-byte blocks of 320 samples
        // at 8000 Hz give 1625.
        QTest::newRow("gsm") << WaveFormat::gsm610(8000) << 20
                             << u"GSM 6.10: 8.000 kHz, 1625 字节/秒, 单声道"_qs;
    }
    void formatStructure() {
        QFETCH(WaveFormat, format);
        QFETCH(int, size);
        QFETCH(QString, description);
        const QByteArray bytes = format.toBytes();
        QCOMPARE(bytes.size(), size);
        // The bytes must read back to an equal format, so every field survives the round trip.
        QCOMPARE(WaveFormat::fromBytes(bytes), format);
        QCOMPARE(format.description(), description);
        QVERIFY(format.isSupported());
    }

    void knownLayouts() {
        // 11025 frames a second, one byte per sample on two channels, gives 22050 bytes a second.
        QCOMPARE(WaveFormat::pcm(11025, 8, 2).avgBytesPerSec, 22050u);
        const WaveFormat ima = WaveFormat::imaAdpcm(11025, 1);
        QCOMPARE(ima.blockAlign, 256);
        // A 256-byte mono block holds a 4-byte header carrying one sample, plus 252 bytes at two
        // 4-bit samples each: 1 + 504 = 505.
        QCOMPARE(ima.samplesPerBlock(), 505);
        QCOMPARE(qFromLittleEndian<std::uint16_t>(ima.extra.constData()), 505);
        // 11025 × 256 / 505 is 5588.9, truncated to 5588.
        QCOMPARE(ima.avgBytesPerSec, 5588u);
    }

    void unknownFormatHasNoDescriptionAndNoConversion() {
        // 24-bit PCM has no description here, and no PCM suggestion can be made for it.
        WaveFormat odd = WaveFormat::pcm(11025, 24, 1);
        QVERIFY(odd.description().isEmpty());
        QVERIFY_THROWS_EXCEPTION(UserError, pcmSuggestion(odd));
        odd.tag = 0x0055; // MPEG layer 3
        QVERIFY(odd.name().isEmpty());
        try {
            ConversionChain chain(odd, WaveFormat::pcm(11025, 16, 1));
            QFAIL("no conversion expected");
        } catch (const UserError& error) {
            // The constructor checks the pair of formats up front and throws this exact text.
            QCOMPARE(error.text(), u"Conversion not possible."_qs);
        }
    }

    void chooserOffersOnlyWhatItCanConvert() {
        for (auto tag : chooserTags())
            for (const WaveFormat& format : chooserFormats(tag)) {
                QVERIFY2(format.isSupported(), qPrintable(format.description()));
                // A plan lists its endpoints, so a size of 2 means the format converts straight
                // from its suggested PCM.
                QCOMPARE(planConversion(pcmSuggestion(format), format).size(), 2);
            }
    }

    void plans_data() {
        QTest::addColumn<WaveFormat>("in");
        QTest::addColumn<WaveFormat>("out");
        QTest::addColumn<QList<WaveFormat>>("formats");
        const auto p = &WaveFormat::pcm;
        // PCM to PCM needs no intermediate, even when rate, depth and channels all change.
        QTest::newRow("pcm to pcm") << p(11025, 8, 2) << p(44100, 16, 1)
                                    << QList{p(11025, 8, 2), p(44100, 16, 1)};
        QTest::newRow("decode") << WaveFormat::gsm610(8000) << p(8000, 16, 1)
                                << QList{WaveFormat::gsm610(8000), p(8000, 16, 1)};
        // Encoding goes through 16-bit PCM at the target's rate and channels before the codec.
        QTest::newRow("encode via one pcm")
            << p(11025, 8, 2) << WaveFormat::gsm610(8000)
            << QList{p(11025, 8, 2), p(8000, 16, 1), WaveFormat::gsm610(8000)};
        QTest::newRow("decode via one pcm")
            << WaveFormat::aLaw(8000, 1) << p(8000, 8, 1)
            << QList{WaveFormat::aLaw(8000, 1), p(8000, 16, 1), p(8000, 8, 1)};
        // Changing both codec and layout takes two PCM stages: one at the source's rate and
        // channels, one at the target's.
        QTest::newRow("two intermediates") << WaveFormat::imaAdpcm(22050, 2) << WaveFormat::muLaw(8000, 1)
                                           << QList{WaveFormat::imaAdpcm(22050, 2), p(22050, 16, 2),
                                                    p(8000, 16, 1), WaveFormat::muLaw(8000, 1)};
        // Two compressed formats at the same rate still meet in 16-bit PCM.
        QTest::newRow("compressed same rate")
            << WaveFormat::aLaw(8000, 1) << WaveFormat::gsm610(8000)
            << QList{WaveFormat::aLaw(8000, 1), p(8000, 16, 1), WaveFormat::gsm610(8000)};
    }
    void plans() {
        QFETCH(WaveFormat, in);
        QFETCH(WaveFormat, out);
        QFETCH(QList<WaveFormat>, formats);
        QCOMPARE(planConversion(in, out), formats);
    }

    // Encode then decode a tone: the error stays within what each codec is known to lose,
    // and the tone keeps its pitch.
    void roundTrips_data() {
        QTest::addColumn<WaveFormat>("format");
        QTest::addColumn<double>("maxRmsError");
        QTest::newRow("pcm 8 bit") << WaveFormat::pcm(8000, 8, 1) << 0.02;
        QTest::newRow("a-law") << WaveFormat::aLaw(8000, 1) << 0.02;
        QTest::newRow("u-law stereo") << WaveFormat::muLaw(11025, 2) << 0.02;
        QTest::newRow("ima adpcm") << WaveFormat::imaAdpcm(11025, 1) << 0.03;
        QTest::newRow("ima adpcm stereo") << WaveFormat::imaAdpcm(22050, 2) << 0.03;
        QTest::newRow("gsm 6.10") << WaveFormat::gsm610(8000) << 0.25;
    }
    void roundTrips() {
        QFETCH(WaveFormat, format);
        QFETCH(double, maxRmsError);
        // The PCM side shares the codec's rate and channels, so the chains only encode and decode.
        const WaveFormat pcm = WaveFormat::pcm(format.samplesPerSec, 16, format.channels);
        const QByteArray input = tone(440, static_cast<int>(format.samplesPerSec), format.channels, 1.0);
        ConversionChain encoder(pcm, format);
        ConversionChain decoder(format, pcm);
        const QByteArray encoded = convert(encoder, input);
        // Without a flush, the encoder gives out only whole blocks.
        QCOMPARE(encoded.size() % format.blockAlign, 0);
        const QByteArray decoded = convert(decoder, encoded);
        // Without a flush the last partial block is not decoded, but more than 90 percent of the
        // input must come back.
        QVERIFY(decoded.size() > input.size() * 9 / 10);

        const auto original = samplesOf(input);
        const auto result = samplesOf(decoded);
        double error = 0, signal = 0;
        const size_t skip = 400 * format.channels; // codecs settle during their first frames
        for (size_t i = skip; i < result.size(); ++i) {
            error += (result[i] - original[i]) * (result[i] - original[i]);
            signal += original[i] * original[i];
        }
        // The error is relative: the RMS of the difference over the RMS of the tone, with the
        // shared sample count cancelling out.
        const double rms =
            std::sqrt(error / (result.size() - skip)) / std::sqrt(signal / (result.size() - skip));
        QVERIFY2(rms < maxRmsError, qPrintable(QString::number(rms)));
        std::vector<double> left;
        // Only the first channel is taken for pitch, since every channel carries the same tone.
        for (size_t i = 0; i < result.size(); i += format.channels)
            left.push_back(result[i]);
        QVERIFY(std::abs(zeroCrossingFrequency(left, static_cast<int>(format.samplesPerSec)) - 440) < 10);
    }

    // At the end of a stream nothing stays behind: the last partial block is padded to a whole one
    // and the resampler gives out its tail, so the sound comes back whole.
    void flushKeepsTheEnd_data() {
        QTest::addColumn<WaveFormat>("in");
        QTest::addColumn<WaveFormat>("out");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("slack"); // frames the output may have beyond the input's length
        const auto p = WaveFormat::pcm;
        QTest::newRow("ima adpcm") << p(11025, 16, 1) << WaveFormat::imaAdpcm(11025, 1) << 8000 << 505;
        QTest::newRow("ima adpcm stereo")
            << p(22050, 16, 2) << WaveFormat::imaAdpcm(22050, 2) << 8000 << 1017;
        QTest::newRow("gsm 6.10") << p(8000, 16, 1) << WaveFormat::gsm610(8000) << 8000 << 320;
        QTest::newRow("resampled") << p(11025, 16, 2) << p(8000, 8, 1) << 11025 << 2;
        QTest::newRow("resampled then encoded")
            << p(44100, 16, 2) << WaveFormat::imaAdpcm(11025, 1) << 44100 << 505;
    }
    void flushKeepsTheEnd() {
        QFETCH(WaveFormat, in);
        QFETCH(WaveFormat, out);
        QFETCH(int, frames);
        QFETCH(int, slack);
        ConversionChain encoder(in, out);
        QByteArray encoded = convert(
            encoder, tone(440, int(in.samplesPerSec), in.channels, frames / double(in.samplesPerSec)));
        // flush pads the last partial block, so the total is still whole blocks, and a second
        // flush has nothing left.
        encoded += encoder.flush();
        QCOMPARE(encoded.size() % out.blockAlign, 0);
        QVERIFY(encoder.flush().isEmpty());

        const WaveFormat pcm = WaveFormat::pcm(out.samplesPerSec, 16, out.channels);
        ConversionChain decoder(out, pcm);
        const QByteArray decoded = convert(decoder, encoded) + decoder.flush();
        // Expected frames scale by the rate ratio: 44100 frames at 44100 Hz converted to 11025 Hz
        // give 11025.
        const qint64 expected = qint64(frames) * out.samplesPerSec / in.samplesPerSec;
        // The decoded PCM is 16-bit, so each frame takes two bytes per channel.
        const qint64 got = decoded.size() / (2 * out.channels);
        // Padding may add up to a block of frames: 505 for mono IMA at 11025 Hz and 320 for GSM.
        QVERIFY2(got >= expected - 1 && got <= expected + slack,
                 qPrintable(QStringLiteral("%1 frames for %2").arg(got).arg(expected)));
    }

    void resamplingKeepsPitch() {
        ConversionChain chain(WaveFormat::pcm(11025, 16, 2), WaveFormat::pcm(8000, 8, 1));
        QByteArray out = convert(chain, tone(440, 11025, 2, 2.0));
        // Two seconds at 8000 Hz, one byte per mono frame, comes to 16000 bytes.
        QVERIFY2(std::abs(out.size() - 16000) < 800, // the resampler keeps its filter delay
                 qPrintable(QString::number(out.size())));
        // Widening to 16-bit at the same rate lets samplesOf read the result.
        ConversionChain widen(WaveFormat::pcm(8000, 8, 1), WaveFormat::pcm(8000, 16, 1));
        const auto samples = samplesOf(widen.push(out));
        // Skipping 500 samples keeps the resampler's start from counting toward the pitch.
        QVERIFY(std::abs(zeroCrossingFrequency({samples.begin() + 500, samples.end()}, 8000) - 440) < 10);
    }
};

QTEST_GUILESS_MAIN(AudioFormatsTest)
#include "tst_audioformats.moc"
