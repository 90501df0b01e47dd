/*
 * Keeps display-only marks of a pane in layers. of() finds the pane's PaneMarks by object name
 * among its direct children, or makes one owned by the pane. setLayer stores or erases one layer's
 * list, and apply joins every layer in Layer order and sets the result as the pane's whole set of
 * extra selections. The two formats take their colours from MarkColoursFor, given the pane's base
 * and text colours.
 */
#include "PaneMarks.h"

#include "core/marks/MarkColours.h"

#include <QPlainTextEdit>

namespace {

// toRgb first, so colours held in other colour specs still give RGB components.
Rgb rgbOf(const QColor& colour) {
    const QColor c = colour.toRgb();
    return {c.red(), c.green(), c.blue()};
}

QColor colourOf(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

MarkColours coloursFor(const QPlainTextEdit& pane) {
    return MarkColoursFor(rgbOf(pane.palette().color(QPalette::Base)),
                          rgbOf(pane.palette().color(QPalette::Text)));
}

QTextCharFormat markFormat(Rgb background, Rgb text) {
    QTextCharFormat format;
    format.setBackground(colourOf(background));
    format.setForeground(colourOf(text));
    return format;
}

} // namespace

PaneMarks::PaneMarks(QPlainTextEdit& pane) : QObject(&pane), pane_(pane) {
    setObjectName(QStringLiteral("PaneMarks"));
}

PaneMarks& PaneMarks::of(QPlainTextEdit& pane) {
    // The lookup depends on the object name set in the constructor and on direct children only.
    if (auto* marks = pane.findChild<PaneMarks*>(QStringLiteral("PaneMarks"), Qt::FindDirectChildrenOnly))
        return *marks;
    return *new PaneMarks(pane); // owned by the pane
}

void PaneMarks::setLayer(Layer layer, QList<QTextEdit::ExtraSelection> marks) {
    // Clearing a layer that was never set changes nothing, so the pane is not touched.
    if (marks.isEmpty() && layers_.find(layer) == layers_.end())
        return;
    if (marks.isEmpty())
        layers_.erase(layer);
    else
        layers_[layer] = std::move(marks);
    apply();
}

const QList<QTextEdit::ExtraSelection>& PaneMarks::layer(Layer layer) const {
    // A static empty list, so the returned reference stays valid for a layer that is absent.
    static const QList<QTextEdit::ExtraSelection> none;
    const auto found = layers_.find(layer);
    return found == layers_.end() ? none : found->second;
}

void PaneMarks::apply() {
    QList<QTextEdit::ExtraSelection> all;
    // std::map visits layers by their enum value, so later layers come later in the list and are
    // drawn over earlier ones.
    for (const auto& [layer, marks] : layers_)
        all += marks;
    pane_.setExtraSelections(all);
}

QTextCharFormat PaneMarks::sentenceFormat(const QPlainTextEdit& pane) {
    const MarkColours colours = coloursFor(pane);
    return markFormat(colours.sentence, colours.sentenceText);
}

QTextCharFormat PaneMarks::wordFormat(const QPlainTextEdit& pane) {
    const MarkColours colours = coloursFor(pane);
    return markFormat(colours.word, colours.wordText);
}
