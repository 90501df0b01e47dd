/*
 * Builds one modal dialog from Qt's font dialog, embedded without its own buttons, plus a colour
 * row with a swatch and a button that opens the colour picker. The chosen colour lives in a local
 * that the button's lambda updates by reference, which is valid only while exec runs. OK returns
 * the font dialog's current font with that colour; Cancel returns nothing.
 */
#include "FontColorDialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A label has no fill colour of its own, so the swatch shows the colour as a style-sheet
// background with a grey border.
void showSwatch(QLabel& swatch, const QColor& color) {
    swatch.setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

} // namespace

std::optional<FontAndColor> ChooseFontAndColor(QWidget* parent, const QFont& font, const QColor& color) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("字体"));
    auto* layout = new QVBoxLayout(&dialog);

    // Qt's font dialog, embedded as a plain widget without its own buttons.
    auto* fonts = new QFontDialog(font, &dialog);
    // Qt::Widget makes the QFontDialog a child widget inside this layout instead of a separate
    // window.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons);
    layout->addWidget(fonts);

    QColor chosen = color;
    auto* colorRow = new QHBoxLayout;
    auto* colorLabel = new QLabel(QStringLiteral("颜色:"), &dialog);
    auto* swatch = new QLabel(&dialog);
    swatch->setFixedSize(40, 20);
    showSwatch(*swatch, chosen);
    auto* colorButton = new QPushButton(QStringLiteral("选择颜色..."), &dialog);
    colorLabel->setBuddy(colorButton);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(swatch);
    colorRow->addWidget(colorButton);
    colorRow->addStretch();
    layout->addLayout(colorRow);
    // A cancelled colour picker returns an invalid colour, which leaves the previous choice and
    // its swatch untouched.
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor picked = QColorDialog::getColor(chosen, &dialog);
        if (picked.isValid()) {
            chosen = picked;
            showSwatch(*swatch, chosen);
        }
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontAndColor{fonts->currentFont(), chosen};
}
