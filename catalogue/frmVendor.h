#pragma once

#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

#include <QString>
#include <QtGlobal>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct VendorRecord;

// "Vendor Details": adds one vendor (id -1) or edits one. The opener makes
// it for the vendor and shows it with ShowModal; the constructor builds the form and loads it. OK
// writes the vendor and closes; Cancel, Esc and the close box close without writing.
//
// Controls keep their control names as objectNames; the labels in front of
// the boxes are elements of lblLabels, except the post-code label lblPostCode.
class frmVendor : public VbDialog {
    Q_OBJECT
public:
    // Edits the vendor `vendorId`; -1 adds a new one.
    frmVendor(QWidget* parent, qint64 vendorId);

    // The vendor the dialog edits (-1: a new one); OK never changes it.
    qint64 VendorId() const { return m_vendorId; }

    // Handlers.
    void cmdOk_Click();
    void cmdCancel_Click();
    // Starts an e-mail to what txtEmail shows now: an encoded "mailto:"
    // (BuildMailto) handed to the desktop unchecked.
    void lblEmail_Click();

    ControlArray<QLabel> lblLabels;
    QLabel* lblPostCode = nullptr;
    QLabel* lblEmail = nullptr; // the "Email" link right of txtEmail

    // In tab order.
    QLineEdit* txtBusinessName = nullptr;
    QLineEdit* txtContactName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtCountry = nullptr;
    QLineEdit* txtPostcode = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtFax = nullptr;
    QLineEdit* txtEmail = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QPushButton* cmdOk = nullptr;     // default button
    QPushButton* cmdCancel = nullptr; // cancel button

protected:
    bool QueryUnload() override;

private:
    void buildForm();
    void Form_Load();
    VendorRecord typedVendor() const;
    QString notesToStore() const;

    // The notes as loaded: the box turns "\r\n" into "\n", and notes left
    // as they were must be written back unchanged.
    QString m_loadedNotes;
    qint64 m_vendorId;
};
