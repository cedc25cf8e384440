/*
 * Searches customers by first and last name for a caller and hands back the one the user selects.
 * The free functions build the search: CustomerLikeCriterion turns each non-empty box into a LIKE
 * criterion and adds its pattern to a shared parameter list, and ListMatchingCustomers ORs those
 * criteria into one query and fills the grid through RefreshList. The dialog builds its controls,
 * then Form_Load leaves the grid with only its title row and Select disabled.
 * RefreshCustomerScreen turns Select on only when a search lists someone, and Select stores the
 * highlighted row's id in m_chosen before unloading with Accepted.
 */
#include "frmResCustSearch.h"
#include "platform/widgets/HourglassCursor.h"

#include "customers/core/CustomerCells.h"
#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "shared/ListConventions.h"
#include "shared/ListPanel.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The dialog's client size, in the same units as the control positions passed to NewTextBox and
// NewButton below.
constexpr int kClientWidth = 8040;
constexpr int kClientHeight = 5115;

const QString kSelect = QStringLiteral("SELECT id, firstname, lastname, address1, address2, "
                                       "postcode, phone FROM customer WHERE ");

} // namespace

QString CustomerLikeCriterion(const QString& column, const QString& text, QList<Variant>& params) {
    if (text.isEmpty())
        return QString();
    // The text is looked for as typed: LIKE's own wildcards in it are
    // escaped, so "100%" finds "100%" and not every value starting "100".
    QString literal;
    // Room for the text plus two more characters; further escapes only make the string grow.
    literal.reserve(text.size() + 2);
    for (const QChar c : text) {
        // Backslash is escaped too because it is the ESCAPE character the criterion names: "a_b"
        // becomes "a\_b", the pattern "%a\_b%", which matches only a literal underscore between a
        // and b.
        if (c == u'\\' || c == u'%' || c == u'_')
            literal += u'\\';
        literal += c;
    }
    // A parameter is appended only for non-empty text, so each "?" in the joined criteria keeps
    // its value at the same position in params.
    params << Variant(u'%' + literal + u'%');
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

void SetCustomerSearchColumns(FlexGrid& grid) {
    WriteGridHeaders(grid,
                     {{"Name", kTitleCentre, 2400},
                      {"Address", kTitleCentre, 1600},
                      {"Postcode", kTitleCentre, 1100},
                      {"Phone", kTitleCentre, 1600}},
                     1, 100);
}

int ListMatchingCustomers(FlexGrid& grid, const QStringList& criteria, const QList<Variant>& params,
                          int& row, qint64 selectId) {
    ListQuery query;
    query.select = kSelect;
    // With both names typed, the WHERE text becomes "firstname LIKE ? ESCAPE '\' OR lastname LIKE
    // ? ESCAPE '\' " and params holds the two patterns in that order.
    query.params = params;
    // No criterion: every customer qualifies.
    query.select += criteria.isEmpty() ? QStringLiteral(" id = id ")
                                       : criteria.join(QStringLiteral(" OR ")) + u' ';
    // The matches are sorted in the user's language. (The name index, in
    // NOCASE order, could not give that order; walking it would also look up
    // every customer by id, several times slower than sorting the matches.)
    query.defaultOrder =
        QStringLiteral("ORDER BY lastname COLLATE LOCALE, firstname COLLATE LOCALE");

    return RefreshList(
        grid, query, {flexAlignGeneral, flexAlignLeftCenter, flexAlignLeftCenter}, ListRowFilter(),
        [](const DbReader& record, FlexGrid& g, int r) {
            // Record columns 1 and 2, first and last name, are joined into the Name cell; 3 and 4
            // go through CustomerAddressCell; 5 and 6 are postcode and phone.
            g.setTextMatrix(r, 0, record, RecordCell::Joined(1, 2));
            g.setTextMatrix(r, 1, CustomerAddressCell(record.Text(3), record.Text(4)));
            g.setTextMatrix(r, 2, record, 5);
            g.setTextMatrix(r, 3, record, 6);
        },
        row, selectId);
}

frmResCustSearch::frmResCustSearch(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmResCustSearch"));
    setWindowTitle(QStringLiteral("Customer Search"));
    setFont(DesignFont());
    // buildForm must run first: Form_Load uses cmdSelect and gcust, which are null until it
    // creates them.
    buildForm();
    Form_Load();
}

// Built in tab order: the two names, Start Search, the grid, Select, Close.
void frmResCustSearch::buildForm() {
    SetWidth(this, kClientWidth);
    SetHeight(this, kClientHeight);

    txtFirstname = NewTextBox(this, QStringLiteral("txtFirstname"), 1140, 120, 2055);
    NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), 0, QStringLiteral("First Name:"),
                  120, 150, 975, 255, txtFirstname);
    txtLastname = NewTextBox(this, QStringLiteral("txtLastname"), 4290, 120, 2055);
    NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), 1, QStringLiteral("Last Name:"),
                  3330, 150, 915, 255, txtLastname);
    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("&Start Search"), 6480, 75,
                      1440, 375);

    gcust = NewGrid(this, QStringLiteral("gcust"), 120, 870, 7800, 3615);
    NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), 2,
                  QStringLiteral("Search Results:"), 120, 600, 1815, 255, gcust);

    cmdSelect = NewButton(this, QStringLiteral("cmdSelect"), QStringLiteral("S&elect"), 5340, 4620,
                          1215, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 6705, 4620,
                          1215, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectHandler(gcust, &FlexGrid::DblClick, this, [this] { gcust_DblClick(); });
}

