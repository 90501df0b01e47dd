#pragma once

#include <QList>
#include <QObject>
#include <QTextEdit>

#include <map>

class QPlainTextEdit;

// Display-only marks on a text pane, kept in layers so that each feature sets and clears its own
// without touching another's. Marks never change the text, the undo stack or the selection.
class PaneMarks : public QObject {
    Q_OBJECT
public:
    // Later layers are drawn over earlier ones.
    enum Layer { Vocabulary, Cover, Sentence, Heard, Word };

    // The pane's one set of marks, created on first use and owned by the pane.
    static PaneMarks& of(QPlainTextEdit& pane);

    void setLayer(Layer layer, QList<QTextEdit::ExtraSelection> marks);
    void clearLayer(Layer layer) { setLayer(layer, {}); }
    const QList<QTextEdit::ExtraSelection>& layer(Layer layer) const;

    // How a sentence, and the word over it, are marked on this pane: in colours chosen for the pane's
    // own background and text, so that the marks and the text on them can be seen.
    static QTextCharFormat sentenceFormat(const QPlainTextEdit& pane);
    static QTextCharFormat wordFormat(const QPlainTextEdit& pane);

private:
    explicit PaneMarks(QPlainTextEdit& pane);
    void apply();

    QPlainTextEdit& pane_;
    std::map<Layer, QList<QTextEdit::ExtraSelection>> layers_;
};
