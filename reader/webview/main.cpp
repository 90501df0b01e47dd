// lectern-webview: the reader's "在线查词" window with its web views, in a process of its own.
// The reader writes commands to its stdin and reads the window's state from its stdout.
#include "StdinLines.h"

#include "online/lookup/LookupHost.h"
#include "online/lookup/TfrmSearch.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

bool sandboxSwitchedOff() {
    return !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"));
}

} // namespace

int main(int argc, char** argv) {
    // Stdin's end tells of the reader's end; should anything else hold the pipe open, the
    // kernel still ends this helper with the reader.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The engine draws through the context Qt shares between windows, made only when asked
    // before the application starts; where none can be made, it draws in software.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // As root, the engine's sandbox cannot start and the engine would end the process.
    if (geteuid() == 0 && !sandboxSwitchedOff()) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("Lectern: running as root, so the web engine runs without its sandbox "
                   "(QTWEBENGINE_DISABLE_SANDBOX=1).\n",
                   stderr);
    }
    // The engine's start report and the pages' script messages say nothing to the reader's user.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
    GuardedApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Lectern"));
    app.setOrganizationName(QStringLiteral("Verbaloom"));
    app.setQuitOnLastWindowClosed(false); // closing the window only hides it
    fonts::applyReaderFonts();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lectern/lectern.svg")));

    TfrmSearch window;
    LookupHost host(window, [](const QByteArray& line) {
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
        std::fflush(stdout);
    });
    StdinLines commands;
    QObject::connect(&commands, &StdinLines::lineRead, &host, &LookupHost::handleLine);
    QObject::connect(&commands, &StdinLines::ended, &app, &QCoreApplication::quit);
    return app.exec();
}
