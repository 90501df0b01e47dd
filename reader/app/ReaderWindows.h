#pragma once

#include <QWidget>

#include <memory>

class SearchWindowProxy;
class TfmMain;

// The reader's four windows, created at start-up in this order and living until the end. The
// look-up window lives in the web view helper, which its proxy starts when it is first needed.
class ReaderWindows {
public:
    explicit ReaderWindows(const QStringList& arguments);
    ~ReaderWindows();

    TfmMain& main() { return *main_; }
    QWidget& recorder() { return *recorder_; }
    SearchWindowProxy& search() { return *search_; }
    QWidget& resources() { return *resources_; }

    // The recorder is shown modally from the main window.
    void showRecorderModal();

private:
    std::unique_ptr<TfmMain> main_;
    std::unique_ptr<QWidget> recorder_;
    std::unique_ptr<SearchWindowProxy> search_;
    std::unique_ptr<QWidget> resources_;
};
