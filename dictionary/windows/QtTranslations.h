#pragma once

class QCoreApplication;

namespace glossa {

// Qt's own dialogs, buttons and context menus in Chinese, from the zh_CN catalogues installed with
// Qt (qt6-translations-l10n). A catalogue that is missing leaves those texts in English.
void InstallQtTranslations(QCoreApplication& app);

} // namespace glossa
