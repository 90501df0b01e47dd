#pragma once

#include "core/online/LookupMessages.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWebEngineView;

// "在线查词": one word looked up in five online dictionaries, each answer in a tab of its own.
// Closing only hides the window; word, check boxes and pages stay for the whole run. It runs in
// the web view helper program, never in the reader itself.
class TfrmSearch : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSearch(QWidget* parent = nullptr);
    ~TfrmSearch() override;

    // Shows the word and points every checked service's view at its answer page, every other
    // view at a blank page. Nothing is waited for and the shown tab stays.
    void SearchWord(const QString& word);

    // The main window's two entries: show the window; look the trimmed text up if there is
    // any, then show the window.
    void ShowWindow();
    void LookUpText(const QString& text);

    QLineEdit* edt_word = nullptr;
    QPushButton* BtnSearch = nullptr; // 查词
    QGroupBox* groupDictionaries = nullptr;
    QCheckBox* chk_haici = nullptr;
    QCheckBox* chk_iciba = nullptr;
    QCheckBox* chk_baidu = nullptr;
    QCheckBox* chk_youdao = nullptr;
    QCheckBox* chk_bing = nullptr;
    QTabWidget* PageControl1 = nullptr;

    QWebEngineView* Web_haici = nullptr;
    QWebEngineView* Web_iciba = nullptr;
    QWebEngineView* Web_baidu = nullptr;
    QWebEngineView* Web_youdao = nullptr;
    QWebEngineView* Web_bing = nullptr;

    std::array<QCheckBox*, 5> checkBoxes() const;
    std::array<QWebEngineView*, 5> webViews() const;
    lookup::CheckedServices checked() const;
    void setChecked(const lookup::CheckedServices& checked);
    // The word the pages were last pointed at; empty before the first look-up.
    const QString& searched() const { return searched_; }

signals:
    // Shown or hidden, a box checked, the word typed or looked up.
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void suitempBitBtn1Click();

    QString searched_;
};
