#include "ProgramBlock.h"

#include "FirstExpose.h"
#include "ReaderWindows.h"
#include "StartupProbe.h"
#include "TfmMain.h"

#include "core/config/ProgramFiles.h"
#include "core/config/ProgramFolder.h"
#include "core/config/SettingsStore.h"
#include "platform/DeferredExtensionIcons.h"
#include "platform/ErrorGuard.h"
#include "platform/FontConfigWarmUp.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/QtTranslations.h"
#include "platform/Shell.h"
#include "platform/audio/MediaDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PrepareStagedInstallerPath() {
    QDir().mkpath(UpdateFolder()); // a failure shows later as a failed staging download
    return StagedInstallerPath();
}

bool UpdatePending(const QString& stagedInstaller) {
    return settings::ReadUpdateFlag() == 1 && QFileInfo(stagedInstaller).isFile();
}

bool RunPendingUpdate(const QString& stagedInstaller) {
    if (!UpdatePending(stagedInstaller))
        return false;
    ShowMessage(kUpdateFound);
    if (shell::startProgram(stagedInstaller))
        return true;
    // Left in place it would stop every later start the same way.
    QFile::remove(stagedInstaller);
    ShowMessage(kUpdateRemoved);
    return false;
}

int RunProgramBlock(int argc, char** argv) {
    FontConfigWarmUp fontConfig;
    Q_INIT_RESOURCE(app);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Program folder and staged installer need the application object only for the
    // executable's path; the reader's windows are not created in the update branch.
    // The menus stay in the window as designed; a desktop-wide menu bar would also make every
    // start wait for a D-Bus session, and start one where none runs.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    GuardedApplication app(argc, argv);
    // The warm-up may be filling the application's font database; it ends before the application.
    struct EndsFirst {
        FontConfigWarmUp& warmUp;
        ~EndsFirst() { warmUp.wait(); }
    } endsFirst{fontConfig};
    fonts::applyReaderFonts();
    fontConfig.applicationReady();
    QApplication::setStyle(new DeferredExtensionIcons(QApplication::style()));
    audio::InstallMediaDecoder();
    app.setApplicationName(QStringLiteral("Lectern"));
    app.setOrganizationName(QStringLiteral("Verbaloom"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.verbaloom.Lectern"));
    InstallQtTranslations(app);
    // No display name: Qt would append it to every window title the reader sets.

    if (SelfUpdateEnabled() && RunPendingUpdate(PrepareStagedInstallerPath()))
        return 0;

    ReaderWindows windows(arguments);
    InstallStartupProbe(windows.main());
    windows.main().showMaximized();
    // Drawing the icon loads the image plugins; the window shows first.
    AfterFirstExpose(windows.main(),
                     [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/lectern/lectern.svg"))); });
    return app.exec();
}
