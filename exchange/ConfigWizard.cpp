/*
 * Runs the configuration wizard and stores what it collects. RunConfigWizard fills one
 * WizardSettingsValues from the database and hands RunWizard a factory, MakeConfigPage, which
 * builds the page for each page number. The business, logo and tax pages hold a reference to that
 * same working copy, so each one's LeavePage writes its boxes into it and Finish sees every edit;
 * the other pages only show text or a check box. When RunWizard returns true, FinishConfigWizard
 * copies the logo, stores the settings, updates the main shell's second-tax display and saves the
 * hide-tax flag, reporting each failure in a message box.
 */
#include "ConfigWizard.h"

#include "catalogue/core/TaxStore.h"
#include "exchange/core/BusinessSettings.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/TypedNumber.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

// Passed to RunWizard as the end page; MakeConfigPage has a class for each page from 1 to 8.
constexpr qint16 kEndPage = 9;
constexpr int kLeft = WizardPageWindow::kContentLeft;
constexpr int kWidth = WizardPageWindow::kContentWidth;

std::unique_ptr<WizardPageWindow> MakeConfigPage(qint16 page, QWidget* owner, WizardVariables vars,
                                                 WizardSettingsValues& settings) {
    // Each page number from 1 to 8 builds its own class; any other number gives null.
    switch (page) {
    case 1:
        return std::make_unique<frmWizConfig_Welcome>(owner, vars);
    case 2:
        return std::make_unique<frmWizConfig_Business>(owner, vars, settings);
    case 3:
        return std::make_unique<frmWizConfig_Logo>(owner, vars, settings);
    case 4:
        return std::make_unique<frmWizConfig_Tax>(owner, vars, settings);
    case 5:
        return std::make_unique<frmWizConfig_Barcode>(owner, vars);
    case 6:
        return std::make_unique<frmWizConfig_PickingList>(owner, vars);
    case 7:
        return std::make_unique<frmWizConfig_Cats>(owner, vars);
    case 8:
        return std::make_unique<frmWizConfig_Complete>(owner, vars);
    default:
        return nullptr;
    }
}

} // namespace

void RunConfigWizard() {
    // The working copy lives in this frame for the whole run and the lambda captures it by
    // reference, so every page built from it edits this one object.
    WizardSettingsValues settings;
    // When loading fails the wizard is never shown.
    if (!LoadWizardSettings(settings))
        return;
    qint16 currentPage = 0;
    bool cancelled = false;
    // Only a run for which RunWizard returns true stores anything; otherwise the edits in the
    // working copy are dropped with it.
    if (RunWizard({currentPage, cancelled, WizardShowWelcome, kEndPage},
                  [&settings](qint16 page, QWidget* owner, WizardVariables vars) {
                      return MakeConfigPage(page, owner, vars, settings);
                  }))
        FinishConfigWizard(settings);
}

