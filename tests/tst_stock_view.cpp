/*
 * Drives StockView's widgets with no database behind them. StockViewFixture builds a shown, active
 * window, a scaler and the view for a logged-in user holding the old-stock right, and finds child
 * widgets by object name. The tests act as a user would: choosing list entries, pressing Enter,
 * ticking boxes, clicking panel buttons. They then check which search field shows, the sort and
 * code-class texts, column visibility and widths in the three grids, focus, and the SQL lines
 * given to the KRT or old-stock query. One test builds the whole main window through WindowFixture
 * to check that its menu actions open the panels.
 */
#include "app/MainWindow.h"
#include "platform/WindowScaler.h"
#include "presentation/QueryTableModel.h"
#include "records/ConnectionSet.h"
#include "records/LoginState.h"
#include "stock/StockGrid.h"
#include "stock/StockView.h"
#include "tests/support/ByName.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The stock view without a database: its queries have no connection, so a check stops at
// its first statement with an error, after the statement text has been set. That is enough
// to tell whether Enter ran a check and with which texts.
class StockViewFixture
{
public:
    StockViewFixture()
    {
        window.resize(943, 698);
        // The design size equals the window's size, so the scale starts at 1 and grid widths start
        // at their design values; gridWidthsFollowTheScale checks this with 85 and 200.
        scaler = std::make_unique<WindowScaler>(&window, QSize(943, 698));
        // A logged-in user with the old-stock right: the view checks nothing for anyone else.
        session.loggedIn = true;
        session.rights.oldStock = true;
        // The view is built only after the scaler exists and the session is filled in, which is
        // why both are held in unique_ptr.
        view = std::make_unique<StockView>(&window, *scaler, connections, session, messages);
        window.show();
        window.activateWindow();
        // Focus checks need an active window. A failed wait only warns, so tests that do not
        // depend on focus still run.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active: focus checks will fail");
    }

    QLineEdit* edit(const char* name) const { return byName<QLineEdit>(view->panel(), name); }
    QCheckBox* box(const char* name) const { return byName<QCheckBox>(view->panel(), name); }
    QComboBox* combo(const char* name) const { return byName<QComboBox>(view->panel(), name); }
    QRadioButton* radio(const char* name) const
    {
        return byName<QRadioButton>(view->panel(), name);
    }
    // Chooses an entry of a drop-down list as the user does.
    void choose(const char* comboName, int entry) const
    {
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
        // the handlers tied to a user's choice.
        QComboBox* c = combo(comboName);
        c->setCurrentIndex(entry);
        emit c->activated(entry);
    }
    // Column `column` as the three grids show it: "shown" in all, "hidden" in all, or "mixed".
    QString columnState(int column) const
    {
        // A grid counts only when its column is both shown by isColumnShown and not hidden by
        // isColumnHidden. For example two such grids out of three give "mixed".
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            shown += view->grid(i)->isColumnShown(column) && !view->grid(i)->isColumnHidden(column);
        return shown == 3   ? QStringLiteral("shown")
               : shown == 0 ? QStringLiteral("hidden")
                            : QStringLiteral("mixed");
    }

    QWidget window;
    std::unique_ptr<WindowScaler> scaler;
    ConnectionSet connections;
    ScriptedMessages messages;
    LoginState session;
    std::unique_ptr<StockView> view;
};

class TestStockView : public QObject
{
    Q_OBJECT

private slots:
    void enterRules_data();
    void enterRules();
    void enterTypesAsUsualOtherwise();
    void filterKindAndSort();
    void codeClass();
    void listsAcceptNoTyping();
    void sourceButtonsAndSwitches();
    void onSoAndIrWidth();
    void priceRight();
    void oldStockRight();
    void panels();
    void panelMenuOfTheMainWindow();
    void gridWidthsFollowTheScale();
    void panelOkReturnsToTheSearchField_data();
    void panelOkReturnsToTheSearchField();
};