void frmResCustSearch::Form_Load() {
    cmdSelect->setEnabled(false);

    // RedrawOff is held until the method ends, so it covers both the header write and the row cut.
    RedrawOff redrawOff(*gcust);
    SetCustomerSearchColumns(*gcust);
    // One row, the title row, so the grid starts with no customer and gcust_DblClick does nothing
    // until a search lists one.
    gcust->setRows(1);
}

QString frmResCustSearch::AAS(const QString& column, const QLineEdit* box,
                              QList<Variant>& params) const {
    return CustomerLikeCriterion(column, box->text(), params);
}

void frmResCustSearch::RefreshCustomerScreen(int& row, qint64 selectId) {
    HourglassCursor hourglass;
    // Select is turned off before searching, so it comes back on only when this search lists at
    // least one customer.
    cmdSelect->setEnabled(false);

    QList<Variant> params;
    QStringList criteria;
    // The boxes are visited first name then last name, so the criteria and their parameters are
    // built in the same order.
    for (const auto& [column, box] : {std::pair{QStringLiteral("firstname"), txtFirstname},
                                      std::pair{QStringLiteral("lastname"), txtLastname}}) {
        const QString criterion = AAS(column, box, params);
        if (!criterion.isEmpty())
            criteria << criterion;
    }
    const int found = ListMatchingCustomers(*gcust, criteria, params, row, selectId);

    // Select stays disabled when nothing matched, so an empty grid cannot hand back a customer.
    if (found == 0)
        MsgBox(QStringLiteral("No matches found. Please try again or press Close to enter new "
                              "customer details."),
               vbOKOnly + vbInformation);
    else
        cmdSelect->setEnabled(true);
}

void frmResCustSearch::cmdOk_Click() {
    // Each Start Search asks for the first listed row again.
    RefreshCustomerScreen(1, 0);
}

void frmResCustSearch::cmdSelect_Click() {
    // The title row carries no customer.
    const qint64 id = gcust->RowData(gcust->Row());
    // With only the title row, or the title row highlighted, the id is 0: nothing is chosen and
    // the dialog stays open.
    if (id == 0)
        return;
    // m_chosen is set before Unload, so ChosenCustomer already holds the id when the caller reads
    // it.
    m_chosen = id;
    setResult(QDialog::Accepted);
    Unload();
}

void frmResCustSearch::gcust_DblClick() {
    // More than one row means at least one customer is listed below the title row.
    if (gcust->Rows() > 1)
        cmdSelect_Click();
}

void frmResCustSearch::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmResCustSearch::QueryUnload() {
    // The close box takes the same path as Close, so the result is Rejected and ChosenCustomer is
    // left as it was.
    cmdCancel_Click();
    return true;
}
