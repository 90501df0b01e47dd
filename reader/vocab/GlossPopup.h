#pragma once

#include "core/words/WordGlossary.h"

#include <QFrame>

#include <optional>

class QLabel;
class QPushButton;

// The small window that shows a word's dictionary form, IPA and Chinese, with buttons to speak the
// word and to add it to the notebook. Without an entry it offers the online dictionary instead.
class GlossPopup : public QFrame {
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

private:
    QString surface_;
    std::optional<GlossEntry> entry_;
};
