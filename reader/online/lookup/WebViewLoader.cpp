/*
 * Loads the web view module at run time and hands out its factory function. createFunction decides
 * once per process and keeps the answer: null when shared OpenGL contexts were not requested and
 * no global share context exists, when running as root with the sandbox on, when no candidate
 * library loads, or when the factory symbol is missing. prepareApplication must run before the
 * application object so its attribute and sandbox variable are in place for that check. create
 * throws UserError on null; load sets the view's "url" property.
 */
#include "WebViewLoader.h"

#include "VerbaloomBuild.h"
#include "platform/ErrorGuard.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace webview {

namespace {

// Either switch counts: any non-empty QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among the
// Chromium flags.
bool sandboxSwitchedOff() {
    return !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

using CreateFunction = QWidget* (*)(QWidget*);

CreateFunction createFunction() {
    // Worked out on the first call only; later calls return the same pointer even if the
    // environment changes.
    static const CreateFunction function = []() -> CreateFunction {
        // Without the shared context the engine crashes on its first view; as root with its
        // sandbox on, it ends the process.
        if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) &&
            !QOpenGLContext::globalShareContext())
            return nullptr;
        if (geteuid() == 0 && !sandboxSwitchedOff())
            return nullptr;
        const QString name = QStringLiteral("/lectern_webview.so");
        const QString beside = QCoreApplication::applicationDirPath() + name;
        const QString packaged = QString::fromUtf8(build::kPrivateDir) + name;
        QLibrary library;
        // The first path that loads wins; if none does, resolve yields null and the engine counts
        // as unavailable.
        for (const QString& path : {beside, packaged, QStringLiteral(VERBALOOM_WEBVIEW_MODULE)}) {
            library.setFileName(path);
            if (library.load())
                break;
        }
        // QLibrary's destructor does not unload the library, so the pointer stays usable after
        // this lambda returns.
        return reinterpret_cast<CreateFunction>(library.resolve("verbaloom_create_web_view"));
    }();
    return function;
}

} // namespace

void prepareApplication() {
    // Where no context can be made, Qt notes it and the engine draws in software.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The same test as in createFunction, so once this has run the root check there passes.
    if (geteuid() == 0 && !sandboxSwitchedOff()) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("Lectern: running as root, so the web engine runs without its sandbox "
                   "(QTWEBENGINE_DISABLE_SANDBOX=1).\n",
                   stderr);
    }
}

bool available() {
    return createFunction() != nullptr;
}

QWidget* create(QWidget* parent) {
    const CreateFunction function = createFunction();
    if (!function)
        throw UserError(QStringLiteral("无法启动网页组件。"));
    return function(parent);
}

void load(QWidget* view, const QUrl& url) {
    view->setProperty("url", url);
}

} // namespace webview
