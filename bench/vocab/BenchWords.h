#pragma once

#include <QString>

// A word database of the dictionary's layout with count entries: common English words first, then
// generated ones. The same list on every run.
void GenerateWordDatabase(const QString& path, int count);

// About size characters of English-like text: common words, inflected forms, generated unknown words.
QString GenerateWordText(qsizetype size);
