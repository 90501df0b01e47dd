/*
 * Shows the gloss popup for the word under a resting mouse pointer, or for the word at the caret.
 * The event filter on the viewport starts a hover timer on moves with no button pressed, and stops
 * it on a press, a wheel turn or the pointer leaving. showAt checks that the point lies on a word,
 * then showForPosition looks the word up and fills the popup. The surface form and its sentence
 * are kept in form_ and sentence_ for the add button's addToNotebook; speak and online clicks go
 * to the optional hooks.
 */
#include "WordGlosses.h"

#include "core/words/WordLookup.h"

#include "GlossPopup.h"
#include "VocabularyServices.h"

#include "core/UserError.h"
#include "core/words/VocabularyMarks.h"
#include "core/words/WordTokens.h"
#include "platform/ErrorGuard.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

WordGlosses::WordGlosses(QPlainTextEdit& pane, VocabularyServices& services, Hooks hooks, QObject* parent)
    : QObject(parent), pane_(pane), services_(services), hooks_(std::move(hooks)), viewport_(pane.viewport()),
      popup_(new GlossPopup(&pane)) {
    hover_.setSingleShot(true);
    hover_.setInterval(kHoverMs);
    connect(&hover_, &QTimer::timeout, this, guard::slot([this] { showAt(hoverPosition_); }));
    // Mouse tracking makes moves without a pressed button reach the filter.
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
    connect(popup_, &GlossPopup::speakClicked, this, guard::slot([this] {
                if (hooks_.speak)
                    hooks_.speak(popup_->entry() ? popup_->entry()->word : popup_->surface());
            }));
    connect(popup_, &GlossPopup::onlineClicked, this, guard::slot([this] {
                if (hooks_.lookUpOnline)
                    hooks_.lookUpOnline(popup_->surface());
            }));
    connect(popup_, &GlossPopup::addClicked, this, guard::slot([this] { addToNotebook(); }));
}

bool WordGlosses::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_) {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            // Moving with a button held, such as while selecting, cancels the hover.
            if (move->buttons() == Qt::NoButton) {
                hoverPosition_ = move->position().toPoint();
                hover_.start();
            } else {
                hover_.stop();
            }
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::Wheel) {
            hover_.stop();
        }
    }
    // Always returns false, so the pane still receives every event.
    return false;
}

bool WordGlosses::showAtCaret() {
    const QRect caret = pane_.cursorRect();
    // Places the popup at the bottom-left corner of the caret.
    return showForPosition(pane_.textCursor().position(), pane_.viewport()->mapToGlobal(caret.bottomLeft()));
}

bool WordGlosses::showAt(const QPoint& viewportPosition) {
    const QTextCursor cursor = pane_.cursorForPosition(viewportPosition);
    // cursorForPosition gives the nearest place even in blank space: the word must be under the point.
    const QTextBlock block = cursor.block();
    const auto token = WordAt(block.text(), cursor.positionInBlock());
    if (!token)
        return false;
    QTextCursor start(pane_.document());
    // Token offsets are within the block; adding block.position() turns them into document
    // positions.
    start.setPosition(block.position() + static_cast<int>(token->start));
    QTextCursor end(pane_.document());
    end.setPosition(block.position() + static_cast<int>(token->start + token->length));
    const QRect first = pane_.cursorRect(start), last = pane_.cursorRect(end);
    // A word wrapped over two lines is checked only for its vertical span; the horizontal check
    // applies only when it sits on one line.
    const bool sameLine = first.top() == last.top();
    if (viewportPosition.y() < first.top() || viewportPosition.y() > last.bottom() ||
        (sameLine && (viewportPosition.x() < first.left() || viewportPosition.x() > last.right())))
        return false;
    return showForPosition(cursor.position(),
                           pane_.viewport()->mapToGlobal(QPoint(viewportPosition.x(), first.bottom() + 2)));
}

bool WordGlosses::showForPosition(int position, const QPoint& globalPosition) {
    const QTextBlock block = pane_.document()->findBlock(position);
    const QString text = block.text();
    const auto token = WordAt(text, position - block.position());
    if (!token)
        return false;
    form_ = token->in(text).toString();
    sentence_ = SentenceAround(text, token->start);
    std::optional<GlossEntry> entry;
    QString message;
    // Without a database there is no look-up; the message gives the reason and points to the
    // online dictionary.
    if (WordGlossary* glossary = services_.glossary()) {
        try {
            entry = glossary->lookUp(form_);
            if (!entry) {
                // Whether the word is a name is judged against the whole text, using the token's
                // document position.
                const bool name =
                    IsNameInText(pane_.toPlainText(), {block.position() + token->start, token->length});
                // A name gets no spelling suggestions; otherwise speller() may wait for its
                // dictionaries to finish loading.
                const WordLookup lookup(nullptr, &services_.wordNet(), name ? nullptr : &services_.speller());
                message = NoChineseText(lookup.lookUp(form_, name));
            }
        } catch (const UserError& error) {
            message = error.text();
        }
    } else {
        message = services_.dictionaryError() + QStringLiteral("\n可以用在线词典查这个词。");
    }
    popup_->showGloss(form_, entry, message, globalPosition);
    return true;
}

void WordGlosses::addToNotebook() {
    const std::optional<GlossEntry>& entry = popup_->entry();
    NotebookEntry item;
    // Without an entry, the lowercased surface is stored as the word, with no phonetic and no
    // Chinese.
    item.word = entry ? entry->word : form_.toLower();
    item.form = form_;
    item.phonetic = entry ? entry->phonetic : QString();
    item.chinese = entry ? entry->explanation : QString();
    item.sentence = sentence_;
    item.title = hooks_.documentTitle ? hooks_.documentTitle() : QString();
    const bool added = services_.addToNotebook(item, &pane_);
    // The button is disabled either way; its caption says whether the word was added or was
    // already in the notebook.
    popup_->add->setEnabled(false);
    popup_->add->setText(added ? QStringLiteral("已加入生词本") : QStringLiteral("生词本里已有"));
}
