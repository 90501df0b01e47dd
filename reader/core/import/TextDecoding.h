#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text of a file whose encoding is not declared: UTF-8 with or without a byte order mark,
// UTF-16 with one, else what uchardet finds (GB18030 covers the Chinese code pages). Nothing when
// the bytes are no text at all.
std::optional<QString> DecodeText(const QByteArray& bytes);

// The bytes in the named encoding (a charset name as HTML and uchardet give them), or nothing
// when the encoding is unknown or the bytes do not fit it.
std::optional<QString> DecodeAs(const QByteArray& bytes, const QByteArray& charset);
