/*
 * Builds and runs the modal user-rights editor: a green panel of fixed-position fields, each
 * registered in m_fields with the UserRecord member it shows and its caption, so loading, reading
 * back, clearing and naming a field in warnings all walk that one table. Each non-spontaneous
 * showing clears the fields and refills the NIK, sales and department lists from the control
 * database, reading column widths once. Choosing a listed NIK loads its record and remembers it in
 * m_shownNik, and editing the NIK text away from it blanks the record fields. Reloading, loading,
 * saving and deleting each first re-check the session's administration right, and each query path
 * closes m_query whether it succeeds or throws.
 */
#include "admin/UserProfileDialog.h"

#include "admin/UserProfileRules.h"
#include "firebird/DbError.h"
#include "firebird/TextCodec.h"
#include "platform/AppContext.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "records/ConnectionSet.h"
#include "records/LoginState.h"
#include "records/SalesTeamRecords.h"

#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <optional>

using ControlRecords::UserRecord;

namespace
{
// Texts shown by the commands; kNikNotFound serves both a load that finds no record and a save
// that comes back with no result.
const QString kConfirmSave = QStringLiteral("Yakin update profile sudah benar ?");
const QString kSaved = QStringLiteral("User profile berhasil diupdate");
const QString kSaveFailed = QStringLiteral("Menyimpan gagal, ada kendala koneksi jaringan !!");
const QString kDeleted = QStringLiteral("User profile berhasil dihapus");
const QString kDeleteFailed =
    QStringLiteral("Meghapus gagal, data tidak ditemukan / kendala koneksi jaringan !!");
const QString kNikNotFound = QStringLiteral("NIK tidak ditemukan");

// The question names the NIK exactly as it stands in the box, which is the value deleteUser passes
// on.
QString deleteQuestion(const QString& nik)
{
    return QStringLiteral("Yakin Hapus NIK ") + nik + QStringLiteral(" ? ");
}

// Background of the whole panel, applied through the palette's Window role in buildControls.
const QColor kPanelGreen(0x8f, 0xd1, 0x8f);

// One filter serves the six right fields.
class RightKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true consumes the key press before the line edit sees it, so a refused character
    // never reaches the text or the validator; every other event goes on to the base filter, which
    // lets it through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!rightFieldAdmits(key->key(), key->text()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Fields are either combo boxes or line edits: anything that is not a QComboBox is read as a
// QLineEdit, so no widget of another type may be registered in m_fields.
QString textOf(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return static_cast<const QLineEdit*>(widget)->text();
}

// A combo gets its edit text, not a selection, so a value missing from its list, such as a blank
// or an older stored scope, still shows as it is.
void setTextOf(QWidget* widget, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setEditText(text);
    else
        static_cast<QLineEdit*>(widget)->setText(text);
}

// Used for the NIK box and the five list fields: the lists offer choices, but any text can still
// be typed.
QComboBox* editableList(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Enter takes the typed text as it is; it never adds it to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Completion must not change the case of what is typed: keys compare exactly.
    combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return combo;
}

// The caption is placed at fixed panel coordinates; callers do not keep it, since its parent owns
// it.
QLabel* label(QWidget* parent, const QString& text, const QRect& geometry,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setAlignment(alignment);
    return l;
}
} // namespace

