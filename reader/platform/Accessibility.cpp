/*
 * Installs, once, an accessibility factory that builds interfaces for widgets tagged by a dynamic
 * property: buttons tagged for clicking get ClickingButton, widgets tagged as windows get a plain
 * widget interface with the Window role, and any other object gets none from the factory. mark
 * sets the tag and discards an interface Qt built earlier that does not fit it, so the next query
 * reaches the factory.
 */
#include "Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <QVariant>

namespace accessibility {

namespace {

const char* const kKind = "verbaloomAccessible";
const QString kClick = QStringLiteral("click");
const QString kWindow = QStringLiteral("window");

class ClickingButton : public QAccessibleWidget {
public:
    // The role is RadioButton for radio buttons and CheckBox for any other button.
    explicit ClickingButton(QAbstractButton* button)
        : QAccessibleWidget(button, qobject_cast<QRadioButton*>(button) ? QAccessible::RadioButton
                                                                        : QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QString(button()->text()).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        // The toggle action is listed before the base class's actions.
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // Both toggle and press go through click(), so the handlers bound to the click run.
        if (action == toggleAction() || action == pressAction())
            button()->click(); // does nothing while the button is disabled
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    const QString kind = object->property(kKind).toString();
    if (kind == kClick)
        return new ClickingButton(static_cast<QAbstractButton*>(object));
    if (kind == kWindow)
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

void mark(QWidget& widget, const QString& kind) {
    // The static initialiser installs the factory once per process, on the first mark.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(kKind, kind);
    // An interface Qt made before the mark (a screen reader already listening) gives way to ours.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(&widget);
    if (existing && !(kind == kClick ? dynamic_cast<ClickingButton*>(existing) != nullptr
                                     : existing->role() == QAccessible::Window))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

} // namespace

void actLikeClick(QAbstractButton& button) {
    mark(button, kClick);
}

void presentAsWindow(QWidget& window) {
    mark(window, kWindow);
}

} // namespace accessibility
