/*
 * Tries the module's file in several places in order: the one the environment variable names,
 * modules/ beside the running program, and modules/ under the build's private folder when one is
 * set. It returns the pointer given by the first module's entry function.
 */
#include "PrivateModule.h"

#include "VerbaloomBuild.h"
#include "core/UserError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace modules {

void* EntryPoint(const QString& fileName, const char* environmentVariable, const char* entryName) {
    QStringList candidates;
    if (const QString named = qEnvironmentVariable(environmentVariable); !named.isEmpty())
        candidates << named;
    // /proc/self/exe links to the running executable, so the program's folder is found whatever
    // the working directory is.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    candidates << QFileInfo(program).absolutePath() + QStringLiteral("/modules/") + fileName;
    if (build::kPrivateDir[0] != '\0')
        candidates << QLatin1String(build::kPrivateDir) + QStringLiteral("/modules/") + fileName;
    for (const QString& candidate : candidates) {
        // A candidate that is missing, fails to open or lacks the entry is skipped. Only when
        // every candidate fails is the UserError thrown.
        if (!QFileInfo(candidate).isFile())
            continue;
        // Never closed: what the module made lives as long as the process.
        if (void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL))
            if (void* entry = dlsym(handle, entryName))
                return reinterpret_cast<void* (*)()>(entry)();
    }
    throw UserError(QStringLiteral("找不到程序库 %1，请重新安装本软件。").arg(fileName));
}

} // namespace modules
