/*
 * Checks the RIFF/WAVE writer and reader against exact byte layouts and against each other. The
 * writer rows build a file in a memory buffer and compare every header field at its fixed offset.
 * They then read the same buffer back through RiffWaveReader and its data stream. The speech
 * export test writes a tone through WaveFileStream and reads it back with ReadAudioFile, checking
 * rate, length and pitch. The reader rows are built by hand with the helpers below: every
 * malformed row must throw the one UserError text, and every accepted row must yield the 8 kHz
 * 16-bit mono format and the expected data length.
 */
#include "core/UserError.h"
#include "core/audio/AudioFileReader.h"
#include "core/audio/RiffWave.h"
#include "core/speech/WaveFileStream.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace audio;

namespace {

// Returns four bytes holding value in little-endian order, the byte order of every RIFF size
// field.
QByteArray dword(std::uint32_t value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Lays out one RIFF chunk: id, unpadded body size, body, and a zero pad byte when the size is odd.
// For example, "xyz" gives 4+4+3+1 = 12 bytes while its size field says 3.
QByteArray chunk(const QByteArray& id, const QByteArray& body) {
    return id + dword(body.size()) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// Wraps the chunks in a RIFF header whose size field counts the 4-byte form id plus the chunks,
// but not the first 8 bytes. Both ids can be overridden to build rows the reader must refuse or
// accept.
QByteArray riff(const QByteArray& chunks, const QByteArray& riffId = "RIFF",
                const QByteArray& waveId = "WAVE") {
    return riffId + dword(4 + chunks.size()) + waveId + chunks;
}

// This 16-byte PCM format body is what every reader row expects back; the size rows trim it or
// extend it around this length.
const QByteArray kFormat = WaveFormat::pcm(8000, 16, 1).toBytes();

} // namespace

class RiffWaveTest : public QObject {
    Q_OBJECT
private slots:
    void writerProducesExactLayout_data() {
        QTest::addColumn<WaveFormat>("format");
        QTest::addColumn<int>("formatSize");
        QTest::addColumn<int>("dataSize");
        QTest::newRow("pcm") << WaveFormat::pcm(11025, 8, 2) << 16 << 22050;
        QTest::newRow("gsm") << WaveFormat::gsm610(8000) << 20 << 650;
        // 101 is odd, so the file carries one pad byte after the data while the data size field
        // still says 101.
        QTest::newRow("odd data") << WaveFormat::pcm(8000, 8, 1) << 16 << 101;
    }
    void writerProducesExactLayout() {
        QFETCH(WaveFormat, format);
        QFETCH(int, formatSize);
        QFETCH(int, dataSize);
        QBuffer file;
        file.open(QIODevice::ReadWrite);
        {
            RiffWaveWriter writer(file);
            writer.setFormat(format);
            // The data is split over two appends with an empty append between them, so the size
            // fields must sum several calls: for 101, that is 68 bytes of 'a' then 33 of 'b'.
            writer.append(QByteArray(dataSize - dataSize / 3, 'a'));
            writer.append({});
            writer.append(QByteArray(dataSize / 3, 'b'));
        }
        // The buffer is read only after the writer's scope has ended; the checks below rely on the
        // header being complete at that point.
        const QByteArray bytes = file.data();
        const int padded = dataSize + dataSize % 2;
        // The total is 12 bytes of RIFF header, 8 of fmt chunk header, the format body, 8 of data
        // chunk header and the padded data; for the odd row that is 12+8+16+8+102 = 146.
        QCOMPARE(bytes.size(), 12 + 8 + formatSize + 8 + padded);
        QCOMPARE(bytes.left(4), "RIFF");
        // The RIFF size excludes the 'RIFF' id and the size field itself, hence the file size
        // minus 8.
        QCOMPARE(qFromLittleEndian<std::uint32_t>(bytes.constData() + 4), std::uint32_t(bytes.size() - 8));
        QCOMPARE(bytes.mid(8, 8), "WAVEfmt ");
        // Offset 16 holds the fmt size field and offset 20 starts the format body; the data chunk
        // header follows the body at 20+formatSize.
        QCOMPARE(qFromLittleEndian<std::uint32_t>(bytes.constData() + 16), std::uint32_t(formatSize));
        QCOMPARE(bytes.mid(20, formatSize), format.toBytes());
        QCOMPARE(bytes.mid(20 + formatSize, 4), "data");
        QCOMPARE(qFromLittleEndian<std::uint32_t>(bytes.constData() + 24 + formatSize),
                 std::uint32_t(dataSize));

        RiffWaveReader reader(file);
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.dataSize(), dataSize);
        DataStream data = reader.dataStream();
        // Asking for 10 more bytes than exist returns only the data, ending in 'b', so the pad
        // byte is not part of the stream.
        QCOMPARE(data.read(dataSize + 10).right(1), "b");
        QCOMPARE(data.remaining(), 0);
    }

    void writerWithoutDataLeavesEmptyFile() {
        QBuffer file;
        file.open(QIODevice::ReadWrite);
        { RiffWaveWriter writer(file); }
        // With no format and no data, the writer leaves the device untouched instead of writing a
        // header.
        QVERIFY(file.data().isEmpty());
    }

    // The speech export writes through the same writer; libsndfile, which we did not write, reads it.
    void speechExportFileIsAWaveFile_data() {
        QTest::addColumn<int>("samples"); // 16 kHz input
        QTest::newRow("empty text") << 0;
        QTest::newRow("odd length") << 8001;
    }
    void speechExportFileIsAWaveFile() {
        QFETCH(int, samples);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("speech.wav"));
        std::vector<std::int16_t> tone(static_cast<size_t>(samples));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::int16_t(8000 * std::sin(2 * M_PI * 500 * double(i) / 16000));
        WaveFileStream stream;
        stream.open(name);
        stream.write(tone.data(), tone.size(), 16000);
        stream.close();

        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.left(4), "RIFF");
        // The exported file is PCM 32 kHz 8-bit mono, so its format body must equal that one byte
        // for byte.
        QCOMPARE(bytes.mid(20, 16), WaveFormat::pcm(32000, 8, 1).toBytes());
        // With a 16-byte format body the header is 44 bytes, so the data size at offset 40 must
        // cover exactly the rest of the file.
        QCOMPARE(qFromLittleEndian<std::uint32_t>(bytes.constData() + 40), std::uint32_t(bytes.size() - 44));
        QCOMPARE(bytes.size() % 2, 0);
        const practice::AudioClip clip = ReadAudioFile(name);
        QCOMPARE(clip.sampleRate, 32000);
        // Doubling the rate doubles the sample count, to within one sample; 8001 inputs give about
        // 16002.
        QVERIFY(std::abs(qsizetype(clip.samples.size()) - 2 * samples) <= 1);
        if (samples > 0) {
            int crossings = 0;
            for (size_t i = 1; i < clip.samples.size(); ++i)
                crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
            // Each cycle crosses zero twice, so crossings / 2 divided by the duration in seconds
            // is the frequency. For example, 8001 samples last about 0.5 s and should show about
            // 500 crossings, which gives 500 Hz within 5.
            QVERIFY(std::abs(crossings / 2.0 / (double(samples) / 16000) - 500) < 5);
        }
    }

    void readerRefuses_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray data = chunk("data", "abcd");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not riff") << riff(chunk("fmt ", kFormat) + data, "RIFX");
        // The RIFF size field is 0 although chunks follow it.
        QTest::newRow("zero riff size")
            << QByteArray("RIFF" + dword(0) + "WAVE" + chunk("fmt ", kFormat) + data);
        QTest::newRow("not wave") << riff(chunk("fmt ", kFormat) + data, "RIFF", "AVI ");
        QTest::newRow("no format") << riff(data);
        QTest::newRow("no data") << riff(chunk("fmt ", kFormat));
        QTest::newRow("format too short") << riff(chunk("fmt ", kFormat.left(14)) + data);
        // 16 + 498 = 514 bytes is just over the 512-byte limit; the accept rows allow exactly 512.
        QTest::newRow("format over 512") << riff(chunk("fmt ", kFormat + QByteArray(498, '\0')) + data);
        // The header declares 100 bytes but the file ends two bytes into the form id.
        QTest::newRow("cut in header") << QByteArray("RIFF" + dword(100) + "WA");
    }
    void readerRefuses() {
        QFETCH(QByteArray, bytes);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        try {
            RiffWaveReader reader(file);
            // This line is reached only if the constructor did not throw.
            QFAIL("accepted");
        } catch (const UserError& error) {
            // Every refusal gives the same message, whatever the cause.
            QCOMPARE(error.text(), u"Invalid file format."_qs);
        }
    }

    void readerAccepts_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("dataSize");
        QTest::newRow("names in any case")
            << riff(chunk("FMT ", kFormat) + chunk("Data", "abcd"), "riff", "wave") << qint64(4);
        // The body "xyz" is padded to 4 bytes, so the reader must skip size plus pad to reach the
        // format chunk; the fact chunk must be skipped as well.
        QTest::newRow("other chunks skipped, odd one padded")
            << riff(chunk("LIST", "xyz") + chunk("fmt ", kFormat) + chunk("fact", "1234") +
                    chunk("data", "abcdef"))
            << qint64(6);
        QTest::newRow("format of exactly 512")
            << riff(chunk("fmt ", kFormat + QByteArray(496, '\0')) + chunk("data", "ab")) << qint64(2);
        // The data chunk claims 1000 bytes but only 3 follow; the reader reports the 3 that exist.
        QTest::newRow("data cut off")
            << QByteArray(riff(chunk("fmt ", kFormat)) + "data" + dword(1000) + "abc") << qint64(3);
        QTest::newRow("empty data") << riff(chunk("fmt ", kFormat) + chunk("data", "")) << qint64(0);
    }
    void readerAccepts() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, dataSize);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        RiffWaveReader reader(file);
        QCOMPARE(reader.format(), WaveFormat::pcm(8000, 16, 1));
        QCOMPARE(reader.dataSize(), dataSize);
        // The stream must deliver exactly dataSize bytes.
        QCOMPARE(reader.dataStream().read(dataSize).size(), dataSize);
    }
};

QTEST_GUILESS_MAIN(RiffWaveTest)
#include "tst_riffwave.moc"
