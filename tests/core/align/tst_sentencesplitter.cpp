/*
 * Table-driven checks for English, Chinese and paragraph splitting, where each row gives a text
 * and the pieces expected from it. texts() turns the returned spans back into substrings, so a
 * misplaced boundary shows up as wrong text. Two property checks follow. SplitEnglishSentencesNear
 * must return an unbroken run of the whole-text split that includes every sentence touching the
 * asked range. All positions are UTF-16 offsets.
 */
#include "core/align/SentenceSplitter.h"

#include <QTest>

namespace {

// Maps each start and length span back onto the text, keeping the order the splitter returned.
QStringList texts(const QString& text, const QList<TextSpan>& spans) {
    QStringList out;
    for (const TextSpan& s : spans)
        out << text.mid(s.start, s.length);
    return out;
}

} // namespace

class SentenceSplitterTest : public QObject {
    Q_OBJECT
private slots:
    void english_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");
        const auto row = [](const char* name, const QString& text, const QStringList& sentences) {
            QTest::newRow(name) << text << sentences;
        };
        row("plain", u"It rains. We stay in! Do you?"_qs,
            {u"It rains."_qs, u"We stay in!"_qs, u"Do you?"_qs});
        row("white space around", u"  \n It rains.   We stay.  \n"_qs, {u"It rains."_qs, u"We stay."_qs});
        // A title's full stop never ends a sentence, but "Road." followed by a capitalised word
        // does.
        row("titles", u"Mr. and Mrs. Lee met Dr. Wang on St. John's Road. Then they left."_qs,
            {u"Mr. and Mrs. Lee met Dr. Wang on St. John's Road."_qs, u"Then they left."_qs});
        row("U.S., e.g. and i.e.", u"The U.S. Army came, e.g. Tom, i.e. my son. He waved."_qs,
            {u"The U.S. Army came, e.g. Tom, i.e. my son."_qs, u"He waved."_qs});
        row("a.m. and p.m.", u"At 7 a.m. Tom left; at 9 p.m. Sue came."_qs,
            {u"At 7 a.m. Tom left; at 9 p.m. Sue came."_qs});
        row("decimals", u"It costs 3.5 yuan. It is 0.5 kg."_qs,
            {u"It costs 3.5 yuan."_qs, u"It is 0.5 kg."_qs});
        row("ellipses", u"I waited... and waited… Then he came."_qs,
            {u"I waited... and waited… Then he came."_qs});
        // A closing quote or bracket stays with the sentence it closes, and an opening bracket
        // starts a new one.
        row("closing quote and bracket", u"He said, \"Go home.\" (She did.) Fine."_qs,
            {u"He said, \"Go home.\""_qs, u"(She did.)"_qs, u"Fine."_qs});
        row("curly quotes", u"“Wait!” She ran. ‘Why?’ Nobody knew."_qs,
            {u"“Wait!”"_qs, u"She ran."_qs, u"‘Why?’"_qs, u"Nobody knew."_qs});
        // A lower-case word after a closed quote continues the same sentence.
        row("quote then a lower-case word", u"“Where?” he asked. \"Here!\" she said."_qs,
            {u"“Where?” he asked."_qs, u"\"Here!\" she said."_qs});
        row("question and exclamation together", u"Really?! Yes."_qs, {u"Really?!"_qs, u"Yes."_qs});
        row("initials", u"J. K. Rowling wrote it. I did not."_qs,
            {u"J. K. Rowling wrote it."_qs, u"I did not."_qs});
        row("a full stop inside a word", u"See example.com today. Bye."_qs,
            {u"See example.com today."_qs, u"Bye."_qs});
        // A blank line ends a sentence even with no stop in it, while a single line break stays
        // inside the span.
        row("blank line ends a sentence", u"A title\n\nThe text begins"_qs,
            {u"A title"_qs, u"The text begins"_qs});
        row("blank line with CR LF and spaces", u"One\r\n  \r\nTwo"_qs, {u"One"_qs, u"Two"_qs});
        row("single line break does not", u"This line\ngoes on. Next."_qs,
            {u"This line\ngoes on."_qs, u"Next."_qs});
        row("no sentence end", u"no end at all"_qs, {u"no end at all"_qs});
        row("Chinese stops on the English side", u"Hello。你好！Bye."_qs,
            {u"Hello。"_qs, u"你好！"_qs, u"Bye."_qs});
        row("empty", QString(), {});
        row("only white space", u" \n\n\t "_qs, {});
        // Stops alone still make one sentence, unlike white space alone, which makes none.
        row("only stops", u"... !?"_qs, {u"... !?"_qs});
    }
    void english() {
        QFETCH(QString, text);
        QFETCH(QStringList, sentences);
        QCOMPARE(texts(text, SplitEnglishSentences(text)), sentences);
    }

    void chinese_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");
        const auto row = [](const char* name, const QString& text, const QStringList& sentences) {
            QTest::newRow(name) << text << sentences;
        };
        row("full-width stops", u"今天下雨。我们在家！你呢？好；走吧…"_qs,
            {u"今天下雨。"_qs, u"我们在家！"_qs, u"你呢？"_qs, u"好；"_qs, u"走吧…"_qs});
        row("ASCII stops", u"下雨了. 真的吗? 是的! 好; 嗯..."_qs,
            {u"下雨了."_qs, u"真的吗?"_qs, u"是的!"_qs, u"好;"_qs, u"嗯..."_qs});
        // Closing quotes after a Chinese stop stay with that sentence, as in English.
        row("closing quotes stay", u"他说：“回家吧。”她笑了。"_qs, {u"他说：“回家吧。”"_qs, u"她笑了。"_qs});
        row("quote then more text", u"“你好！”然后走了。"_qs, {u"“你好！”"_qs, u"然后走了。"_qs});
        row("brackets and book titles", u"（这是真的。）我读了《书。》好。"_qs,
            {u"（这是真的。）"_qs, u"我读了《书。》"_qs, u"好。"_qs});
        row("straight quotes", u"他说:\"走吧.\"我走了."_qs, {u"他说:\"走吧.\""_qs, u"我走了."_qs});
        row("double ellipsis and mixed stops", u"等等……真的？！好。"_qs,
            {u"等等……"_qs, u"真的？！"_qs, u"好。"_qs});
        // A full stop between digits or letters splits nothing, and the unterminated tail becomes
        // its own sentence.
        row("decimals and addresses", u"价格是3.5元，见example.com。好"_qs,
            {u"价格是3.5元，见example.com。"_qs, u"好"_qs});
        row("blank line", u"标题\n\n正文开始"_qs, {u"标题"_qs, u"正文开始"_qs});
        row("full-width space trimmed", u"　第一句。　第二句。"_qs, {u"第一句。"_qs, u"第二句。"_qs});
        row("no sentence end", u"没有句号"_qs, {u"没有句号"_qs});
        row("empty", QString(), {});
    }
    void chinese() {
        QFETCH(QString, text);
        QFETCH(QStringList, sentences);
        QCOMPARE(texts(text, SplitChineseSentences(text)), sentences);
    }

    void paragraphs() {
        // Blank lines count even with CR LF or lines that hold only spaces, a single CR LF stays
        // inside its paragraph, and outer white space is trimmed.
        const QString text = u"\r\nTitle\r\n\r\nOne. Two.\r\nThree.\n \n\n  Four.  "_qs;
        QCOMPARE(texts(text, SplitParagraphs(text)),
                 (QStringList{u"Title"_qs, u"One. Two.\r\nThree."_qs, u"Four."_qs}));
    }

    // Around any place of a text, the sentences are those the whole text has there.
    void sentencesNearAPlace() {
        const QString text =
            u"\r\n Mr. Lee came.\r\n\r\n\"Go,\" he said. \"Now!\"\n \n\n\rDr. Wu left at 7 a.m.\nThe end.\r\n"_qs;
        const QList<TextSpan> all = SplitEnglishSentences(text);
        for (qsizetype from = 0; from <= text.size(); ++from) {
            // Every start position is tried, with ends stepping by 7, so ranges begin and end
            // inside words, stops and line breaks.
            for (qsizetype to = from; to <= text.size(); to += 7) {
                const QList<TextSpan> near = SplitEnglishSentencesNear(text, from, to);
                QVERIFY2(!near.isEmpty(), qPrintable(QString::number(from)));
                const qsizetype first = all.indexOf(near.first());
                QVERIFY2(first >= 0, qPrintable(QString::number(from)));
                QCOMPARE(near, all.mid(first, near.size()));
                for (const TextSpan& s : all)
                    if (s.end() >= from && s.start <= to)
                        QVERIFY(near.contains(s));
            }
        }
    }

    // Positions are UTF-16 positions of the text, also after characters outside the basic plane.
    void positionsAfterSurrogates() {
        const QString text = u"😀 Hi. Yo."_qs;
        const QList<TextSpan> spans = SplitEnglishSentences(text);
        QCOMPARE(spans.size(), 2);
        QCOMPARE(spans[0].start, 0);
        // The emoji takes two UTF-16 units, so in "😀 Hi. Yo." the second sentence starts at 7 and
        // is 3 long; the first span begins at 0 and includes the emoji.
        QCOMPARE(spans[1].start, 7);
        QCOMPARE(spans[1].length, 3);
    }
};

QTEST_GUILESS_MAIN(SentenceSplitterTest)
#include "tst_sentencesplitter.moc"
