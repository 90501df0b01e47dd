/*
 * Checks the line cipher in two ways. DesBlock is tested on single 64-bit blocks against fixed
 * key, plain and cipher triples in both directions. EncryptLine and DecryptLine are tested against
 * a reference built from OpenSSL's DES in ECB mode. A line is the text padded with zero bytes to
 * whole 8-byte blocks, at least one, encrypted with the key MakeCipherKey folds from the key
 * string, and written as uppercase hex. Further tests pin the folding, the line length, the cut at
 * a zero byte, the rejection of bad lines and that truncated input does not crash.
 */
#include "core/documents/LineCipher.h"

#include <QRandomGenerator>
#include <QTest>

#include <openssl/des.h>

#include <cstring>

namespace {

// OpenSSL's DES in ECB mode over zero-filled blocks, written as uppercase hex.
QByteArray opensslLine(const QByteArray& text, const QByteArray& keyString) {
    // The module's own folding is used, so only block encryption, padding and hex form are
    // compared with OpenSSL.
    const CipherKey folded = MakeCipherKey(keyString);
    DES_cblock key;
    std::copy(folded.begin(), folded.end(), key);
    DES_key_schedule schedule;
    // The unchecked setup neither enforces parity bits nor rejects any key, matching a cipher that
    // takes every folded key.
    DES_set_key_unchecked(&key, &schedule);
    QByteArray padded = text;
    // Empty text still gets one block. For 9 bytes, (9 + 7) / 8 gives 2 blocks, 7 zero bytes of
    // padding and 32 hex digits.
    const qsizetype blocks = text.isEmpty() ? 1 : (text.size() + 7) / 8;
    padded.append(QByteArray(blocks * 8 - text.size(), '\0'));
    QByteArray cipher(padded.size(), '\0');
    for (qsizetype b = 0; b < blocks; ++b) {
        DES_cblock in;
        DES_cblock out;
        std::memcpy(in, padded.constData() + b * 8, 8);
        DES_ecb_encrypt(&in, &out, &schedule, DES_ENCRYPT);
        std::memcpy(cipher.data() + b * 8, out, 8);
    }
    return cipher.toHex().toUpper();
}

// Copies the decoded bytes into a zeroed key; every row supplies exactly 16 hex digits, which is 8
// bytes.
CipherKey keyFromHex(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    CipherKey key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

} // namespace

class LineCipherTest : public QObject {
    Q_OBJECT
private slots:
    void knownAnswers_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        QTest::newRow("classic worked example")
            << QByteArray("133457799BBCDFF1") << QByteArray("0123456789ABCDEF")
            << QByteArray("85E813540F0AB405");
        QTest::newRow("zero result") << QByteArray("0E329232EA6D0D73") << QByteArray("8787878787878787")
                                     << QByteArray("0000000000000000");
        QTest::newRow("variable plaintext 1")
            << QByteArray("0101010101010101") << QByteArray("95F8A5E5DD31D900")
            << QByteArray("8000000000000000");
        QTest::newRow("variable key 1") << QByteArray("8001010101010101") << QByteArray("0000000000000000")
                                        << QByteArray("95A8D72813DAA94D");
    }
    void knownAnswers() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        const CipherKey k = keyFromHex(key.constData());
        // The hex strings are read as 64-bit integers, the form DesBlock takes; its third argument
        // chooses encryption (true) or decryption (false).
        const quint64 p = plain.toULongLong(nullptr, 16);
        const quint64 c = cipher.toULongLong(nullptr, 16);
        QCOMPARE(DesBlock(p, k, true), c);
        QCOMPARE(DesBlock(c, k, false), p);
    }

    void matchesOpenSsl_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("document key, empty") << QByteArray("qomax") << QByteArray();
        QTest::newRow("document key, 8 bytes") << QByteArray("qomax") << QByteArray("12345678");
        QTest::newRow("document key, 9 bytes") << QByteArray("qomax") << QByteArray("123456789");
        QTest::newRow("line breaks and GBK") << QByteArray("qomax") << QByteArray("a\r\nb\t\xc4\xe3\xba\xc3");
        QTest::newRow("empty key") << QByteArray() << QByteArray("hello world");
        QTest::newRow("long key wraps") << QByteArray("a much longer key string") << QByteArray("text");
        QTest::newRow("high bytes in key") << QByteArray("\xff\xfe\x80") << QByteArray("\x01\x02\x03");
        // The fixed seed gives the same random rows on every run. Bytes start at 1, so no zero
        // byte cuts the decrypted text short.
        QRandomGenerator rng(20121);
        for (int i = 0; i < 12; ++i) {
            QByteArray key(static_cast<int>(rng.bounded(0, 20)), Qt::Uninitialized);
            QByteArray text(static_cast<int>(rng.bounded(0, 300)), Qt::Uninitialized);
            for (char& c : key)
                c = static_cast<char>(rng.bounded(1, 256));
            for (char& c : text)
                c = static_cast<char>(rng.bounded(1, 256));
            QTest::addRow("random %d", i) << key << text;
        }
    }
    void matchesOpenSsl() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, text);
        const QByteArray line = EncryptLine(text, key);
        QCOMPARE(line, opensslLine(text, key));
        QCOMPARE(DecryptLine(line, key), text);
        // DecryptLine accepts lowercase hex too.
        QCOMPARE(DecryptLine(line.toLower(), key), text);
    }

    void keyFolding() {
        const CipherKey five = MakeCipherKey("qomax");
        // Byte i of the key string lands in slot (i + 1) mod 8, so five bytes fill slots 1 to 5
        // and leave 0, 6 and 7 zero.
        QCOMPARE(five, (CipherKey{0, 'q', 'o', 'm', 'a', 'x', 0, 0}));
        QCOMPARE(MakeCipherKey(""), CipherKey{});
        // The ninth byte lands on the slot the first one filled, wrapping at 256.
        const CipherKey nine = MakeCipherKey("\x80"
                                             "bcdefg"
                                             "h"
                                             "\x90");
        // The eighth byte 'h' wraps to slot 0. The ninth, 0x90, is added to the 0x80 in slot 1:
        // 0x110 keeps only 0x10.
        QCOMPARE(nine[0], std::uint8_t('h'));
        QCOMPARE(nine[1], std::uint8_t(0x10));
        // Keys that differ only in parity bits act the same.
        const QByteArray text("parity");
        QCOMPARE(EncryptLine(text, "qomax"), EncryptLine(text, "qolax")); // 'm' and 'l' differ in bit 0 only
    }

    void lineShape() {
        // Empty text and 8 bytes both give one block, 16 hex digits. 9 and 16 bytes give two, 32
        // digits: text that fills its blocks exactly gets no extra block.
        QCOMPARE(EncryptLine({}, "qomax").size(), 16);
        QCOMPARE(EncryptLine("12345678", "qomax").size(), 16);
        QCOMPARE(EncryptLine("123456789", "qomax").size(), 32);
        QCOMPARE(EncryptLine("1234567890123456", "qomax").size(), 32);
        const QByteArray line = EncryptLine("line\r\nbreak\ttab \xd6\xd0", "qomax");
        // Only uppercase hex digits appear, so line breaks and tabs in the text cannot break the
        // line.
        for (char c : line)
            QVERIFY2((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'), line.constData());
        QCOMPARE(DecryptLine(EncryptLine({}, "qomax"), "qomax"), QByteArray());
    }

    void zeroByteCutsText() {
        // Decryption stops at the first zero byte. That is also how padding is removed, so
        // "ab\0cd" comes back as "ab".
        QCOMPARE(DecryptLine(EncryptLine(QByteArray("ab\0cd", 5), "k"), "k"), QByteArray("ab"));
    }

    void badLines_data() {
        QTest::addColumn<QByteArray>("line");
        const QByteArray good = EncryptLine("hello", "qomax");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("trailing space") << good + ' ';
        // Each row is rejected whole, not partly decoded: an empty line, a non-hex character, a
        // sign, or trailing blank or CR all yield empty bytes.
        QTest::newRow("stray letter") << QByteArray(good).replace(3, 1, "G");
        QTest::newRow("sign") << QByteArray("-") + good;
        QTest::newRow("line break") << good + '\r';
    }
    void badLines() {
        QFETCH(QByteArray, line);
        QCOMPARE(DecryptLine(line, "qomax"), QByteArray());
    }

    void truncatedLineDoesNotCrash() {
        const QByteArray line = EncryptLine("a longer text of several blocks", "qomax");
        // Lengths 1, 6, 11 and so on include ones that are not whole blocks; the result is not
        // checked.
        for (qsizetype n = 1; n < line.size(); n += 5)
            DecryptLine(line.left(n), "qomax"); // arbitrary text, but no failure
    }
};

// No application object is created, since these tests use no event loop.
QTEST_APPLESS_MAIN(LineCipherTest)
#include "tst_linecipher.moc"
