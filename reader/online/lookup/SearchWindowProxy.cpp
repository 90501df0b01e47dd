/*
 * Stands in the reader for the look-up window, which runs in a helper process fed command lines on
 * stdin and reporting state lines on stdout. Each command gets an increasing id and stays in
 * unanswered_ until a report answers that id or a later one, so commands written to a helper that
 * ends can be sent again to the next one. The helper starts on the first command, restarts with
 * the user's last reported state when it ends with commands unanswered, and is given up when it
 * ends before answering anything.
 */
#include "SearchWindowProxy.h"

#include "core/config/Configuration.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kHelperName = QStringLiteral("lectern-webview");

} // namespace

SearchWindowProxy::SearchWindowProxy(QObject* parent) : QObject(parent) {}

SearchWindowProxy::~SearchWindowProxy() {
    if (!helper_)
        return;
    // The helper ends when its stdin does; one that hangs is not waited for long.
    helper_->disconnect(this);
    helper_->closeWriteChannel();
    if (!helper_->waitForFinished(3000)) {
        helper_->kill();
        helper_->waitForFinished(1000);
    }
}

QString SearchWindowProxy::helperPath() {
    // Candidates are tried in order: the environment variable, beside the reader, then the
    // build-time folder; the first runnable file wins, and none yields an empty path.
    QStringList candidates;
    if (const QString named = qEnvironmentVariable("VERBALOOM_WEBVIEW_HELPER"); !named.isEmpty())
        candidates << named;
    candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + kHelperName
               << QStringLiteral(VERBALOOM_HELPER_DIR "/") + kHelperName;
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

qint64 SearchWindowProxy::helperProcessId() const {
    return helper_ ? helper_->processId() : 0;
}

void SearchWindowProxy::ShowWindow() {
    send({lookup::Command::Kind::Show});
}

void SearchWindowProxy::LookUpText(const QString& text) {
    send({lookup::Command::Kind::LookUp, 0, text});
}

void SearchWindowProxy::send(lookup::Command command) {
    // The command is queued before anything is written, so a helper started here replays it with
    // the rest.
    command.id = ++lastId_;
    unanswered_.push_back(command);
    if (!helper_) {
        startHelper(); // writes every unanswered command
        return;
    }
    helper_->write(lookup::encodeLine(command));
}

void SearchWindowProxy::startHelper() {
    const QString program = helperPath();
    if (!program.isEmpty()) {
        helper_ = new QProcess(this);
        helper_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(helper_, &QProcess::readyReadStandardOutput, this, &SearchWindowProxy::readReports);
        connect(helper_, &QProcess::finished, this, &SearchWindowProxy::helperEnded);
        helper_->start(program, {});
        // A helper that fails to start is dropped; with no helper every queued command is
        // discarded and the user is told.
        if (!helper_->waitForStarted()) {
            delete helper_;
            helper_ = nullptr;
        }
    }
    if (!helper_) {
        unanswered_.clear();
        ShowMessage(kWebEngineMissing);
        return;
    }
    // answered_ tracks only the helper just started, so helperEnded can tell whether it ever
    // worked.
    answered_ = false;
    // A helper that follows one that ended first gets back what the user had in the window.
    std::erase_if(unanswered_, [](const auto& c) { return c.kind == lookup::Command::Kind::Restore; });
    if (haveState_) {
        unanswered_.push_front(
            {lookup::Command::Kind::Restore, ++lastId_, state_.word, state_.searched, state_.checked});
    }
    for (const lookup::Command& command : unanswered_)
        helper_->write(lookup::encodeLine(command));
}

void SearchWindowProxy::readReports() {
    if (!helper_)
        return;
    partialLine_ += helper_->readAllStandardOutput();
    qsizetype end = 0;
    // Only complete lines are decoded; a trailing fragment stays in partialLine_ for the next
    // read.
    while ((end = partialLine_.indexOf('\n')) >= 0) {
        const QByteArray line = partialLine_.left(end);
        partialLine_.remove(0, end + 1);
        const auto report = lookup::decodeState(line);
        if (!report)
            continue;
        state_ = *report;
        haveState_ = true;
        // A report with answers 0 is the user's own change: it updates the state but leaves the
        // queue alone.
        if (report->answers > 0) {
            answered_ = true;
            while (!unanswered_.empty() && unanswered_.front().id <= report->answers)
                unanswered_.pop_front();
        }
        emit stateReported();
    }
}

void SearchWindowProxy::helperEnded() {
    // Output still buffered is read first, so a last answer can empty the queue before the
    // decision below.
    readReports();
    const bool worked = answered_;
    helper_->deleteLater();
    helper_ = nullptr;
    partialLine_.clear();
    // The window ended with the helper, so the state no longer counts as visible.
    state_.visible = false;
    if (unanswered_.empty())
        return; // the next command starts a new helper
    if (!worked) {
        // It ended before it could show anything: starting it again would end the same way.
        unanswered_.clear();
        ShowMessage(kWebEngineMissing);
        return;
    }
    startHelper();
}
