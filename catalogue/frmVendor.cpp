#include "frmVendor.h"

#include "catalogue/core/VendorStore.h"
#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/HelpKey.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypingLimit.h"
#include "shared/core/Globals.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

constexpr int kClientWidth = 5115;
constexpr int kClientHeight = 5370;

constexpr int kLabelLeft = 120;
constexpr int kBoxLeft = 1440;
constexpr int kBoxWidth = kClientWidth - kBoxLeft - 120;
constexpr int kRowHeight = 285;
constexpr int kNotesHeight = 915;
// The e-mail box leaves room for the link at its right.
constexpr int kLinkWidth = 615;
constexpr int kEmailWidth = kBoxWidth - kLinkWidth - 60;

// The vendor columns are 255 characters wide; Notes has no width.
constexpr int kTextLimit = 255;

// Row n's box top; its label sits 30 twips lower, level with the box's text.
constexpr int RowTop(int n) {
    return 120 + 330 * n;
}

constexpr int kBoxHelpTopic = 5;
constexpr int kButtonHelpTopic = 1;

constexpr int kNotesRow = 11;
constexpr int kButtonTop = RowTop(kNotesRow) + kNotesHeight + 135;

} // namespace

frmVendor::frmVendor(QWidget* parent, qint64 vendorId)
    : VbDialog(parent)
    , m_vendorId(vendorId) {
    setObjectName(QStringLiteral("frmVendor"));
    setWindowTitle(QStringLiteral("Vendor Details"));
    setFont(DesignFont());
    buildForm();
    Form_Load();
}

// Boxes are built in tab order; each label follows its box so that it can
// name it as its buddy.
void frmVendor::buildForm() {
    SetWidth(this, kClientWidth);
    SetHeight(this, kClientHeight);

    int row = 0;
    const auto label = [this](const QString& caption, int top, QWidget* box) {
        NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), lblLabels.Count(), caption,
                      kLabelLeft, top + 30, kBoxLeft - kLabelLeft - 60, 255, box);
    };
    const auto box = [&](QLineEdit*& target, const QString& name, const QString& caption,
                         int width = kBoxWidth) {
        target = NewTextBox(this, name, kBoxLeft, RowTop(row), width, kRowHeight);
        SetTypingLimit(target, kTextLimit);
        SetHelpContextID(target, kBoxHelpTopic);
        if (!caption.isEmpty())
            label(caption, RowTop(row), target);
        ++row;
    };

    box(txtBusinessName, QStringLiteral("txtBusinessName"), QStringLiteral("Business Name:"));
    box(txtContactName, QStringLiteral("txtContactName"), QStringLiteral("Contact Name:"));
    box(txtAddress1, QStringLiteral("txtAddress1"), QStringLiteral("Address:"));
    box(txtAddress2, QStringLiteral("txtAddress2"), QStringLiteral("Address:"));
    box(txtCity, QStringLiteral("txtCity"), QStringLiteral("City:"));
    box(txtState, QStringLiteral("txtState"), QStringLiteral("State:"));
    box(txtCountry, QStringLiteral("txtCountry"), QStringLiteral("Country:"));
    const int postRow = row;
    box(txtPostcode, QStringLiteral("txtPostcode"), QString());
    lblPostCode =
        NewLabel(this, QStringLiteral("lblPostCode"), QStringLiteral("Zip/Post Code:"), kLabelLeft,
                 RowTop(postRow) + 30, kBoxLeft - kLabelLeft - 60, 255, txtPostcode);
    box(txtPhone, QStringLiteral("txtPhone"), QStringLiteral("Phone:"));
    box(txtFax, QStringLiteral("txtFax"), QStringLiteral("Fax:"));
    const int emailRow = row;
    box(txtEmail, QStringLiteral("txtEmail"), QStringLiteral("Email:"), kEmailWidth);

    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    Move(txtNotes, kBoxLeft, RowTop(kNotesRow), kBoxWidth, kNotesHeight);
    // Several lines: Enter starts a new line, Tab moves on.
    txtNotes->setTabChangesFocus(true);
    txtNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    label(QStringLiteral("Notes:"), RowTop(kNotesRow), txtNotes);

    cmdOk =
        NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), 2640, kButtonTop, 1095, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3900,
                          kButtonTop, 1095, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);
    SetHelpContextID(cmdOk, kButtonHelpTopic);
    SetHelpContextID(cmdCancel, kButtonHelpTopic);
    // The notes box and the labels name no topic: F1 there opens nothing.
    InstallHelpKey(this, HelpFile);

    // The e-mail link: dark blue and underlined, with the hand pointer of a link.
    lblEmail = NewLabel(this, QStringLiteral("lblEmail"), QStringLiteral("Email"),
                        kBoxLeft + kEmailWidth + 60, RowTop(emailRow) + 30, kLinkWidth, 255);
    MakeLink(lblEmail, QColor(0, 0, 192), true, [this] { lblEmail_Click(); });

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmVendor::Form_Load() {
    if (m_vendorId == -1)
        return;
    VendorRecord vendor;
    // A vendor deleted meanwhile leaves every box empty.
    if (!LoadVendor(m_vendorId, vendor))
        return;
    txtBusinessName->setText(vendor.businessName);
    txtContactName->setText(vendor.contactName);
    txtAddress1->setText(vendor.address1);
    txtAddress2->setText(vendor.address2);
    txtCity->setText(vendor.city);
    txtState->setText(vendor.state);
    txtCountry->setText(vendor.country);
    txtPostcode->setText(vendor.postCode);
    txtPhone->setText(vendor.phone);
    txtFax->setText(vendor.fax);
    txtEmail->setText(vendor.email);
    txtNotes->setPlainText(vendor.notes);
    m_loadedNotes = vendor.notes;
}

QString frmVendor::notesToStore() const {
    const QString shown = txtNotes->toPlainText();
    // Unchanged: what the box made of the stored notes, so the stored ones go back.
    QTextDocument loaded;
    loaded.setPlainText(m_loadedNotes);
    if (loaded.toPlainText() == shown)
        return m_loadedNotes;
    // Edited notes keep the line breaks the stored ones used.
    if (m_loadedNotes.contains(QStringLiteral("\r\n")))
        return QString(shown).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return shown;
}

VendorRecord frmVendor::typedVendor() const {
    VendorRecord vendor;
    vendor.id = m_vendorId;
    vendor.businessName = txtBusinessName->text();
    vendor.contactName = txtContactName->text();
    vendor.address1 = txtAddress1->text();
    vendor.address2 = txtAddress2->text();
    vendor.city = txtCity->text();
    vendor.state = txtState->text();
    vendor.country = txtCountry->text();
    vendor.postCode = txtPostcode->text();
    vendor.phone = txtPhone->text();
    vendor.fax = txtFax->text();
    vendor.email = txtEmail->text();
    vendor.notes = notesToStore();
    return vendor;
}

void frmVendor::cmdOk_Click() {
    // No box is required; every text is stored as typed.
    try {
        SaveVendor(typedVendor());
    } catch (const DbError& error) {
        // Nothing was written (one transaction); the dialog stays open.
        MsgBox(QStringLiteral("The vendor could not be saved, so nothing was changed. ") +
                   error.message(),
               vbCritical);
        return;
    }
    setResult(QDialog::Accepted);
    Unload();
}

void frmVendor::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmVendor::QueryUnload() {
    // The close box does what Cancel does: nothing is written.
    cmdCancel_Click();
    return true;
}

void frmVendor::lblEmail_Click() {
    // Unchecked: an empty box gives "mailto:" alone; the result is not looked at.
    ShellOpen(BuildMailto(txtEmail->text()));
}
