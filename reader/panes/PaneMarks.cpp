#include "PaneMarks.h"

#include <QPlainTextEdit>

PaneMarks::PaneMarks(QPlainTextEdit& pane) : QObject(&pane), pane_(pane) {
    setObjectName(QStringLiteral("PaneMarks"));
}

PaneMarks& PaneMarks::of(QPlainTextEdit& pane) {
    if (auto* marks = pane.findChild<PaneMarks*>(QStringLiteral("PaneMarks"), Qt::FindDirectChildrenOnly))
        return *marks;
    return *new PaneMarks(pane); // owned by the pane
}

void PaneMarks::setLayer(Layer layer, QList<QTextEdit::ExtraSelection> marks) {
    if (marks.isEmpty() && layers_.find(layer) == layers_.end())
        return;
    if (marks.isEmpty())
        layers_.erase(layer);
    else
        layers_[layer] = std::move(marks);
    apply();
}

const QList<QTextEdit::ExtraSelection>& PaneMarks::layer(Layer layer) const {
    static const QList<QTextEdit::ExtraSelection> none;
    const auto found = layers_.find(layer);
    return found == layers_.end() ? none : found->second;
}

void PaneMarks::apply() {
    QList<QTextEdit::ExtraSelection> all;
    for (const auto& [layer, marks] : layers_)
        all += marks;
    pane_.setExtraSelections(all);
}
