#pragma once

#include "WordTokens.h"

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
// list knows in any form, names apart (see IsNameInText). Both sets hold lower-case words. Returns
// early, with what it has, once cancel is set.
QList<WordMark> MarkVocabulary(QStringView text, const QSet<QString>& headwords,
                               const QSet<QString>& notebook, const std::atomic_bool* cancel = nullptr);

// Whether the word of token, one that no word list knows, is taken for a name in this text: it stands
// here with a capital, and elsewhere with a capital where no sentence starts, or never without one.
bool IsNameInText(QStringView text, const WordToken& token);
