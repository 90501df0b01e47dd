/*
 * Runs table-driven checks of ScanText, which finds a string in a text relative to a selection and
 * returns its start index or nothing. It also checks NextWordStart. With Down, the search runs
 * from the selection end onward. Without Down it runs backward, and a match must end at or before
 * the selection start. MatchCase and WholeWord narrow what counts as a match, positions are UTF-16
 * indices, and the rows show no wrapping at either end.
 */
#include "core/text/ScanText.h"

#include <QTest>

using namespace FindOption;

class ScanTextTest : public QObject {
    Q_OBJECT
private slots:
    void scan_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("what");
        QTest::addColumn<unsigned>("options");
        QTest::addColumn<int>("expected"); // -1: none

        // Adds one row; the name becomes the data tag, so each name must be unique.
        const auto row = [](const char* name, const QString& text, int start, int length, const QString& what,
                            unsigned options, int expected) {
            QTest::newRow(name) << text << start << length << what << options << expected;
        };
        const QString two = QStringLiteral("one two one");
        row("down from the caret", two, 0, 0, QStringLiteral("one"), Down, 0);
        // Down starts after the selection, so the selected 'one' at 0..3 is skipped and the one at
        // 8 is found.
        row("down from the far end of the selection", two, 0, 3, QStringLiteral("one"), Down, 8);
        row("down: a match that ends the text", QStringLiteral("hello world"), 1, 0, QStringLiteral("world"),
            Down, 6);
        row("down: the whole text", QStringLiteral("abc"), 0, 0, QStringLiteral("abc"), Down, 0);
        // 'bc' occurs only at 1, which is before the caret at 2.
        row("down: the caret past the last fit", QStringLiteral("abc"), 2, 0, QStringLiteral("bc"), Down, -1);
        row("down: the caret at the end", two, 11, 0, QStringLiteral("one"), Down, -1);
        // Searching up from the selection 8..11 excludes the selected match itself, leaving the
        // one at 0.
        row("up: a match at the start", two, 8, 3, QStringLiteral("one"), 0, 0);
        row("up: a match ending at the selection start", QStringLiteral("abcabc"), 3, 0,
            QStringLiteral("abc"), 0, 0);
        // 'abc' at 0 ends at 3, past the caret at 2, so it does not count; the caret-3 row above
        // finds it because it ends exactly there.
        row("up: an overlap with the selection is not a match", QStringLiteral("abcabc"), 2, 0,
            QStringLiteral("abc"), 0, -1);
        row("up from the end", two, 11, 0, QStringLiteral("one"), 0, 8);
        // Matching ignores case unless MatchCase is set.
        row("without case", QStringLiteral("Hello World"), 0, 0, QStringLiteral("world"), Down, 6);
        row("with case", QStringLiteral("Hello World"), 0, 0, QStringLiteral("world"), Down | MatchCase, -1);
        row("with case, up", QStringLiteral("World world"), 11, 0, QStringLiteral("World"), MatchCase, 0);
        row("longer than the text", QStringLiteral("ab"), 0, 0, QStringLiteral("abc"), Down, -1);
        row("empty text", QString(), 0, 0, QStringLiteral("a"), Down, -1);
        // An empty search string never matches.
        row("empty search text", two, 0, 0, QString(), Down, -1);
        // Positions count UTF-16 units, so 中文 starts at index 2.
        row("Chinese text", QStringLiteral("这是中文"), 0, 0, QStringLiteral("中文"), Down, 2);

        const unsigned word = Down | WholeWord;
        row("whole word: not inside a longer word", QStringLiteral("concat"), 0, 0, QStringLiteral("cat"),
            word, -1);
        row("whole word: not the start of a longer word", QStringLiteral("cats cat"), 0, 0,
            QStringLiteral("cat"), word, 5);
        row("whole word: the word at the caret", QStringLiteral("cat sat"), 0, 0, QStringLiteral("cat"), word,
            0);
        // The caret at 1 is inside the first 'cat', whose start lies before the caret, so the
        // match is the next whole word at 4.
        row("whole word: the caret inside a word", QStringLiteral("cat cat"), 1, 0, QStringLiteral("cat"),
            word, 4);
        // The 'cat' at 3 lies after the caret but is preceded by a letter, so it fails the word
        // test.
        row("whole word: the caret inside concat", QStringLiteral("concat"), 3, 0, QStringLiteral("cat"),
            word, -1);
        row("whole word: at the end of the text", QStringLiteral("a cat"), 0, 0, QStringLiteral("cat"), word,
            2);
        // 'cat9' counts as one word, so the whole-word match is the later 'cat' at 5.
        row("whole word: digits belong to words", QStringLiteral("cat9 cat"), 0, 0, QStringLiteral("cat"),
            word, 5);
        row("whole word: underscore parts words", QStringLiteral("my_cat"), 0, 0, QStringLiteral("cat"), word,
            3);
        row("whole word: Chinese parts words", QStringLiteral("中文cat中文"), 0, 0, QStringLiteral("cat"),
            word, 2);
        // In this row 'é' does not count as a word character, so the 'cat' after it at 1 is a
        // whole word.
        row("whole word: accented letters part words", QStringLiteral("écat"), 0, 0, QStringLiteral("cat"),
            word, 1);
        row("whole word: without case", QStringLiteral("xx CAT"), 0, 0, QStringLiteral("cat"), word, 3);
        // Searching up from 12 skips the 'cat' inside 'concat' and finds the one at 0.
        row("whole word, up", QStringLiteral("cat concat x"), 12, 0, QStringLiteral("cat"), WholeWord, 0);
    }

    void scan() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, what);
        QFETCH(unsigned, options);
        QFETCH(int, expected);
        const auto match = ScanText(text, selStart, selLength, what, options);
        // An empty optional is mapped to -1 so it can be compared with the table.
        QCOMPARE(match ? int(*match) : -1, expected);
    }

    void nextWordStart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("expected");
        QTest::newRow("from a word start") << QStringLiteral("abc def") << 0 << 4;
        QTest::newRow("from inside a word") << QStringLiteral("abc def") << 1 << 4;
        // Starting on delimiters, the result is the first word start after them.
        QTest::newRow("from delimiters") << QStringLiteral("  def") << 0 << 2;
        // Chinese characters act as delimiters here, so the next word start after 'ab' is 'cd' at
        // 4.
        QTest::newRow("Chinese between words") << QStringLiteral("ab中文cd") << 0 << 4;
        // When no word follows, the result is the text length, 4.
        QTest::newRow("no word follows") << QStringLiteral("abc ") << 1 << 4;
    }

    void nextWordStart() {
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(int, expected);
        QCOMPARE(int(NextWordStart(text, pos)), expected);
    }
};

QTEST_GUILESS_MAIN(ScanTextTest)
#include "tst_scantext.moc"
