/*
 * Tests how ParallelMarks pairs the sentences of two side-by-side QPlainTextEdit panes and draws
 * the result as PaneMarks layers: Sentence, Word and Cover. Each test builds a Panes fixture and
 * switches pairing or covering on. It waits for aligned() before moving carets, clicking or
 * marking speech. Then it reads each layer back as text through marked(). The tests expect caret
 * moves, clicks, spoken ranges and switches to change the marks at once, and only the re-alignment
 * after typing to wait. They also expect the marks never to touch the panes' text, undo history or
 * selections.
 */
#include "core/marks/Contrast.h"
#include "core/speech/SpeechEventLog.h"
#include "core/text/AnsiCodec.h"
#include "follow/WordFollower.h"
#include "panes/PaneMarks.h"
#include "parallel/ParallelMarks.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Collects the selected text of each mark in one layer, in layer order, so an empty list means the
// layer draws nothing. A selection that crosses a line break comes back with U+2029 in place of
// '\n', which is why the cover checks rewrite their expected text.
QStringList marked(QPlainTextEdit& pane, PaneMarks::Layer layer) {
    QStringList out;
    for (const QTextEdit::ExtraSelection& mark : PaneMarks::of(pane).layer(layer))
        out << mark.cursor.selectedText();
    return out;
}

// Focus is awaited before the move, so the caret changes in a focused pane, as it would when the
// reader types or clicks there.
void caretTo(QPlainTextEdit& pane, int position) {
    pane.setFocus();
    QTRY_VERIFY(pane.hasFocus());
    QTextCursor cursor = pane.textCursor();
    cursor.setPosition(position);
    pane.setTextCursor(cursor);
}

// The cursor is built on the document, not taken from the pane, so only the real mouse click moves
// the pane's caret. The click lands at the centre of that character's rectangle in the viewport.
void clickAt(QPlainTextEdit& pane, int position) {
    QTextCursor cursor(pane.document());
    cursor.setPosition(position);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.cursorRect(cursor).center());
}

// Alpha is dropped, so contrast is judged on the three colour channels alone.
Rgb rgbOf(const QBrush& brush) {
    return {brush.color().red(), brush.color().green(), brush.color().blue()};
}

// Paragraphs are separated by blank lines, and the right text has the same paragraph and sentence
// shape, so each left sentence has a counterpart in the same order.
const QString kLeft = u"A Title\n\nOne. Two is here.\n\nThree."_s;
const QString kRight = u"标题\n\n一。二在这里。\n\n三。"_s;

// Two panes side by side, as the reading page shows them.
struct Panes {
    // Members are built in declaration order, so the window exists before the panes take it as
    // parent, and marks is built last, once both panes exist. On destruction marks goes first,
    // then the window deletes its child panes.
    QWidget window;
    QPlainTextEdit* left = new QPlainTextEdit(&window);
    QPlainTextEdit* right = new QPlainTextEdit(&window);
    ParallelMarks marks{*left, *right};

    // The text is set before show(), so the first alignment sees both texts.
    Panes(const QString& l, const QString& r) {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(left);
        layout->addWidget(right);
        left->setPlainText(l);
        right->setPlainText(r);
        window.resize(800, 400);
        window.show();
    }
    // Polls isCurrent() for up to 5 s and returns false on timeout, so QVERIFY fails instead of
    // hanging.
    bool aligned() {
        return QTest::qWaitFor([this] { return marks.isCurrent(); }, 5000);
    }
};

} // namespace

class ParallelMarksTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void markFollowsTheCaretInEitherPane() {
        Panes p(kLeft, kRight);
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        p.marks.setPairing(true);
        QVERIFY(p.aligned());
        // "is here" lies inside "Two is here.", so the whole sentence is expected on the left and
        // its counterpart on the right.
        caretTo(*p.left, int(kLeft.indexOf(u"is here")));
        QCOMPARE(marked(*p.left, PaneMarks::Sentence), QStringList{u"Two is here."_s});
        QCOMPARE(marked(*p.right, PaneMarks::Sentence), QStringList{u"二在这里。"_s});
        // A caret in the right pane drives the left mark the same way.
        caretTo(*p.right, int(kRight.indexOf(u"三")));
        QCOMPARE(marked(*p.left, PaneMarks::Sentence), QStringList{u"Three."_s});
        QCOMPARE(marked(*p.right, PaneMarks::Sentence), QStringList{u"三。"_s});
        // The voice takes the mark over from the caret until it is done.
        p.marks.markSpoken(kLeft.indexOf(u"One"), 3);
        // While a spoken range is set, it wins over the right caret still sitting at "三", so the
        // right mark moves to the counterpart of "One.".
        QCOMPARE(marked(*p.right, PaneMarks::Sentence), QStringList{u"一。"_s});
        p.marks.clearSpoken();
        // Clearing the spoken range brings the mark back to the caret's sentence without moving
        // the caret.
        QCOMPARE(marked(*p.right, PaneMarks::Sentence), QStringList{u"三。"_s});
        // Off, and only side by side.
        p.right->hide();
        // With one pane hidden the panes are no longer side by side, and the left mark disappears.
        QCOMPARE(marked(*p.left, PaneMarks::Sentence), QStringList());
        p.right->show();
        // Showing the pane again restores exactly one mark, with no caret move needed.
        QCOMPARE(marked(*p.left, PaneMarks::Sentence).size(), 1);
        p.marks.setPairing(false);
        // Switching pairing off clears both panes at once.
        QCOMPARE(marked(*p.left, PaneMarks::Sentence), QStringList());
        QCOMPARE(marked(*p.right, PaneMarks::Sentence), QStringList());
    }

    // Typing clears the mark at once and aligns again after a pause, off the GUI thread.
    void realignsAfterTyping() {
        // The edit clears the marks at once, and the re-alignment waits for a pause in typing and
        // runs off the GUI thread.
        Panes p(kLeft, kRight);
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        p.marks.setPairing(true);
        QVERIFY(p.aligned());
        // The spy is created after the first alignment, so it counts only the re-alignments that
        // the typing causes.
        QSignalSpy aligned(&p.marks, &ParallelMarks::aligned);
        // The caret goes to the very end, so " Four." extends the last paragraph.
        caretTo(*p.left, int(kLeft.size()));
        QTest::keyClicks(p.left, u" Four."_s);
        // The edit makes the alignment stale and clears the mark synchronously, before any pause
        // has passed.
        QVERIFY(!p.marks.isCurrent());
        QCOMPARE(marked(*p.left, PaneMarks::Sentence), QStringList());
        QVERIFY(p.aligned());
        // keyClicks sends six keys, yet one signal is expected: alignment waits for the typing to
        // stop instead of running per key.
        QCOMPARE(aligned.count(), 1); // one alignment for the whole burst of typing
        // The last paragraph now holds two left sentences, and leftSentences counts them apart.
        QCOMPARE(p.marks.alignment().leftSentences.size(), 5);
        // The expected mark still spans both left sentences of the last paragraph at once.
        QCOMPARE(marked(*p.left, PaneMarks::Sentence), QStringList{u"Three. Four."_s});
    }

    // Covering hides a pane's text until the reader clicks a sentence or it is spoken, and clicks
    // and speech uncover sentence by sentence.
    void coversUntilClickedOrSpoken() {
        Panes p(kLeft, kRight);
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        // One cover mark is expected immediately, before aligned() is awaited.
        p.marks.setCoverRight(true);
        // Covered at once, before the sentences are known.
        QCOMPARE(PaneMarks::of(*p.right).layer(PaneMarks::Cover).size(), 1);
        QVERIFY(p.aligned());
        // mid(0) makes a copy, so replace() runs on a temporary and never on the const kRight.
        QCOMPARE(marked(*p.right, PaneMarks::Cover),
                 QStringList{kRight.mid(0).replace(u'\n', QChar(0x2029))});
        // The click on "在" uncovers "二在这里。", which splits the cover in two: the text before it and
        // "三。". The blank line before "三。" is in neither piece.
        clickAt(*p.right, int(kRight.indexOf(u"在")));
        QCOMPARE(marked(*p.right, PaneMarks::Cover), (QStringList{u"标题\u2029\u2029一。"_s, u"三。"_s}));
        // Speaking "Three" on the left uncovers its right counterpart, so only the leading piece
        // stays covered.
        p.marks.markSpoken(kLeft.indexOf(u"Three"), 5);
        QCOMPARE(marked(*p.right, PaneMarks::Cover), (QStringList{u"标题\u2029\u2029一。"_s}));
        // The other side the other way round; switching off uncovers.
        p.marks.setCoverLeft(true);
        // The left cover is checked as one mark over the whole left text; QString(kLeft) copies it
        // before replace().
        QCOMPARE(marked(*p.left, PaneMarks::Cover),
                 QStringList{QString(kLeft).replace(u'\n', QChar(0x2029))});
        // Switching both covers off removes every cover mark.
        p.marks.setCoverLeft(false);
        p.marks.setCoverRight(false);
        QCOMPARE(marked(*p.left, PaneMarks::Cover), QStringList());
        QCOMPARE(marked(*p.right, PaneMarks::Cover), QStringList());
        // Covering again covers everything again.
        p.marks.setCoverRight(true);
        // One mark again means earlier uncovering is forgotten when covering is switched back on.
        QCOMPARE(marked(*p.right, PaneMarks::Cover).size(), 1);
    }

    // The counterpart is scrolled into view in the other pane while that pane's caret stays put.
    void otherPaneScrollsToTheCounterpart() {
        QStringList left;
        QStringList right;
        // 300 one-sentence paragraphs push paragraph 250 far below the first screen of the right
        // pane.
        for (int i = 1; i <= 300; ++i) {
            left << u"Paragraph %1 has one sentence."_s.arg(i);
            right << u"第%1段只有一句话。"_s.arg(i);
        }
        Panes p(left.join(u"\n\n"_s), right.join(u"\n\n"_s));
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        p.marks.setPairing(true);
        QVERIFY(p.aligned());
        // The trailing space keeps the match exact, so it cannot land on a longer number that
        // starts with "250".
        const int target = int(p.left->toPlainText().indexOf(u"Paragraph 250 "));
        caretTo(*p.left, target);
        QCOMPARE(marked(*p.right, PaneMarks::Sentence), QStringList{u"第250段只有一句话。"_s});
        // A document cursor locates the counterpart without disturbing the right pane's own caret.
        QTextCursor counterpart(p.right->document());
        counterpart.setPosition(int(p.right->toPlainText().indexOf(u"第250段")));
        // A scroll value above zero and the counterpart's centre inside the viewport show the pane
        // scrolled to it.
        QVERIFY(p.right->verticalScrollBar()->value() > 0);
        QVERIFY(p.right->viewport()->rect().contains(p.right->cursorRect(counterpart).center()));
        // The right caret stays at 0.
        QCOMPARE(p.right->textCursor().position(), 0); // scrolled, not moved
    }

    // The word being spoken stands out from the sentence mark under it, the sentence mark from the pane,
    // and the text on either stays readable, whatever background and text colour the pane is given.
    void marksStandOutOnEveryBackground() {
        // The word mark has to stand out from the sentence mark under it and the sentence mark
        // from the pane, with readable text on both, whatever colours the pane is given.
        Panes p(kLeft, kRight);
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        p.marks.setPairing(true);
        QVERIFY(p.aligned());
        caretTo(*p.left, int(kLeft.indexOf(u"is here")));
        // The voice at the word "is", as the reader follows it.
        auto log = std::make_shared<SpeechEventLog>(ansi::toCrLf(kLeft), 1000);
        // Positions in the log are counted in the CRLF form of the text, so the offset comes from
        // ansi::toCrLf(kLeft) and not from kLeft.
        log->record(EngineEvent::Word, int(ansi::toCrLf(kLeft).indexOf(u"is here")) + 1, 0);
        // A thousand samples of one non-zero value give the log sound to play.
        const std::vector<std::int16_t> sound(1000, 5000);
        log->setStreamOffset(0);
        log->addSamples(sound.data(), qsizetype(sound.size()));
        log->finish();
        // The follower's second callback captures played by reference, so it reads the current
        // value each time it asks.
        qint64 played = 50;
        WordFollower follower(*p.left, {[&] { return log; }, [&] { return played; }});
        follower.voiceTended();
        // QTRY_COMPARE allows the word mark to appear after voiceTended() returns; the sentence
        // mark under it must stay unchanged.
        QTRY_COMPARE(marked(*p.left, PaneMarks::Word), QStringList{u"is"_s});
        QCOMPARE(marked(*p.left, PaneMarks::Sentence), QStringList{u"Two is here."_s});

        // The backgrounds and text colours the colour dialog offers, and the panes' own.
        QList<QColor> offered{QColor(192, 220, 192)};
        // QColorDialog::standardColor gives 48 colours (0 to 47), which join the pane colour added
        // above.
        for (int i = 0; i < 48; ++i)
            offered << QColorDialog::standardColor(i);
        for (const QColor& background : offered)
            for (const QColor& text : {QColor(Qt::black), QColor(Qt::white), QColor(Qt::red), background}) {
                // Marks are re-read after each palette change, so their formats have to follow the
                // palette synchronously.
                QPalette palette = p.left->palette();
                palette.setColor(QPalette::Base, background);
                palette.setColor(QPalette::Text, text);
                p.left->setPalette(palette);
                const QTextCharFormat sentence =
                    PaneMarks::of(*p.left).layer(PaneMarks::Sentence).value(0).format;
                const QTextCharFormat word = PaneMarks::of(*p.left).layer(PaneMarks::Word).value(0).format;
                const Rgb pane = rgbOf(background);
                // The label names the background and text colours of any failing pair.
                const QByteArray where = (background.name() + u" text "_s + text.name()).toLatin1();
                // Marks must reach a ratio of 3.0 against what lies under them and 4.5 for the
                // text drawn on them.
                QVERIFY2(ContrastRatio(rgbOf(sentence.background()), pane) >= 3.0, where);
                QVERIFY2(ContrastRatio(rgbOf(word.background()), rgbOf(sentence.background())) >= 3.0, where);
                QVERIFY2(ContrastRatio(rgbOf(sentence.foreground()), rgbOf(sentence.background())) >= 4.5,
                         where);
                QVERIFY2(ContrastRatio(rgbOf(word.foreground()), rgbOf(word.background())) >= 4.5, where);
            }
    }

    // Marks are display only: texts, modified state, undo and selections stay as they were.
    void textsUndoAndSelectionsUntouched() {
        // Runs every kind of mark change and checks that none of them leaves a trace in either
        // document.
        Panes p(kLeft, kRight);
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        // A selection from 1 to 3 in the right pane is part of the recorded state, so marks must
        // not replace or clear it.
        QTextCursor selection(p.right->document());
        selection.setPosition(1);
        selection.setPosition(3, QTextCursor::KeepAnchor);
        p.right->setTextCursor(selection);
        // The modified flags start cleared, so any edit made by the marks would show up as a
        // change.
        for (QPlainTextEdit* pane : {p.left, p.right})
            pane->document()->setModified(false);
        // Captures text, modified flag, undo and redo counts and revision for both panes, plus the
        // right pane's selection.
        const auto state = [&p] {
            QStringList s;
            for (QPlainTextEdit* pane : {p.left, p.right})
                s << pane->toPlainText() << QString::number(pane->document()->isModified())
                  << QString::number(pane->document()->availableUndoSteps())
                  << QString::number(pane->document()->availableRedoSteps())
                  << QString::number(pane->document()->revision());
            s << QString::number(p.right->textCursor().anchor())
              << QString::number(p.right->textCursor().position());
            return s;
        };
        const QStringList before = state();
        p.marks.setPairing(true);
        p.marks.setCoverLeft(true);
        p.marks.setCoverRight(true);
        QVERIFY(p.aligned());
        p.marks.markSpoken(kLeft.indexOf(u"Two"), 3);
        // Neither the caret move nor the click below is in the captured state: the left caret is
        // the pane's own to move.
        caretTo(*p.left, 12);
        clickAt(*p.left, 3);
        p.marks.setCoverLeft(false);
        p.marks.setPairing(false);
        // The click moved the left caret, which is the pane's own doing; nothing else changed.
        QStringList after = state();
        // Equality means marking, covering, speech and switching changed nothing the state
        // captures.
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(ParallelMarksTest)
#include "tst_parallelmarks.moc"