void TestStockView::enterRules_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("runs");

    // The rows trace the Enter rules. Three companies: description and code need three characters,
    // and a trailing blank counts ("ka " runs). KRT: even an empty description runs, but a
    // two-letter type does not. Old stock: a two-letter description does not run, but an empty or
    // one-letter type does.
    const int krt = int(StockSource::KrtOnly);
    const int all = int(StockSource::AllCompanies);
    const int old = int(StockSource::OldStock);
    QTest::newRow("all, description 2") << all << "vidarera"
                                        << "ka" << false;
    QTest::newRow("all, description 3") << all << "vidarera"
                                        << "kab" << true;
    QTest::newRow("all, description 2 + blank") << all << "vidarera"
                                                << "ka " << true;
    QTest::newRow("all, code 2") << all << "cekkode"
                                 << "90" << false;
    QTest::newRow("all, code 3") << all << "cekkode"
                                 << "900" << true;
    QTest::newRow("all, type 3") << all << "cektipe"
                                 << "MCB" << true;
    QTest::newRow("all, type empty") << all << "cektipe"
                                     << "" << false;
    QTest::newRow("krt, description empty") << krt << "vidarera"
                                            << "" << true;
    QTest::newRow("krt, description 2") << krt << "vidarera"
                                        << "ka" << true;
    QTest::newRow("krt, code 1") << krt << "cekkode"
                                 << "9" << true;
    QTest::newRow("krt, type 2") << krt << "cektipe"
                                 << "MC" << false;
    QTest::newRow("old, description 2") << old << "vidarera"
                                        << "ka" << false;
    QTest::newRow("old, code 3") << old << "cekkode"
                                 << "OLD" << true;
    QTest::newRow("old, type empty") << old << "cektipe"
                                     << "" << true;
    QTest::newRow("old, type 1") << old << "cektipe"
                                 << "M" << true;
    // Characters, not bytes or UTF-16 units.
    QTest::newRow("all, two non-ASCII") << all << "vidarera"
                                        << "Ø²" << false;
    QTest::newRow("all, three non-ASCII") << all << "vidarera"
                                          << "mm²" << true;
}

void TestStockView::enterRules()
{
    QFETCH(int, source);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, runs);

    StockViewFixture f;
    const auto src = StockSource(source);
    // Without a click the view stays on the three companies, its start source.
    if (src == StockSource::KrtOnly)
        f.radio("rb1")->setChecked(true);
    else if (src == StockSource::OldStock)
        f.radio("rb3")->setChecked(true);
    QCOMPARE(f.view->activeSource(), src);

    // The field is shown as the user shows it: by the filter kind, where the list offers it.
    const QStringList names{"vidarera", "cekkode", "cektipe"};
    const QStringList kinds{"Filter Deskripsi", "Filter Kode", "Filter Tipe"};
    // findText gives -1 when the source's list lacks that kind, as for "Filter Tipe" under KRT.
    // The field is then shown directly and the other two hidden.
    const int entry = f.combo("ComboBox1")->findText(kinds[names.indexOf(field)]);
    if (entry >= 0)
        f.choose("ComboBox1", entry);
    for (const QString& name : names) {
        QLineEdit* e = f.edit(name.toLatin1());
        if (entry < 0)
            e->setVisible(name == field);
        // The other fields get "xyz" so the test can see whether a check cleared them: empty after
        // a run, untouched otherwise.
        e->setText(name == field ? text : QStringLiteral("xyz"));
    }
    QLineEdit* edit = f.edit(field.toLatin1());
    edit->setFocus();
    // Both company sources run through the krt() query; only old stock uses its own.
    FbQuery& query = src == StockSource::OldStock ? f.view->oldStock() : f.view->krt();

    QTest::keyClick(edit, Qt::Key_Return);

    QCOMPARE(!query.sqlLines().isEmpty(), runs);
    QCOMPARE(edit->text(), text);
    for (const QString& name : names)
        if (name != field)
            QCOMPARE(f.edit(name.toLatin1())->text(), runs ? QString() : QStringLiteral("xyz"));
    if (runs) {
        // The check ran with the typed text, quoted, and stopped at its first statement.
        // (The three companies' statements have no type condition.)
        const QString literal = QLatin1Char('\'') + text + QLatin1Char('\'');
        const bool typeIgnored = field == QLatin1String("cektipe") && src != StockSource::OldStock;
        // For the three companies a type check runs but its first line has no such literal; for
        // example "MCB" does not appear.
        QCOMPARE(query.sqlLines().first().contains(literal), !typeIgnored);
        // Exactly one error: the first statement failing without a connection. Focus is back in
        // the field afterwards.
        QCOMPARE(f.messages.texts(Messages::Kind::Error).size(), 1);
        QCOMPARE(QApplication::focusWidget(), edit);
    } else {
        QVERIFY(f.messages.shown.isEmpty());
    }
}

