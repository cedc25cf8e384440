/*
 * Runs the Configure Tax Rates dialog on OneLevelConfigDialog for the tax-rate kind. The list of
 * rates comes from ReadTaxRates, and a record is opened in frmAddTaxRate through ShowRecordDialog.
 * Setup loads the secondary-tax boxes as a working copy of CurrentSecondTax. Only cmdCancel_Click
 * checks and stores them, then passes the stored values to the main shell and closes.
 */
#include "frmTaxRate.h"

#include "catalogue/core/TaxStore.h"
#include "frmAddTaxRate.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/MainShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

const QString kSecondTaxNotANumber =
    QStringLiteral("Please enter a valid number for the secondary tax percentage.");

} // namespace

frmTaxRate::frmTaxRate(QWidget* parent)
    : OneLevelConfigDialog(parent, TaxRateKind()) {
    setObjectName(QStringLiteral("frmTaxRate"));
    setWindowTitle(QStringLiteral("Configure Tax Rates"));
    setFont(DesignFont());
    buildForm();
    // The secondary-tax controls have a topic of their own.
    SetHelpTopic(this, [this] {
        const QWidget* focus = QApplication::focusWidget();
        const bool secondTax =
            focus == chkEnableTax2 || focus == txtSalesTax2 || focus == txtSalesTaxName2;
        return secondTax ? 17 : 11;
    });
    // Runs after buildForm because it fills the list and the secondary-tax boxes.
    Setup();
    lstItems->setFocus();
}

// Controls are built in their tab order: the list and its buttons, Close,
// then the secondary-tax boxes and their check box.
void frmTaxRate::buildForm() {
    SetWidth(this, 5850);
    SetHeight(this, 4920);

    Label1 = NewLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("Instructions - configure the available Tax Rates. Each item "
                                     "can have any Tax Rate associated with it."),
                      120, 60, 5595, 465);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 =
        NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Tax Rates:"), 60, 570, 4455, 555);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3 = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("2nd Sales Tax Percentage:"),
                      570, 3360, 2295, 255);
    Label4 = NewLabel(this, QStringLiteral("Label4"), QStringLiteral("%"), 3450, 3420, 315, 255);
    Label5 = NewLabel(this, QStringLiteral("Label5"),
                      QStringLiteral("2nd Sales Tax Name (i.e. PST, VAT, GST etc):"), 570, 3720,
                      2295, 435);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    Move(lstItems, 30, 810, 3465, 1815);
    Label2->setBuddy(lstItems);
    cmdAdd =
        NewButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"), 3600, 810, 1095, 375);
    cmdEdit =
        NewButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), 3600, 1290, 1095, 375);
    cmdRemove = NewButton(this, QStringLiteral("cmdRemove"), QStringLiteral("&Remove"), 3600, 2040,
                          1095, 375);
    Line1 = NewLine(this, QStringLiteral("Line1"), 60, 2820, 5790, 2820);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 4620, 4440,
                          1095, 375);
    txtSalesTax2 = NewTextBox(this, QStringLiteral("txtSalesTax2"), 2970, 3360, 435, 285);
    txtSalesTaxName2 = NewTextBox(this, QStringLiteral("txtSalesTaxName2"), 2970, 3840, 2655, 285);
    Label3->setBuddy(txtSalesTax2);
    Label5->setBuddy(txtSalesTaxName2);
    chkEnableTax2 = NewCheckBox(this, QStringLiteral("chkEnableTax2"),
                                QStringLiteral("Enable Secondary Tax"), 150, 2970, 2865, 315);
    Line2 = NewLine(this, QStringLiteral("Line2"), 60, 4320, 5790, 4320);
    // Called only once the list and all its buttons exist.
    WireControls();
    ConnectHandler(chkEnableTax2, &QCheckBox::clicked, this, [this] { chkEnableTax2_Click(); });
}

void frmTaxRate::Setup() {
    QList<NamedRecord> entries;
    // Each rate becomes an entry of its id and the text TaxRateEntry makes for it.
    for (const TaxRate& rate : ReadTaxRates())
        entries << NamedRecord{rate.id, TaxRateEntry(rate)};
    FillList(*lstItems, entries);
    SelectFirst(*lstItems);

    // The boxes are a working copy that only Close stores.
    const SecondTax tax = CurrentSecondTax();
    chkEnableTax2->setChecked(tax.enable);
    txtSalesTax2->setText(PercentageText(tax.percentage));
    txtSalesTaxName2->setText(tax.name);
    // Called directly because setChecked does not emit clicked. This sets the boxes' enabled state
    // to match the loaded value.
    chkEnableTax2_Click();
}

void frmTaxRate::chkEnableTax2_Click() {
    // Disabled boxes keep their texts, and Close still stores them.
    const bool enabled = chkEnableTax2->isChecked();
    txtSalesTax2->setEnabled(enabled);
    txtSalesTaxName2->setEnabled(enabled);
}

void frmTaxRate::ShowRecordDialog(qint64 id) {
    ShowNameDialog<frmAddTaxRate>(this, id);
}

void frmTaxRate::cmdCancel_Click() {
    // A percentage that is not a number would tax every invoice at 0 %: it
    // is refused, and nothing is stored until it is put right.
    const auto percentage = ParsePercentage(txtSalesTax2->text());
    // The percentage is checked even when the secondary tax is disabled. In that case the focus is
    // not moved, and the box must be enabled before its text can be corrected.
    if (!percentage) {
        ShowRefusal(kSecondTaxNotANumber);
        if (txtSalesTax2->isEnabled())
            txtSalesTax2->setFocus();
        return;
    }
    std::optional<SecondTax> stored;
    // If the save fails, TryChange returns false: the dialog stays open and the shell is not
    // updated.
    const bool saved = TryChange([&] {
        stored = SaveSecondTax({chkEnableTax2->isChecked(), *percentage, txtSalesTaxName2->text()});
    });
    if (!saved)
        return;
    // Without a settings row nothing was stored and the tax stays as it was.
    if (MainShell* shell = TheMainShell())
        shell->ShowSecondTax(stored ? *stored : CurrentSecondTax());
    // Closes only after a successful save.
    Unload();
}
