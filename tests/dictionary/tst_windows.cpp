/*
 * Drives the dictionary's windows through GlossaWindows, each test over a fresh DictFixture built
 * from sampleEntries. init builds the fixture, start creates the windows with a path provider and
 * shows the main window, and cleanup destroys the windows before the fixture. initTestCase
 * redirects message boxes through SetMessageHandler into m_messages, so tests check titles and
 * texts instead of waiting on dialogs. Tests type into fields, click buttons and trigger actions,
 * then compare the grid's model, the bound controls and the database rows read back through
 * DictFixture.
 */
#include "DictFixture.h"

#include "core/Weekday.h"
#include "windows/Appearance.h"
#include "windows/GlossaWindows.h"
#include "windows/Messages.h"
#include "windows/RecordNavigator.h"
#include "windows/TAdd.h"
#include "windows/TLook.h"
#include "windows/TMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace glossa;

namespace {

// One redirected message box: its title and text as passed to the handler.
struct Message {
    QString title;
    QString text;
};

// Sorted by word, at grid rows 0 to 4. A partial search for "ab" matches only about and cab.
// Several tests count on exactly five rows.
QVector<Entry> sampleEntries() {
    return {
        {u"a"_qs, u"/ə/"_qs, u"art. 一个"_qs},
        {u"about"_qs, u"/əˈbaʊt/"_qs, u"prep. 关于\nadv. 大约"_qs},
        {u"apple"_qs, u"/ˈæpl/"_qs, u"n. 苹果"_qs},
        {u"cab"_qs, u"/kæb/"_qs, u"n. 出租车"_qs},
        {u"can't"_qs, u"/kɑːnt/"_qs, u"= cannot"_qs},
    };
}

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;
    // Cleared in init, so each test counts only its own messages.
    QVector<Message> m_messages;
    std::unique_ptr<DictFixture> m_dict;
    // cleanup resets this before m_dict, so the windows are gone before the fixture is destroyed.
    std::unique_ptr<GlossaWindows> m_windows;

    // An empty path means the fixture's file. The provider captures the path by value, so it stays
    // valid after start returns. A new call replaces any previous windows. A window that is not
    // exposed only raises a warning.
    GlossaWindows& start(const QString& path = {}) {
        const QString file = path.isEmpty() ? m_dict->path() : path;
        m_windows = std::make_unique<GlossaWindows>([file] { return file; });
        m_windows->main().show();
        if (!QTest::qWaitForWindowExposed(&m_windows->main()))
            qWarning("main window not exposed");
        return *m_windows;
    }

    TMain& main() { return m_windows->main(); }

    // Reads column 0 of every row in the grid's model, in display order.
    QStringList gridWords() {
        QStringList result;
        const auto* model = main().DBGrid1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            result.append(model->index(row, 0).data(Qt::EditRole).toString());
        return result;
    }

