// Wiring of the reader's settings and desktop integration.
#include "TfmMain.h"

#include "core/config/SettingsStore.h"
#include "platform/Accessibility.h"
#include "platform/DesktopIntegration.h"
#include "platform/ErrorGuard.h"

#include <QCheckBox>
#include <QCoreApplication>

void TfmMain::wireSettings() {
    // clicked, not toggled: setting the box from code must not write anything.
    connect(chkAutoRun, &QCheckBox::clicked, this,
            guard::slot([this] { desktop::SetAutoRun(chkAutoRun->isChecked()); }));
    accessibility::actLikeClick(*chkAutoRun);
}

// Autorun is switched on only on the first run, and that run is marked done so a later choice by
// the user stands. On every run the box then shows the state the system reports.
void TfmMain::firstRunAndAutoRunStep() {
    if (!settings::FirstRunDone()) {
        settings::MarkFirstRunDone();
        desktop::SetAutoRun(true);
    }
    chkAutoRun->setChecked(desktop::IsAutoRunEnabled());
}

// Registers the .vbd extension under a program id and display name, opening with the running
// executable's path.
void TfmMain::fileAssociationStep() {
    desktop::RegisterFileAssociation(QStringLiteral(".vbd"), QStringLiteral("verbaloom.vbd"),
                                     QStringLiteral("蓝岸英语阅读文件"),
                                     QCoreApplication::applicationFilePath(), 0, true);
}

void TfmMain::externalDictionaryStep() {
    ExternalDictionaryPath = settings::LoadExternalDictionaryPath();
}
