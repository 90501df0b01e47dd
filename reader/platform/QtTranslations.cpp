/*
 * Loads Qt's own Simplified Chinese catalogues from Qt's translations folder.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstallQtTranslations(QCoreApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase", "qtmultimedia", "qtwebengine"}) {
        auto* translator = new QTranslator(&app);
        // A catalogue that fails to load is deleted at once; the translators that load stay owned
        // by app.
        if (translator->load(QLatin1String(catalogue) + QLatin1String("_zh_CN"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}