// GuardedDialog receives the administration check as a callable, so it is evaluated each time it
// is called rather than once here; m_query runs on the control connection and is a child of the
// dialog.
UserProfileDialog::UserProfileDialog(ConnectionSet& connections, AppContext& context,
                                     const LoginState& session, QWidget* parent)
    : GuardedDialog([this] { return adminRight(); }, parent), m_connections(connections),
      m_session(session), m_messages(*context.messages), m_query(&connections.control, this)
{
    setWindowTitle(QStringLiteral("User Profile"));
    setModal(true);
    // The size frames the panel placed at 4,4 with a 4-pixel margin on each side: 4 + 308 + 4 =
    // 316 wide and 4 + 369 + 4 = 377 high.
    setFixedSize(316, 377);
    // The filter and the validator must exist before buildControls, because addRightField installs
    // both on each of the six right fields.
    m_rightKeyFilter = new RightKeyFilter(this);
    // Typing stays at one character and a paste cannot bring anything else; unlike a
    // length limit, it leaves a longer value loaded from the record as it is, so a stored
    // "10" is never cut to a granting "1".
    m_rightValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[01 ]?")), this);
    // nameObjects reaches every widget, so it must follow buildControls.
    buildControls();
    nameObjects();
    connect(m_nikCombo, &QComboBox::activated, this, &UserProfileDialog::loadChosenUser);
    // textEdited comes only from the user's typing, never from setEditText, so the programmatic
    // clearing and loading do not call nikEdited.
    connect(m_nikCombo->lineEdit(), &QLineEdit::textEdited, this, &UserProfileDialog::nikEdited);
    connect(m_saveButton, &QPushButton::clicked, this, &UserProfileDialog::saveProfile);
    connect(m_deleteButton, &QPushButton::clicked, this, &UserProfileDialog::deleteUser);
}

void UserProfileDialog::buildControls()
{
    m_panel = new QFrame(this);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setGeometry(4, 4, 308, 369);
    m_panel->setAutoFillBackground(true);
    // The Window colour fills the panel only because autoFillBackground is on.
    QPalette green = m_panel->palette();
    green.setColor(QPalette::Window, kPanelGreen);
    m_panel->setPalette(green);

    label(m_panel, QStringLiteral("NIK :"), QRect(12, 12, 64, 22));
    m_nikCombo = editableList(m_panel);
    // A NIK is taken only as typed or chosen in full: completing "2000" to "200003" would
    // load and save another user.
    m_nikCombo->setCompleter(nullptr);
    m_nikCombo->setGeometry(80, 12, 214, 22);
    label(m_panel, QStringLiteral("User :"), QRect(12, 40, 64, 22));
    m_nameEdit = new QLineEdit(m_panel);
    m_nameEdit->setGeometry(80, 40, 214, 22);
    // The name field heads m_fields; the NIK box is not in the table, so clearRecordFields leaves
    // it alone and fieldsAsRecord fills record.nik on its own.
    m_fields.append({m_nameEdit, &UserRecord::name, QStringLiteral("User")});

    // centreX is the middle of the group: with 154 the 96-wide caption spans x 106 to 202 and the
    // 28-wide field x 140 to 168; rows sit at y 74 and 128.
    m_onlineRight = addRightField(QStringLiteral("Cek Online"), &UserRecord::online, 54, 74);
    m_adminRight = addRightField(QStringLiteral("Admin"), &UserRecord::admin, 154, 74);
    m_itemToBuyRight =
        addRightField(QStringLiteral("Item to Buy"), &UserRecord::itemToBuy, 254, 74);
    m_priceRight = addRightField(QStringLiteral("PO / HPP"), &UserRecord::price, 54, 128);
    m_printRight = addRightField(QStringLiteral("Print"), &UserRecord::print, 154, 128);
    m_oldStockRight = addRightField(QStringLiteral("Old Stock"), &UserRecord::oldStock, 254, 128);

    // The five lists stack 28 pixels apart from y 190 to 302, ending above the buttons at y 334.
    m_sales1Combo = addListField(QStringLiteral("Sales 1"), &UserRecord::sales1, 190);
    // "1" is the first entry profileChoices puts in this list.
    m_sales1Combo->setToolTip(QStringLiteral("1 : All Sales"));
    m_sales2Combo = addListField(QStringLiteral("Sales 2"), &UserRecord::sales2, 218);
    m_dept1Combo = addListField(QStringLiteral("Dept 1"), &UserRecord::dept1, 246);
    m_dept2Combo = addListField(QStringLiteral("Dept 2"), &UserRecord::dept2, 274);
    m_dept3Combo = addListField(QStringLiteral("Dept 3"), &UserRecord::dept3, 302);

    m_saveButton = new QPushButton(QStringLiteral("Save"), m_panel);
    m_saveButton->setGeometry(64, 334, 80, 26);
    m_deleteButton = new QPushButton(QStringLiteral("Delete"), m_panel);
    m_deleteButton->setGeometry(164, 334, 80, 26);
    // Enter in a field must not press a button on its own.
    for (QPushButton* b : {m_saveButton, m_deleteButton})
        b->setAutoDefault(false);
}

