/*
 * Owns the stock window's controls and four queries (companies A, B, C and old stock). It handles
 * keys, column switches, source buttons and the two setting panels. m_settings holds the sort,
 * code class and cutoff, and showSettings mirrors them into read-only fields. A search builds a
 * StockSearch from m_settings plus the active source, field and text, and hands it to StockCheck.
 * The constructor must create m_c before connectHandlers and m_check use it. The start-up and
 * login steps (start SQL, grids, restore, rights) are separate public calls.
 */
#include "stock/StockView.h"

#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/WindowScaler.h"
#include "presentation/QueryTableModel.h"
#include "records/ConnectionSet.h"
#include "records/DateRules.h"
#include "records/LoginState.h"
#include "stock/StockCheck.h"
#include "stock/StockColumnSwitches.h"
#include "stock/StockGrid.h"
#include "stock/StockObjectNames.h"
#include "stock/StockSettings.h"
#include "stock/WheelRecordMover.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{

namespace Names = StockObjectNames;

const QString kNoteCompanies = QStringLiteral("Note : Harga belum termasuk PPN");
const QString kNoteOldStock = QStringLiteral("Wajib info gudang untuk cek kondisi !!!");

// Captions of the four switches that old stock reuses for its own columns.
const QString kCaptionLtc = QStringLiteral("LTC");
const QString kCaptionMezanine = QStringLiteral("Mezanine");
const QString kCaptionRak = QStringLiteral("Rak Dediz");
const QString kCaptionBooking = QStringLiteral("Booking");
const QString kCaptionQty = QStringLiteral("Qty");
const QString kCaptionMfd = QStringLiteral("MFD");
const QString kCaptionKondisi = QStringLiteral("Kondisi");
const QString kCaptionKet = QStringLiteral("Ket");

// Grid columns hidden at start-up and the price columns the price right shows.
constexpr int kColPec = 8;
constexpr int kColProduksi = 9;
constexpr int kColWip = 10;
constexpr int kColPurchase = 11;
constexpr int kColHpp = 12;
// The design width that grantPriceRight gives the purchase and HPP columns.
constexpr int kPriceWidth = 80;

bool isEnter(int key)
{
    // Both the main Return key and the keypad Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

StockView::StockView(QWidget* mainPanel, WindowScaler& scaler, ConnectionSet& connections,
                     const LoginState& session, Messages& messages, QObject* parent)
    : QObject(parent), m_panel(mainPanel), m_scaler(scaler), m_connections(connections),
      m_session(session), m_messages(messages)
{
    setObjectName(QLatin1String(Names::view));
    for (Company company : {Company::A, Company::B, Company::C, Company::OldStock})
        query(company).setObjectName(namesOf(company).query);

    // Only the three company queries go to the controls; the old-stock query reaches StockCheck
    // below.
    m_c = createStockControls(m_panel, m_scaler, {&m_krt, &m_soka, &m_kw});
    setSwitchCaptions(false);
    for (int i = 0; i < 3; ++i) {
        // Errors come from fetches the view starts while painting: report them afterwards.
        connect(
            m_c.sources[i], &QueryTableModel::fetchFailed, this,
            [this](const QString& text) { m_messages.error(text); }, Qt::QueuedConnection);
        // Each grid's WheelRecordMover reports its fetch errors in the same queued way.
        auto* mover = new WheelRecordMover(m_c.grids[i]);
        connect(
            mover, &WheelRecordMover::fetchFailed, this,
            [this](const QString& text) { m_messages.error(text); }, Qt::QueuedConnection);
    }
    connectHandlers();

    std::array<StockPanel, 3> panels;
    for (int i = 0; i < 3; ++i)
        panels[i] = {m_c.boxes[i], m_c.grids[i]};
    m_check = std::make_unique<StockCheck>(
        panels, StockLookupService::Queries{&m_krt, &m_soka, &m_kw, &m_oldStock}, m_scaler,
        m_messages, m_panel);
    showSettings();
}

StockView::~StockView() = default;

void StockView::connectHandlers()
{
    for (QLineEdit* edit : {m_c.descriptionEdit, m_c.codeEdit, m_c.typeEdit})
        edit->installEventFilter(this);
    // Both the combo and its popup view are filtered, so listKeyPressed sees keys whether or not
    // the list is open.
    for (QComboBox* combo : {m_c.filterKindCombo, m_c.sortCombo, m_c.codeClassCombo}) {
        combo->installEventFilter(this);
        // An open list takes the keys itself.
        combo->view()->installEventFilter(this);
    }

    // `activated` is the user's choice only; the program's own selections run no handler.
    connect(m_c.filterKindCombo, &QComboBox::activated, this, &StockView::filterKindChosen);
    connect(m_c.sortCombo, &QComboBox::activated, this, &StockView::sortChosen);
    connect(m_c.codeClassCombo, &QComboBox::activated, this, &StockView::codeClassChosen);

    // Each switch shows or hides its column on all three grids. A tick also restores shownWidth
    // when that width is positive, and a hide leaves the width as it is.
    for (const ColumnSwitch& s : kColumnSwitches) {
        QCheckBox* box = m_c.*s.box;
        connect(box, &QCheckBox::toggled, this, [this, s](bool on) {
            for (StockGrid* grid : m_c.grids) {
                grid->setColumnShown(s.column, on);
                if (on && s.shownWidth > 0)
                    grid->setDesignWidth(s.column, s.shownWidth);
            }
        });
    }

    // A source button acts when it becomes selected, by the user or the program.
    auto whenSelected = [this](QRadioButton* button, void (StockView::*handler)()) {
        // toggled fires for the button losing the check as well as for the one gaining it. Only
        // the gain runs the handler, so switching from KRT-only to all companies runs
        // companySource once.
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    whenSelected(m_c.krtOnlyButton, &StockView::companySource);
    whenSelected(m_c.allCompaniesButton, &StockView::companySource);
    whenSelected(m_c.oldStockButton, &StockView::oldStockSource);

    connect(m_c.warehouseOkButton, &QPushButton::clicked, this,
            [this] { closePanel(m_c.warehousePanel); });
    connect(m_c.settingOkButton, &QPushButton::clicked, this,
            [this] { closePanel(m_c.settingPanel); });
    connect(m_c.printButton, &QPushButton::clicked, this, &StockView::printRequested);
}

bool StockView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The search edits are tried first, then the lists. Returning true swallows the key.
        return searchKeyPressed(watched, key->key()) || listKeyPressed(watched, key->text());
    }
    if (event->type() == QEvent::FocusOut && watched == m_c.filterKindCombo) {
        // Opening the list or switching windows does not leave the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            filterKindLeft();
    }
    return QObject::eventFilter(watched, event);
}

