#include "frmCustomer.h"

#include "customers/core/CustomerStore.h"
#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypedNumber.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 6555;
constexpr int kClientHeight = 4140;

// Left edges of the two columns of labels and boxes.
constexpr int kLabelLeft = 120;
constexpr int kBoxLeft = 1440;
constexpr int kRightLabelLeft = 3390;
constexpr int kRightBoxLeft = 4440;

constexpr int kShortBox = 1815;
constexpr int kRightBox = 1935;
constexpr int kLongBox = 4935;

// Row n's box top; its label sits 30 twips lower, level with the box's text.
constexpr int RowTop(int n) {
    return 120 + 360 * n;
}

const QString kLoadQuery =
    QStringLiteral("SELECT ID, fax, FirstName, LastName, Address1, Address2, City, State, "
                   "PostCode, Country, Phone, Email, BusinessName, Discount FROM Customer "
                   "WHERE ID = ?");

} // namespace

frmCustomer::frmCustomer(QWidget* parent, qint64 customerId)
    : VbDialog(parent)
    , m_customerId(customerId) {
    setObjectName(QStringLiteral("frmCustomer"));
    setWindowTitle(QStringLiteral("Customer Details"));
    setFont(DesignFont());
    buildForm();
    Form_Load();
}

// Boxes are built in tab order; each label follows its box so that it can
// name it as its buddy.
void frmCustomer::buildForm() {
    SetWidth(this, kClientWidth);
    SetHeight(this, kClientHeight);

    int nextLabel = 0;
    const auto box = [this, &nextLabel](QLineEdit*& target, const QString& name,
                                        const QString& caption, bool right, int row, int width) {
        target = NewTextBox(this, name, right ? kRightBoxLeft : kBoxLeft, RowTop(row), width);
        NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), nextLabel++, caption,
                      right ? kRightLabelLeft : kLabelLeft, RowTop(row) + 30,
                      right ? kRightBoxLeft - kRightLabelLeft - 60 : kBoxLeft - kLabelLeft - 60,
                      255, target);
    };

    box(txtFirstname, QStringLiteral("txtFirstname"), QStringLiteral("First Name:"), false, 0,
        kShortBox);
    box(txtLastname, QStringLiteral("txtLastname"), QStringLiteral("Last Name:"), true, 0,
        kRightBox);
    box(txtBusinessName, QStringLiteral("txtBusinessName"), QStringLiteral("Business Name:"), false,
        1, kLongBox);
    box(txtAddress1, QStringLiteral("txtAddress1"), QStringLiteral("Address:"), false, 2, kLongBox);
    box(txtAddress2, QStringLiteral("txtAddress2"), QStringLiteral("Address:"), false, 3, kLongBox);
    box(txtCity, QStringLiteral("txtCity"), QStringLiteral("City:"), false, 4, kShortBox);
    box(txtState, QStringLiteral("txtState"), QStringLiteral("State:"), true, 4, kRightBox);
    box(txtCountry, QStringLiteral("txtCountry"), QStringLiteral("Country:"), false, 5, kShortBox);
    txtPostcode =
        NewTextBox(this, QStringLiteral("txtPostcode"), kRightBoxLeft, RowTop(5), kRightBox);
    lblPostCode = NewLabel(this, QStringLiteral("lblPostCode"), QStringLiteral("Zip/Post Code:"),
                           kRightLabelLeft, RowTop(5) + 30, kRightBoxLeft - kRightLabelLeft - 60,
                           255, txtPostcode);
    box(txtPhone, QStringLiteral("txtPhone"), QStringLiteral("Phone:"), false, 6, kShortBox);
    box(txtEmail, QStringLiteral("txtEmail"), QStringLiteral("Email:"), false, 7, 3615);
    box(txtFax, QStringLiteral("txtFax"), QStringLiteral("Fax:"), false, 8, kShortBox);

    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), 4020, 3600, 1095, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 5280, 3600,
                          1095, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    box(txtDiscount, QStringLiteral("txtDiscount"), QStringLiteral("Discount:"), true, 8, 735);
    lblPercent = NewLabel(this, QStringLiteral("lblPercent"), QStringLiteral("%"), 5235,
                          RowTop(8) + 30, 255, 255);

    // The e-mail link: dark blue, with the hand pointer of a link.
    lblEmail = NewLabel(this, QStringLiteral("lblEmail"), QStringLiteral("Email"), 5160,
                        RowTop(7) + 30, 615, 255);
    MakeLink(lblEmail, QColor(0, 0, 128), false, [this] { lblEmail_Click(); });

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmCustomer::Form_Load() {
    if (m_customerId == -1) {
        txtDiscount->setText(QStringLiteral("0"));
        return;
    }
    Recordset rs = DbConnection().OpenRecordset(kLoadQuery, {Variant(m_customerId)});
    // A customer deleted meanwhile leaves every box empty, the discount too.
    if (rs.EOF())
        return;
    const struct {
        QLineEdit* box;
        const char* column;
    } fields[] = {
        {txtFax, "fax"},           {txtFirstname, "FirstName"}, {txtLastname, "LastName"},
        {txtAddress1, "Address1"}, {txtAddress2, "Address2"},   {txtCity, "City"},
        {txtState, "State"},       {txtPostcode, "PostCode"},   {txtCountry, "Country"},
        {txtPhone, "Phone"},       {txtEmail, "Email"},         {txtBusinessName, "BusinessName"},
    };
    for (const auto& field : fields)
        field.box->setText(NullToString(rs[QString::fromLatin1(field.column)]));
    const Variant discount = rs[QStringLiteral("Discount")];
    // Shown in the user's number format, so OK reads it back the same way.
    txtDiscount->setText(discount.isNull() ? QStringLiteral("0") : NullToString(discount));
}

void frmCustomer::cmdOk_Click() {
    // The only check: a discount that is not a number in the user's format
    // (empty text included) becomes 0, unless it is one with its separators
    // misplaced.
    if (RefuseMisplacedNumber(*txtDiscount, QStringLiteral("Discount")))
        return;
    double discount = 0;
    if (!TryParseLocaleNumber(txtDiscount->text(), &discount)) {
        discount = 0;
        txtDiscount->setText(QStringLiteral("0"));
    }

    try {
        saveCustomer(discount);
    } catch (const DbError& error) {
        // Nothing was written (one transaction); the dialog stays open so
        // that the user can shorten what the database refused.
        MsgBox(QStringLiteral("The customer could not be saved, so nothing was changed. ") +
                   error.message(),
               vbCritical);
        return;
    }
    setResult(QDialog::Accepted);
    Unload();
}

void frmCustomer::saveCustomer(double discount) {
    CustomerRecord customer;
    customer.id = m_customerId;
    customer.firstName = txtFirstname->text();
    customer.lastName = txtLastname->text();
    customer.businessName = txtBusinessName->text();
    customer.address1 = txtAddress1->text();
    customer.address2 = txtAddress2->text();
    customer.city = txtCity->text();
    customer.state = txtState->text();
    customer.postCode = txtPostcode->text();
    customer.country = txtCountry->text();
    customer.phone = txtPhone->text();
    customer.email = txtEmail->text();
    customer.fax = txtFax->text();
    customer.discount = discount;
    SaveCustomer(customer);
}

void frmCustomer::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmCustomer::QueryUnload() {
    // The close box does what Cancel does: nothing is written.
    cmdCancel_Click();
    return true;
}

void frmCustomer::lblEmail_Click() {
    // Unchecked: an empty box gives "mailto:" alone; the result is not looked at.
    ShellOpen(BuildMailto(txtEmail->text()));
}