// Right fields share one validator and one key filter; bold, centred 13-pixel text keeps the
// single character readable in the 28-pixel box.
QLineEdit* UserProfileDialog::addRightField(const QString& caption, QString UserRecord::*value,
                                            int centreX, int y)
{
    QWidget* panel = m_panel;
    label(panel, caption, QRect(centreX - 48, y, 96, 18), Qt::AlignCenter);
    auto* field = new QLineEdit(panel);
    field->setGeometry(centreX - 14, y + 20, 28, 26);
    QFont bold = field->font();
    bold.setPixelSize(13);
    bold.setBold(true);
    field->setFont(bold);
    field->setAlignment(Qt::AlignCenter);
    field->setToolTip(QStringLiteral("1 Aktif 0 Tidak Aktif"));
    // The validator is shared, so changing its pattern changes all six fields at once.
    field->setValidator(m_rightValidator);
    field->installEventFilter(m_rightKeyFilter);
    m_fields.append({field, value, caption});
    return field;
}

// List fields use the same columns as NIK and User: caption at x 12, combo 214 wide from x 80.
QComboBox* UserProfileDialog::addListField(const QString& caption, QString UserRecord::*value,
                                           int y)
{
    label(m_panel, caption, QRect(12, y, 64, 22));
    QComboBox* combo = editableList(m_panel);
    combo->setGeometry(80, y, 214, 22);
    m_fields.append({combo, value, caption});
    return combo;
}

// Fixed object names let lookups such as findChild reach the dialog, its query and each control;
// renaming one breaks any lookup by the old name.
void UserProfileDialog::nameObjects()
{
    const std::pair<QObject*, const char*> names[] = {
        {this, "frmuserprofile"},       {m_panel, "Panel1"},
        {&m_query, "Zprofile"},         {m_nikCombo, "cbnik"},
        {m_nameEdit, "edname"},         {m_onlineRight, "edonline"},
        {m_adminRight, "edadmin"},      {m_itemToBuyRight, "editemtobuy"},
        {m_priceRight, "edcekpo"},      {m_printRight, "edprint"},
        {m_oldStockRight, "edoldstok"}, {m_sales1Combo, "cbsales1"},
        {m_sales2Combo, "cbsales2"},    {m_dept1Combo, "cbdept1"},
        {m_dept2Combo, "cbdept2"},      {m_dept3Combo, "cbdept3"},
        {m_saveButton, "Button1"},      {m_deleteButton, "Button2"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));
}

// Read from the session on each call and never kept, so a logout or a lost right takes effect at
// the next command.
bool UserProfileDialog::adminRight() const
{
    return m_session.loggedIn && m_session.rights.admin;
}

// Only a showing the program asks for, such as exec, reloads; a spontaneous one from the window
// system keeps what the user has typed.
void UserProfileDialog::showEvent(QShowEvent* event)
{
    GuardedDialog::showEvent(event);
    if (!event->spontaneous())
        reloadLists();
}

// With nothing loaded, m_shownNik is empty and typing clears nothing; once the first differing
// keystroke clears the fields it also clears m_shownNik, so typing the loaded NIK back does not
// restore the rights.
void UserProfileDialog::nikEdited(const QString& text)
{
    // The rights shown belong to the NIK they were loaded for, never to another one.
    if (!m_shownNik.isEmpty() && text != m_shownNik)
        clearRecordFields();
}

