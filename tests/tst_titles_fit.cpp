// vid_test: DB
// Every column title the program shows is readable whole: the stock grids in each source and
// after each change of source, the online list, and the header cells of every report layout.
// Measured with the fonts the program sets, at the window sizes the program takes on the
// staff's screens. Run a second time (titles_fit_fallback) with the grid and report faces
// hidden from fontconfig: the stand-in faces must still show every title whole.
#include "app/MainWindow.h"
#include "platform/WindowScaler.h"
#include "report/ReportFont.h"
#include "report/ReportLayoutReader.h"
#include "stock/StockGrid.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>

namespace
{

// The faces the package depends on are hidden in the fallback run.
bool facesHidden()
{
    return qEnvironmentVariableIntValue("VID_TITLES_FONTS_MISSING") == 1;
}

// The sections of a grid's header that are shown, each with its title, its width and the
// width its title needs in the font the header paints it with.
struct Section {
    QString title;
    int width = 0;
    int needed = 0;
};

QList<Section> shownSections(const QTableView& grid)
{
    const QHeaderView& header = *grid.horizontalHeader();
    QFont font = header.font();
    if (header.highlightSections())
        font.setBold(true); // the titles of a grid with a current row
    const QFontMetrics metrics(font);
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    QList<Section> sections;
    for (int c = 0; c < header.count(); ++c) {
        if (header.isSectionHidden(c))
            continue;
        const QString title = grid.model()->headerData(c, Qt::Horizontal).toString();
        sections.append(
            {title, header.sectionSize(c), metrics.horizontalAdvance(title) + 2 * margin});
    }
    return sections;
}

// Every shown title of `grid` fits its section; with the program's face, no section had to
// grow past the width the design gives it.
void verifyTitlesFit(const QTableView& grid, const QList<int>& designedWidths, const QString& where)
{
    const QList<Section> sections = shownSections(grid);
    QVERIFY2(!sections.isEmpty(), qPrintable(where));
    int shown = 0;
    for (int c = 0; c < grid.horizontalHeader()->count(); ++c) {
        if (grid.horizontalHeader()->isSectionHidden(c))
            continue;
        const Section& s = sections.at(shown++);
        const QString what = QStringLiteral("%1, column %2 \"%3\": needs %4 px, has %5 px")
                                 .arg(where)
                                 .arg(c)
                                 .arg(s.title)
                                 .arg(s.needed)
                                 .arg(s.width);
        QVERIFY2(s.needed <= s.width, qPrintable(what));
        QVERIFY2(s.width >= designedWidths.value(c), qPrintable(what));
        if (!facesHidden())
            QVERIFY2(s.width == designedWidths.value(c), qPrintable(what + " (grown)"));
    }
}

QList<int> scaled(const QList<int>& designWidths, double factor)
{
    QList<int> widths;
    for (int w : designWidths)
        widths.append(qMax(1, qRound(w * factor)));
    return widths;
}

} // namespace

class TestTitlesFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gridTitles_data();
    void gridTitles();
    void reportTitles_data();
    void reportTitles();
};

void TestTitlesFit::initTestCase()
{
    // The fallback run proves something only when the faces really are missing.
    const bool condensed = QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Condensed"));
    const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    if (facesHidden()) {
        QVERIFY2(!condensed, "DejaVu Sans Condensed is still there");
        QVERIFY2(arial != QLatin1String("Liberation Sans"), "Liberation Sans is still there");
    } else {
        QVERIFY2(condensed, "DejaVu Sans Condensed (fonts-dejavu-extra) is not installed");
        QCOMPARE(arial, QStringLiteral("Liberation Sans"));
    }
}

// Window sizes: the design size, and what the program takes (nine tenths of the screen, in
// the design's proportions) on a 1366 x 768 laptop and on 1920 x 1080 at 100, 125 and 150 %.
void TestTitlesFit::gridTitles_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("943 x 698, as designed") << QSize(943, 698);
    QTest::newRow("1366 x 768") << QSize(933, 691);
    QTest::newRow("1920 x 1080") << QSize(1313, 972);
    QTest::newRow("1920 x 1080 at 125 %") << QSize(1051, 778);
    QTest::newRow("1920 x 1080 at 150 %") << QSize(875, 648);
}