void TestStockView::enterTypesAsUsualOtherwise()
{
    StockViewFixture f;
    QLineEdit* edit = f.edit("vidarera");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ka"));
    QTest::keyClick(edit, Qt::Key_Enter); // the keypad's Enter counts as Enter too
    QCOMPARE(edit->text(), QStringLiteral("ka"));
    QVERIFY(f.view->krt().sqlLines().isEmpty());
    // Appending "b" gives "kab", three characters, so the same keypad Enter now runs the check.
    QTest::keyClicks(edit, QStringLiteral("b"));
    QTest::keyClick(edit, Qt::Key_Enter);
    QVERIFY(!f.view->krt().sqlLines().isEmpty());
}

void TestStockView::filterKindAndSort()
{
    StockViewFixture f;
    QLineEdit* sortby = f.edit("sortby");
    // Lists the visible search fields joined by commas; after each step exactly one name is
    // expected.
    auto shownField = [&f] {
        QStringList shown;
        for (const char* name : {"vidarera", "cekkode", "cektipe"})
            if (f.edit(name)->isVisible())
                shown << QLatin1String(name);
        return shown.join(QLatin1Char(','));
    };
    QCOMPARE(shownField(), QStringLiteral("vidarera"));
    QCOMPARE(sortby->text(), QStringLiteral("a.ITEMDESCRIPTION asc"));

    f.choose("ComboBox1", 1); // Filter Kode
    QCOMPARE(shownField(), QStringLiteral("cekkode"));
    // The filter kind also sets the sort: description gives a.ITEMDESCRIPTION, code gives
    // a.ITEMNO, type gives a.NOTES.
    QCOMPARE(sortby->text(), QStringLiteral("a.ITEMNO asc"));
    f.choose("ComboBox1", 2); // Filter Tipe
    QCOMPARE(shownField(), QStringLiteral("cektipe"));
    QCOMPARE(sortby->text(), QStringLiteral("a.NOTES asc"));

    // "Filter Kode", then "Deskripsi Item" in Setting: the code field stays, sorted by
    // description.
    f.choose("ComboBox1", 1);
    f.choose("ComboBox2", 0);
    QCOMPARE(shownField(), QStringLiteral("cekkode"));
    QCOMPARE(sortby->text(), QStringLiteral("a.ITEMDESCRIPTION asc"));
    f.choose("ComboBox2", 1);
    QCOMPARE(sortby->text(), QStringLiteral("a.ITEMNO asc"));

    // A text set by the program: the field follows when the list is left, the sort does not.
    f.combo("ComboBox1")->setCurrentIndex(0);
    QCOMPARE(shownField(), QStringLiteral("cekkode"));
    // A FocusOut event sent straight to the list runs its leave handler without moving real focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.combo("ComboBox1"), &leave);
    QCOMPARE(shownField(), QStringLiteral("vidarera"));
    // The sort keeps a.ITEMNO from the earlier choice of entry 1 in ComboBox2.
    QCOMPARE(sortby->text(), QStringLiteral("a.ITEMNO asc"));

    // Leaving by focus runs the exit handler.
    f.combo("ComboBox1")->setCurrentIndex(1);
    // A real focus move from the list to the description field needs the active window from the
    // fixture.
    f.combo("ComboBox1")->setFocus();
    f.edit("vidarera")->setFocus();
    QCOMPARE(shownField(), QStringLiteral("cekkode"));
}