    void clickGridRow(int row) {
        // Switches to the second tab first, so the grid is shown and visualRect gives a real cell
        // to click.
        main().PageControl1->setCurrentIndex(1);
        QTableView* grid = main().DBGrid1;
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_runtime.isValid());
        // Points the XDG runtime folder at a private temporary folder before any window is
        // created.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        SetUpAppearance(*qApp);
        // The parent widget is ignored; only the title and text are kept.
        SetMessageHandler([this](QWidget*, const QString& title, const QString& text) {
            m_messages.append({title, text});
        });
    }

    void init() {
        m_messages.clear();
        m_dict = std::make_unique<DictFixture>(sampleEntries());
    }

    void cleanup() {
        m_windows.reset();
        m_dict.reset();
    }

    void startUpShowsTheFirstEntryOfTheWholeTable() {
        start();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(main().windowTitle(), u"蓝岸英汉小词典 1.8"_qs);
        QCOMPARE(main().Edit1->text(), u"a"_qs);
        QVERIFY(!main().CheckBox1->isChecked());
        QCOMPARE(main().DBText1->text(), u"/ə/"_qs);
        QCOMPARE(main().DBMemo1->toPlainText(), u"art. 一个"_qs);
        QCOMPARE(gridWords(), m_dict->words());
        QCOMPARE(main().PageControl1->tabText(0), u"英汉查询"_qs);
        QCOMPARE(main().PageControl1->tabText(1), u"字典查看"_qs);
        QCOMPARE(main().StatusPanels[0]->text(), u"蓝岸软件"_qs);
        // The third status panel shows today's weekday name, computed the same way as in
        // weekdayNames.
        QCOMPARE(main().StatusPanels[2]->text(), WeekdayName(QDate::currentDate()));
        QVERIFY(!m_windows->add().isVisible());
        QVERIFY(!m_windows->look().isVisible());
    }

    void weekdayNames_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        const char16_t* names[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                   u"星期四", u"星期五", u"星期六"};
        // names is indexed from Sunday, matching the day count: for example, row 3 is 2024-03-06,
        // a Wednesday.
        for (int i = 0; i < 7; ++i) // 2024-03-03 was a Sunday
            QTest::newRow(qPrintable(QString::number(i)))
                << QDate(2024, 3, 3).addDays(i) << QString::fromUtf16(names[i]);
    }

    void weekdayNames() {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(WeekdayName(date), name);
    }

    // The CJK font, the 12-pixel application font and the style sheet all come from
    // SetUpAppearance in initTestCase.
    void chineseTextUsesACjkFont() {
        QFont font(u"宋体"_qs);
        QVERIFY2(QFontInfo(font).family().contains(u"CJK"_qs), qPrintable(QFontInfo(font).family()));
        QCOMPARE(QApplication::font().pixelSize(), 12);
        QVERIFY(!qApp->styleSheet().isEmpty());
    }

    void enterInTheWordFieldLooksUp_data() {
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("exact, letter case ignored") << false << u"APPLE"_qs << QStringList{u"apple"_qs};
        QTest::newRow("exact apostrophe") << false << u"can't"_qs << QStringList{u"can't"_qs};
        QTest::newRow("partial") << true << u"ab"_qs << QStringList{u"about"_qs, u"cab"_qs};
        // The same "ab" as the partial row, but an exact match finds nothing.
        QTest::newRow("nothing found") << false << u"ab"_qs << QStringList();
    }

    void enterInTheWordFieldLooksUp() {
        QFETCH(bool, partial);
        QFETCH(QString, word);
        QFETCH(QStringList, found);
        start();
        main().CheckBox1->setChecked(partial);
        main().Edit1->setText(word);
        QTest::keyClick(main().Edit1, Qt::Key_Return);
        QCOMPARE(gridWords(), found);
        QVERIFY(m_messages.isEmpty());
        // With no result the bound controls are empty; otherwise they show the phonetic column,
        // index 1, of the first found entry.
        if (found.isEmpty()) {
            QCOMPARE(main().DBText1->text(), QString());
            QCOMPARE(main().DBMemo1->toPlainText(), QString());
        } else {
            QCOMPARE(main().DBText1->text(), m_dict->entry(found.first())[1]);
        }
    }

    void clickingAGridRowShowsItInTheViewWindow() {
        start();
        clickGridRow(2);
        TLook& look = m_windows->look();
        QVERIFY(look.isVisible());
        QCOMPARE(look.DBEdit1->text(), u"apple"_qs);
        QCOMPARE(look.DBEdit2->text(), u"/ˈæpl/"_qs);
        // Row 2 is apple. A later prior move from row 4 lands on row 3, cab, and the view window
        // follows it.
        QCOMPARE(main().DBText1->text(), u"/ˈæpl/"_qs); // every bound control follows
        clickGridRow(4);
        QCOMPARE(look.DBEdit1->text(), u"can't"_qs);
        main().DBNavigator1->priorButton()->click();
        QCOMPARE(look.DBEdit1->text(), u"cab"_qs);
    }

    void deleteRemovesTheEntryAndHidesTheViewWindow() {
        start();
        clickGridRow(1);
        m_windows->look().Button2->click();
        QVERIFY(!m_windows->look().isVisible());
        QVERIFY(!gridWords().contains(u"about"_qs));
        QVERIFY(!m_dict->words().contains(u"about"_qs));
        // Row 1, about, is deleted, so apple moves up into its place and becomes current.
        QCOMPARE(main().DBText1->text(), u"/ˈæpl/"_qs); // the next row is current
        QVERIFY(m_messages.isEmpty());
    }

    void changeWritesTheEntryAndHidesTheViewWindow() {
        start();
        clickGridRow(2);
        TLook& look = m_windows->look();
        look.DBEdit2->clear();
        QTest::keyClicks(look.DBEdit2, u"/aep(@)l/"_qs); // typed, so the edit goes through the binding
        look.Button1->click();
        QVERIFY(!look.isVisible());
        QCOMPARE(m_dict->entry(u"apple"_qs)[1], u"/aep(@)l/"_qs);
        QCOMPARE(main().DBText1->text(), u"/aep(@)l/"_qs);
    }

    // Both halves expect the view window to stay open. First the database refuses an empty head
    // word and apple is kept. Then a look-up for zebra finds nothing, so the delete fails with a
    // second message and no row is removed.
    void aFailedChangeOrDeleteKeepsTheViewWindowOpen() {
        start();
        clickGridRow(2);
        TLook& look = m_windows->look();
        look.DBEdit1->clear();
        look.Button1->click(); // an empty head word is refused by the database
        QVERIFY(look.isVisible());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].text.contains(u"constraint"_qs), qPrintable(m_messages[0].text));
        QCOMPARE(m_dict->entry(u"apple"_qs)[0], u"apple"_qs);

        main().Edit1->setText(u"zebra"_qs);
        // Called directly instead of through a click.
        main().Button1Click(); // nothing current any more
        look.Button2->click();
        QVERIFY(look.isVisible());
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_dict->words().size(), sampleEntries().size());
    }

    // A success keeps the add window open with its text. The new row is last in the grid and
    // current. A second click adds a duplicate zebra, and an empty word fails. The table ends two
    // rows larger.
    void addShowsSuccessKeepsItsTextAndAddsAgain() {
        start();
        main().N2->trigger();
        TAdd& add = m_windows->add();
        QVERIFY(add.isVisible());
        QTest::keyClicks(add.Edit1, u"zebra"_qs);
        add.Edit2->setText(u"/ˈziːbrə/"_qs);
        add.memo1->setPlainText(u"n. 斑马\n斑马线"_qs);
        add.Button1->click();
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, u"添加成功！"_qs);
        QCOMPARE(m_messages[0].title, u"蓝岸英汉小词典"_qs);
        QVERIFY(add.isVisible());
        QCOMPARE(add.Edit1->text(), u"zebra"_qs);
        QCOMPARE(gridWords().last(), u"zebra"_qs);
        QCOMPARE(main().DBGrid1->currentIndex().row(), gridWords().size() - 1);
        QCOMPARE(main().DBMemo1->toPlainText(), u"n. 斑马\n斑马线"_qs);

        add.Button1->click();
        QCOMPARE(m_messages.last().text, u"添加成功！"_qs);
        QCOMPARE(m_dict->words(u"WHERE 单词 = 'zebra'"_qs).size(), 2);

        add.Edit1->clear();
        add.Button1->click();
        QCOMPARE(m_messages.last().text, u"添加失败！"_qs);
        QCOMPARE(m_dict->words().size(), sampleEntries().size() + 2);
    }

    // No file exists at the path, so the startup message carries SQLite's open error and the grid,
    // bound controls and navigator stay empty or disabled. The failed add must not create the file
    // either. Once the fixture is copied there, a partial look-up with empty text lists every word
    // and adds no message: the second message is the add failure.
    void aMissingDatabaseShowsTheMessageAndAnEmptyWindowUntilALookUpSucceeds() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"dict.mdb"_qs);
        start(path);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].text.contains(u"unable to open database file"_qs),
                 qPrintable(m_messages[0].text));
        QCOMPARE(main().DBText1->text(), QString());
        QCOMPARE(main().DBMemo1->toPlainText(), QString());
        QCOMPARE(main().DBGrid1->model()->rowCount(), 0);
        QVERIFY(!main().DBNavigator1->isEnabled());
        m_windows->add().Edit1->setText(u"zebra"_qs);
        m_windows->add().Button1Click();
        QCOMPARE(m_messages.last().text, u"添加失败！"_qs);
        QVERIFY(!QFile::exists(path));

        QVERIFY(QFile::copy(m_dict->path(), path));
        main().CheckBox1->setChecked(true);
        main().Edit1->clear();
        main().Button1->click();
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(gridWords(), m_dict->words());
        QVERIFY(main().DBNavigator1->isEnabled());
        QCOMPARE(main().DBText1->text(), u"/ə/"_qs);
    }

    // A look-up that finds nothing offers the nearest real words, and the next one that finds a word hides
    // them.
    void aMisspeltWordGetsSuggestions() {
        start();
        main().Edit1->setText(u"recieve"_qs);
        main().Button1->click();
        // isVisibleTo checks visibility relative to the main window itself.
        QVERIFY(main().Suggestions->isVisibleTo(&main()));
        QVERIFY2(main().Suggestions->text().startsWith(u"您要找的是不是："_qs),
                 qPrintable(main().Suggestions->text()));
        QVERIFY(main().Suggestions->text().contains(u"receive"_qs));
        QCOMPARE(main().Suggestions->accessibleName(), u"拼写建议"_qs);

        main().Edit1->setText(u"a"_qs);
        main().Button1->click();
        QVERIFY(!main().Suggestions->isVisibleTo(&main()));
    }

    // The refusal lasts only while the first GlossaWindows lives: once it is reset, a third copy
    // on the same path starts normally.
    void aSecondCopyIsRefused() {
        start();
        QVERIFY(!main().startRefused());
        GlossaWindows second([path = m_dict->path()] { return path; });
        QVERIFY(second.main().startRefused());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].title, u"提示"_qs);
        QCOMPARE(m_messages[0].text, u"软件已在运行中！"_qs);
        QCOMPARE(main().DBText1->text(), u"/ə/"_qs); // the first copy is untouched

        m_windows.reset();
        GlossaWindows third([path = m_dict->path()] { return path; });
        QVERIFY(!third.main().startRefused());
    }

    // At the first row the first and prior buttons are disabled; at the last row the next and last
    // buttons are. Prior from row 4 lands on 3. First then next lands on row 1, about.
    void theNavigatorMovesThroughTheRows() {
        start();
        RecordNavigator* nav = main().DBNavigator1;
        QVERIFY(!nav->firstButton()->isEnabled());
        QVERIFY(!nav->priorButton()->isEnabled());
        nav->lastButton()->click();
        QCOMPARE(main().DBText1->text(), u"/kɑːnt/"_qs);
        QVERIFY(!nav->nextButton()->isEnabled());
        QVERIFY(!nav->lastButton()->isEnabled());
        nav->priorButton()->click();
        QCOMPARE(main().DBGrid1->currentIndex().row(), 3);
        nav->firstButton()->click();
        nav->nextButton()->click();
        QCOMPARE(main().DBText1->text(), u"/əˈbaʊt/"_qs);
    }

    void thePopupMenuAddsAWordOrEndsTheProgram() {
        start();
        const QList<QAction*> actions = main().PopupMenu1->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), u"添加单词"_qs);
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), u"退出程序"_qs);
        // These widgets hand their context menu to the popup. Edit1 keeps the default policy, and
        // so its own text menu.
        for (QWidget* w :
             std::initializer_list<QWidget*>{&main(), main().PageControl1, main().Button1, main().DBGrid1,
                                             main().DBNavigator1, main().statusBar()})
            QCOMPARE(w->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(main().Edit1->contextMenuPolicy(), Qt::DefaultContextMenu);
        actions[2]->trigger();
        QVERIFY(!main().isVisible());
    }
};

// QTEST_MAIN sets up a full application object, which the widget tests need.
QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
