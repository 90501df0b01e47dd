#pragma once

#include <QSaveFile>

// Puts a written QSaveFile in place only when every byte reached the disk. QSaveFile::commit()
// misses a failure while it writes out its own buffer and would rename a cut-off file over the
// old one; an uncommitted QSaveFile removes its temporary file instead.
inline bool CommitWhole(QSaveFile& file) {
    return file.flush() && file.commit();
}