void TestStockView::codeClass()
{
    StockViewFixture f;
    QLineEdit* tampilkode = f.edit("tampilkode");
    // Code-class entries: 0 gives ('3','5','7','9'), 1 adds '1', and 2 gives ('1').
    QCOMPARE(tampilkode->text(), QStringLiteral("('3','5','7','9')"));
    f.choose("ComboBox3", 1);
    QCOMPARE(tampilkode->text(), QStringLiteral("('3','5','7','9','1')"));
    f.choose("ComboBox3", 2);
    QCOMPARE(tampilkode->text(), QStringLiteral("('1')"));
    f.choose("ComboBox3", 0);
    QCOMPARE(tampilkode->text(), QStringLiteral("('3','5','7','9')"));

    // The check appends it to the code-class line, as it appends the sort expression.
    f.choose("ComboBox3", 2);
    f.choose("ComboBox2", 1);
    // On KRT, the start source here, Enter runs even for short text, so "kabel" runs the check.
    f.edit("vidarera")->setText(QStringLiteral("kabel"));
    QTest::keyClick(f.edit("vidarera"), Qt::Key_Return);
    const QStringList lines = f.view->krt().sqlLines();
    QVERIFY(lines.contains(QStringLiteral("and left (a.ITEMNO,1) in('1')")));
    QCOMPARE(lines.last(), QStringLiteral("Order by a.ITEMNO asc"));
}

void TestStockView::listsAcceptNoTyping()
{
    StockViewFixture f;
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
        QComboBox* c = f.combo(name);
        QVERIFY(!c->isEditable());
        c->setFocus();
        const int before = c->currentIndex();
        // Letters that start other entries would select them by keyboard search.
        QTest::keyClicks(c, QStringLiteral("FKHS k"));
        QCOMPARE(c->currentIndex(), before);
        // Arrow keys still choose entries, and run the handlers.
        QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->currentIndex(), before + 1);
    }
    // One Down press per list left ComboBox2 on entry 1 and ComboBox3 on entry 1, so the sort is
    // a.ITEMNO and the class gains '1'.
    QCOMPARE(f.edit("sortby")->text(), QStringLiteral("a.ITEMNO asc"));
    QCOMPARE(f.edit("tampilkode")->text(), QStringLiteral("('3','5','7','9','1')"));

    QLineEdit* note = f.edit("Edit1");
    const QString text = note->text();
    note->show();
    note->setFocus();
    // The note line is made visible and focused, yet typed letters leave its text unchanged.
    QTest::keyClicks(note, QStringLiteral("abc"));
    QCOMPARE(note->text(), text);
}

