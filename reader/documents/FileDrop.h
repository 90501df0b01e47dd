#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Takes local files dropped on the watched widgets (a window and its editors) when accepts says so,
// and hands the first to open; other drops go on as before, so text can still be dragged into the panes.
class FileDrop : public QObject {
    Q_OBJECT
public:
    FileDrop(std::function<bool(const QString&)> accepts, std::function<void(const QString&)> open,
             QObject* parent = nullptr);
    void watch(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QString&)> accepts_;
    std::function<void(const QString&)> open_;
};
