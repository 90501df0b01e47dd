#pragma once

#include <QProxyStyle>

// The menu bar and every tool bar ask the style for their extension buttons' icons as they are
// made. Reading those images loads every image-format plugin before the first window can show,
// for buttons that appear only once a bar overflows. This style hands out icons that are read
// from the style they stand for when they are first drawn; everything else is that style's own.
class DeferredExtensionIcons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