void UserProfileDialog::reloadLists()
{
    if (!adminRight())
        return;
    // The fields belong to the last showing: a list emptied for new rows would leave them
    // describing a user nobody chose.
    clearFields();
    // The lists are emptied before the query, so on a database error they stay empty and no stale
    // choice remains.
    for (QComboBox* list :
         {m_nikCombo, m_sales1Combo, m_sales2Combo, m_dept1Combo, m_dept2Combo, m_dept3Combo})
        list->clear();

    QStringList niks, members, teams;
    try {
        WaitCursor wait;
        niks = ControlRecords::userNiks(m_query);
        for (const ControlRecords::SalesTeamRow& row : ControlRecords::salesTeamRows(m_query))
            members << row.salesman;
        teams = ControlRecords::salesTeamNames(m_query);
        // Closed inside the try after all three reads, and again in the catch, so the query never
        // stays open on either path.
        m_query.close();
    } catch (const DbError& e) {
        m_query.close();
        m_messages.error(e.message());
        return;
    }
    // Outside the try: a failure to read widths never blocks the lists, and it only runs once the
    // lists were read.
    readSlotWidths();
    // Duplicates and blanks are dropped here, so each combo offers every value once, in database
    // order.
    const ProfileChoices choices = profileChoices(niks, members, teams);
    m_nikCombo->addItems(choices.niks);
    m_sales1Combo->addItems(choices.sales1);
    m_sales2Combo->addItems(choices.sales2);
    for (QComboBox* list : {m_dept1Combo, m_dept2Combo, m_dept3Combo})
        list->addItems(choices.teams);
    // Cleared again after filling, because adding items to an empty combo makes the first one
    // current and its text would otherwise show a NIK nobody chose.
    clearFields();
}

void UserProfileDialog::readSlotWidths()
{
    // Once: the table keeps its columns while the program runs. A database that does not
    // describe them leaves the texts to its own check when they are written.
    if (!m_slotWidths.isEmpty())
        return;
    try {
        WaitCursor wait;
        // On an error the hash is emptied, so the next showing tries again, and meanwhile
        // checkProfile checks no width at all.
        m_slotWidths = ControlRecords::slotWidths(m_query);
    } catch (const DbError&) {
        m_slotWidths.clear();
    }
    // Closed on both paths, after the try.
    m_query.close();
}

