// The practice window's pronunciation hints: after "对比" each word of the sentence is marked,
// readable and pressable through its accessible interface; a take with no speech gets no words.
#include "practice/PracticeWindow.h"
#include "support/SoundServer.h"
#include "support/TestSupport.h"

#include "core/recognition/SyntheticTakes.h"
#include "practice/PronunciationHintsView.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace practice;

namespace {

// Held at namespace scope, so it is constructed before any test function runs and lives until the
// program ends.
const KeepSoundServer keep;
// Bounds both waits on the comparison: the seven word buttons and the message for a silent take.
constexpr int kTimeout = 60000;

// Seven words, so the comparison should give seven word buttons; index 1 is "think" and index 3 is
// "weather".
const PracticeDocument kDocument{QStringLiteral("I think the weather will be fine."),
                                 QStringLiteral("我想天气会很好。"), QString(), 0};

// Gives an empty string when the widget has no accessible interface, so the comparison fails
// instead of dereferencing null.
QString Accessible(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QString();
}

void Press(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    // QVERIFY only returns from this helper on failure; the calling test goes on, but the failure
    // is still recorded.
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class TestPracticeHints : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { dialogs_ = ScriptedDialogs::install(); }
    void marksTheWordSaidWrong();
    void takeWithoutSpeechGetsNoWords();

private:
    std::shared_ptr<ScriptedDialogs> dialogs_;
};

void TestPracticeHints::marksTheWordSaidWrong() {
    // A synthetic take that says "sink" where the document says "think", so the hint for word 1
    // has a known mistake to find.
    const auto take =
        testsignal::SayWith(QStringLiteral("flite:slt"), QStringLiteral("I sink the weather will be fine."));
    QVERIFY(take);
    PracticeWindow window(kDocument);
    // Takes kept by earlier runs are removed, so sentence 0 has only the take saved next.
    for (const Take& t : window.takes().all())
        window.takes().remove(t);
    window.takes().save(0, *take);
    QCOMPARE(Accessible(window.hintsView, QAccessible::Name), QStringLiteral("发音提示"));

    Press(window.btnCompare);
    // The word buttons appear only once the comparison has finished, so the count is polled for up
    // to the full timeout.
    QTRY_COMPARE_WITH_TIMEOUT(window.hintsView->wordButtons.size(), 7, kTimeout);
    QPushButton* think = window.hintsView->wordButtons[1];
    QCOMPARE(Accessible(think, QAccessible::Name), QStringLiteral("think：可能读错"));
    QVERIFY2(Accessible(think, QAccessible::Description).startsWith(QStringLiteral("think：th 读成了 s")),
             qPrintable(Accessible(think, QAccessible::Description)));
    QCOMPARE(Accessible(window.hintsView->wordButtons[3], QAccessible::Name),
             QStringLiteral("weather：没发现问题"));
    QVERIFY(window.hintsView->lblMessage->text().contains(QStringLiteral("th 读成了 s")));
    // The session must be back to Idle before a word is pressed.
    QTRY_VERIFY_WITH_TIMEOUT(window.session().step() == PracticeSession::Step::Idle, kTimeout);

    // The model's word and then the take's: about twice the word's length.
    Press(think);
    QTRY_VERIFY_WITH_TIMEOUT(window.player().isPlaying(), 5000);
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(!window.player().isPlaying(), 5000);
    // The model's word and the take's word played back to back should end within 2.5 s of playback
    // starting.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
}

void TestPracticeHints::takeWithoutSpeechGetsNoWords() {
    PracticeWindow window(kDocument);
    for (const Take& t : window.takes().all())
        window.takes().remove(t);
    // 32000 zero samples at 16000 Hz is two seconds of silence, which the comparison must report
    // as no speech.
    window.takes().save(0, AudioClip{std::vector<float>(32000, 0.0f), 16000});
    Press(window.btnCompare);
    QTRY_COMPARE_WITH_TIMEOUT(window.hintsView->lblMessage->text(), QStringLiteral("没有听到说话"), kTimeout);
    QVERIFY(window.hintsView->wordButtons.isEmpty());
}

QTEST_MAIN(TestPracticeHints)
#include "tst_practicehints.moc"
