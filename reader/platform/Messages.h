#pragma once

#include <QString>

class QWidget;

// The reader's application title, the caption of its message boxes and its desktop entries.
inline const QString kApplicationTitle = QStringLiteral("蓝岸英语阅读器");

// Plain message boxes: one OK button, the application's title.
void ShowMessage(const QString& text, QWidget* parent = nullptr);
