#include "MediaBackend.h"

#include "VerbaloomBuild.h"
#include "core/UserError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace audio {

namespace {

const QString kModuleName = QStringLiteral("liblectern-media.so");

// Named by the environment (the build tree's tests), in modules/ beside the program (the build tree
// and the one-folder install), or in the packaged private folder's modules/.
QStringList Candidates() {
    QStringList candidates;
    if (const QString named = qEnvironmentVariable("VERBALOOM_MEDIA_MODULE"); !named.isEmpty())
        candidates << named;
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    candidates << QFileInfo(program).absolutePath() + QStringLiteral("/modules/") + kModuleName;
    if (build::kPrivateDir[0] != '\0')
        candidates << QLatin1String(build::kPrivateDir) + QStringLiteral("/modules/") + kModuleName;
    return candidates;
}

MediaBackend* Open() {
    for (const QString& candidate : Candidates()) {
        if (!QFileInfo(candidate).isFile())
            continue;
        void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            continue;
        // Never closed: the backend and what it made live as long as the process.
        if (auto* entry = reinterpret_cast<decltype(&verbaloom_media_backend)>(
                dlsym(handle, "verbaloom_media_backend")))
            return entry();
    }
    return nullptr;
}

} // namespace

MediaBackend& Media() {
    static MediaBackend* const backend = Open();
    if (!backend)
        throw UserError(QStringLiteral("找不到程序库 %1，请重新安装本软件。").arg(kModuleName));
    return *backend;
}

} // namespace audio
