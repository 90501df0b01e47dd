#pragma once

#include <QWidget>

#include <memory>

class SearchWindowProxy;
class TfmMain;

// The reader's four windows, living until the end: the main window first, the recorder and the
// online resources as soon as the main window shows. The look-up window lives in the web view
// helper, which its proxy starts when it is first needed.
class ReaderWindows {
public:
    explicit ReaderWindows(const QStringList& arguments);
    ~ReaderWindows();

    TfmMain& main() { return *main_; }
    QWidget& recorder();
    SearchWindowProxy& search() { return *search_; }
    QWidget& resources();

    // The recorder is shown modally from the main window.
    void showRecorderModal();

private:
    void createHiddenWindows();

    std::unique_ptr<TfmMain> main_;
    std::unique_ptr<QWidget> recorder_;
    std::unique_ptr<SearchWindowProxy> search_;
    std::unique_ptr<QWidget> resources_;
};
