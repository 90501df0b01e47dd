/*
 * Writes and reads RIFF WAVE files on a QIODevice. The writer puts a header with zero sizes in
 * front of the first data block. When finished, it seeks back to fill in the RIFF and data sizes,
 * so its device must be seekable. The reader walks the chunk list once, in its constructor, to
 * find the format and the data chunk. DataStream then reads inside that data chunk and seeks
 * before every read, so other users of the device may move its position in between.
 */
#include "RiffWave.h"

#include "core/UserError.h"

#include <QIODevice>
#include <QtEndian>

namespace audio {

namespace {

// A larger "fmt " chunk is refused before any of it is read.
constexpr qint64 kMaxFormatChunk = 512;

// Four bytes, least significant first, as every RIFF size field is stored.
QByteArray dword(std::uint32_t value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

[[noreturn]] void invalid() {
    throw UserError(QStringLiteral("Invalid file format."));
}

// Chunk ids match only at exactly four bytes and without regard to case, so "riff" or "Data" are
// accepted too.
bool sameId(const QByteArray& id, const char* name) {
    return id.size() == 4 && id.compare(QByteArrayView(name, 4), Qt::CaseInsensitive) == 0;
}

} // namespace

// Writes the sizes if finish was not called, so a writer going out of scope still leaves a
// complete file.
RiffWaveWriter::~RiffWaveWriter() {
    finish();
}

void RiffWaveWriter::writeHeader() {
    // Once the header is written, later format changes no longer reach the file.
    if (started_ || finished_)
        return;
    const QByteArray fmt = format_.toBytes();
    // Both size fields start as zero and are filled by finish. With a 16-byte PCM format, the data
    // size field sits 40 bytes after start_ and the sound begins at 44.
    QByteArray header = "RIFF" + dword(0) + "WAVE" + "fmt " + dword(fmt.size()) + fmt + "data";
    start_ = device_.pos();
    sizesAt_ = start_ + header.size();
    header += dword(0);
    device_.write(header);
    started_ = true;
}

void RiffWaveWriter::append(const QByteArray& block) {
    if (block.isEmpty() || finished_)
        return;
    writeHeader();
    device_.write(block);
    dataSize_ += block.size();
}

// A writer that never wrote its header stays unfinished, so a later append still writes a full
// file.
void RiffWaveWriter::finish() {
    if (finished_ || !started_)
        return;
    finished_ = true;
    // The pad byte is not counted in the data size.
    if (dataSize_ % 2)
        device_.write(QByteArray(1, '\0')); // chunks end on a word boundary
    const qint64 end = device_.pos();
    device_.seek(start_ + 4);
    // The RIFF size counts everything after its own field. With a 44-byte header, 3 data bytes and
    // the pad byte, end - start_ is 48 and 40 is written.
    device_.write(dword(static_cast<std::uint32_t>(end - start_ - 8)));
    device_.seek(sizesAt_);
    device_.write(dword(static_cast<std::uint32_t>(dataSize_)));
    // Leaves the device after the last byte, as appending would have.
    device_.seek(end);
}

QByteArray DataStream::read(qint64 count) {
    // A negative count reads nothing, and a count past the chunk is cut to what remains.
    count = std::clamp<qint64>(count, 0, remaining());
    if (count == 0 || !device_.seek(offset_ + position_))
        return {};
    QByteArray bytes = device_.read(count);
    position_ += bytes.size();
    if (bytes.size() < count)
        position_ = size_; // the file shrank under us: treat the rest as gone
    return bytes;
}

RiffWaveReader::RiffWaveReader(QIODevice& device) : device_(device) {
    const qint64 fileEnd = device.size();
    device.seek(0);
    const QByteArray header = device.read(12);
    // A RIFF size of zero is refused even when the chunks after it are intact.
    if (header.size() < 12 || !sameId(header.left(4), "RIFF") ||
        qFromLittleEndian<std::uint32_t>(header.constData() + 4) == 0 || !sameId(header.mid(8, 4), "WAVE"))
        invalid();

    bool haveFormat = false, haveData = false;
    qint64 at = 12;
    // Stops as soon as both chunks are known, so chunks after them are never examined.
    while (!(haveFormat && haveData) && at + 8 <= fileEnd) {
        device.seek(at);
        const QByteArray chunk = device.read(8);
        if (chunk.size() < 8)
            break;
        const qint64 size = qFromLittleEndian<std::uint32_t>(chunk.constData() + 4);
        const qint64 body = at + 8;
        if (sameId(chunk.left(4), "fmt ")) {
            if (size > kMaxFormatChunk)
                invalid();
            const auto format = WaveFormat::fromBytes(device.read(size));
            if (!format)
                invalid();
            format_ = *format;
            haveFormat = true;
        } else if (sameId(chunk.left(4), "data")) {
            // A data size beyond the end of the file (a cut-off recording) means what is there.
            dataOffset_ = body;
            // Clamped to the file's end: a data size of 1000 whose body starts at 44 in a 500-byte
            // file reads as 456.
            dataSize_ = std::clamp<qint64>(size, 0, fileEnd - body);
            haveData = true;
        }
        // Bodies are padded to even length, so a 7-byte chunk at 100 sends the walk to 116;
        // unknown chunks are skipped this way.
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData)
        invalid();
}

} // namespace audio
