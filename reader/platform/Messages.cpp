/*
 * Shows a message through the current dialog provider, so an installed test provider receives it.
 */
#include "Messages.h"

#include "Dialogs.h"

void ShowMessage(const QString& text, QWidget* parent) {
    dialogs::provider().message(parent, kApplicationTitle, text);
}
