/*
 * A modal window in which the user picks a salesman or team and a date range, then asks
 * SalesChecks for figures, rankings or the invoice detail. Each activation calls refill, which
 * reads the list and dates afresh. A show that does not activate the window also reaches refill,
 * through a zero-time timer. For users who see everyone, salesNameEdited completes typed text
 * against the list. Check and invoiceDetail choose the command from the box text, its index and
 * m_teamCount. For restricted users they first require a name from m_restrictedEntries. Database
 * errors from SalesChecks appear as error messages. m_skipRefill breaks the loop in which an error
 * box reactivates the window.
 */
#include "sales/SalesAchievementDialog.h"

#include "firebird/DbError.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "presentation/NumberFormat.h"
#include "records/DateRules.h"
#include "records/LoginState.h"
#include "sales/SalesCheckRules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Object names of the window's controls.
constexpr char kWindowName[] = "Omset";
constexpr char kSalesNameName[] = "cbnamasales";
constexpr char kStartName[] = "DateAwal";
constexpr char kEndName[] = "DateAkhir";
constexpr char kCheckName[] = "btncek";
constexpr char kDetailName[] = "btndetail";
constexpr char kDivisionName[] = "lbldivisi";
constexpr char kAchievedName[] = "lblomset";
constexpr char kTargetName[] = "lbltarget";
constexpr char kPercentageName[] = "lblpersen";

constexpr int kLongestName = 255;

// Makes a framed label that always stays vertically centred, with the given horizontal alignment
// and a minimum width, so that results line up.
QLabel* resultLabel(QWidget* parent, const char* name, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setMinimumWidth(160);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

// Uses kShortDateFormat, the same format refill uses to parse the login's period start.
QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QLatin1String(kShortDateFormat));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

// salesRight reads m_login through a reference, so the guard sees the login as it is at the moment
// it asks.
SalesAchievementDialog::SalesAchievementDialog(ConnectionSet& connections, AppContext& context,
                                               const LoginState& login, QWidget* parent)
    : GuardedDialog([this] { return salesRight(); }, parent), m_context(context), m_login(login)
{
    setObjectName(QLatin1String(kWindowName));
    setWindowTitle(QStringLiteral("Omset"));
    setModal(true);
    // The SalesChecks object takes the dialog as its QObject parent and is destroyed with it. It
    // gets the viewer, messages and clock from the context, and the default locale.
    m_checks = new SalesChecks(connections, *context.reportViewer, *context.messages, QLocale(),
                               context.clock, this);
    buildControls();
}

void SalesAchievementDialog::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    // With a fixed size constraint, the window always takes its layout's size hint and cannot be
    // resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(panel);

    auto* grid = new QGridLayout(panel);
    auto* heading = new QLabel(QStringLiteral("Pencapaian Omset Sales DPP"), panel);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, 0, 1, 2);

    m_salesName = new QComboBox(panel);
    m_salesName->setObjectName(QLatin1String(kSalesNameName));
    m_salesName->setEditable(true);
    m_salesName->setInsertPolicy(QComboBox::NoInsert);
    m_salesName->setCompleter(nullptr); // the typing rule below completes instead
    // Typing stays closed until the list says this user sees everyone.
    m_salesName->lineEdit()->setReadOnly(true);
    // No team or salesman name is longer; a longer text would only reach the server as a key
    // its index refuses.
    m_salesName->lineEdit()->setMaxLength(kLongestName);
    m_salesName->setMinimumWidth(220);
    // textEdited fires only for the user's own edits, not for setEditText. The completion in
    // salesNameEdited therefore does not call itself again.
    connect(m_salesName->lineEdit(), &QLineEdit::textEdited, this,
            &SalesAchievementDialog::salesNameEdited);
    grid->addWidget(new QLabel(QStringLiteral("Nama Sales"), panel), 1, 0);
    grid->addWidget(m_salesName, 1, 1);

    m_start = datePicker(panel, kStartName);
    m_end = datePicker(panel, kEndName);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_start);
    dates->addWidget(new QLabel(QStringLiteral("To"), panel));
    dates->addWidget(m_end);
    grid->addLayout(dates, 2, 1);

    m_check = new QPushButton(QStringLiteral("Cek"), panel);
    m_check->setObjectName(QLatin1String(kCheckName));
    m_detail = new QPushButton(QStringLiteral("Detail Invoice"), panel);
    m_detail->setObjectName(QLatin1String(kDetailName));
    // Without auto-default, Enter in the box does not press Cek or Detail Invoice.
    for (QPushButton* button : {m_check, m_detail})
        button->setAutoDefault(false);
    connect(m_check, &QPushButton::clicked, this, &SalesAchievementDialog::check);
    connect(m_detail, &QPushButton::clicked, this, &SalesAchievementDialog::invoiceDetail);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addWidget(m_detail);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 1);

    m_division = resultLabel(panel, kDivisionName, Qt::AlignLeft);
    m_achieved = resultLabel(panel, kAchievedName, Qt::AlignRight);
    m_target = resultLabel(panel, kTargetName, Qt::AlignRight);
    m_percentage = resultLabel(panel, kPercentageName, Qt::AlignLeft);
    const QList<QPair<QString, QLabel*>> results = {
        {QStringLiteral("Divisi Sales"), m_division},
        {QStringLiteral("Invoice DPP"), m_achieved},
        {QStringLiteral("Target Sales"), m_target},
        {QStringLiteral("Persentase"), m_percentage},
    };
    // The result rows start under the buttons, which sit in row 3.
    int row = 4;
    for (const auto& [caption, label] : results) {
        grid->addWidget(new QLabel(caption, panel), row, 0);
        grid->addWidget(label, row++, 1);
    }
}