void TestStockView::sourceButtonsAndSwitches()
{
    StockViewFixture f;
    StockView& v = *f.view;
    v.prepareGrids();
    // At start column 3 (LTC) is shown, column 8 (PEC) is hidden, and columns 11 to 14 are hidden.
    QCOMPARE(f.columnState(3), QStringLiteral("shown"));
    QCOMPARE(f.columnState(8), QStringLiteral("hidden"));
    for (int c = 11; c <= 14; ++c)
        QCOMPARE(f.columnState(c), QStringLiteral("hidden"));

    f.box("cbpec")->setChecked(true);
    QCOMPARE(f.columnState(8), QStringLiteral("shown"));
    // "Filter Kode" is chosen before switching sources, so the later return to KRT can show that
    // the list reset keeps the code field and its sort.
    f.choose("ComboBox1", 1);

    // Old stock: the four company-only switches are hidden and cleared, with their columns.
    f.radio("rb3")->setChecked(true);
    for (const char* name : {"cbonorder", "cbpec", "cbproduksi", "cbwip"}) {
        QVERIFY2(!f.box(name)->isChecked(), name);
        QVERIFY2(f.box(name)->isHidden(), name);
    }
    for (int c = 7; c <= 10; ++c)
        QCOMPARE(f.columnState(c), QStringLiteral("hidden"));
    // Under old stock the first four switches get new captions, the filter list gains a third
    // entry while keeping "Filter Kode", and the note line shows a warehouse notice.
    QCOMPARE(f.box("cbltc")->text(), QStringLiteral("Qty"));
    QCOMPARE(f.box("cbmezanine")->text(), QStringLiteral("MFD"));
    QCOMPARE(f.box("cbrak")->text(), QStringLiteral("Kondisi"));
    QCOMPARE(f.box("cbbooking")->text(), QStringLiteral("Ket"));
    QCOMPARE(f.combo("ComboBox1")->count(), 3);
    QCOMPARE(f.combo("ComboBox1")->currentText(), QStringLiteral("Filter Kode"));
    QCOMPARE(f.edit("Edit1")->text(), QStringLiteral("Wajib info gudang untuk cek kondisi !!!"));

    // The switches act on the columns by index, whatever the columns show in old stock.
    const std::pair<const char*, int> switches[] = {
        {"cbltc", 3}, {"cbmezanine", 4}, {"cbrak", 5}, {"cbbooking", 6}};
    for (const auto& [name, column] : switches) {
        f.box(name)->setChecked(false);
        QCOMPARE(f.columnState(column), QStringLiteral("hidden"));
        f.box(name)->setChecked(true);
        QCOMPARE(f.columnState(column), QStringLiteral("shown"));
    }

    // Back to KRT: On Order ticked and shown again, PEC stays clear; no check runs.
    f.radio("rb1")->setChecked(true);
    // PEC was cleared by old stock and stays clear here. Only On Order is ticked again, as the
    // restore test's KRT row also shows.
    QVERIFY(f.box("cbonorder")->isChecked());
    QCOMPARE(f.columnState(7), QStringLiteral("shown"));
    QVERIFY(!f.box("cbpec")->isChecked());
    QVERIFY(!f.box("cbpec")->isHidden());
    QCOMPARE(f.columnState(8), QStringLiteral("hidden"));
    QCOMPARE(f.box("cbltc")->text(), QStringLiteral("LTC"));
    QCOMPARE(f.box("cbrak")->text(), QStringLiteral("Rak Dediz"));
    QCOMPARE(f.combo("ComboBox1")->count(), 2);
    QCOMPARE(f.combo("ComboBox1")->currentText(), QStringLiteral("Filter Deskripsi"));
    // The reset of the list leaves the shown field and the sort as they were.
    QVERIFY(f.edit("cekkode")->isVisible());
    QCOMPARE(f.edit("sortby")->text(), QStringLiteral("a.ITEMNO asc"));
    QCOMPARE(f.edit("Edit1")->text(), QStringLiteral("Note : Harga belum termasuk PPN"));
    QVERIFY(v.krt().sqlLines().isEmpty());
    QVERIFY(f.messages.shown.isEmpty());
}

