/*
 * Searches customers by any of eleven typed details and lists the matches in gcust. Each non-empty
 * box gives a criterion through CustomerLikeCriterion. ListMatchingCustomers fills the grid, and
 * the count label shows its data rows. The dialog opens collapsed to the criteria and grows to
 * show the list after Start Search. Add, edit and delete act on the id in the current row's
 * RowData. Adding and editing re-run the search after the customer dialog closes; deleting re-runs
 * it only when the delete went through.
 */
#include "frmFindCustomer.h"

#include "CustomerDelete.h"
#include "frmCustomer.h"
#include "frmResCustSearch.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/HourglassCursor.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "shared/ListConventions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

constexpr int kClientWidth = 8700;
// The criteria end at picSep, the result list at picSep2.
constexpr int kSepTop = 3990;
constexpr int kSep2Top = 6120;

constexpr int kLabelLeft = 120;
constexpr int kBoxLeft = 1440;
// 1440 − 120 − 60 = 1260: each label ends 60 twips left of its box.
constexpr int kLabelWidth = kBoxLeft - kLabelLeft - 60;
constexpr int kShortBox = 1935;
constexpr int kLongBox = 4935;

// Row n's box top; its label sits 30 twips lower, level with the box's text.
constexpr int RowTop(int n) {
    return 120 + 360 * n;
}

constexpr int kButtonWidth = 1575;
constexpr int kButtonHeight = 375;
// 3990 + 90 = 4080: the grid starts just below the criteria's separator.
constexpr int kGridTop = kSepTop + 90;

} // namespace

frmFindCustomer::frmFindCustomer(QWidget* parent)
    : FindDialog(parent) {
    setObjectName(QStringLiteral("frmFindCustomer"));
    setWindowTitle(QStringLiteral("Find Customer"));
    setFont(DesignFont());
    buildForm();
    Form_Load();
}

// Built in tab order: the criteria, the buttons, the result list.
void frmFindCustomer::buildForm() {
    SetWidth(this, kClientWidth);
    // The built height is the grown one, down to picSep2. Form_Load collapses it afterwards.
    SetHeight(this, kSep2Top);

    const auto box = [this](QLineEdit*& target, const char* name, int label, const char* caption,
                            int row, int width) {
        target = NewTextBox(this, QString::fromLatin1(name), kBoxLeft, RowTop(row), width);
        NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), label,
                      QString::fromLatin1(caption), kLabelLeft, RowTop(row) + 30, kLabelWidth, 255,
                      target);
    };
    // lblLabels indices run 0 to 9 in tab order but do not match rows after row 6. The post-code
    // row has its own label, so Phone is index 8 on row 8 and Email is index 9 on row 9.
    box(txtFirstname, "txtFirstname", 0, "First Name:", 0, kShortBox);
    // The last name stands right of the first.
    txtLastname = NewTextBox(this, QStringLiteral("txtLastname"), 4440, RowTop(0), kShortBox);
    // 3480 + 900 = 4380 ends the label 60 twips before the last-name box at 4440.
    NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), 1, QStringLiteral("Last Name:"),
                  3480, RowTop(0) + 30, 900, 255, txtLastname);
    box(txtBusinessName, "txtBusinessName", 2, "Business Name:", 1, kLongBox);
    box(txtAddress1, "txtAddress1", 3, "Address:", 2, kLongBox);
    box(txtAddress2, "txtAddress2", 4, "Address:", 3, kLongBox);
    box(txtCity, "txtCity", 5, "City:", 4, kShortBox);
    box(txtState, "txtState", 6, "State:", 5, kShortBox);
    box(txtCountry, "txtCountry", 7, "Country:", 6, kShortBox);
    txtPostcode = NewTextBox(this, QStringLiteral("txtPostcode"), kBoxLeft, RowTop(7), 1335);
    lblPostCode = NewLabel(this, QStringLiteral("lblPostCode"), QStringLiteral("Post Code:"),
                           kLabelLeft, RowTop(7) + 30, kLabelWidth, 255, txtPostcode);
    box(txtPhone, "txtPhone", 8, "Phone:", 8, kShortBox);
    box(txtEmail, "txtEmail", 9, "Email:", 9, kLongBox);

    // The button column: Start Search and Close at the top, the list's own
    // buttons level with the list, below the collapsed dialog's edge.
    QWidget* buttons = NewBox(this, QStringLiteral("picBut"), kClientWidth - kButtonWidth - 100,
                              120, kButtonWidth, kGridTop + 3 * 480 - 120);
    cmdOk = NewButton(buttons, QStringLiteral("cmdOk"), QStringLiteral("&Start Search"), 0, 0,
                      kButtonWidth, kButtonHeight);
    cmdCancel = NewButton(buttons, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 0, 480,
                          kButtonWidth, kButtonHeight);
    cmdCreateCustomer =
        NewButton(buttons, QStringLiteral("cmdCreateCustomer"), QStringLiteral("Add Customer"), 0,
                  kGridTop - 120, kButtonWidth, kButtonHeight);
    cmdEditCustomer =
        NewButton(buttons, QStringLiteral("cmdEditCustomer"), QStringLiteral("View/Edit Customer"),
                  0, kGridTop - 120 + 480, kButtonWidth, kButtonHeight);
    cmdDeleteCustomer =
        NewButton(buttons, QStringLiteral("cmdDeleteCustomer"), QStringLiteral("Delete Customer"),
                  0, kGridTop - 120 + 960, kButtonWidth, kButtonHeight);
    SetDefaultButton(cmdOk);

    // The grid is 8700 − 120 − 1575 − 200 = 6805 wide and 6120 − 4080 − 300 = 1740 high.
    gcust = NewGrid(this, QStringLiteral("gcust"), 120, kGridTop,
                    kClientWidth - 120 - kButtonWidth - 200, kSep2Top - kGridTop - 300);
    QLabel* caption = NewLabel(this, QStringLiteral("Label1"),
                               QStringLiteral("Total customer matches:"), 120, 0, 1815, 255);
    QLabel* count =
        NewLabel(this, QStringLiteral("lblTotalCustomers"), QString(), 1995, 0, 1215, 255);
    SetFrame(gcust, buttons, kSepTop, kSep2Top, caption, count);

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectHandler(cmdCreateCustomer, &QPushButton::clicked, this,
                   [this] { cmdCreateCustomer_Click(); });
    ConnectHandler(cmdEditCustomer, &QPushButton::clicked, this,
                   [this] { cmdEditCustomer_Click(); });
    ConnectHandler(cmdDeleteCustomer, &QPushButton::clicked, this,
                   [this] { cmdDeleteCustomer_Click(); });
    ConnectHandler(gcust, &FlexGrid::DblClick, this, [this] { gcust_DblClick(); });
}

