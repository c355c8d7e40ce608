/*
 * Modal dialog that shows a prepared report page by page and lets the user print, set up the page,
 * export to PDF or a workbook, and search its text. A ReportPageView inside a scroll area paints
 * the current page; the page box, zoom box and find field go through showPage, setZoom or
 * applyZoomChoice, and findNext, which keep the view and the controls in step. One QPrinter, sized
 * to the report's page with no margins, lives as long as the dialog, so page-setup changes carry
 * over to later prints. Both exports run through runExport, which shows a delayed, cancellable
 * progress dialog and reports failures through Messages.
 */
#include "report/ReportPreview.h"

#include "platform/Messages.h"
#include "report/PdfExporter.h"
#include "report/ReportPageView.h"
#include "report/ReportPainter.h"
#include "report/XlsxExporter.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

// Zoom-box data below zero ask for a zoom fitted to the viewport; positive values are plain zoom
// factors.
constexpr double fitWidth = -1;
constexpr double fitPage = -2;
// Progress dialogs appear only if a job lasts longer than this.
constexpr int progressDelayMs = 400;

QPageLayout pageLayoutOf(const PreparedReport& report)
{
    // The size is taken exactly in millimetres, so it is not snapped to a nearby standard size;
    // zero margins go with setFullPage below.
    const QPageSize size(QSizeF(report.page.width, report.page.height), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF());
}

} // namespace

ReportPreview::ReportPreview(const PreparedReport& report, Messages& messages, QWidget* parent)
    : QDialog(parent), m_report(report), m_messages(messages)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // The user knows the report by its title, not by its layout's file name.
    const QString caption = report.title.isEmpty() ? report.name : report.title;
    setWindowTitle(QStringLiteral("Pratinjau - %1").arg(caption));
    setModal(true);
    // No larger than the screen, frame included: on a laptop or at 150 % scaling the
    // toolbar and the page's edges would leave it.
    QSize size(1000, 720);
    // Without a parent the primary screen is used; 1000x720 shrinks to 90 per cent of the
    // available area, e.g. 864x691 for 960x768.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);

    m_view = new ReportPageView(report);
    m_view->setObjectName(QStringLiteral("pageView"));
    m_scroll = new QScrollArea;
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolBar parents the toolbar to the dialog, which is how findChild finds it on the next
    // line, so it must run first.
    buildToolBar();
    layout->addWidget(findChild<QToolBar*>());
    layout->addWidget(m_scroll, 1);

    // printReport turns this printer's resolution into pixels per millimetre for ReportPainter.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setFullPage(true);
    m_printer->setPageLayout(pageLayoutOf(report));
    m_printer->setDocName(caption);

    // Fills the page box and the page total from the view's initial page.
    updatePageControls();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    QAction* print = bar->addAction(QStringLiteral("Cetak"), this, &ReportPreview::printReport);
    print->setShortcut(QKeySequence::Print);
    bar->addAction(QStringLiteral("Atur Halaman"), this, &ReportPreview::pageSetup);
    bar->addAction(QStringLiteral("Ekspor PDF"), this, &ReportPreview::exportPdfClicked);
    bar->addAction(QStringLiteral("Ekspor Excel"), this, &ReportPreview::exportXlsxClicked);
    bar->addSeparator();

    // showPage passes the number on unchanged, so '<' on the first page asks the view for page -1.
    QAction* first = bar->addAction(QStringLiteral("|<"), this, [this] { showPage(0); });
    first->setToolTip(QStringLiteral("Halaman pertama"));
    QAction* previous =
        bar->addAction(QStringLiteral("<"), this, [this] { showPage(currentPage() - 1); });
    previous->setToolTip(QStringLiteral("Halaman sebelumnya"));
    previous->setShortcut(QKeySequence::MoveToPreviousPage);
    m_pageBox = new QSpinBox;
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    // Kept at least 1 so the range stays valid for a report without pages.
    m_pageBox->setRange(1, qMax(1, m_report.pageCount()));
    // Spin-box values are 1-based, pages 0-based.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    bar->addWidget(m_pageBox);
    m_pageTotal = new QLabel;
    bar->addWidget(m_pageTotal);
    QAction* next =
        bar->addAction(QStringLiteral(">"), this, [this] { showPage(currentPage() + 1); });
    next->setToolTip(QStringLiteral("Halaman berikutnya"));
    next->setShortcut(QKeySequence::MoveToNextPage);
    QAction* last =
        bar->addAction(QStringLiteral(">|"), this, [this] { showPage(m_report.pageCount() - 1); });
    last->setToolTip(QStringLiteral("Halaman terakhir"));
    bar->addSeparator();

    m_zoomBox = new QComboBox;
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->addItem(QStringLiteral("Lebar Halaman"), fitWidth);
    m_zoomBox->addItem(QStringLiteral("Satu Halaman"), fitPage);
    // Percent items store factors, e.g. 150 % as 1.5, which setZoom matches with findData.
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_zoomBox->setCurrentIndex(0);
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreview::applyZoomChoice);
    bar->addWidget(m_zoomBox);
    // Steps by a factor of 1.25, e.g. 100 % to 125 % and back to 100 %.
    bar->addAction(QStringLiteral("+"), this, [this] { setZoom(zoom() * 1.25); });
    bar->addAction(QStringLiteral("-"), this, [this] { setZoom(zoom() / 1.25); });
    bar->addSeparator();

    m_findText = new QLineEdit;
    m_findText->setObjectName(QStringLiteral("findText"));
    m_findText->setPlaceholderText(QStringLiteral("Cari teks"));
    m_findText->setMaximumWidth(180);
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { findNext(m_findText->text()); });
    bar->addWidget(m_findText);
    QAction* find =
        bar->addAction(QStringLiteral("Cari"), this, [this] { findNext(m_findText->text()); });
    find->setShortcut(QKeySequence::FindNext);
    // The Find shortcut belongs to the dialog rather than the toolbar and only moves focus to the
    // find field, selecting its text.
    auto* focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    connect(focusFind, &QAction::triggered, this, [this] {
        m_findText->setFocus();
        m_findText->selectAll();
    });
    addAction(focusFind);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Tutup"), this, &QDialog::accept);
}

