#pragma once

#include "core/words/WordGlossary.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

// The small window that shows a word's dictionary form, IPA and Chinese, with buttons to speak the
// word and to add it to the notebook. Without an entry it offers the online dictionary instead.
// A frameless window of its own rather than a popup, so that a screen reader finds it, reads it
// as it opens and reaches its buttons; Escape, or a click elsewhere, closes it.
class GlossPopup : public QDialog {
    Q_OBJECT
public:
    explicit GlossPopup(QWidget* parent = nullptr);

    // entry empty: message says why, and the online look-up is offered.
    void showGloss(const QString& surface, const std::optional<GlossEntry>& entry, const QString& message,
                   const QPoint& globalPosition);
    QString surface() const { return surface_; }
    const std::optional<GlossEntry>& entry() const { return entry_; }

    QLabel* word = nullptr;
    QLabel* phonetic = nullptr;
    QLabel* explanation = nullptr;
    QPushButton* speak = nullptr;
    QPushButton* add = nullptr;
    QPushButton* online = nullptr;

signals:
    void speakClicked(const QString& word);
    void addClicked();
    void onlineClicked(const QString& word);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString surface_;
    std::optional<GlossEntry> entry_;
};
