#pragma once

#include "core/online/LookupMessages.h"

#include <QObject>
#include <QProcess>

#include <deque>

// The reader's side of "在线查词". The window itself, with its web views, lives in the helper
// program lectern-webview: the web engine starts only when a page is first needed, costs the
// reader's start nothing, and a crash of it never takes the reader down. The helper reads its
// commands from stdin and ends when the reader does.
class SearchWindowProxy : public QObject {
    Q_OBJECT
public:
    explicit SearchWindowProxy(QObject* parent = nullptr);
    ~SearchWindowProxy() override;

    // The main window's two entries, as the window offers them (the helper starts if need be).
    void ShowWindow();
    void LookUpText(const QString& text);

    // The window as the helper last reported it.
    const lookup::WindowState& state() const { return state_; }
    // The running helper's process id; 0 when none runs.
    qint64 helperProcessId() const;

    // The helper program: VERBALOOM_WEBVIEW_HELPER, else beside the executable, else where the
    // package installs it. Empty when there is none.
    static QString helperPath();

signals:
    void stateReported();

private:
    void send(lookup::Command command);
    void startHelper();
    void readReports();
    void helperEnded();

    QProcess* helper_ = nullptr; // a child of this proxy
    QByteArray partialLine_;
    std::deque<lookup::Command> unanswered_;
    qint64 lastId_ = 0;
    lookup::WindowState state_;
    bool answered_ = false; // the running helper answered a command, so its engine works
    bool haveState_ = false;
};

inline const QString kWebEngineMissing =
    QStringLiteral("无法启动网页组件，在线词典的页面不能显示。阅读器的其他功能照常可用。");
