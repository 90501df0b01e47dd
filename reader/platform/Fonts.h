#pragma once

#include <QFont>

namespace fonts {

// The reader's look in every one of its processes: the Windows faces the windows ask for (宋体,
// Tahoma) mapped onto installed CJK fonts, and the application font.
void applyReaderFonts();

// The font made larger or smaller by the factor, whether it was given in pixels (the reader's
// own fonts) or in points.
QFont scaled(QFont font, qreal factor);

} // namespace fonts
