#include "DeferredExtensionIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <functional>
#include <memory>
#include <optional>

namespace {

// An icon made on first use; copies share it.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : shared_(std::make_shared<Shared>(Shared{std::move(make), std::nullopt})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The size is in device pixels already.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asked while buttons are laid out, so it does not make the icon; a style's own is never null.
    bool isNull() override { return shared_->icon && shared_->icon->isNull(); }
    QString key() const override { return QStringLiteral("verbaloom-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct Shared {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };

    const QIcon& icon() {
        if (!shared_->icon)
            shared_->icon = shared_->make();
        return *shared_->icon;
    }

    std::shared_ptr<Shared> shared_;
};

} // namespace

QIcon DeferredExtensionIcons::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                           const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The caller's option and widget may be gone by the time the icon is drawn; what the icon
    // depends on, the direction, is in the option's own fields, kept here by value.
    const QPointer<QStyle> base = baseStyle();
    std::optional<QStyleOption> kept;
    if (option) {
        kept = *option;
        kept->styleObject = nullptr;
    }
    return QIcon(new DeferredIconEngine(
        [base, icon, kept] { return base ? base->standardIcon(icon, kept ? &*kept : nullptr) : QIcon(); }));
}