bool StockView::searchKeyPressed(QObject* watched, int key)
{
    // Enter starts a check; other keys are typed as usual.
    for (SearchField field : {SearchField::Description, SearchField::Code, SearchField::Type}) {
        // The watched object decides which field the Enter searches.
        if (watched == searchEdit(field)) {
            if (!isEnter(key))
                return false;
            search(field);
            return true;
        }
    }
    return false;
}

bool StockView::listKeyPressed(QObject* watched, const QString& text) const
{
    // Typed characters would select entries by keyboard search: the lists discard them.
    if (text.isEmpty() || !text.front().isPrint())
        return false;
    for (QComboBox* combo : {m_c.filterKindCombo, m_c.sortCombo, m_c.codeClassCombo})
        if (watched == combo || watched == combo->view())
            return true;
    return false;
}

// --- start-up and login ---------------------------------------------------------------------

void StockView::applyStartSql()
{
    for (Company company : {Company::A, Company::B, Company::C, Company::OldStock}) {
        query(company).setConnection(&connectionOf(m_connections, company));
        // Each query gets its company's connection and a select that finds nothing, so the grids
        // start empty.
        query(company).setSql(kStockStartSql);
    }
}

void StockView::prepareGrids()
{
    for (StockGrid* grid : m_c.grids) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Columns 8 to 10 (PEC, Produksi, WIP) start hidden on every grid.
        for (int c : {kColPec, kColProduksi, kColWip})
            grid->setColumnShown(c, false);
    }
}

void StockView::restoreSettings(const IniFile& ini)
{
    const StockSettingsRestore r = restoreStockSettings(
        [&ini](const QString& key) { return ini.read(kSettingsSection, key); });
    // Each change of state runs the switch's handler.
    for (const ColumnSwitch& s : kColumnSwitches) {
        // Switches Config.ini does not keep (slot -1) and unset ticks leave their box as it is.
        const int slot = storedSwitchSlot(s.key);
        if (slot >= 0 && r.ticks[slot])
            (m_c.*s.box)->setChecked(*r.ticks[slot]);
    }
    // An unset or all-companies source leaves the buttons as they are. setChecked fires toggled,
    // which runs companySource or oldStockSource.
    if (r.source == StockSource::KrtOnly)
        m_c.krtOnlyButton->setChecked(true);
    else if (r.source == StockSource::OldStock)
        m_c.oldStockButton->setChecked(true);
    // The lists only change their selection; their handlers do not run.
    if (r.sortEntry)
        m_c.sortCombo->setCurrentIndex(*r.sortEntry);
    if (r.filterKind) {
        // A drop-down list can only show one of its entries.
        const int entry = m_c.filterKindCombo->findText(*r.filterKind);
        // A kind that is not in the list (findText gives -1) leaves the selection unchanged.
        if (entry >= 0)
            m_c.filterKindCombo->setCurrentIndex(entry);
    }
    m_c.codeClassCombo->setCurrentIndex(r.codeEntry);
    // The code class is set directly because the restored index runs no handler.
    m_settings.codeClass = r.codeClass;
    showSettings();
}

