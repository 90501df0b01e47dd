#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>

class GlossPopup;
class QPlainTextEdit;
class VocabularyServices;

// The gloss of the word under the resting mouse, or at the caret on request, in a popup over the pane.
class WordGlosses : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QString&)> speak;
        std::function<void(const QString&)> lookUpOnline;
        std::function<QString()> documentTitle;
    };

    static constexpr int kHoverMs = 500;

    WordGlosses(QPlainTextEdit& pane, VocabularyServices& services, Hooks hooks, QObject* parent = nullptr);

    // The word at the caret; false when the caret is in no word.
    bool showAtCaret();
    // The word at a point of the pane's viewport; false when the point is on no word.
    bool showAt(const QPoint& viewportPosition);

    GlossPopup& popup() { return *popup_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showForPosition(int position, const QPoint& globalPosition);
    void addToNotebook();

    QPlainTextEdit& pane_;
    VocabularyServices& services_;
    Hooks hooks_;
    // Kept for the event filter: while the pane is destroyed its viewport() must not be called.
    QPointer<QWidget> viewport_;
    GlossPopup* popup_;
    QTimer hover_;
    QPoint hoverPosition_;
    QString sentence_;
    QString form_;
};
