/*
 * Stages an installer only after its signature verifies over the file's bytes and it has been
 * given owner, group and other execute permissions. verifies maps the file rather than reading it.
 * StageVerifiedInstaller removes the download on every failing path.
 */
#include "UpdateStaging.h"

#include "InstallerSignature.h"

#include <QFile>

namespace {

bool verifies(const QString& path, const QString& signature, const QString& publicKey) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty file is verified as empty bytes rather than mapped.
    if (file.size() == 0)
        return VerifyInstallerSignature({}, signature, publicKey);
    // Mapped rather than read: an installer may be large.
    const uchar* bytes = file.map(0, file.size());
    return bytes && VerifyInstallerSignature(QByteArrayView(bytes, file.size()), signature, publicKey);
}

} // namespace

QString InstallerDownloadPath(const QString& stagedInstaller) {
    return stagedInstaller + QStringLiteral(".download");
}

bool StageVerifiedInstaller(const QString& downloaded, const QString& stagedInstaller,
                            const QString& signature, const QString& publicKey) {
    constexpr auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                QFileDevice::ExeOther;
    if (!verifies(downloaded, signature, publicKey) || !QFile::setPermissions(downloaded, executable)) {
        QFile::remove(downloaded);
        return false;
    }
    // The old staged installer is removed first, because QFile::rename does not overwrite an
    // existing file. If the rename still fails, neither the old nor the new installer remains.
    QFile::remove(stagedInstaller);
    if (QFile::rename(downloaded, stagedInstaller))
        return true;
    QFile::remove(downloaded);
    return false;
}
