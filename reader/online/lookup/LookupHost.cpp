/*
 * Runs the look-up window on the helper's side: handleLine decodes a command, applies it to
 * TfrmSearch and answers with the window's state carrying that command's id. Changes the user
 * makes are reported with id 0, which answers no command.
 */
#include "LookupHost.h"

#include "TfrmSearch.h"

#include "platform/ErrorGuard.h"

#include <QLineEdit>

LookupHost::LookupHost(TfrmSearch& window, Writer write, QObject* parent)
    : QObject(parent), window_(window), write_(std::move(write)) {
    connect(&window_, &TfrmSearch::stateChanged, this, [this] { report(0); });
}

void LookupHost::handleLine(const QByteArray& line) {
    const auto command = lookup::decodeCommand(line);
    if (!command)
        return;
    guard::run([&] {
        switch (command->kind) {
        case lookup::Command::Kind::Show:
            window_.ShowWindow();
            break;
        case lookup::Command::Kind::LookUp:
            window_.LookUpText(command->text);
            break;
        case lookup::Command::Kind::Restore:
            // The check state is set before the search, and the edit text is set last so that it
            // is what the edit holds at the end of a restore.
            window_.setChecked(command->checked);
            if (!command->searched.isEmpty())
                window_.SearchWord(command->searched);
            window_.edt_word->setText(command->text);
            break;
        }
    });
    // Every decoded command is answered with its own id, so the reader can drop it and every
    // earlier one from its queue.
    report(command->id);
}

void LookupHost::report(qint64 answers) {
    write_(lookup::encodeLine(lookup::WindowState{answers, window_.isVisible(), window_.edt_word->text(),
                                                  window_.searched(), window_.checked()}));
}