void SalesAchievementDialog::clearSalesList()
{
    m_salesName->clear();
}

bool SalesAchievementDialog::salesRight() const
{
    return m_login.loggedIn && m_login.rights.sales;
}

bool SalesAchievementDialog::event(QEvent* event)
{
    // Every event, handled here or not, still goes on to GuardedDialog.
    if (event->type() == QEvent::WindowActivate) {
        refill();
    } else if (event->type() == QEvent::Show && !event->spontaneous()) {
        // A desktop without a window manager never activates the window.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow())
                refill();
        });
    }
    return GuardedDialog::event(event);
}

// Resets the dates to the login's period start and today, reads the sales list for the login's
// scope, and rebuilds the box without losing what it showed.
void SalesAchievementDialog::refill()
{
    // The error box of a failed refill hands the activation back when it closes; refilling
    // then would only show the same error again and again.
    if (m_skipRefill) {
        m_skipRefill = false;
        return;
    }
    if (!salesRight())
        return;
    // Cleared before the read, so a failed read leaves no stale restricted list from an earlier
    // login.
    m_restrictedEntries.reset();
    m_start->setDate(QDate::fromString(m_login.periodStart, QLatin1String(kShortDateFormat)));
    m_end->setDate(m_context.clock->today());

    SalesList list;
    try {
        list = m_checks->salesList(m_login.sales);
    } catch (const DbError& e) {
        // Set before the error box opens, because closing that box reactivates the window and
        // calls refill again.
        m_skipRefill = true;
        m_context.messages->error(e.message());
        return;
    }
    // The team count only matters for the full list, whose team entries come first. A restricted
    // user's entries are kept for restrictedNameAccepted and the restricted ranking.
    const bool fullList = seesAllSalesmen(m_login.sales);
    if (fullList)
        m_teamCount = list.teamCount;
    else
        m_restrictedEntries = list.entries;
    // Only a user who sees everyone may type; the others pick from the list.
    m_salesName->lineEdit()->setReadOnly(!fullList);

    // The box keeps its text and the entry showing it stays selected (or, for a typed text
    // that is no entry, the entry selected before), so that a check after a preview or a
    // message runs for what the box still shows.
    const QString kept = m_salesName->currentText();
    const QString keptEntry = m_salesName->itemText(m_salesName->currentIndex());
    // Blocks the box's own signals while it is cleared, filled and reselected. textEdited is not
    // affected, since setEditText never emits it.
    const QSignalBlocker quiet(m_salesName);
    m_salesName->clear();
    m_salesName->addItems(list.entries);
    const Qt::MatchFlags exactly = Qt::MatchFixedString | Qt::MatchCaseSensitive;
    // Take a typed partial text that is no entry. The exact search fails, the entry selected
    // before is selected again, and setEditText still puts the typed text back.
    int index = m_salesName->findText(kept, exactly);
    if (index < 0 && !keptEntry.isEmpty())
        index = m_salesName->findText(keptEntry, exactly);
    // An index of -1 leaves no entry selected. This happens, for example, on the first fill after
    // clearSalesList.
    m_salesName->setCurrentIndex(index);
    m_salesName->setEditText(kept);
    // Resetting this means the next edit is compared with what the box now shows, so a shrink
    // counts as deleting.
    m_lastTyped = kept;
}

// Runs only for users who may type, because the line edit is read-only for everyone else.
void SalesAchievementDialog::salesNameEdited(const QString& typed)
{
    // The first entry that begins with the typed text is selected and completes it; when
    // none does, the entry selected before stays selected.
    const bool deleting = typed.size() < m_lastTyped.size();
    m_lastTyped = typed;
    if (typed.isEmpty())
        return;
    // The MatchStartsWith search ignores case, so "al" finds an entry such as "ALPHA", and the box
    // then shows the entry's own spelling.
    const int index = m_salesName->findText(typed, Qt::MatchStartsWith);
    if (index < 0)
        return;
    const QSignalBlocker quiet(m_salesName);
    m_salesName->setCurrentIndex(index);
    // When the text got shorter, the typed text is left as it is. Otherwise every backspace would
    // complete the same entry again.
    if (deleting) {
        m_salesName->setEditText(typed);
        return;
    }
    const QString entry = m_salesName->itemText(index);
    m_salesName->setEditText(entry);
    // Typing "AL" against "ALPHA" selects from position 2 for 3 characters. The completed "PHA" is
    // highlighted, so the next key typed replaces it.
    m_salesName->lineEdit()->setSelection(int(typed.size()), int(entry.size() - typed.size()));
}

