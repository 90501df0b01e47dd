#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

// The font dialog of the panes: face, style, size, underline and strike-out from Qt's font
// dialog, with the text colour chosen in the same dialog, as one choice that OK applies.
struct FontAndColor {
    QFont font;
    QColor color;
};

std::optional<FontAndColor> ChooseFontAndColor(QWidget* parent, const QFont& font, const QColor& color);