QList<QPair<QString, QString>> StockView::settingsToSave() const
{
    // Switches the loop does not find keep the defaults of StockSettings.
    StockSettings s;
    for (const ColumnSwitch& sw : kColumnSwitches) {
        const int slot = storedSwitchSlot(sw.key);
        if (slot >= 0)
            s.ticks[slot] = (m_c.*sw.box)->isChecked();
    }
    s.source = activeSource();
    // This is -1 when no sort entry is selected.
    s.sortEntry = m_c.sortCombo->currentIndex();
    s.codeEntry = m_c.codeClassCombo->currentIndex();
    s.filterKind = m_c.filterKindCombo->currentText();
    return s.values();
}

void StockView::setCutoff(QDate cutoff)
{
    m_settings.cutoff = cutoff;
    showSettings();
}

void StockView::showSettings()
{
    // Read-only mirrors of the settings under the names the system gives them.
    m_c.cutoffField->setText(m_settings.cutoff.isValid() ? monthDayYear(m_settings.cutoff)
                                                         : QString());
    m_c.sortField->setText(sortExpression(m_settings.sort));
    m_c.codeClassField->setText(codeClassList(m_settings.codeClass));
}

FbQuery& StockView::query(Company company)
{
    return pickFor(company, m_krt, m_soka, m_kw, m_oldStock);
}

void StockView::showPrintButton()
{
    m_c.printButton->show();
}

void StockView::grantPriceRight()
{
    for (StockGrid* grid : m_c.grids) {
        // Columns 11 and 12 are shown at width 80 on every grid.
        for (int c : {kColPurchase, kColHpp}) {
            grid->setColumnShown(c, true);
            grid->setDesignWidth(c, kPriceWidth);
        }
    }
    for (QCheckBox* box : {m_c.purchaseBox, m_c.hppBox}) {
        box->setChecked(true);
        box->setEnabled(true);
        box->setVisible(true);
    }
}

void StockView::applyOldStockRight(bool granted)
{
    if (granted) {
        m_c.oldStockButton->setVisible(true);
        m_c.oldStockButton->setEnabled(true);
    } else {
        // Selecting all companies runs companySource through toggled if that button was not
        // already checked.
        m_c.allCompaniesButton->setChecked(true);
        // Whatever old stock was read before is not for this user.
        m_connections.oldStock.drop();
    }
}

void StockView::showCompanyPanels()
{
    for (QGroupBox* box : m_c.boxes)
        box->show();
    m_c.noteEdit->show();
}

StockSource StockView::activeSource() const
{
    // KRT-only wins over old stock, and all companies is the fallback when neither is checked.
    if (m_c.krtOnlyButton->isChecked())
        return StockSource::KrtOnly;
    if (m_c.oldStockButton->isChecked())
        return StockSource::OldStock;
    return StockSource::AllCompanies;
}

// --- search ---------------------------------------------------------------------------------

QLineEdit* StockView::searchEdit(SearchField field) const
{
    switch (field) {
    case SearchField::Description:
        return m_c.descriptionEdit;
    case SearchField::Code:
        return m_c.codeEdit;
    case SearchField::Type:
        // Type, and any value outside the enum, falls through to the type field.
        break;
    }
    return m_c.typeEdit;
}

QString StockView::searchText(SearchField field) const
{
    return searchEdit(field)->text();
}

StockSearch StockView::searchFor(SearchField field) const
{
    // The sort, code class and cutoff come from m_settings, and the other members are overwritten
    // below.
    StockSearch search = m_settings;
    search.source = activeSource();
    search.field = field;
    search.text = searchText(field);
    return search;
}

