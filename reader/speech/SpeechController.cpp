/*
 * Connects the reader's speech menus, toolbar and context menu to one SpeechEngine. They cover
 * reading the whole text or the selection, pause toggles kept in step across three controls, stop,
 * rate and volume steps, the voice choice, and export to a wave file with optional subtitle files.
 * An export runs inside its click handler while a progress dialog pumps events, so exporting_
 * makes the speak and stop commands do nothing until it ends. Because the export releases the
 * engine, voice, rate, volume and pause are restored afterwards.
 */
#include "SpeechController.h"

#include "core/speech/SpeechEngine.h"
#include "core/speech/SpeechExport.h"
#include "core/text/AnsiCodec.h"
#include "core/timeline/TimedSpeechExport.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTextCursor>

namespace {
// An export shorter than this shows no progress dialog.
constexpr int kProgressDelayMilliseconds = 500;
} // namespace

QString SpeechText(const QPlainTextEdit& left) {
    return ansi::toCrLf(left.toPlainText());
}

QString SpeechSelection(const QPlainTextEdit& left) {
    // selectedText marks breaks with U+2029 or U+2028, which become newlines; then characters up
    // to 0x20 are cut from both ends. For example, two spaces, Hello and a paragraph break give
    // Hello before the CRLF conversion.
    QString text = left.textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return ansi::toCrLf(text.mid(begin, end - begin));
}

SpeechController::SpeechController(SpeechView view, SpeechEngine& engine, QObject* parent)
    : QObject(parent), view_(view), engine_(engine) {}

void SpeechController::InitVoices() {
    FillVoiceList();
    ApplyVoice();
}

void SpeechController::FillVoiceList() {
    const QStringList names = engine_.voices();
    // Signals are blocked so clearing and refilling send no index changes; InitVoices then calls
    // ApplyVoice explicitly.
    const QSignalBlocker blocker(view_.voices);
    view_.voices.clear();
    view_.voices.addItems(names);
    if (view_.voices.count() > 0)
        view_.voices.setCurrentIndex(0);
}

void SpeechController::ApplyVoice() {
    // With no voices, the engine keeps whatever voice it had.
    if (view_.voices.count() == 0)
        return;
    engine_.setVoice(view_.voices.currentIndex());
}

void SpeechController::suitempcmbEnginesChange() {
    ApplyVoice();
}

