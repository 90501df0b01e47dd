#pragma once

#include "core/practice/TakeHints.h"

#include <QFrame>
#include <QList>

class QHBoxLayout;
class QLabel;
class QPushButton;

// "发音提示": the sentence word by word, each marked fine or "可能读错" with what to change. A word
// is a button whose accessible name and description carry its hint; pressing it asks to hear it.
class PronunciationHintsView : public QFrame {
    Q_OBJECT
public:
    explicit PronunciationHintsView(QWidget* parent = nullptr);

    // No words, only a line of text.
    void showMessage(const QString& text);
    // The words of the sentence (the hints' spans index it).
    void showHints(const QString& sentence, const practice::TakeHints& hints);

    QLabel* lblMessage;
    QList<QPushButton*> wordButtons;

signals:
    void wordPressed(int index);

private:
    void clearWords();

    QHBoxLayout* words_;
};