void UserProfileDialog::loadChosenUser()
{
    const QString nik = m_nikCombo->currentText();
    // Only a NIK of the list, exactly.
    if (!adminRight() ||
        m_nikCombo->findText(nik, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        return;
    std::optional<UserRecord> record;
    try {
        WaitCursor wait;
        // An empty optional means the NIK has no record; the fields are left untouched until the
        // result is known.
        record = ControlRecords::findListedUser(m_query, nik);
        m_query.close();
    } catch (const DbError& e) {
        // On a database error the fields keep what they showed, and m_shownNik with them.
        m_query.close();
        m_messages.error(e.message());
        return;
    }
    // Deleted since the list was read: what the fields showed belongs to another NIK.
    if (!record) {
        clearRecordFields();
        m_messages.show(Messages::Kind::Plain, kNikNotFound, QStringLiteral("Error"));
        return;
    }
    showRecord(*record);
    // Recorded only after a successful load, so nikEdited clears the fields once the NIK text
    // moves away from this one.
    m_shownNik = nik;
}

// Builds the record from the fields and rejects it before any prompt when a text is too long or
// has a character the connection cannot carry; only then asks to confirm and writes. For example,
// with a width of 20 and 23 characters typed, the warning names the field's caption, 20 and 23.
void UserProfileDialog::saveProfile()
{
    if (!adminRight())
        return;
    const UserRecord profile = fieldsAsRecord();
    const ProfileProblem problem =
        checkProfile(profile, m_slotWidths, TextCodec(m_connections.control.params().charset));
    if (problem.kind == ProfileProblem::Kind::TooLong) {
        // labelOf maps the member pointer back to the caption the user sees on the window.
        m_messages.warning(
            QStringLiteral("Isian \"%1\" terlalu panjang: paling banyak %2 karakter, terisi %3.")
                .arg(labelOf(problem.field))
                .arg(problem.width)
                .arg((profile.*problem.field).size()));
        return;
    }
    if (problem.kind == ProfileProblem::Kind::Unstorable) {
        m_messages.warning(
            QStringLiteral("Isian \"%1\" berisi huruf \"%2\" yang tidak dapat disimpan.")
                .arg(labelOf(problem.field), problem.character));
        return;
    }
    // Confirmation comes after the checks, so the user is never asked to approve a record that
    // would be refused.
    if (!m_messages.confirm(kConfirmSave))
        return;
    std::optional<int> written;
    try {
        WaitCursor wait;
        written = ControlRecords::saveProfile(m_query, profile);
        m_query.close();
    } catch (const DbError&) {
        m_query.close();
        m_messages.warning(kSaveFailed);
        return;
    }
    // An empty result keeps the fields as they are, so the user can correct the NIK.
    if (!written) {
        m_messages.show(Messages::Kind::Plain, kNikNotFound, QStringLiteral("Error"));
        return;
    }
    // Gone between the look-up and the write: nothing was written.
    if (*written == 0)
        return;
    m_messages.information(kSaved);
    // A successful save clears every field, NIK included, so no record remains shown.
    clearFields();
}

// Deletes whatever NIK text the box holds, after a question naming it; success clears all fields,
// and a thrown error or zero deleted rows both show the same warning.
void UserProfileDialog::deleteUser()
{
    if (!adminRight())
        return;
    const QString nik = m_nikCombo->currentText();
    if (!m_messages.confirm(deleteQuestion(nik)))
        return;
    try {
        WaitCursor wait;
        const std::optional<int> deleted = ControlRecords::deleteUser(m_query, nik);
        m_query.close();
        // An empty result ends with no message and leaves the fields as they were.
        if (!deleted)
            return;
        // Gone between the look-up and the delete: the warning names that case too.
        if (*deleted == 0)
            throw DbError(kDeleteFailed);
    } catch (const DbError&) {
        m_query.close();
        m_messages.warning(kDeleteFailed);
        return;
    }
    m_messages.information(kDeleted);
    clearFields();
}

void UserProfileDialog::clearFields()
{
    // Set programmatically, so textEdited is not emitted and nikEdited plays no part.
    m_nikCombo->setEditText(QString());
    clearRecordFields();
}

// Blanks each registered field and forgets the shown NIK, so a later save carries blanks unless a
// record is loaded again.
void UserProfileDialog::clearRecordFields()
{
    for (const Field& f : std::as_const(m_fields))
        setTextOf(f.widget, QString());
    m_shownNik.clear();
}

UserRecord UserProfileDialog::fieldsAsRecord() const
{
    UserRecord record;
    record.nik = m_nikCombo->currentText();
    // Members without a field in m_fields keep whatever a default UserRecord holds.
    for (const Field& f : m_fields)
        record.*f.value = textOf(f.widget);
    return record;
}

// Writes every registered field and leaves the NIK box as it is, since the NIK is not in the
// table.
void UserProfileDialog::showRecord(const UserRecord& record)
{
    for (const Field& f : std::as_const(m_fields))
        setTextOf(f.widget, record.*f.value);
}

// Linear search by member pointer; a member with no field, such as nik, gives an empty caption.
QString UserProfileDialog::labelOf(QString UserRecord::*value) const
{
    for (const Field& f : m_fields)
        if (f.value == value)
            return f.label;
    return {};
}
