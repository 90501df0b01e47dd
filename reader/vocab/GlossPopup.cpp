#include "GlossPopup.h"

#include "core/words/WordForms.h"
#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

GlossPopup::GlossPopup(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("GlossPopup"));
    setAccessibleName(QStringLiteral("词义"));
    setFrameShape(QFrame::StyledPanel);
    setMaximumWidth(360);

    word = new QLabel(this);
    word->setObjectName(QStringLiteral("GlossWord"));
    word->setAccessibleName(QStringLiteral("单词"));
    QFont bold = fonts::scaled(word->font(), 1.3);
    bold.setBold(true);
    word->setFont(bold);
    phonetic = new QLabel(this);
    phonetic->setObjectName(QStringLiteral("GlossPhonetic"));
    phonetic->setAccessibleName(QStringLiteral("音标"));
    explanation = new QLabel(this);
    explanation->setObjectName(QStringLiteral("GlossExplanation"));
    explanation->setAccessibleName(QStringLiteral("中文解释"));
    explanation->setWordWrap(true);
    explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* label : {word, phonetic, explanation})
        label->setTextFormat(Qt::PlainText);

    speak = new QPushButton(QStringLiteral("朗读"), this);
    speak->setObjectName(QStringLiteral("GlossSpeak"));
    speak->setAccessibleName(QStringLiteral("朗读单词"));
    add = new QPushButton(QStringLiteral("加入生词本"), this);
    add->setObjectName(QStringLiteral("GlossAdd"));
    add->setAccessibleName(QStringLiteral("加入生词本"));
    online = new QPushButton(QStringLiteral("在线查词"), this);
    online->setObjectName(QStringLiteral("GlossOnline"));
    online->setAccessibleName(QStringLiteral("在线查词"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(speak);
    buttons->addWidget(add);
    buttons->addWidget(online);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(word);
    layout->addWidget(phonetic);
    layout->addWidget(explanation);
    layout->addLayout(buttons);

    connect(speak, &QPushButton::clicked, this,
            [this] { emit speakClicked(entry_ ? entry_->word : surface_); });
    connect(add, &QPushButton::clicked, this, [this] { emit addClicked(); });
    connect(online, &QPushButton::clicked, this, [this] {
        hide();
        emit onlineClicked(surface_);
    });
}

void GlossPopup::showGloss(const QString& surface, const std::optional<GlossEntry>& entry,
                           const QString& message, const QPoint& globalPosition) {
    surface_ = surface;
    entry_ = entry;
    // A run of letters too long to be a word is shown cut short and is not offered for the notebook.
    const bool tooLong = surface.size() > kMaxWordLength;
    word->setText(entry ? entry->word : tooLong ? surface.left(kMaxWordLength) + QChar(0x2026) : surface);
    phonetic->setText(entry ? entry->phonetic : QString());
    phonetic->setVisible(entry && !entry->phonetic.isEmpty());
    explanation->setText(entry ? ExplanationText(entry->explanation) : message);
    online->setVisible(!entry);
    add->setEnabled(!tooLong);
    add->setText(QStringLiteral("加入生词本"));
    adjustSize();
    // Kept on the screen that holds the word.
    QPoint at = globalPosition;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPosition)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (at.y() + height() > area.bottom())
            at.setY(std::max(area.top(), at.y() - height() - 24));
    }
    move(at);
    show();
}
