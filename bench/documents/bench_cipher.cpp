// EncryptLine and DecryptLine on 1 MB against OpenSSL's DES-ECB doing the same work on the
// same bytes (zero-filled last block, uppercase hex out; hex in for the decryption).
#include "core/documents/LineCipher.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <openssl/des.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr int kRounds = 5;

// Runs one 8-byte block through OpenSSL's single-block DES in the given direction, copying in and
// out through DES_cblock buffers because that is the type DES_ecb_encrypt takes.
void crypt(const char* from, char* to, DES_key_schedule& schedule, int direction) {
    DES_cblock in;
    DES_cblock out;
    std::memcpy(in, from, 8);
    DES_ecb_encrypt(&in, &out, &schedule, direction);
    std::memcpy(to, out, 8);
}

QByteArray opensslEncrypt(const QByteArray& text, DES_key_schedule& schedule) {
    QByteArray padded = text;
    // Zero-fills up to a multiple of 8. For example, 13 bytes get (8 - 5) % 8 = 3 zeros, while 16
    // bytes get (8 - 0) % 8 = 0; the outer % 8 keeps a whole last block from gaining 8 more.
    padded.append(QByteArray((8 - text.size() % 8) % 8, '\0'));
    QByteArray cipher(padded.size(), '\0');
    for (qsizetype at = 0; at < padded.size(); at += 8)
        crypt(padded.constData() + at, cipher.data() + at, schedule, DES_ENCRYPT);
    // Uppercase hex, so that main can compare the result byte for byte with EncryptLine's.
    return cipher.toHex().toUpper();
}

QByteArray opensslDecrypt(const QByteArray& line, DES_key_schedule& schedule) {
    const QByteArray cipher = QByteArray::fromHex(line);
    QByteArray plain(cipher.size(), '\0');
    // The at + 8 <= size test drops a trailing partial block: 20 bytes of cipher decrypt only the
    // first 16.
    for (qsizetype at = 0; at + 8 <= cipher.size(); at += 8)
        crypt(cipher.constData() + at, plain.data() + at, schedule, DES_DECRYPT);
    // Strips the zero fill. A plain text ending in zero bytes would lose those too, which is why
    // main's text holds none.
    while (!plain.isEmpty() && plain.back() == '\0')
        plain.chop(1);
    return plain;
}

// Best of several rounds, in milliseconds.
double best(const std::function<void()>& work) {
    double fastest = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        fastest = std::min(fastest, clock.nsecsElapsed() / 1e6);
    }
    return fastest;
}

} // namespace

int main() {
    QTextStream out(stdout);
    // 1 << 20 bytes, filled from a fixed seed, so every run measures the same input.
    QByteArray text(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(20261211);
    for (char& c : text)
        c = char(1 + random.bounded(255)); // no NUL: a decrypted line ends at its first zero byte
    const QByteArray keyString = QByteArrayLiteral("qomax");

    // The key MakeCipherKey folds from the string is given to OpenSSL as well, so both sides
    // should encrypt with the same key; the comparison below checks that they do.
    const CipherKey folded = MakeCipherKey(keyString);
    DES_cblock key;
    std::copy(folded.begin(), folded.end(), key);
    DES_key_schedule schedule;
    // The unchecked call skips parity and weak-key checks, which a folded key need not pass.
    DES_set_key_unchecked(&key, &schedule);

    QByteArray ours;
    QByteArray theirs;
    const double encryptOurs = best([&] { ours = EncryptLine(text, keyString); });
    const double encryptTheirs = best([&] { theirs = opensslEncrypt(text, schedule); });
    // Both decryptions below take ours as input, so it must first match OpenSSL's output.
    if (ours != theirs) {
        out << "cipher texts differ\n";
        return 1;
    }
    QByteArray plainOurs;
    QByteArray plainTheirs;
    const double decryptOurs = best([&] { plainOurs = DecryptLine(ours, keyString); });
    const double decryptTheirs = best([&] { plainTheirs = opensslDecrypt(ours, schedule); });
    if (plainOurs != text || plainTheirs != text) {
        out << "decrypted texts differ\n";
        return 1;
    }

    // Sizes count 1 << 20 bytes as 1 MB, so this text is 1.0.
    const double mb = text.size() / double(1 << 20);
    out << "EncryptLine: " << encryptOurs << " ms (" << mb / (encryptOurs / 1000)
        << " MB/s), OpenSSL: " << encryptTheirs << " ms\n";
    out << "DecryptLine: " << decryptOurs << " ms (" << mb / (decryptOurs / 1000)
        << " MB/s), OpenSSL: " << decryptTheirs << " ms\n";
    out << "ratio to OpenSSL DES-ECB: encrypt " << encryptOurs / encryptTheirs << ", decrypt "
        << decryptOurs / decryptTheirs << Qt::endl;
    return 0;
}
