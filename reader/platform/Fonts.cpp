/*
 * Sets the reader's fonts on the application and resizes a font by a factor in whichever unit it
 * carries.
 */
#include "Fonts.h"

#include <QApplication>
#include <QStringList>

#include <cmath>

namespace fonts {

void applyReaderFonts() {
    const QStringList song = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("WenQuanYi Micro Hei")};
    // Requests for 宋体 or SimSun fall back to these CJK faces in the order listed.
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Noto Sans CJK SC")});
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(13);
    QApplication::setFont(font);
}

QFont scaled(QFont font, qreal factor) {
    // A font sized in pixels reports -1 points, and the other way round.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace fonts