void SpeechController::N20Click() {
    // Ignored during an export, whose progress loop still delivers clicks once its dialog is
    // visible.
    if (exporting_)
        return;
    engine_.speak(SpeechText(view_.left), SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
}

void SpeechController::N11Click() {
    if (exporting_)
        return;
    engine_.speak(SpeechSelection(view_.left), SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
}

void SpeechController::N27Click() {
    togglePause(view_.menuPause.isChecked());
}
void SpeechController::ToolButton5Click() {
    togglePause(view_.toolPause.isChecked());
}
void SpeechController::N7Click() {
    togglePause(view_.contextPause.isChecked());
}

void SpeechController::togglePause(bool paused) {
    // The toggles stay equal even when the engine refuses.
    setToggles(paused);
    if (paused)
        engine_.pause();
    else
        engine_.resume();
}

void SpeechController::setToggles(bool paused) {
    view_.menuPause.setChecked(paused);
    view_.toolPause.setChecked(paused);
    view_.contextPause.setChecked(paused);
}

void SpeechController::N28Click() {
    if (exporting_)
        return;
    // A paused engine is resumed and the toggles cleared first, so neither the engine nor the
    // toggles stay paused after the stop.
    if (view_.menuPause.isChecked()) {
        setToggles(false);
        engine_.resume();
    }
    // The stop itself is an empty, synchronous speak with PurgeBeforeSpeak.
    engine_.speak(QString(), SpeechEngine::PurgeBeforeSpeak);
}

void SpeechController::N81Click() {
    // Steps by one and does nothing at kMaxRate; the three handlers below work the same way
    // against their own limits.
    if (const int rate = engine_.rate(); rate < SpeechEngine::kMaxRate)
        engine_.setRate(rate + 1);
}

void SpeechController::N82Click() {
    if (const int rate = engine_.rate(); rate > SpeechEngine::kMinRate)
        engine_.setRate(rate - 1);
}

void SpeechController::N83Click() {
    if (const int volume = engine_.volume(); volume < SpeechEngine::kMaxVolume)
        engine_.setVolume(volume + 1);
}

void SpeechController::N84Click() {
    if (const int volume = engine_.volume(); volume > SpeechEngine::kMinVolume)
        engine_.setVolume(volume - 1);
}

void SpeechController::PopupMenu1Popup() {
    const bool selected = view_.left.textCursor().hasSelection();
    view_.readSelectionItem.setVisible(selected);
    // Without a selection, only the whole-text item shows, under the shorter caption.
    view_.readContextItem.setText(selected ? QStringLiteral("朗读全部") : QStringLiteral("朗读"));
}

void SpeechController::N57Click() {
    exportSpeech(false);
}

void SpeechController::ExportWithSubtitles() {
    exportSpeech(true);
}

void SpeechController::exportSpeech(bool subtitles) {
    if (exporting_)
        return;
    FileDialogRequest request;
    request.filter = QStringLiteral("Wave files(*.wav)|*.wav");
    request.defaultSuffix = QStringLiteral("wav");
    request.overwritePrompt = false;
    const std::optional<QString> chosen = dialogs::provider().saveFile(&view_.window, request);
    // A cancelled dialog or an empty name ends here, before exporting_ is set.
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = QFileInfo(*chosen).absoluteFilePath();

    exporting_ = true;
    // The guard clears exporting_ on every exit, including the rethrow below.
    const auto done = qScopeGuard([this] { exporting_ = false; });
    // Releasing the connection would reset the voice, rate and volume; the reader keeps them,
    // and the pause the toggles show.
    const int voice = engine_.voice();
    const int rate = engine_.rate();
    const int volume = engine_.volume();
    const auto carryOver = [&] {
        engine_.release();
        // A negative voice index is not restored.
        if (voice >= 0)
            engine_.setVoice(voice);
        engine_.setRate(rate);
        engine_.setVolume(volume);
        if (view_.menuPause.isChecked())
            engine_.pause();
    };

    QProgressDialog progress(QStringLiteral("正在导出为语音文件……"), QStringLiteral("取消"), 0, 1000,
                             &view_.window);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(kProgressDelayMilliseconds);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const auto step = [&](double fraction) {
        // The export reports progress as a fraction scaled to the dialog's 0..1000 range, so 0.25
        // sets 250; step returns false once the user has cancelled.
        progress.setValue(static_cast<int>(fraction * 1000));
        // Until the modal dialog shows, no user input may reach the reader's other commands.
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        return !progress.wasCanceled();
    };
    // The timed files stand beside the wave, under its name.
    const QString base = path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive) ? path.chopped(4) : path;
    TimedFiles files;
    if (subtitles)
        files = {
            base + QLatin1String(".srt"), base + QLatin1String(".vtt"), base + QLatin1String(".lrc"), {}};
    bool finished = false;
    try {
        // The timed export gets the plain text without CRLF conversion, while the plain export
        // gets SpeechText.
        finished = subtitles
                       ? ExportTimedSpeech(engine_, view_.left.toPlainText(), path, files, step).has_value()
                       : ExportSpeech(engine_, SpeechText(view_.left), path, step);
    } catch (...) {
        // On an exception, the dialog is closed and the engine settings are restored before the
        // exception propagates.
        progress.close();
        carryOver();
        throw;
    }
    progress.close();
    // An unfinished export, cancelled or failed, shows no message, but the engine is still
    // restored below.
    if (finished && subtitles)
        ShowMessage(kExportDone + path + QStringLiteral("\n字幕和歌词：") +
                        QStringList{files.srt, files.vtt, files.lrc}.join(QStringLiteral("、")),
                    &view_.window);
    else if (finished)
        ShowMessage(kExportDone + path, &view_.window);
    carryOver();
}
