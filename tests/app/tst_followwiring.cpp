/*
 * Exercises the follow menu of the main window from end to end: its captions, shortcuts and
 * accessible actions, reading aloud from the caret with word marks, following a document's
 * recording, and exporting speech with subtitles. Two small helpers find a menu action by its
 * caption and gather every key sequence of the window's actions, so a test can check that a key is
 * used only once. Tests build their own window, often show it, and wait with long timeouts for
 * speech and alignment. Marks are read through the PaneMarks layers of MemMain, and several tests
 * check that MemMain's text stays unchanged.
 */
#include "app/TfmMain.h"
#include "core/documents/ReadingDocument.h"
#include "core/practice/ReadAloud.h"
#include "follow/RecordingFollower.h"
#include "panes/PaneMarks.h"
#include "platform/audio/MediaPlayer.h"
#include "speech/MediaPlayerBar.h"

#include "support/TestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Linear search over the menu's actions by exact caption; returns the first match or nullptr, so
// callers that dereference it assume the caption exists.
QAction* item(QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// Every key sequence given to an action of the window, with the action's caption.
QMultiMap<QString, QString> shortcuts(TfmMain& w) {
    // Keyed by the key's text so that count() shows how many actions share a key; an action with
    // several shortcuts adds several entries.
    QMultiMap<QString, QString> keys;
    for (QAction* action : w.findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            keys.insert(key.toString(), action->text());
    return keys;
}

} // namespace

// The "跟读" menu of the main window, with the real engine and sound server behind it.
class FollowWiringTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs;

private slots:
    void init() { dialogs = ScriptedDialogs::install(); }

    void menuItemsAndKeys() {
        TfmMain w({});
        // Separators are skipped, so indices count visible items only.
        QStringList captions;
        for (QAction* action : w.menuFollow->actions())
            if (!action->isSeparator())
                captions << action->text();
        // This feature's items come first; the other learning tools follow them.
        QCOMPARE(captions.mid(0, 7),
                 (QStringList{u"朗读时标示单词"_s, u"从光标处朗读"_s, u"上一句"_s, u"下一句"_s, u"重复本句"_s,
                              u"循环本句"_s, u"导出语音和字幕..."_s}));
        QAction* mark = item(w.menuFollow, u"朗读时标示单词"_s);
        QVERIFY(mark->isCheckable() && mark->isChecked());
        QVERIFY(item(w.menuFollow, u"循环本句"_s)->isCheckable());
        // The menu stays last, and no key is taken twice.
        QCOMPARE(w.menuBar()->actions().last()->text(), u"跟读"_s);
        const QMultiMap<QString, QString> keys = shortcuts(w);
        // Indices 1 to 5 are the five items after the word-mark switch; each must have a key that
        // no other action uses, and a failure message names the caption and the key.
        for (const QString& caption : captions.mid(1, 5)) {
            const QString key = item(w.menuFollow, caption)->shortcut().toString();
            QVERIFY2(!key.isEmpty() && keys.count(key) == 1, qPrintable(caption + u' ' + key));
        }
    }

    // A screen reader presses the menu items through their accessible actions.
    void accessibleActions() {
        TfmMain w({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The menu is popped up so that its items exist as accessible children to search by name.
        w.menuFollow->popup(w.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(w.menuFollow));
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(w.menuFollow);
        QVERIFY(menu);
        QAccessibleInterface* markItem = nullptr;
        for (int i = 0; i < menu->childCount(); ++i)
            if (menu->child(i)->text(QAccessible::Name) == u"朗读时标示单词"_s)
                markItem = menu->child(i);
        QVERIFY(markItem && markItem->actionInterface());
        markItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The item starts checked, so the press must uncheck it; QTRY lets the press be handled
        // through the event loop.
        QTRY_VERIFY(!item(w.menuFollow, u"朗读时标示单词"_s)->isChecked());
        w.menuFollow->hide();
    }

    void readFromTheCaretMarksWords() {
        TfmMain w({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.MemMain->setPlainText(u"First sentence here. Second sentence there."_s);
        QTextCursor cursor = w.MemMain->textCursor();
        // "First sentence here. " is 21 characters long, so the caret sits at 21 on "Second", and
        // the first word marked must start at or after it.
        cursor.setPosition(int(w.MemMain->toPlainText().indexOf(u"Second"_s)));
        w.MemMain->setTextCursor(cursor);
        item(w.menuFollow, u"从光标处朗读"_s)->trigger();
        // Speech starts asynchronously, so the test waits up to ten seconds for the first word
        // mark.
        QTRY_VERIFY_WITH_TIMEOUT(!PaneMarks::of(*w.MemMain).layer(PaneMarks::Word).isEmpty(), 10000);
        const QTextCursor marked = PaneMarks::of(*w.MemMain).layer(PaneMarks::Word).first().cursor;
        QVERIFY(marked.selectionStart() >= w.MemMain->toPlainText().indexOf(u"Second"_s));
        w.N28->trigger(); // stop clears the mark
        QTRY_VERIFY(PaneMarks::of(*w.MemMain).layer(PaneMarks::Word).isEmpty());
        QCOMPARE(w.MemMain->toPlainText(), u"First sentence here. Second sentence there."_s);
    }

    // A document's recording: its words lit up, the sentence keys seek in it, and the first
    // alignment shows its progress with a way to cancel, in the status strip.
    void recordingWordsAndSentenceKeys() {
        const QString text = u"Good morning to you. How are you today? I am fine, thank you."_s;
        const QString wave = env.path(u"reading.wav"_s);
        // A synthetic reading of the three sentences is saved as a wave file and named in the
        // document, so opening the document brings its recording.
        practice::WriteWaveFile(testsignal::ReadAloud(text, u"en-gb"_s, 140, {400, 900, 700}).audio, wave);
        const QString path = env.path(u"with voice.vbd"_s);
        WriteDocumentFile(path, {text, QString(), QString(), QString(), wave});
        TfmMain w({path});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* progress = w.findChild<QProgressBar*>(u"alignmentProgressBar"_s);
        auto* cancel = w.findChild<QPushButton*>(u"alignmentCancel"_s);
        QVERIFY(progress && cancel);
        QCOMPARE(progress->accessibleName(), u"对齐录音进度"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(cancel)->text(QAccessible::Name), u"取消对齐"_s);
        QVERIFY(!progress->isVisible());

        auto* heard = w.findChild<RecordingFollower*>(u"recordingFollower"_s);
        QSignalSpy started(heard, &RecordingFollower::alignmentStarted);
        QSignalSpy ended(heard, &RecordingFollower::alignmentEnded);
        w.BtnRead->click();
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 10000);
        // Alignment can finish before this check runs, so either the progress bar is visible or
        // the end signal was already seen.
        QVERIFY(progress->isVisible() || ended.size() == 1);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 60000);
        QVERIFY(!progress->isVisible());
        // The text has three sentences with 4 + 4 + 5 = 13 words, which the timeline must match.
        QVERIFY(heard->timeline() && heard->timeline()->sentences.size() == 3);
        QCOMPARE(heard->timeline()->words.size(), 13);
        // On a busy machine the short recording may have ended while it was aligned.
        auto* bar = w.findChild<MediaPlayerBar*>(u"wmp1"_s);
        if (bar->player().playbackState() == audio::PlaybackState::Stopped)
            bar->player().play();
        QTRY_VERIFY_WITH_TIMEOUT(heard->isFollowing(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!PaneMarks::of(*w.MemMain).layer(PaneMarks::Word).isEmpty(), 10000);

        // After two next commands the Heard layer must hold the third sentence, and after one
        // previous command the second.
        item(w.menuFollow, u"下一句"_s)->trigger();
        item(w.menuFollow, u"下一句"_s)->trigger();
        QCOMPARE(PaneMarks::of(*w.MemMain).layer(PaneMarks::Heard).first().cursor.selectedText(),
                 u"I am fine, thank you."_s);
        item(w.menuFollow, u"上一句"_s)->trigger();
        QCOMPARE(PaneMarks::of(*w.MemMain).layer(PaneMarks::Heard).first().cursor.selectedText(),
                 u"How are you today?"_s);
        // Loop turns on with the first trigger and off with the second, and the checkable item's
        // state follows.
        QAction* loop = item(w.menuFollow, u"循环本句"_s);
        loop->trigger();
        QVERIFY(heard->isLooping());
        loop->trigger();
        QVERIFY(!heard->isLooping() && !loop->isChecked());
        QCOMPARE(w.MemMain->toPlainText(), text);
    }

    void exportsWaveWithSubtitles() {
        TfmMain w({});
        w.MemMain->setPlainText(u"One sentence. And another one."_s);
        const QString wave = env.path(u"out.wav"_s);
        // The scripted file answer supplies the save path, so the export runs without a real
        // dialog.
        dialogs->answerFile(wave);
        item(w.menuFollow, u"导出语音和字幕..."_s)->trigger();
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(dialogs->messages.first().startsWith(u"文本已成功转换为音频文件，并导出为"_s + wave));
        // The subtitle files share the wave file's stem and folder; each one must be non-empty.
        for (const QString& suffix : {u".wav"_s, u".srt"_s, u".vtt"_s, u".lrc"_s})
            QVERIFY2(QFile(env.path(u"out"_s + suffix)).size() > 0, qPrintable(suffix));
        QFile srt(env.path(u"out.srt"_s));
        QVERIFY(srt.open(QIODevice::ReadOnly));
        // The SubRip file must contain the second sentence, so the export covers more than the
        // first sentence.
        QVERIFY(srt.readAll().contains("And another one."));
    }
};

QTEST_MAIN(FollowWiringTest)
#include "tst_followwiring.moc"