int ReportPreview::currentPage() const
{
    return m_view->page();
}

void ReportPreview::showPage(int page)
{
    m_view->setPage(page);
    updatePageControls();
}

double ReportPreview::zoom() const
{
    return m_view->zoom();
}

void ReportPreview::setZoom(double zoom)
{
    m_view->setZoom(zoom);
    // findData compares the exact double, so only a zoom equal to an item's factor selects that
    // item.
    const int index = m_zoomBox->findData(zoom);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    else
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
}

void ReportPreview::applyZoomChoice()
{
    const double choice = m_zoomBox->currentData().toDouble();
    if (choice > 0) {
        m_view->setZoom(choice);
        return;
    }
    // Page size in pixels at 100 %, against the room the scroll area offers.
    const QSize room = m_scroll->maximumViewportSize() - QSize(40, 40);
    const double perMm = m_view->logicalDpiX() / 25.4;
    const double across = room.width() / (m_report.page.width * perMm);
    const double down = room.height() / (m_report.page.height * perMm);
    // Page width uses only the horizontal factor; one page takes the smaller factor so the whole
    // page fits.
    m_view->setZoom(choice == fitWidth ? across : qMin(across, down));
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only fitted choices depend on the viewport, so only they are recomputed; m_zoomBox is null
    // during the resize in the constructor, before the toolbar exists.
    if (m_zoomBox && m_zoomBox->currentData().toDouble() < 0)
        applyZoomChoice();
}

void ReportPreview::updatePageControls()
{
    // Blocks valueChanged so setting the box does not call showPage again.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(currentPage() + 1);
    m_pageTotal->setText(QStringLiteral(" / %1 ").arg(m_report.pageCount()));
}

bool ReportPreview::findNext(const QString& text)
{
    // The search continues after the last hit kept in m_found; a miss clears the highlight and
    // stores the invalid position as the next starting point.
    const ReportTextPosition found = m_report.find(text, m_found);
    m_found = found;
    m_view->setHighlight(found);
    if (!found.isValid())
        return false;
    showPage(found.page);
    const QRect r = m_view->highlightRect();
    // Scrolls so the hit's centre is visible with margins of half its width plus 20 and its height
    // plus 20 pixels.
    m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 20, r.height() + 20);
    return true;
}