// The stock grids after checks in each source, in an order that passes every change of
// source, with every column switched on; then the online list.
void TestTitlesFit::gridTitles()
{
    QFETCH(QSize, window);
    WindowFixture f(WindowFixture::testServers());
    f.window->resize(window);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QVERIFY(f.login(QStringLiteral("100001")));
    const double factor = f.window->scaler().factorX();

    for (const char* name : {"cbltc", "cbmezanine", "cbrak", "cbbooking", "cbonorder", "cbpec",
                             "cbproduksi", "cbwip", "cbhbeli", "cbhpp", "cbONSO", "cbIR"}) {
        auto* box = f.window->findChild<QCheckBox*>(QLatin1String(name));
        QVERIFY2(box && box->isEnabled(), name);
        box->setChecked(true);
    }

    const QList<StockGrid*> grids = {f.window->findChild<StockGrid*>(QStringLiteral("DBGrid2")),
                                     f.window->findChild<StockGrid*>(QStringLiteral("DBGrid3")),
                                     f.window->findChild<StockGrid*>(QStringLiteral("DBGrid4"))};
    auto verifyShownGrids = [&](const QString& where) {
        for (StockGrid* grid : grids) {
            QVERIFY(grid);
            if (!grid->parentWidget()->isVisible())
                continue;
            QList<int> design;
            for (int c = 0; c < grid->horizontalHeader()->count(); ++c)
                design.append(grid->designWidth(c));
            verifyTitlesFit(*grid, scaled(design, factor), where + ", " + grid->objectName());
            if (QTest::currentTestFailed())
                return;
        }
    };

    const char* steps[] = {"rb2", "rb1", "rb3", "rb2", "rb3", "rb1", "rb2"};
    for (const char* source : steps) {
        auto* button = f.window->findChild<QRadioButton*>(QLatin1String(source));
        QVERIFY2(button && button->isEnabled(), source);
        button->setChecked(true);
        verifyShownGrids(QStringLiteral("%1 chosen").arg(QLatin1String(source)));
        if (QTest::currentTestFailed())
            return;
        auto* search = f.window->findChild<QLineEdit*>(QStringLiteral("vidarera"));
        search->setText(QStringLiteral("kabel"));
        QTest::keyClick(search, Qt::Key_Return);
        const QStringList errors = f.messages.texts(Messages::Kind::Error);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        verifyShownGrids(QStringLiteral("after a check with %1").arg(QLatin1String(source)));
        if (QTest::currentTestFailed())
            return;
    }

    auto* online = f.window->findChild<QAction*>(QStringLiteral("CekOnline1"));
    QVERIFY(online && online->isVisible());
    online->trigger();
    auto* list = f.window->findChild<QTableView*>(QStringLiteral("DBGrid5"));
    QVERIFY(list && list->isVisible());
    verifyTitlesFit(*list, scaled({74, 107, 74, 95, 90}, factor), QStringLiteral("online list"));
}

void TestTitlesFit::reportTitles_data()
{
    QTest::addColumn<QString>("layout");
    for (const char* name :
         {"printstock", "printkrtonly", "printhpp", "printhppalldb", "printitemtobuy", "Printrank",
          "printdetail", "reportsummary", "reportdetail"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every fixed text of a layout (titles, column heads, captions) fits its cell on one line,
// in the font the report painter sets it in, between the cell's padding of 0.5 mm a side.
void TestTitlesFit::reportTitles()
{
    QFETCH(QString, layout);
    QString error;
    const std::optional<ReportLayout> read = ReportLayoutReader::fromResource(layout, &error);
    QVERIFY2(read, qPrintable(error));

    constexpr double dotsPerMm = 600 / 25.4;
    QImage page(8, 8, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    page.setDotsPerMeterY(qRound(dotsPerMm * 1000));

    QList<const ReportBand*> bands;
    for (const ReportBand& band : read->bands) {
        bands.append(&band);
        for (const ReportGroup& group : band.groups)
            bands << &group.header << &group.footer;
    }
    int measured = 0;
    for (const ReportBand* band : bands) {
        for (const ReportCell& cell : band->cells) {
            if (!cell.text.isLiteral() || cell.style.wordWrap)
                continue;
            QString text;
            for (const ReportText::Part& part : cell.text.parts())
                text += part.literal;
            const double width = (cell.width - 1.0) * dotsPerMm;
            const double height =
                ((cell.height > 0 ? cell.height : band->height - cell.top) - 0.5) * dotsPerMm;
            const QFont font = reportFont(cell.style, cell.style.fontSize);
            const QFont shown = fittedReportFont(font, text, width, &page);
            const QFontMetricsF metrics(shown, &page);
            const QString what = QStringLiteral("\"%1\" in %2: needs %3 x %4 mm, has %5 x %6 mm")
                                     .arg(text, QFontInfo(shown).family())
                                     .arg(metrics.horizontalAdvance(text) / dotsPerMm, 0, 'f', 1)
                                     .arg(metrics.height() / dotsPerMm, 0, 'f', 1)
                                     .arg(width / dotsPerMm, 0, 'f', 1)
                                     .arg(height / dotsPerMm, 0, 'f', 1);
            QVERIFY2(metrics.horizontalAdvance(text) <= width, qPrintable(what));
            QVERIFY2(metrics.height() <= height, qPrintable(what));
            // With the face the layouts were drawn for, nothing is narrowed.
            if (!facesHidden())
                QVERIFY2(shown == font, qPrintable(what + " (narrowed)"));
            ++measured;
        }
    }
    QVERIFY(measured > 0);
}

QTEST_MAIN(TestTitlesFit)
#include "tst_titles_fit.moc"
