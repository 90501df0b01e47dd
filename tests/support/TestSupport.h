#pragma once

#include "TestEnvironment.h"
#include "platform/Dialogs.h"

#include <QAccessible>
#include <QList>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <variant>

// Scripted answers for the dialog seam, consumed in order. A question without a scripted
// answer is cancelled; every message shown is recorded.
class ScriptedDialogs final : public DialogProvider {
public:
    static std::shared_ptr<ScriptedDialogs> install();
    ~ScriptedDialogs() override;

    void answerFile(const QString& path) { files.push_back(path); }
    void answerText(const QString& text) { texts.push_back(text); }
    void answerFont(const QFont& font) { fonts.push_back(font); }
    void answerColor(const QColor& color) { colors.push_back(color); }
    void cancelNext() { files.push_back(std::nullopt); }
    void answerItem(std::optional<qsizetype> index) { items.push_back(index); }
    // The next format question gets this answer; std::nullopt cancels it.
    void answerWaveFormat(std::optional<audio::WaveFormat> format) { waveFormats.push_back(format); }

    QStringList messages;
    QList<FileDialogRequest> fileRequests;
    QStringList inputTitles;
    QStringList waveFormatTitles;
    QList<QStringList> itemChoices;  // the items of each choice asked
    std::function<void()> onMessage; // runs inside message(), e.g. to check state

    void message(QWidget*, const QString& title, const QString& text) override;
    std::optional<QString> openFile(QWidget*, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest& request) override;
    std::optional<QString> inputText(QWidget*, const QString& title, const QString& label,
                                     const QString& value) override;
    std::optional<QFont> font(QWidget*, const QFont& initial, const QColor& initialColor,
                              QColor* chosenColor) override;
    std::optional<QColor> color(QWidget*, const QColor& initial) override;
    std::optional<audio::WaveFormat> waveFormat(QWidget*, const audio::WaveFormat& initial,
                                                const QString& title) override;
    std::optional<qsizetype> chooseItem(QWidget*, const QString& title, const QString& label,
                                        const QStringList& items) override;

private:
    std::deque<std::optional<QString>> files;
    std::deque<QString> texts;
    std::deque<QFont> fonts;
    std::deque<QColor> colors;
    std::deque<std::optional<audio::WaveFormat>> waveFormats;
    std::deque<std::optional<qsizetype>> items;
};

// What a screen reader hears: accessibility switched on as an assistive tool switches it on, and the
// events the windows send, kept while the object lives.
class AccessibilityEvents {
public:
    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    bool contains(QAccessible::Event type, const QObject* object) const;
    void clear();

private:
    QAccessible::UpdateHandler previous_;
};
