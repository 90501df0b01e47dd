#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <atomic>

struct WordMark {
    enum class Kind { InNotebook, Unknown };
    qsizetype start = 0;
    qsizetype length = 0;
    Kind kind = Kind::Unknown;
};

// The words of text to mark: those whose dictionary form is in the notebook, and those that no word
// list knows in any form, names (a capital where no sentence starts) apart. Both sets hold lower-case
// words. Returns early, with what it has, once
// cancel is set.
QList<WordMark> MarkVocabulary(QStringView text, const QSet<QString>& headwords,
                               const QSet<QString>& notebook, const std::atomic_bool* cancel = nullptr);
