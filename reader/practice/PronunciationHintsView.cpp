/*
 * Builds a framed panel with a title, a row of word buttons kept in front of a trailing stretch,
 * and a wrapping, selectable message label. Both showHints and showMessage first delete the
 * previous buttons, so each call replaces whatever was shown before. showHints cuts each word out
 * of the sentence by its hint's start and length, colours it by whether the hint is ok, and
 * gathers the tips of doubtful words into the message. Pressing a word's button emits wordPressed
 * with that hint's index.
 */
#include "PronunciationHintsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PronunciationHintsView::PronunciationHintsView(QWidget* parent) : QFrame(parent) {
    setAccessibleName(QStringLiteral("发音提示"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("发音提示（仅供参考，不是评分）"), this);
    layout->addWidget(title);
    words_ = new QHBoxLayout;
    // The stretch stays last, so buttons inserted in front of it gather at the left.
    words_->addStretch();
    layout->addLayout(words_);
    lblMessage = new QLabel(this);
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblMessage->setAccessibleName(QStringLiteral("发音提示说明"));
    layout->addWidget(lblMessage);
}

void PronunciationHintsView::clearWords() {
    for (QPushButton* b : wordButtons)
        delete b;
    wordButtons.clear();
}

void PronunciationHintsView::showMessage(const QString& text) {
    clearWords();
    lblMessage->setText(text);
}

void PronunciationHintsView::showHints(const QString& sentence, const practice::TakeHints& hints) {
    clearWords();
    // With no words to show, only the hints' own message is displayed.
    if (hints.words.isEmpty()) {
        lblMessage->setText(hints.message);
        return;
    }
    QStringList tips;
    for (qsizetype i = 0; i < hints.words.size(); ++i) {
        const recognition::WordHint& hint = hints.words[i];
        const QString word = sentence.mid(hint.start, hint.length);
        auto* button = new QPushButton(word, this);
        const QString verdict = hint.ok ? QStringLiteral("没发现问题") : QStringLiteral("可能读错");
        const QString heard = hint.heard.isEmpty() ? QString() : QStringLiteral("听到 /%1/").arg(hint.heard);
        button->setAccessibleName(QStringLiteral("%1：%2").arg(word, verdict));
        // For a fine word the description is just what was heard, which may be empty; for a
        // doubtful word the tip comes first, joined by a full-width comma even when nothing was
        // heard.
        button->setAccessibleDescription(hint.ok ? heard : hint.tip + u'，' + heard);
        button->setToolTip(button->accessibleDescription() +
                           QStringLiteral("。按下先听原句的这个词，再听你读的。"));
        button->setStyleSheet(
            hint.ok ? QStringLiteral("QPushButton { background: #dcefdc; }")
                    : QStringLiteral("QPushButton { background: #f6d2d2; font-weight: bold; }"));
        // i is captured by value, so each button reports its own index into hints.words.
        connect(button, &QPushButton::clicked, this, [this, i] { emit wordPressed(int(i)); });
        // count() - 1 is the stretch's position, so each new button lands just before it and the
        // words keep sentence order.
        words_->insertWidget(words_->count() - 1, button);
        wordButtons.append(button);
        if (!hint.ok)
            tips.append(hint.tip);
    }
    lblMessage->setText(tips.isEmpty()
                            ? QStringLiteral("没有发现常见的读音问题。点一个词，先听原句的，再听你读的。")
                            : QStringLiteral("可能读错：\n") + tips.join(u'\n'));
}
