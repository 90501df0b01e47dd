#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The visible text of a web page or an e-book chapter: no scripts, styles, comments or head,
// entities decoded, white space folded as a browser folds it, and each paragraph, heading,
// list item or table row on a paragraph of its own, paragraphs separated by a blank line.
QString HtmlToText(QStringView html);

// The character set a page declares in its first bytes (<meta charset> or http-equiv), or empty.
QByteArray HtmlDeclaredCharset(const QByteArray& bytes);

// The character an entity name stands for (amp, nbsp, eacute, #233, #xE9), or nothing.
QString HtmlEntity(QStringView name);
