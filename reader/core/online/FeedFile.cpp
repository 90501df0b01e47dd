/*
 * Reads the feed's notice list and update offer from a KeyedFile, and parses version strings as
 * whole numbers.
 */
#include "FeedFile.h"

#include "core/UserError.h"
#include "core/text/KeyedFile.h"

#include <algorithm>

FeedNotices ReadNotices(const KeyedFile& feed) {
    const QString info = QStringLiteral("info");
    FeedNotices notices;
    // A count of 1000000 in a section of 9 keys ends at 9; a negative count passes through, and
    // the loop below then adds nothing.
    notices.count = feed.readInteger(info, QStringLiteral("count"), 0);
    // A notice whose keys are all missing is an empty one; more of them than the section has
    // lines can only come from a broken count.
    notices.count = int(std::min<qsizetype>(notices.count, feed.keyCount(info)));
    notices.interval = feed.readInteger(info, QStringLiteral("time"), 5000);
    // Only a positive interval is raised: 50 becomes 200, while 0 or a negative value stays as it
    // is and means no rotation.
    if (notices.interval > 0)
        notices.interval = std::max(notices.interval, kMinimumNoticeInterval);
    for (int i = 1; i <= notices.count; ++i) {
        const QString n = QString::number(i);
        notices.names << feed.readString(info, QStringLiteral("name") + n);
        notices.urls << feed.readString(info, QStringLiteral("url") + n);
    }
    return notices;
}

UpdateOffer ReadUpdateOffer(const KeyedFile& feed, const QString& installerUrl) {
    const QString update = QStringLiteral("update");
    return {feed.readString(update, QStringLiteral("ver"), QString::number(kOwnVersion)),
            feed.readString(update, QStringLiteral("url"), installerUrl),
            feed.readString(update, QStringLiteral("signature"))};
}

int VersionNumber(const QString& version) {
    bool ok = false;
    // Surrounding whitespace is ignored; anything else that is not a number, or a value beyond
    // int, throws.
    const int number = version.trimmed().toInt(&ok);
    if (!ok)
        throw UserError(QStringLiteral("'%1' is not a valid integer value").arg(version));
    return number;
}