void StockView::search(SearchField field)
{
    QLineEdit* edit = searchEdit(field);
    // Either refusal returns before any field is cleared.
    if (!StockLookupService::allowed(searchFor(field), m_session))
        return;
    if (!searchAccepted(field, activeSource(), edit->text()))
        return;
    // Only the searched field keeps its text, and printStock later reads the description and code
    // fields.
    for (QLineEdit* other : {m_c.descriptionEdit, m_c.codeEdit, m_c.typeEdit})
        if (other != edit)
            other->clear();
    runStockCheck(field);
    edit->setFocus();
}

void StockView::runStockCheck(SearchField field)
{
    m_check->run(searchFor(field), m_session);
}

// --- filter kind, sort order, code class ----------------------------------------------------

void StockView::showSearchField(SearchField field)
{
    for (SearchField f : {SearchField::Description, SearchField::Code, SearchField::Type})
        searchEdit(f)->setVisible(f == field);
}

void StockView::filterKindChosen()
{
    showSearchField(searchFieldFor(m_c.filterKindCombo->currentText()));
    // Choosing a kind also changes the sort, which filterKindLeft does not do.
    m_settings.sort = sortForFilterKind(m_c.filterKindCombo->currentText());
    showSettings();
}

void StockView::filterKindLeft()
{
    // The shown field follows the list; the sort does not.
    showSearchField(searchFieldFor(m_c.filterKindCombo->currentText()));
}

void StockView::sortChosen()
{
    m_settings.sort = sortForSortText(m_c.sortCombo->currentText());
    showSettings();
}

void StockView::codeClassChosen()
{
    m_settings.codeClass = codeClassForEntry(m_c.codeClassCombo->currentIndex());
    showSettings();
}

// --- source buttons -------------------------------------------------------------------------

void StockView::setSwitchCaptions(bool oldStock)
{
    // Under old stock the four switches carry that source's captions: Qty, MFD, Kondisi and Ket.
    m_c.ltcBox->setText(oldStock ? kCaptionQty : kCaptionLtc);
    m_c.mezanineBox->setText(oldStock ? kCaptionMfd : kCaptionMezanine);
    m_c.rackBox->setText(oldStock ? kCaptionKondisi : kCaptionRak);
    m_c.bookingBox->setText(oldStock ? kCaptionKet : kCaptionBooking);
}

void StockView::companySource()
{
    for (QCheckBox* box : {m_c.onOrderBox, m_c.pecBox, m_c.productionBox, m_c.wipBox})
        box->show();
    // On order is ticked again each time a company source is selected.
    m_c.onOrderBox->setChecked(true);
    setSwitchCaptions(false);
    // Neither the shown search field nor the sort expression follows this reset.
    m_c.filterKindCombo->clear();
    m_c.filterKindCombo->addItems(companyFilterKinds());
    m_c.filterKindCombo->setCurrentIndex(0);
    m_c.noteEdit->setText(kNoteCompanies);
}

void StockView::oldStockSource()
{
    for (QCheckBox* box : {m_c.onOrderBox, m_c.pecBox, m_c.productionBox, m_c.wipBox}) {
        box->hide();
        box->setChecked(false);
    }
    setSwitchCaptions(true);
    const QString kind = m_c.filterKindCombo->currentText();
    m_c.filterKindCombo->clear();
    m_c.filterKindCombo->addItems(oldStockFilterKinds());
    // The previous kind is kept when the old-stock list has it. Otherwise findText gives -1 and
    // the list is left with no selection.
    m_c.filterKindCombo->setCurrentIndex(m_c.filterKindCombo->findText(kind));
    m_c.noteEdit->setText(kNoteOldStock);
}

// --- panels ---------------------------------------------------------------------------------

void StockView::showWarehousePanel()
{
    // Only one panel is shown at a time, and both openings emit settingsPanelOpened.
    m_c.settingPanel->hide();
    m_c.warehousePanel->show();
    m_c.warehousePanel->raise();
    emit settingsPanelOpened();
}

void StockView::showSettingPanel()
{
    m_c.warehousePanel->hide();
    m_c.settingPanel->show();
    m_c.settingPanel->raise();
    emit settingsPanelOpened();
}

void StockView::hideSettingPanels()
{
    m_c.warehousePanel->hide();
    m_c.settingPanel->hide();
}

void StockView::closePanel(QWidget* panel)
{
    // The focus first: hiding the panel with the focus inside would pass it on to the note
    // line, with its text selected, instead of to the search field the user was typing in.
    for (QLineEdit* edit : {m_c.descriptionEdit, m_c.codeEdit, m_c.typeEdit}) {
        // isVisibleTo finds the field that showSearchField left visible under the main panel.
        if (edit->isVisibleTo(m_panel))
            edit->setFocus(Qt::OtherFocusReason);
    }
    panel->hide();
}