void TestStockView::onSoAndIrWidth()
{
    StockViewFixture f;
    for (const auto& [name, column] :
         {std::pair<const char*, int>{"cbONSO", 13}, std::pair<const char*, int>{"cbIR", 14}}) {
        // Before ticking, grid 0 keeps the start design width of 64; once ticked, all three grids
        // use 45.
        QCOMPARE(f.view->grid(0)->designWidth(column), 64);
        f.box(name)->setChecked(true);
        QCOMPARE(f.columnState(column), QStringLiteral("shown"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.view->grid(i)->designWidth(column), 45);
        f.box(name)->setChecked(false);
        QCOMPARE(f.columnState(column), QStringLiteral("hidden"));
    }
}

void TestStockView::priceRight()
{
    StockViewFixture f;
    QCheckBox* hbeli = f.box("cbhbeli");
    QCheckBox* hpp = f.box("cbhpp");
    // Without the price right both price boxes are hidden, disabled and clear.
    QVERIFY(hbeli->isHidden() && !hbeli->isEnabled() && !hbeli->isChecked());
    QVERIFY(hpp->isHidden() && !hpp->isEnabled() && !hpp->isChecked());

    // Granting the right shows columns 11 and 12 in every grid at design width 80 and ticks, shows
    // and enables both boxes.
    f.view->grantPriceRight();
    for (int c : {11, 12}) {
        QCOMPARE(f.columnState(c), QStringLiteral("shown"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.view->grid(i)->designWidth(c), 80);
    }
    QVERIFY(!hbeli->isHidden() && hbeli->isEnabled() && hbeli->isChecked());
    QVERIFY(!hpp->isHidden() && hpp->isEnabled() && hpp->isChecked());
    // Unticking HPP hides only its own column 12; the purchase column 11 stays shown.
    hpp->setChecked(false);
    QCOMPARE(f.columnState(12), QStringLiteral("hidden"));
    QCOMPARE(f.columnState(11), QStringLiteral("shown"));
}

void TestStockView::oldStockRight()
{
    {
        // Each block uses a fresh fixture. Although the session holds the old-stock right, rb3
        // stays hidden and disabled until applyOldStockRight(true).
        StockViewFixture f;
        QVERIFY(f.radio("rb3")->isHidden() && !f.radio("rb3")->isEnabled());
        f.view->applyOldStockRight(true);
        QVERIFY(!f.radio("rb3")->isHidden() && f.radio("rb3")->isEnabled());
    }
    {
        // Without the right a restored old-stock source falls back to the three companies,
        // and their handler runs.
        StockViewFixture f;
        f.radio("rb3")->setChecked(true);
        f.view->applyOldStockRight(false);
        QVERIFY(f.radio("rb2")->isChecked());
        QVERIFY(f.radio("rb3")->isHidden());
        // The fallback ran the three companies' handler, so On Order is ticked and the price note
        // is back.
        QVERIFY(f.box("cbonorder")->isChecked());
        QCOMPARE(f.edit("Edit1")->text(), QStringLiteral("Note : Harga belum termasuk PPN"));
    }
}

void TestStockView::panels()
{
    StockViewFixture f;
    QWidget* gudang = byName<QWidget>(f.view->panel(), "GroupBox5");
    QWidget* setting = byName<QWidget>(f.view->panel(), "GroupBox6");
    // Every call that shows the warehouse or setting panel emits settingsPanelOpened once.
    QSignalSpy opened(f.view.get(), &StockView::settingsPanelOpened);
    QVERIFY(gudang->isHidden() && setting->isHidden());

    f.view->showCompanyPanels();
    QVERIFY(byName<QWidget>(f.view->panel(), "GroupBox2")->isVisible());
    QVERIFY(byName<QWidget>(f.view->panel(), "Edit1")->isVisible());

    f.view->showWarehousePanel();
    QVERIFY(gudang->isVisible() && setting->isHidden());
    QCOMPARE(opened.count(), 1);
    f.view->showSettingPanel();
    // Showing the setting panel hides the warehouse panel.
    QVERIFY(gudang->isHidden() && setting->isVisible());
    QCOMPARE(opened.count(), 2);
    // The panel floats over the grids.
    QWidget* top = f.window.childAt(setting->geometry().center());
    QVERIFY(top == setting || setting->isAncestorOf(top));
    // Button2 closes the setting panel and Button1 closes the warehouse panel; the company panel
    // stays visible.
    QTest::mouseClick(byName<QPushButton>(f.view->panel(), "Button2"), Qt::LeftButton);
    QVERIFY(setting->isHidden());
    f.view->showWarehousePanel();
    QTest::mouseClick(byName<QPushButton>(f.view->panel(), "Button1"), Qt::LeftButton);
    QVERIFY(gudang->isHidden());
    QVERIFY(byName<QWidget>(f.view->panel(), "GroupBox2")->isVisible());
}

// The entries of the main panel's context menu open the two panels; each opening tells the
// main window, which closes its other floating panel.
void TestStockView::panelMenuOfTheMainWindow()
{
    const QString dead = WindowFixture::deadAddress();
    // The main window is built with the same address given three times.
    WindowFixture f({dead, dead, dead});
    StockView& view = f.window->stockView();
    QSignalSpy opened(&view, &StockView::settingsPanelOpened);
    byName<QAction>(f.window.get(), "PilihGudang1")->trigger();
    QVERIFY(!byName<QWidget>(view.panel(), "GroupBox5")->isHidden());
    QCOMPARE(opened.count(), 1);
    byName<QAction>(f.window.get(), "Setting1")->trigger();
    QVERIFY(!byName<QWidget>(view.panel(), "GroupBox6")->isHidden());
    QVERIFY(byName<QWidget>(view.panel(), "GroupBox5")->isHidden());
    QCOMPARE(opened.count(), 2);
}

void TestStockView::gridWidthsFollowTheScale()
{
    StockViewFixture f;
    f.view->showCompanyPanels();
    StockGrid* grid = f.view->grid(0);
    QCOMPARE(grid->columnWidth(0), 85);
    QCOMPARE(grid->columnWidth(1), 200);
    f.window.resize(943 * 2, 698 * 2);
    // The resize reaches the scaler through events, so QTRY_COMPARE polls until the factor reads
    // 2.0.
    QTRY_COMPARE(f.scaler->factorX(), 2.0);
    QCOMPARE(grid->columnWidth(0), 170);
    QCOMPARE(grid->columnWidth(1), 400);
    f.box("cbONSO")->setChecked(true);
    // The ON SO design width of 45 is doubled to 90; the grid itself has become 1800 wide.
    QCOMPARE(grid->columnWidth(13), 90);
    QCOMPARE(grid->width(), 1800);
}

void TestStockView::panelOkReturnsToTheSearchField_data()
{
    QTest::addColumn<int>("filterKind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("panelOk");
    // Button1 is the OK button of the warehouse panel and Button2 that of the setting panel, as
    // the panels test shows.
    QTest::newRow("description, Pilih Gudang Aktif") << 0 << "vidarera"
                                                     << "Button1";
    QTest::newRow("code, Pilih Gudang Aktif") << 1 << "cekkode"
                                              << "Button1";
    QTest::newRow("description, Setting") << 0 << "vidarera"
                                          << "Button2";
}

// The user types, opens a panel from the context menu, ticks something and presses OK: the
// typing goes on where it was, not in the note line.
void TestStockView::panelOkReturnsToTheSearchField()
{
    QFETCH(int, filterKind);
    QFETCH(QString, field);
    QFETCH(QString, panelOk);
    StockViewFixture f;
    f.view->showCompanyPanels();
    f.choose("ComboBox1", filterKind);
    QLineEdit* search = f.edit(field.toLatin1());
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("kab"));

    const bool gudang = panelOk == QLatin1String("Button1");
    if (gudang) {
        f.view->showWarehousePanel();
        // Clicking the checkbox moves focus off the search field, and the setting branch gives
        // focus to ComboBox2; the check after the branch confirms the move.
        QTest::mouseClick(f.box("cbpec"), Qt::LeftButton);
    } else {
        f.view->showSettingPanel();
        f.combo("ComboBox2")->setFocus();
    }
    QVERIFY(!search->hasFocus());
    QTest::mouseClick(byName<QPushButton>(f.view->panel(), panelOk.toLatin1()), Qt::LeftButton);

    // After OK, focus is back in the search field and nothing is selected in the note line. The
    // typed "el" then lands after "kab" to give "kabel".
    QCOMPARE(QApplication::focusWidget(), search);
    QVERIFY(!f.edit("Edit1")->hasSelectedText());
    QTest::keyClicks(search, QStringLiteral("el"));
    QCOMPARE(search->text(), QStringLiteral("kabel"));
}

// QTEST_MAIN creates the QApplication that the window and focus tests need.
QTEST_MAIN(TestStockView)
#include "tst_stock_view.moc"
