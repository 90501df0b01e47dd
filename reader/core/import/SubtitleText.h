#pragma once

#include <QString>
#include <QStringView>

// The spoken text of subtitles, one cue to a line: no cue numbers, times, styling tags or
// header blocks, and the lines of one cue joined by a space.
QString SrtToText(QStringView subtitles);
QString VttToText(QStringView subtitles);
// Lyrics: no time stamps (word stamps of enhanced lyrics included) and no tag lines such as [ti:...].
QString LrcToText(QStringView lyrics);