SalesPeriod SalesAchievementDialog::period() const
{
    // The two dates are not put in order here. periodDays takes their distance either way.
    return {m_start->date(), m_end->date()};
}

QStringList SalesAchievementDialog::listEntries() const
{
    // All entries in box order, team entries first. The full list's all-team ranking ranks these
    // names.
    QStringList entries;
    for (int i = 0; i < m_salesName->count(); ++i)
        entries << m_salesName->itemText(i);
    return entries;
}

bool SalesAchievementDialog::restrictedNameAccepted(const QString& text)
{
    // scopeRefusal returns no text when the name is accepted. Any other text is the reason, shown
    // as a warning.
    const QString refusal = scopeRefusal(text, m_restrictedEntries);
    if (refusal.isEmpty())
        return true;
    m_context.messages->warning(refusal);
    return false;
}

void SalesAchievementDialog::check()
{
    if (!salesRight())
        return;
    // Cleared first, so that a refused, failed or non-figure command leaves no percentage from an
    // earlier check. The other labels change only in showFigures.
    m_percentage->clear();
    const QString text = m_salesName->currentText();
    const SalesPeriod checked = period();
    const bool restricted = !seesAllSalesmen(m_login.sales);
    if (restricted && !restrictedNameAccepted(text))
        return;
    // A restricted list holds the user's own first entry and salesmen, never teams: the
    // entry's name decides, whatever is selected.
    const SalesCheck choice =
        restricted ? (text == QLatin1String(kAllTeamEntry) ? SalesCheck::AllTeamRanking
                                                           : SalesCheck::Salesman)
                   : chooseCheck(text, m_salesName->currentIndex(), m_teamCount);
    // For the full list, chooseCheck decides from the text, the selected index and the team count.
    // A ranking or the invoice list opens a report instead of filling the labels.
    try {
        switch (choice) {
        case SalesCheck::AllSalesRanking:
            m_checks->rankAllSales(checked);
            break;
        case SalesCheck::Team:
            showFigures(m_checks->checkTeam(text, checked), text, checked);
            break;
        case SalesCheck::AllTeamRanking:
            // A restricted ranking uses the list as read at the last refill, which
            // restrictedNameAccepted has just required. The full ranking uses the box's current
            // entries.
            m_checks->rankSalesmen(restricted ? *m_restrictedEntries : listEntries(), checked);
            break;
        case SalesCheck::Salesman:
            showFigures(m_checks->checkSalesman(text, checked), text, checked);
            break;
        case SalesCheck::Nothing:
            break;
        }
    } catch (const DbError& e) {
        // On a database error the result labels keep what they showed before.
        m_context.messages->error(e.message());
    }
}

// The division and achieved amount are set every time, and the target first appears as the raw
// text from the database. An empty target stops here, leaving no percentage. A target that does
// not parse is shown as an error and stays raw. Otherwise the target is formatted, the percentages
// are filled, and a congratulation appears when the achieved amount exceeds the target.
void SalesAchievementDialog::showFigures(const SalesChecks::Figures& figures, const QString& name,
                                         const SalesPeriod& checked)
{
    m_division->setText(figures.division);
    m_achieved->setText(formatuang(figures.achieved));
    m_target->setText(figures.target);
    if (figures.target.isEmpty())
        return;
    const std::optional<double> target = parseTarget(figures.target);
    if (!target) {
        m_context.messages->error(targetNotANumber(figures.target));
        return;
    }
    m_percentage->setText(percentageText(figures.achieved, *target,
                                         periodDays(checked.first, checked.last), QLocale()));
    m_target->setText(formatuang(*target));
    if (targetPassed(figures.achieved, *target))
        m_context.messages->information(congratulation(name));
}

void SalesAchievementDialog::invoiceDetail()
{
    if (!salesRight())
        return;
    const QString text = m_salesName->currentText();
    const SalesPeriod checked = period();
    const bool restricted = !seesAllSalesmen(m_login.sales);
    if (restricted && !restrictedNameAccepted(text))
        return;
    // A restricted user's list holds no teams, so only the invoice list applies. For the full
    // list, an entry in the team block gives the team ranking, and any other non-empty text gives
    // the invoices.
    const InvoiceDetail choice =
        restricted ? InvoiceDetail::Invoices
                   : chooseInvoiceDetail(text, m_salesName->currentIndex(), m_teamCount);
    try {
        switch (choice) {
        case InvoiceDetail::TeamRanking:
            m_checks->rankTeam(text, checked);
            break;
        case InvoiceDetail::Invoices:
            m_checks->showInvoices(text, checked);
            break;
        case InvoiceDetail::Nothing:
            break;
        }
    } catch (const DbError& e) {
        m_context.messages->error(e.message());
    }
}
