/*
 * Builds the online lookup window: a word field and search button above one check box per lookup
 * service, and a tab widget with one web view per service, all made in one loop so that box i, tab
 * i and view i belong to service i. SearchWord points every view at its service's page for the
 * word, or at a blank page when that box is unchecked, and records the word. stateChanged is
 * emitted on show, hide, each box toggle, each edit of the word and each lookup. ShowWindow shows
 * the window maximized when hidden, restores it when minimized, and always raises it.
 */
#include "TfrmSearch.h"

#include "core/online/LookupAddresses.h"

#include "platform/Accessibility.h"
#include "platform/ErrorGuard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Gives a tab one edge-to-edge column with no margins, so the web view added to it fills the tab.
QVBoxLayout* tightColumn(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Takes the first web view found under the tab at that index; the constructor gives each tab
// exactly one.
QWebEngineView* webViewOf(const QTabWidget& pages, int index) {
    return pages.widget(index)->findChild<QWebEngineView*>();
}

} // namespace

// Qt::Window makes this widget a top-level window even when it has a parent.
TfrmSearch::TfrmSearch(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("在线查词"));
    accessibility::presentAsWindow(*this);
    resize(1000, 700);

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    column->addLayout(top);

    edt_word = new QLineEdit(this);
    edt_word->setObjectName(QStringLiteral("edt_word"));
    edt_word->setAccessibleName(QStringLiteral("查词"));
    QFont wordFont(QStringLiteral("宋体"));
    wordFont.setPixelSize(24);
    wordFont.setBold(true);
    edt_word->setFont(wordFont);
    edt_word->setMinimumWidth(260);
    top->addWidget(edt_word);

    BtnSearch = new QPushButton(QStringLiteral("查词"), this);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    top->addWidget(BtnSearch);

    groupDictionaries = new QGroupBox(QStringLiteral("选择词典"), this);
    groupDictionaries->setObjectName(QStringLiteral("groupDictionaries"));
    auto* boxes = new QHBoxLayout(groupDictionaries);
    top->addWidget(groupDictionaries, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    column->addWidget(PageControl1, 1);

    // The members' addresses in service order, so the loop can store the box for services()[i] in
    // the i-th member.
    QCheckBox** members[] = {&chk_haici, &chk_iciba, &chk_baidu, &chk_youdao, &chk_bing};
    for (std::size_t i = 0; i < lookup::services().size(); ++i) {
        const lookup::Service& service = lookup::services()[i];
        auto* box = new QCheckBox(service.caption, groupDictionaries);
        box->setObjectName(QStringLiteral("chk_") + service.name);
        box->setChecked(true);
        boxes->addWidget(box);
        *members[i] = box;

        connect(box, &QCheckBox::toggled, this, &TfrmSearch::stateChanged);

        // Tabs are added in the same order as the boxes, so index i of checkBoxes() and webViews()
        // names the same service.
        auto* tab = new QWidget(PageControl1);
        tab->setObjectName(QStringLiteral("Tab_") + service.name);
        auto* view = new QWebEngineView(tab);
        view->setObjectName(QStringLiteral("Web_") + service.name);
        view->setAccessibleName(service.caption);
        tightColumn(tab)->addWidget(view);
        PageControl1->addTab(tab, service.caption);
    }
    // Fetched back by tab index: index 0 is the first entry of lookup::services(), index 4 the
    // fifth.
    Web_haici = webViewOf(*PageControl1, 0);
    Web_iciba = webViewOf(*PageControl1, 1);
    Web_baidu = webViewOf(*PageControl1, 2);
    Web_youdao = webViewOf(*PageControl1, 3);
    Web_bing = webViewOf(*PageControl1, 4);
    // The tab holding Web_baidu, the third, is the one shown first.
    PageControl1->setCurrentIndex(2);

    // Enter in the field clicks the button, so typing and clicking both reach the same
    // trim-and-empty check.
    connect(BtnSearch, &QPushButton::clicked, this, guard::slot([this] { suitempBitBtn1Click(); }));
    connect(edt_word, &QLineEdit::returnPressed, BtnSearch, &QPushButton::click);
    connect(edt_word, &QLineEdit::textChanged, this, &TfrmSearch::stateChanged);
}

TfrmSearch::~TfrmSearch() = default;

// Same order as the members array filled in the constructor.
std::array<QCheckBox*, 5> TfrmSearch::checkBoxes() const {
    return {chk_haici, chk_iciba, chk_baidu, chk_youdao, chk_bing};
}

std::array<QWebEngineView*, 5> TfrmSearch::webViews() const {
    return {Web_haici, Web_iciba, Web_baidu, Web_youdao, Web_bing};
}

// checked[i] is the state of the box for lookup::services()[i].
lookup::CheckedServices TfrmSearch::checked() const {
    lookup::CheckedServices checked{};
    const auto boxes = checkBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        checked[i] = boxes[i]->isChecked();
    return checked;
}

void TfrmSearch::setChecked(const lookup::CheckedServices& checked) {
    const auto boxes = checkBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(checked[i]);
}

// Reports the visibility change after Qt has handled it.
void TfrmSearch::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit stateChanged();
}

void TfrmSearch::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit stateChanged();
}

// setText already emits textChanged, and so stateChanged, before searched_ changes; the last emit
// lets listeners see the new word in searched().
void TfrmSearch::SearchWord(const QString& word) {
    edt_word->setText(word);
    const auto boxes = checkBoxes();
    const auto views = webViews();
    for (std::size_t i = 0; i < views.size(); ++i) {
        // An unchecked box sends its view to about:blank, so a page for an earlier word does not
        // stay in that tab.
        const QString target = boxes[i]->isChecked() ? lookup::address(lookup::services()[i], word)
                                                     : QStringLiteral("about:blank");
        views[i]->setUrl(lookup::toEngineUrl(target));
    }
    searched_ = word;
    emit stateChanged();
}

// When trimming leaves nothing, no page is loaded and the pages keep their current word.
void TfrmSearch::suitempBitBtn1Click() {
    const QString word = lookup::trimmedWord(edt_word->text());
    if (!word.isEmpty())
        SearchWord(word);
}

// Clearing only the minimized bit keeps any maximized state the window had before it was
// minimized.
void TfrmSearch::ShowWindow() {
    if (isHidden())
        showMaximized();
    else if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

// The window is shown even when the text trims to nothing, so the user can type a word.
void TfrmSearch::LookUpText(const QString& text) {
    const QString word = lookup::trimmedWord(text);
    if (!word.isEmpty())
        SearchWord(word);
    ShowWindow();
}