void ReportPreview::printReport()
{
    QPrintDialog dialog(m_printer.get(), this);
    // The dialog's page numbers are 1-based; below they become 0-based indices, clamped to the
    // report.
    dialog.setMinMax(1, m_report.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 0;
    int to = m_report.pageCount() - 1;
    if (m_printer->printRange() == QPrinter::PageRange) {
        from = qMax(0, m_printer->fromPage() - 1);
        to = qMin(to, m_printer->toPage() - 1);
    } else if (m_printer->printRange() == QPrinter::CurrentPage) {
        // CurrentPage prints the page shown in the preview.
        from = to = currentPage();
    }
    QPainter painter;
    if (!painter.begin(m_printer.get())) {
        m_messages.error(QStringLiteral("Printer tidak dapat dipakai."));
        return;
    }
    QProgressDialog progress(QStringLiteral("Mencetak..."), QStringLiteral("Batal"), 0,
                             to - from + 1, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    // Pixels per millimetre from the printer's resolution, e.g. 1200 dpi gives about 47.2.
    ReportPainter pages(m_report, painter, m_printer->resolution() / 25.4);
    for (int page = from; page <= to; ++page) {
        // newPage goes only between pages; begin has already started the first.
        if (page > from)
            m_printer->newPage();
        pages.paintPage(page);
        progress.setValue(page - from + 1);
        // Cancelling aborts the job instead of sending the pages drawn so far.
        if (progress.wasCanceled()) {
            m_printer->abort();
            break;
        }
    }
    painter.end();
}

void ReportPreview::pageSetup()
{
    QPageSetupDialog(m_printer.get(), this).exec();
}

QString ReportPreview::askFileName(const QString& caption, const QString& filter,
                                   const QString& suffix)
{
    // The suggested name is the report's name plus the suffix, in the last folder used, or the
    // home folder the first time.
    const QString folder = m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
    QString fileName =
        QFileDialog::getSaveFileName(this, caption, QDir(folder).filePath(m_report.name + suffix),
                                     filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty())
        return {};
    // A name typed without the extension gets it; the check ignores case, so "X.PDF" is kept as it
    // is.
    if (!fileName.endsWith(suffix, Qt::CaseInsensitive))
        fileName += suffix;
    // Remembered for the next export from this dialog.
    m_lastFolder = QFileInfo(fileName).absolutePath();
    return fileName;
}

void ReportPreview::exportPdfClicked()
{
    const QString fileName = askFileName(QStringLiteral("Ekspor ke PDF"),
                                         QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"));
    if (!fileName.isEmpty())
        exportPdf(fileName);
}

void ReportPreview::exportXlsxClicked()
{
    const QString fileName = askFileName(QStringLiteral("Ekspor ke Excel"),
                                         QStringLiteral("Excel (*.xlsx)"), QStringLiteral(".xlsx"));
    if (!fileName.isEmpty())
        exportXlsx(fileName);
}

ReportExportResult ReportPreview::exportPdf(const QString& fileName)
{
    // The lambda captures by reference; runExport calls it only while fileName and this dialog are
    // alive.
    return runExport(fileName, [&](const ReportProgress& progress) {
        return PdfExporter().exportToFile(m_report, fileName, progress);
    });
}

ReportExportResult ReportPreview::exportXlsx(const QString& fileName)
{
    return runExport(fileName, [&](const ReportProgress& progress) {
        return XlsxExporter().exportToFile(m_report, fileName, progress);
    });
}

ReportExportResult
ReportPreview::runExport(const QString& fileName,
                         const std::function<ReportExportResult(const ReportProgress&)>& job)
{
    QProgressDialog dialog(
        QStringLiteral("Mengekspor ke %1 ...").arg(QDir::toNativeSeparators(fileName)),
        QStringLiteral("Batal"), 0, qMax(1, m_report.pageCount()), this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(progressDelayMs);
    // The callback takes the maximum from the exporter's total on each call and returns whether to
    // continue, false after Cancel.
    const ReportExportResult result = job([&dialog](qint64 done, qint64 total) {
        dialog.setMaximum(int(total));
        dialog.setValue(int(done));
        return !dialog.wasCanceled();
    });
    // Hides the progress dialog before any error message appears.
    dialog.reset();
    // Only Failed produces a message; any other status returns silently.
    if (result.status == ReportExportResult::Status::Failed)
        m_messages.error(result.error);
    return result;
}
