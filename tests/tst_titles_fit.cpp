// vid_test: DB
// Every column title the program shows is readable whole: the stock grids in each source and
// after each change of source, the online list, and the header cells of every report layout.
// Measured with the fonts the program sets, at the window sizes the program takes on the
// staff's screens. Run a second time (titles_fit_fallback) with the grid and report faces
// hidden from fontconfig: the stand-in faces must still show every title whole.
#include "app/MainWindow.h"
#include "platform/WindowScaler.h"
#include "report/ReportEngine.h"
#include "report/ReportLayoutReader.h"
#include "report/ReportPainter.h"
#include "report/ReportVectorDataSource.h"
#include "stock/StockGrid.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>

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

// A page that keeps the texts painted on it: where each starts, its extent and its font.
class TextRecorder : public QPaintDevice
{
public:
    static constexpr double kDotsPerMm = 600 / 25.4;

    struct Text {
        QString text;
        QFont font;
        double x, baseline, width, ascent, descent;
    };
    QList<Text> texts;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return qRound(300 * kDotsPerMm);
        case PdmWidthMM:
        case PdmHeightMM:
            return 300;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(QList<Text>& texts) : QPaintEngine(AllFeatures), m_texts(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            m_texts.append({item.text(), item.font(), at.x(), at.y(), item.width(), item.ascent(),
                            item.descent()});
        }
        Type type() const override { return User; }

    private:
        QList<Text>& m_texts;
    };
    mutable Engine m_engine{texts};
};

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

// Every fixed text of a layout (titles, column heads, captions) as the report painter sets
// it on the first page, one empty row in each data set: each fits its cell on one line
// between the cell's padding of 0.5 mm a side.
void TestTitlesFit::reportTitles()
{
    QFETCH(QString, layout);
    QString error;
    std::optional<ReportLayout> read = ReportLayoutReader::fromResource(layout, &error);
    QVERIFY2(read, qPrintable(error));

    QStringList dataSets;
    for (const ReportBand& band : read->bands)
        if (band.type == ReportBand::Type::Data)
            dataSets << band.dataSet << band.details;
    dataSets.removeDuplicates();
    std::vector<std::unique_ptr<VectorDataSource>> sources;
    ReportEngine engine(std::move(*read));
    for (const QString& name : dataSets) {
        sources.push_back(std::make_unique<VectorDataSource>(QList<QVariantMap>{{}}));
        engine.bind(name, sources.back().get());
    }
    const std::optional<PreparedReport> report = engine.prepare(&error);
    QVERIFY2(report && report->pageCount() > 0, qPrintable(error));

    TextRecorder page;
    {
        QPainter painter(&page);
        ReportPainter(*report, painter, TextRecorder::kDotsPerMm).paintPage(0);
    }

    int measured = 0;
    for (const PreparedItem& item : report->pages.at(0).items) {
        const ReportStyle& style = report->styles.at(item.style);
        if (!item.fixedText || item.text.isEmpty() || style.wordWrap)
            continue;
        const double left = (item.left + 0.5) * TextRecorder::kDotsPerMm;
        const double right = (item.left + item.width - 0.5) * TextRecorder::kDotsPerMm;
        const double top = (item.top + 0.25) * TextRecorder::kDotsPerMm;
        const double bottom = (item.top + item.height - 0.25) * TextRecorder::kDotsPerMm;
        // The painted text whose middle stands in this cell.
        const auto set = std::find_if(page.texts.cbegin(), page.texts.cend(), [&](const auto& t) {
            const double middle = t.x + t.width / 2;
            return t.text == item.text && middle >= left && middle <= right && t.baseline >= top &&
                   t.baseline <= bottom + t.descent;
        });
        QVERIFY2(set != page.texts.cend(), qPrintable(item.text + " was not painted"));
        const QString what = QStringLiteral("\"%1\" in %2 %3 %: %4 to %5 mm, cell %6 to %7 mm")
                                 .arg(item.text, QFontInfo(set->font).family())
                                 .arg(set->font.stretch() ? set->font.stretch() : 100)
                                 .arg(set->x / TextRecorder::kDotsPerMm, 0, 'f', 1)
                                 .arg((set->x + set->width) / TextRecorder::kDotsPerMm, 0, 'f', 1)
                                 .arg(left / TextRecorder::kDotsPerMm, 0, 'f', 1)
                                 .arg(right / TextRecorder::kDotsPerMm, 0, 'f', 1);
        QVERIFY2(set->x >= left - 0.5 && set->x + set->width <= right + 0.5, qPrintable(what));
        QVERIFY2(set->baseline - set->ascent >= top - 0.5 &&
                     set->baseline + set->descent <= bottom + 0.5,
                 qPrintable(what + " (height)"));
        // With the face the layouts were drawn for, nothing is narrowed.
        if (!facesHidden()) {
            QVERIFY2(set->font.stretch() == 0 || set->font.stretch() == 100, qPrintable(what));
            QCOMPARE(QFontInfo(set->font).family(), QStringLiteral("Liberation Sans"));
        }
        ++measured;
    }
    QVERIFY(measured > 0);
}

QTEST_MAIN(TestTitlesFit)
#include "tst_titles_fit.moc"
