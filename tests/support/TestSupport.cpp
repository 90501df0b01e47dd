/*
 * Implements the two test doubles declared in TestSupport.h. ScriptedDialogs answers each dialog
 * question by taking the front entry of that question's queue, and it records what was asked. An
 * empty queue gives std::nullopt, as if the user had cancelled. install() hands the object to the
 * dialogs seam and also returns it, so the test keeps scripting and inspecting the same instance.
 * AccessibilityEvents switches the platform's accessibility on and puts a capture-free handler in
 * place. That handler appends every update to one function-local list until the destructor puts
 * the previous handler back.
 */
#include "TestSupport.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QDir>
#include <QFile>

std::shared_ptr<ScriptedDialogs> ScriptedDialogs::install() {
    auto scripted = std::make_shared<ScriptedDialogs>();
    dialogs::install(scripted);
    return scripted;
}

ScriptedDialogs::~ScriptedDialogs() = default;

void ScriptedDialogs::message(QWidget*, const QString&, const QString& text) {
    // The text is recorded before onMessage runs, so the callback already sees this message in
    // messages.
    messages << text;
    if (onMessage)
        onMessage();
}

std::optional<QString> ScriptedDialogs::openFile(QWidget*, const FileDialogRequest& request) {
    // The request is recorded even when there is no scripted answer.
    fileRequests << request;
    if (files.empty())
        return std::nullopt;
    // Taken apart rather than copied: GCC's optimiser warns about a copied optional<QString>.
    const bool cancelled = !files.front().has_value();
    const QString path = files.front().value_or(QString());
    files.pop_front();
    if (cancelled)
        return std::nullopt;
    return path;
}

std::optional<QString> ScriptedDialogs::saveFile(QWidget* parent, const FileDialogRequest& request) {
    // Open and save share one queue and one request list, so their scripted answers are used in
    // the order the questions are asked, whichever kind each is.
    return openFile(parent, request);
}

std::optional<QString> ScriptedDialogs::inputText(QWidget*, const QString& title, const QString&,
                                                  const QString&) {
    inputTitles << title;
    if (texts.empty())
        return std::nullopt;
    QString answer = texts.front();
    texts.pop_front();
    return answer;
}

std::optional<QFont> ScriptedDialogs::font(QWidget*, const QFont&, const QColor& initialColor,
                                           QColor* chosenColor) {
    if (fonts.empty())
        return std::nullopt;
    QFont answer = fonts.front();
    fonts.pop_front();
    // The colour handed back is the one passed in, so a scripted font never changes the colour.
    if (chosenColor)
        *chosenColor = initialColor;
    return answer;
}

std::optional<QColor> ScriptedDialogs::color(QWidget*, const QColor&) {
    if (colors.empty())
        return std::nullopt;
    QColor answer = colors.front();
    colors.pop_front();
    return answer;
}

std::optional<audio::WaveFormat> ScriptedDialogs::waveFormat(QWidget*, const audio::WaveFormat&,
                                                             const QString& title) {
    waveFormatTitles << title;
    if (waveFormats.empty())
        return std::nullopt;
    const auto answer = waveFormats.front();
    waveFormats.pop_front();
    return answer;
}

std::optional<qsizetype> ScriptedDialogs::chooseItem(QWidget*, const QString&, const QString&,
                                                     const QStringList& choices) {
    // Choices are recorded before the queue is checked. A scripted std::nullopt cancels just like
    // an empty queue.
    itemChoices << choices;
    if (items.empty())
        return std::nullopt;
    const auto answer = items.front();
    items.pop_front();
    return answer;
}

namespace {

// The handler is a plain function: the events go to one list.
QList<std::pair<QAccessible::Event, const QObject*>>& heard() {
    static QList<std::pair<QAccessible::Event, const QObject*>> events;
    return events;
}

} // namespace

AccessibilityEvents::AccessibilityEvents() {
    // Qt sends events only while an assistive tool listens; the platform is told one does.
    if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(true);
    // Events from before this object existed are dropped.
    heard().clear();
    // The handler captures nothing, so any two live instances would share this one list.
    previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        heard().append({event->type(), event->object()});
    });
}

AccessibilityEvents::~AccessibilityEvents() {
    // Putting the previous handler back stops further capture once the object is gone.
    QAccessible::installUpdateHandler(previous_);
    heard().clear();
}

bool AccessibilityEvents::contains(QAccessible::Event type, const QObject* object) const {
    return heard().contains({type, object});
}

void AccessibilityEvents::clear() {
    heard().clear();
}
