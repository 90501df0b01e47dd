/*
 * Builds the non-modal find dialog: a text field, a match-case box, an up or down direction with
 * down chosen at start, and Find Next and Cancel buttons. Find Next emits find, and the receiver
 * reads findText() and options() back. Cancel only hides the dialog, so its text and choices are
 * still there the next time it is shown.
 */
#include "FindDialog.h"

#include "core/text/ScanText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("查找"));
    setModal(false);

    // &N gives the label an Alt mnemonic, and the buddy sends that focus to the field.
    auto* label = new QLabel(QStringLiteral("查找内容(&N):"), this);
    FindText = new QLineEdit(this);
    FindText->setAccessibleName(QStringLiteral("查找内容"));
    label->setBuddy(FindText);
    MatchCase = new QCheckBox(QStringLiteral("区分大小写(&C)"), this);
    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    Up = new QRadioButton(QStringLiteral("向上(&U)"), direction);
    Down = new QRadioButton(QStringLiteral("向下(&D)"), direction);
    Down->setChecked(true);
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(Up);
    directionRow->addWidget(Down);

    FindNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    // As the default button, Enter in the field presses Find Next, but only while it is enabled.
    FindNext->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("取消"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(label, 0, 0);
    grid->addWidget(FindText, 0, 1, 1, 2);
    grid->addWidget(MatchCase, 1, 0, 1, 2, Qt::AlignBottom);
    grid->addWidget(direction, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FindNext);
    buttons->addWidget(Cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // As the platform's dialog: nothing to look for, nothing to press.
    FindNext->setEnabled(false);
    // The button follows the field: enabled exactly while the text is non-empty.
    connect(FindText, &QLineEdit::textChanged, FindNext,
            [this](const QString& text) { FindNext->setEnabled(!text.isEmpty()); });
    connect(FindNext, &QPushButton::clicked, this, &FindDialog::find);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString FindDialog::findText() const {
    return FindText->text();
}

// Example: down and match case checked give Down | MatchCase; up with case ignored gives 0.
unsigned FindDialog::options() const {
    return (Down->isChecked() ? FindOption::Down : 0u) |
           (MatchCase->isChecked() ? FindOption::MatchCase : 0u);
}

// The previous text is selected, so typing at once replaces it.
void FindDialog::showInFront() {
    show();
    raise();
    activateWindow();
    FindText->setFocus();
    FindText->selectAll();
}
