#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// What the reader and its web view helper say to each other: one JSON object per line, the
// reader's commands on the helper's stdin and the window's state on its stdout.
namespace lookup {

using CheckedServices = std::array<bool, 5>; // in the order of services()

struct Command {
    enum class Kind {
        Show,    // show the window, no look-up
        LookUp,  // look the trimmed text up if there is any, then show the window
        Restore, // a new helper after a crash: check boxes, word and pages as they were, hidden
    };
    Kind kind = Kind::Show;
    qint64 id = 0;             // answered by the state report that names it
    QString text;              // LookUp: the text; Restore: the word box
    QString searched;          // Restore: the word the pages showed
    CheckedServices checked{}; // Restore only
};

// The window as it is after each change, so the reader can bring it back after a crash.
struct WindowState {
    qint64 answers = 0; // the command this report answers; 0 when the user changed the window
    bool visible = false;
    QString word;     // the word box
    QString searched; // the word the pages were last pointed at
    CheckedServices checked{};
};

QByteArray encodeLine(const Command& command);
QByteArray encodeLine(const WindowState& state);
// A line that is no such message gives nothing: the other side is never trusted to be sane.
std::optional<Command> decodeCommand(const QByteArray& line);
std::optional<WindowState> decodeState(const QByteArray& line);

} // namespace lookup
