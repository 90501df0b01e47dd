/*
 * Builds and places the word popup. The constructor lays out three plain-text labels and three
 * buttons in a styled frame and turns the button clicks into signals. showGloss fills the labels
 * from an entry, or from a message when there is none, then sizes the window, keeps it on the
 * screen and gives the speak button focus. The surface and entry given to showGloss are kept, so
 * the speak and online signals, and callers using surface() and entry(), see the word shown last.
 * changeEvent hides the window as soon as it loses activation.
 */
#include "GlossPopup.h"

#include "core/words/WordForms.h"
#include "platform/Fonts.h"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

GlossPopup::GlossPopup(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("GlossPopup"));
    setWindowTitle(QStringLiteral("词义"));
    setMaximumWidth(360);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);

    // Read by their text; what each one holds is its description.
    word = new QLabel(frame);
    word->setObjectName(QStringLiteral("GlossWord"));
    word->setAccessibleDescription(QStringLiteral("单词"));
    QFont bold = fonts::scaled(word->font(), 1.3);
    bold.setBold(true);
    word->setFont(bold);
    phonetic = new QLabel(frame);
    phonetic->setObjectName(QStringLiteral("GlossPhonetic"));
    phonetic->setAccessibleDescription(QStringLiteral("音标"));
    explanation = new QLabel(frame);
    explanation->setObjectName(QStringLiteral("GlossExplanation"));
    explanation->setAccessibleDescription(QStringLiteral("中文解释"));
    explanation->setWordWrap(true);
    explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so that markup in a dictionary entry or in the text under the pointer is shown
    // as written rather than rendered.
    for (QLabel* label : {word, phonetic, explanation})
        label->setTextFormat(Qt::PlainText);

    speak = new QPushButton(QStringLiteral("朗读"), frame);
    speak->setObjectName(QStringLiteral("GlossSpeak"));
    speak->setAccessibleName(QStringLiteral("朗读单词"));
    add = new QPushButton(QStringLiteral("加入生词本"), frame);
    add->setObjectName(QStringLiteral("GlossAdd"));
    online = new QPushButton(QStringLiteral("在线查词"), frame);
    online->setObjectName(QStringLiteral("GlossOnline"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(speak);
    buttons->addWidget(add);
    buttons->addWidget(online);
    buttons->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(word);
    layout->addWidget(phonetic);
    layout->addWidget(explanation);
    layout->addLayout(buttons);

    // Speaks the dictionary form when there is an entry, and otherwise the word as it stands in
    // the text.
    connect(speak, &QPushButton::clicked, this,
            [this] { emit speakClicked(entry_ ? entry_->word : surface_); });
    connect(add, &QPushButton::clicked, this, [this] { emit addClicked(); });
    connect(online, &QPushButton::clicked, this, [this] {
        // Hidden before the signal is emitted, so the popup is already gone when the look-up opens
        // another window.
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
    // An entry always shows its own word. Without one, a surface longer than kMaxWordLength keeps
    // only its first kMaxWordLength characters, followed by an ellipsis.
    word->setText(entry ? entry->word : tooLong ? surface.left(kMaxWordLength) + QChar(0x2026) : surface);
    phonetic->setText(entry ? entry->phonetic : QString());
    phonetic->setVisible(entry && !entry->phonetic.isEmpty());
    explanation->setText(entry ? ExplanationText(entry->explanation) : message);
    online->setVisible(!entry);
    // The caption and enabled state may have been changed by an earlier add for another word, so
    // both are set again here.
    add->setEnabled(!tooLong);
    add->setText(QStringLiteral("加入生词本"));
    // Announced as it opens, and again when it shows another word while open.
    setWindowTitle(QStringLiteral("词义：") + word->text());
    // Joins the phonetic, only when it is shown, with the explanation; trimmed() drops the leading
    // space left when there is no phonetic.
    setAccessibleDescription(
        QStringList{phonetic->isVisibleTo(this) ? phonetic->text() : QString(), explanation->text()}
            .join(u' ')
            .trimmed());
    adjustSize();
    // Kept on the screen that holds the word.
    QPoint at = globalPosition;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPosition)) {
        const QRect area = screen->availableGeometry();
        // Keeps the right edge inside the available area. The std::max keeps the upper bound at or
        // above area.left(), so a popup wider than the screen starts at the left edge and clamp
        // never gets an inverted range.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        // If the bottom would pass the area, the popup goes above the point: its height plus 24
        // pixels higher, but never above the top. Example: point y 1000, height 200, bottom 1079;
        // 1200 > 1079, so y becomes 776.
        if (at.y() + height() > area.bottom())
            at.setY(std::max(area.top(), at.y() - height() - 24));
    }
    move(at);
    // A window that is already open is not announced again by show(), so a name change is sent for
    // the new title.
    if (isVisible()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    show();
    activateWindow();
    // Putting focus on the speak button places a keyboard user directly on the buttons.
    speak->setFocus();
}

void GlossPopup::changeEvent(QEvent* event) {
    // Like a popup, it goes when the user turns elsewhere.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
    QDialog::changeEvent(event);
}
