#pragma once

#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Customer Details": adds one customer (id -1) or edits one. The opener
// makes it for the customer and shows it with ShowModal; the constructor
// builds the form and loads it. OK writes the customer and
// closes; Cancel, Esc and the close box close without writing.
//
// Controls keep their control names as objectNames; the labels in front of
// the boxes are elements of lblLabels (their index in the "Index" property),
// except the post-code label lblPostCode.
class frmCustomer : public VbDialog {
    Q_OBJECT
public:
    // Edits the customer `customerId`; -1 adds a new one.
    frmCustomer(QWidget* parent, qint64 customerId);

    // The customer the dialog edits (-1: a new one); OK never changes it.
    qint64 CustomerId() const { return m_customerId; }

    // Handlers.
    void cmdOk_Click();
    void cmdCancel_Click();
    // Writes an e-mail to the address in txtEmail: "mailto:" followed by the
    // box's text (BuildMailto), handed to the desktop unchecked.
    void lblEmail_Click();

    ControlArray<QLabel> lblLabels;
    QLabel* lblPostCode = nullptr;
    QLabel* lblEmail = nullptr;   // the "Email" link right of txtEmail
    QLabel* lblPercent = nullptr; // "%" after the discount box

    // In tab order.
    QLineEdit* txtFirstname = nullptr;
    QLineEdit* txtLastname = nullptr;
    QLineEdit* txtBusinessName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtCountry = nullptr;
    QLineEdit* txtPostcode = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtFax = nullptr;
    QPushButton* cmdOk = nullptr;     // default button
    QPushButton* cmdCancel = nullptr; // cancel button
    QLineEdit* txtDiscount = nullptr;

protected:
    bool QueryUnload() override;

private:
    void buildForm();
    void Form_Load();
    void saveCustomer(double discount);

    qint64 m_customerId;
};