void frmFindCustomer::Form_Load() {
    DoResize();
    // Only the title row remains before the first search.
    gcust->setRows(1);
    Collapse();
}

void frmFindCustomer::DoResize() {
    RedrawOff redrawOff(*gcust);
    SetCustomerSearchColumns(*gcust);
}

QString frmFindCustomer::AAS(const QString& column, const QLineEdit* box,
                             QList<Variant>& params) const {
    // params is passed on by reference, so every box's criterion adds to one shared parameter
    // list.
    return CustomerLikeCriterion(column, box->text(), params);
}

void frmFindCustomer::RefreshCustomerScreen(int& row, qint64 selectId) {
    HourglassCursor hourglass;
    QList<Variant> params;
    QStringList criteria;
    // Any one detail matching suffices. The business name is searched like
    // the others: its box is there to be typed in.
    for (const auto& [column, box] :
         {std::pair{"firstname", txtFirstname}, std::pair{"lastname", txtLastname},
          std::pair{"businessname", txtBusinessName}, std::pair{"address1", txtAddress1},
          std::pair{"address2", txtAddress2}, std::pair{"city", txtCity},
          std::pair{"state", txtState}, std::pair{"country", txtCountry},
          std::pair{"postcode", txtPostcode}, std::pair{"phone", txtPhone},
          std::pair{"email", txtEmail}}) {
        const QString criterion = AAS(QString::fromLatin1(column), box, params);
        if (!criterion.isEmpty())
            criteria << criterion;
    }
    // When every box is empty, the grid and the count keep their previous contents.
    if (criteria.isEmpty()) {
        // Listing every customer is the customer panel's job.
        MsgBox(QStringLiteral("No criteria to search by has been entered. Please enter some "
                              "details and try again."),
               vbCritical | vbOKOnly);
        return;
    }
    ListMatchingCustomers(*gcust, criteria, params, row, selectId);
    // Rows() counts the title row, so four rows show 3 matches.
    lblTotalCustomers->setText(QString::number(gcust->Rows() - 1));
}

void frmFindCustomer::cmdOk_Click() {
    RefreshCustomerScreen(1, 0);
    // Grow runs whether or not the search ran.
    Grow();
}

void frmFindCustomer::cmdCancel_Click() {
    Unload();
}

bool frmFindCustomer::QueryUnload() {
    // The close box does what Close does.
    cmdCancel_Click();
    return true;
}

void frmFindCustomer::cmdCreateCustomer_Click() {
    // -1 makes the customer dialog add a new customer.
    EditAndSearchAgain(-1);
}

void frmFindCustomer::cmdEditCustomer_Click() {
    const qint64 id = gcust->RowData(gcust->Row());
    // The title row (0) and a row without a customer (-1) have nothing to edit,
    // but the search runs again all the same.
    if (id == 0 || id == -1) {
        RefreshCustomerScreen(1, 0);
        return;
    }
    EditAndSearchAgain(id);
}

void frmFindCustomer::EditAndSearchAgain(qint64 id) {
    frmCustomer details(this, id);
    ShowModal(&details);
    // The search re-runs whether the customer dialog was left by OK or Cancel, because its result
    // is not looked at.
    RefreshCustomerScreen(1, 0);
}

void frmFindCustomer::gcust_DblClick() {
    // Only a double-click on a data row edits. A click on the title row does nothing.
    if (DblClickOnDataRow(*gcust))
        cmdEditCustomer_Click();
}

void frmFindCustomer::cmdDeleteCustomer_Click() {
    const qint64 id = gcust->RowData(gcust->Row());
    // Unlike edit, a row without a customer neither asks nor searches again.
    if (id == 0 || id == -1)
        return;
    // A refused or declined delete leaves the list as it was. After a delete, the search re-runs
    // with the current row passed in.
    if (AskAndDeleteCustomer(id))
        RefreshCustomerScreen(gcust->Row(), 0);
}