void FinishConfigWizard(const WizardSettingsValues& values) {
    // Empty text stores "no logo"; nothing leaves the stored logo as it is.
    std::optional<QString> logoPath = QString();
    if (!values.Logofilename.isEmpty()) {
        logoPath = CopyLogoIntoAppFolder(values.Logofilename);
        // A failed copy makes logoPath nullopt, so the rest of the settings are still stored while
        // the old logo stays.
        if (!logoPath)
            MsgBox(QStringLiteral("Unable to copy the logo file ") + values.Logofilename +
                       QStringLiteral(". The logo has not been changed."),
                   vbCritical);
    }
    try {
        StoreWizardSettings(values, logoPath);
    } catch (const std::exception& error) {
        // Only a copy made by this call is removed; with no logo or a failed copy there is nothing
        // to delete.
        if (logoPath && !logoPath->isEmpty())
            QFile::remove(*logoPath); // the copy no row names
        MsgBox(QStringLiteral("Unable to save the configuration: ") +
                   QString::fromUtf8(error.what()),
               vbCritical);
        // Nothing after a failed store runs, so the shell's display and the hide-tax setting keep
        // their old values.
        return;
    }
    // Runs only after the store succeeded; with no main shell the display update is skipped.
    if (MainShell* shell = TheMainShell())
        shell->ShowSecondTax(CurrentSecondTax());
    try {
        // Kept in the application settings as "True" or "False"; its failure is reported on its
        // own and does not undo the store above.
        SaveSetting(QString::fromLatin1(kSettingsAppName), QStringLiteral("Config"),
                    QStringLiteral("HideTaxOnInvoice"),
                    values.HideTaxOnInvoice ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const SettingsError& error) {
        MsgBox(QStringLiteral("Unable to save the invoice setting: ") +
                   QString::fromUtf8(error.what()),
               vbCritical);
    }
}

// ---------------------------------------------------------------------------

frmWizConfig_Welcome::frmWizConfig_Welcome(QWidget* parent, WizardVariables vars)
    : WizardWelcomeWindow(parent, vars, QStringLiteral("frmWizConfig_Welcome"),
                          QStringLiteral("Configuration Wizard"),
                          QStringLiteral("Welcome to the Configuration Wizard"),
                          QStringLiteral("Using this wizard you can configure your inventory "
                                         "details.")) {}

frmWizConfig_Business::frmWizConfig_Business(QWidget* parent, WizardVariables vars,
                                             WizardSettingsValues& settings)
    : WizardPageWindow(parent, vars, QStringLiteral("frmWizConfig_Business"),
                       QStringLiteral("Business contact details"),
                       QStringLiteral("Enter your business contact details, this information "
                                      "will be used on your invoices."))
    , m_settings(settings) {
    // Each row binds a reference to a member pointer, so assigning row.box below sets that member;
    // the array order is the creation order and so the tab order, with the postcode before the
    // country.
    const struct {
        QLineEdit*& box;
        const char* name;
        const char* caption;
        const QString& value;
    } rows[] = {
        {txtBusinessName, "txtBusinessName", "Business Name:", m_settings.BusinessName},
        {txtAddress1, "txtAddress1", "Address:", m_settings.Address1},
        {txtAddress2, "txtAddress2", "Address:", m_settings.Address2},
        {txtCity, "txtCity", "City:", m_settings.City},
        {txtState, "txtState", "State:", m_settings.State},
        {txtPostcode, "txtPostcode", "Zip/Post Code:", m_settings.PostCode},
        {txtCountry, "txtCountry", "Country:", m_settings.Country},
        {txtPhone, "txtPhone", "Phone:", m_settings.Phone},
        {txtFax, "txtFax", "Fax:", m_settings.Fax},
    };
    int top = kContentTop;
    for (const auto& row : rows) {
        // Each box starts 1560 in from the content's left edge and fills the rest of the content
        // width; its label takes the first 1500.
        row.box = NewTextBox(this, QString::fromLatin1(row.name), kLeft + 1560, top, kWidth - 1560);
        QLabel* label = NewLabel(this, QString(), QString::fromLatin1(row.caption), kLeft, top + 30,
                                 1500, 255, row.box);
        // Only the postcode label gets an object name and is kept in lblPostCode; the others get
        // an empty name.
        if (row.box == txtPostcode) {
            label->setObjectName(QStringLiteral("lblPostCode"));
            lblPostCode = label;
        }
        row.box->setText(row.value);
        // The lambda copies the pointer rather than capturing row, which refers into an array that
        // ends with the constructor.
        QLineEdit* box = row.box;
        Events().OnGotFocus(box, [box] { box->selectAll(); });
        // 330 per row: the ninth row's top is kContentTop + 2640.
        top += 330;
    }
    ButtonsLastInTabOrder();
}

bool frmWizConfig_Business::LeavePage() {
    // Every box is copied back and the page never refuses to be left.
    m_settings.BusinessName = txtBusinessName->text();
    m_settings.Address1 = txtAddress1->text();
    m_settings.Address2 = txtAddress2->text();
    m_settings.City = txtCity->text();
    m_settings.State = txtState->text();
    m_settings.PostCode = txtPostcode->text();
    m_settings.Country = txtCountry->text();
    m_settings.Phone = txtPhone->text();
    m_settings.Fax = txtFax->text();
    return true;
}

frmWizConfig_Logo::frmWizConfig_Logo(QWidget* parent, WizardVariables vars,
                                     WizardSettingsValues& settings)
    : WizardPageWindow(parent, vars, QStringLiteral("frmWizConfig_Logo"),
                       QStringLiteral("Your company logo"),
                       QStringLiteral("You can optionally select a logo to be displayed on your "
                                      "invoices. Click Browse to select your logo file."))
    , m_settings(settings) {
    NewLabel(this, QStringLiteral("lblPreview"), QStringLiteral("Logo preview:"), kLeft,
             kContentTop, 2400, 255);
    picPreview = NewLabel(this, QStringLiteral("picPreview"), QString(), kLeft, kContentTop + 300,
                          3000, 1800);
    picPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picPreview->setFrameShape(QFrame::Panel);
    picPreview->setFrameShadow(QFrame::Sunken);
    NewLabel(this, QStringLiteral("lblFilenameCaption"), QStringLiteral("Logo filename:"), kLeft,
             kContentTop + 2220, 1200, 255);
    lblLogofilename = NewLabel(this, QStringLiteral("lblLogofilename"), QString(), kLeft + 1260,
                               kContentTop + 2220, kWidth - 1260, 255);
    cmdBrowse = NewButton(this, QStringLiteral("cmdBrowse"), QStringLiteral("B&rowse"),
                          kLeft + 3120, kContentTop + 300, 1215, 375);
    cmdClear = NewButton(this, QStringLiteral("cmdClear"), QStringLiteral("Clear"), kLeft + 3120,
                         kContentTop + 780, 1215, 375);
    ConnectHandler(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    ConnectHandler(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    ButtonsLastInTabOrder();

    // A stored logo that loads shows in the preview and enables Clear; one that fails to load is
    // reported and its path label emptied, so leaving the page sets the working copy's logo to
    // empty.
    const QString logo = m_settings.Logofilename;
    if (logo.isEmpty()) {
        cmdClear->setEnabled(false);
    } else if (ShowPicture(logo)) {
        cmdClear->setEnabled(true);
    }
}

bool frmWizConfig_Logo::ShowPicture(const QString& path) {
    QPixmap picture;
    // On failure the preview keeps its previous picture; only the path label is emptied.
    if (!picture.load(path)) {
        MsgBox(QStringLiteral("Unable to load file ") + path, vbCritical);
        lblLogofilename->clear();
        return false;
    }
    picPreview->setPixmap(picture);
    // The path label is what LeavePage reads, so it holds only a path that loaded.
    lblLogofilename->setText(path);
    return true;
}

void frmWizConfig_Logo::cmdBrowse_Click() {
    const QString chosen = GetOpenFileName(
        this, QString(), QString(),
        QStringLiteral("BMP Image (*.bmp)|*.bmp|JPG Image (*.jpg)|*.jpg|GIF Image (*.gif)|*.gif"));
    // A cancelled file dialog gives empty text and leaves the page as it was.
    if (!chosen.isEmpty())
        ShowPicture(chosen);
}

void frmWizConfig_Logo::cmdClear_Click() {
    picPreview->clear();
    lblLogofilename->clear();
    m_settings.Logofilename.clear();
    cmdClear->setEnabled(false);
}

bool frmWizConfig_Logo::LeavePage() {
    // The label's text is the path kept: empty after Clear or after a failed load.
    m_settings.Logofilename = lblLogofilename->text();
    return true;
}

frmWizConfig_Tax::frmWizConfig_Tax(QWidget* parent, WizardVariables vars,
                                   WizardSettingsValues& settings)
    : WizardPageWindow(parent, vars, QStringLiteral("frmWizConfig_Tax"),
                       QStringLiteral("Tax information"),
                       QStringLiteral("Enter the tax name and percentage that can be added to "
                                      "items sold (you can setup multiple tax rates later)."))
    , m_settings(settings) {
    txtName = NewTextBox(this, QStringLiteral("txtName"), kLeft + 1200, kContentTop, 2400);
    NewLabel(this, QStringLiteral("lblName"), QStringLiteral("Tax Name:"), kLeft, kContentTop + 30,
             1140, 255, txtName);
    txtPercentage =
        NewTextBox(this, QStringLiteral("txtPercentage"), kLeft + 1200, kContentTop + 360, 900);
    NewLabel(this, QStringLiteral("lblPercentage"), QStringLiteral("Percentage:"), kLeft,
             kContentTop + 390, 1140, 255, txtPercentage);
    NewLabel(this, QStringLiteral("lblPercent"), QStringLiteral("%"), kLeft + 2160,
             kContentTop + 390, 240, 255);
    chkHideTaxOnInvoice = NewCheckBox(this, QStringLiteral("chkHideTaxOnInvoice"),
                                      QStringLiteral("Hide tax information on invoices."), kLeft,
                                      kContentTop + 780, kWidth, 255);
    chkEnableTax2 =
        NewCheckBox(this, QStringLiteral("chkEnableTax2"), QStringLiteral("Enable Secondary Tax"),
                    kLeft, kContentTop + 1140, kWidth, 255);
    // The second tax's name box is a child of picTax2, so hiding the panel hides the box and its
    // label together.
    picTax2 = NewBox(this, QStringLiteral("picTax2"), kLeft, kContentTop + 1500, kWidth, 1200);
    txtSalesTaxName2 = NewTextBox(picTax2, QStringLiteral("txtSalesTaxName2"), 0, 300, 2400);
    NewLabel(picTax2, QStringLiteral("lblSalesTaxName2"),
             QStringLiteral("2nd Sales Tax Name (i.e. PST etc):"), 0, 0, kWidth, 255,
             txtSalesTaxName2);
    txtSalesTaxName2->setText(QStringLiteral("2nd Sales Tax"));
    ConnectHandler(chkEnableTax2, &QCheckBox::clicked, this, [this] { chkEnableTax2_Click(); });
    ButtonsLastInTabOrder();

    // The boxes are filled after the handler is connected; setChecked does not emit clicked, so
    // the panel's visibility is set directly below.
    txtName->setText(m_settings.TaxName);
    txtPercentage->setText(m_settings.TaxPercentage);
    chkHideTaxOnInvoice->setChecked(m_settings.HideTaxOnInvoice);
    txtSalesTaxName2->setText(m_settings.SecondaryTaxName);
    chkEnableTax2->setChecked(m_settings.SecondaryTaxEnable);
    picTax2->setVisible(m_settings.SecondaryTaxEnable);
}

void frmWizConfig_Tax::chkEnableTax2_Click() {
    picTax2->setVisible(chkEnableTax2->isChecked());
}

bool frmWizConfig_Tax::LeavePage() {
    // A refused percentage keeps the user on the page and leaves the working copy untouched, as
    // nothing below has run.
    if (RefuseMisplacedNumber(*txtPercentage, QStringLiteral("Percentage")))
        return false;
    // The box itself is rewritten, so for "abc" the stored text is "0".
    if (!ParsePercentage(txtPercentage->text()))
        txtPercentage->setText(QStringLiteral("0"));
    m_settings.TaxName = txtName->text();
    m_settings.TaxPercentage = txtPercentage->text();
    m_settings.HideTaxOnInvoice = chkHideTaxOnInvoice->isChecked();
    m_settings.SecondaryTaxName = txtSalesTaxName2->text();
    m_settings.SecondaryTaxEnable = chkEnableTax2->isChecked();
    return true;
}

// Shared by the barcode, picking-list and category pages, each giving its own names and captions.
WizardOfferWindow::WizardOfferWindow(QWidget* parent, WizardVariables vars, const QString& name,
                                     const QString& caption, const QString& message,
                                     const QString& boxName, const QString& boxCaption)
    : WizardPageWindow(parent, vars, name, caption, message) {
    // The offer box sits 240 below the content top, across the whole content width, and starts
    // checked.
    chkOffer = NewCheckBox(this, boxName, boxCaption, kLeft, kContentTop + 240, kWidth, 255);
    chkOffer->setChecked(true);
    ButtonsLastInTabOrder();
}

frmWizConfig_Barcode::frmWizConfig_Barcode(QWidget* parent, WizardVariables vars)
    : WizardOfferWindow(parent, vars, QStringLiteral("frmWizConfig_Barcode"),
                        QStringLiteral("Enable Barcodes"),
                        QStringLiteral("Would you like to enable barcode scanning? This can help "
                                       "you save time later when adding items."),
                        QStringLiteral("chkBarcode"), QStringLiteral("Enable Barcode Scanning")) {}

frmWizConfig_PickingList::frmWizConfig_PickingList(QWidget* parent, WizardVariables vars)
    : WizardOfferWindow(parent, vars, QStringLiteral("frmWizConfig_PickingList"),
                        QStringLiteral("Enable Picking Lists"),
                        QStringLiteral("Would you like to enable the creation of Picking Lists? "
                                       "Picking Lists help you to physically locate items for "
                                       "orders."),
                        QStringLiteral("chkPickingList"), QStringLiteral("Enable Picking List")) {}

frmWizConfig_Cats::frmWizConfig_Cats(QWidget* parent, WizardVariables vars)
    : WizardOfferWindow(parent, vars, QStringLiteral("frmWizConfig_Cats"),
                        QStringLiteral("Enable Item Categories"),
                        QStringLiteral("Would you like to enable item Categories and "
                                       "Sub-categories? Categories can help you to organize your "
                                       "inventory items."),
                        QStringLiteral("chkCats"),
                        QStringLiteral("Enable Item Categories and Sub-categories")) {}

frmWizConfig_Complete::frmWizConfig_Complete(QWidget* parent, WizardVariables vars)
    : WizardFinishWindow(parent, vars, QStringLiteral("frmWizConfig_Complete"),
                         QString::fromLatin1(kFinishConfigurationMessage)) {}
