/*
 * Fetches the information feed once the machine is online, keeps its notice names and addresses,
 * rotates the names through the strip on a second timer and opens the address of the shown name
 * when the strip is clicked. Timer1Timer fills NoticeCount and the two parallel lists that
 * Timer2Timer and PaneladClick read. The rotation only starts when the feed gives a positive
 * interval. When self-update is enabled and the feed offers a higher version, a signed installer
 * is downloaded and staged for the next start, and the update flag is written.
 */
#include "NoticeFeed.h"

#include "core/online/Download.h"
#include "core/online/FeedFile.h"
#include "core/online/UpdateStaging.h"

#include "core/config/Configuration.h"
#include "core/config/LibraryAddress.h"
#include "core/config/ProgramFiles.h"
#include "core/config/ProgramFolder.h"
#include "core/config/SettingsStore.h"
#include "core/text/KeyedFile.h"
#include "platform/ErrorGuard.h"
#include "platform/LeftClick.h"
#include "platform/Shell.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

// The rotation timer gets a 5000 ms default here but is not started; Timer1Timer replaces the
// interval with the feed's and starts it.
NoticeFeed::NoticeFeed(NoticeView view, QObject* parent) : QObject(parent), isOnline(IsOnline), view_(view) {
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, guard::slot([this] { Timer2Timer(); }));
    OnLeftClick(view_.Panelad, [this] { PaneladClick(); });
    view_.Panelad.setCursor(Qt::PointingHandCursor);
}

void NoticeFeed::Timer1Timer() {
    if (!isOnline())
        return;
    // The poll stops before the download, so the feed is fetched at most once per run, even when
    // the download fails.
    view_.Timer1.stop();
    const QString path = FeedFilePath();
    if (!DownloadFile(config::makerServer() + QStringLiteral("/softinfo/info.htm"), path,
                      {download::kListLimit}))
        return;
    if (!QFile::exists(path))
        return;
    const KeyedFile feed(path);

    const FeedNotices notices = ReadNotices(feed);
    NoticeCount = notices.count;
    MywebLabelnamelist = notices.names;
    MywebLabelurllist = notices.urls;
    // A zero or missing interval leaves the rotation off, so the strip keeps whatever text it had.
    if (notices.interval > 0) {
        Timer2->setInterval(notices.interval);
        Timer2->start();
    }

    const UpdateOffer offer =
        ReadUpdateOffer(feed, config::makerServer() + QStringLiteral("/softinfo/") + kInstallerName);
    if (SelfUpdateEnabled() && VersionNumber(offer.version) > kOwnVersion) {
        // A staged file from an earlier run is removed first, so the start-up never runs an old
        // installer when this download is skipped or fails.
        const QString staged = StagedInstallerPath();
        if (QFile::exists(staged))
            QFile::remove(staged);
        // The start-up runs what is staged, so only an installer the maker signed goes into
        // place, once complete: the flag is set before the download ends, but the start-up
        // needs the file as well.
        const QString publicKey = config::updatePublicKey();
        if (!publicKey.isEmpty() && !offer.signature.isEmpty()) {
            const QString downloaded = InstallerDownloadPath(staged);
            StartDownload(ResolveLibraryAddress(offer.url), downloaded, {download::kInstallerLimit},
                          [=, signature = offer.signature](bool complete) {
                              if (complete)
                                  StageVerifiedInstaller(downloaded, staged, signature, publicKey);
                          });
        }
        settings::WriteUpdateFlag(1);
    }
}

void NoticeFeed::Timer2Timer() {
    // Without notices the timer stops itself, which ends the rotation for this run.
    if (NoticeCount <= 0) {
        Timer2->stop();
        return;
    }
    // The index wraps before use: with three notices the strip shows 0, 1, 2, 0, … and value()
    // yields an empty text if the names list is shorter than the count.
    if (NoticeIndex >= NoticeCount)
        NoticeIndex = 0;
    view_.stripText.setText(MywebLabelnamelist.value(NoticeIndex));
    ++NoticeIndex;
}

void NoticeFeed::PaneladClick() {
    if (NoticeCount <= 0)
        return;
    const QString shown = view_.stripText.text();
    // The shown text is matched case-insensitively and the first match wins, so duplicate names
    // open the first one's address; value() gives an empty address when the address list is
    // shorter.
    for (qsizetype i = 0; i < MywebLabelnamelist.size(); ++i) {
        if (MywebLabelnamelist.at(i).compare(shown, Qt::CaseInsensitive) == 0) {
            shell::open(ResolveLibraryAddress(MywebLabelurllist.value(i)));
            return;
        }
    }
}
