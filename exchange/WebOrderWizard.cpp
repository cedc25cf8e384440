/*
 * Runs the web booking settings wizard over a working copy of the settings loaded from the
 * database. The shared page loop builds each page fresh through MakeWebOrderPage. The email and
 * provider pages hold a reference to the copy and write into it only when left with Next, so
 * nothing is stored unless the loop ends by finishing. After a successful store the user is
 * offered the booking page.
 */
#include "exchange/WebOrderWizard.h"

#include "exchange/WebOrderPage.h"
#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// The loop ends when the page variable reaches this value, which happens when Finish on page 4
// adds one to it.
constexpr qint16 kEndPage = 5;
constexpr int kLeft = WizardPageWindow::kContentLeft;
constexpr int kTop = WizardPageWindow::kContentTop;

// Page numbers 1 to 4 map to the four pages; any other number gives null, and RunWizard then ends
// the wizard and reports false, as it would for a cancel.
std::unique_ptr<WizardPageWindow> MakeWebOrderPage(qint16 page, QWidget* owner,
                                                   WizardVariables vars,
                                                   WebOrderSettingsValues& settings) {
    switch (page) {
    case 1:
        return std::make_unique<frmWizOConfig_Welcome>(owner, vars);
    case 2:
        return std::make_unique<frmWizOConfig_Email>(owner, vars, settings);
    case 3:
        return std::make_unique<frmWizOConfig_Provider>(owner, vars, settings);
    case 4:
        return std::make_unique<frmWizOConfig_Complete>(owner, vars);
    default:
        return nullptr;
    }
}

} // namespace

void RunWebOrderWizard() {
    WebOrderSettingsValues settings;
    // Without loaded settings the wizard does not open at all.
    if (!LoadWebOrderSettings(settings))
        return;
    // These locals are bound by reference into WizardVariables; RunWizard sets both before the
    // first page, so their initial values are never read.
    qint16 currentPage = 0;
    bool cancelled = false;
    if (!RunWizard({currentPage, cancelled, WebWizardShowWelcome, kEndPage},
                   [&settings](qint16 page, QWidget* owner, WizardVariables vars) {
                       return MakeWebOrderPage(page, owner, vars, settings);
                   }))
        return;
    // Reached only when the user finished; a database error here shows its message and returns
    // before the page offer.
    try {
        StoreWebOrderSettings(settings);
    } catch (const DbError& error) {
        MsgBox(QStringLiteral("The settings could not be saved, so nothing was changed. ") +
                   error.message(),
               vbCritical);
        return;
    }
    // Only Yes creates the page; No and Cancel both just end.
    if (MsgBox(QStringLiteral("Would you like to create a booking web page now?"),
               vbYesNoCancel + vbQuestion) == vbYes)
        CreateWebOrderPageCommand();
}

frmWizOConfig_Welcome::frmWizOConfig_Welcome(QWidget* parent, WizardVariables vars)
    : WizardWelcomeWindow(parent, vars, QStringLiteral("frmWizOConfig_Welcome"),
                          QStringLiteral("Web Booking Configuration Wizard"),
                          QStringLiteral("Welcome to the Web Booking Configuration Wizard"),
                          QStringLiteral("Using this wizard you can configure your website to "
                                         "accept online bookings.")) {}

frmWizOConfig_Email::frmWizOConfig_Email(QWidget* parent, WizardVariables vars,
                                         WebOrderSettingsValues& settings)
    : WizardPageWindow(parent, vars, QStringLiteral("frmWizOConfig_Email"),
                       QStringLiteral("Enter your email booking address"),
                       QStringLiteral("Enter the email address that should recieve the bookings "
                                      "made from the website."))
    , m_settings(settings) {
    txtName = NewTextBox(this, QStringLiteral("txtName"), kLeft, kTop + 300, 4935);
    NewLabel(this, QStringLiteral("lblName"), QStringLiteral("Booking email address:"), kLeft, kTop,
             4935, 255, txtName);
    ButtonsLastInTabOrder();
    // Each showing is a new window loaded from the working copy, so text left with Back reverts to
    // the last value accepted with Next.
    txtName->setText(m_settings.Email);
}

bool frmWizOConfig_Email::LeavePage() {
    // Only an empty box is refused; the text is not otherwise checked here.
    if (txtName->text().isEmpty()) {
        MsgBox(QStringLiteral("No email address has been entered. Please enter an email address "
                              "to continue."),
               vbCritical);
        return false;
    }
    m_settings.Email = txtName->text();
    return true;
}

frmWizOConfig_Provider::frmWizOConfig_Provider(QWidget* parent, WizardVariables vars,
                                               WebOrderSettingsValues& settings)
    : WizardPageWindow(parent, vars, QStringLiteral("frmWizOConfig_Provider"),
                       QStringLiteral("Choose your email provider"),
                       QStringLiteral("Select the email provider to use to send your email "
                                      "confirmations. If you are not sure then leave the default "
                                      "setting."))
    , m_settings(settings) {
    cboProvider = NewComboBox(this, QStringLiteral("cboProvider"), kLeft, kTop + 300, 4935);
    NewLabel(this, QStringLiteral("lblProvider"), QStringLiteral("Email provider:"), kLeft, kTop,
             4935, 255, cboProvider);
    txtCustom = NewTextBox(this, QStringLiteral("txtCustom"), kLeft, kTop + 1020, 4935);
    NewLabel(this, QStringLiteral("lblCustom"), QStringLiteral("Custom provider:"), kLeft,
             kTop + 720, 4935, 255, txtCustom);
    ButtonsLastInTabOrder();

    cboProvider->AddItem(FormMailServiceName() + QStringLiteral(" (default)"));
    cboProvider->AddItem(QStringLiteral("Custom..."));
    const qint16 index = m_settings.ProviderIndex;
    // Stored index 0 is the default service and 1 is "Custom..."; any other value shows no choice,
    // which LeavePage later saves as 0.
    cboProvider->setListIndex(index == 0 || index == 1 ? index : -1);
    txtCustom->setText(m_settings.ProviderCustom);
    // Typing in the address box selects "Custom..." through eventFilter below.
    txtCustom->installEventFilter(this);
}

bool frmWizOConfig_Provider::eventFilter(QObject* watched, QEvent* event) {
    // The base filter's result is returned, so the key still reaches the box as usual.
    if (watched == txtCustom && event->type() == QEvent::KeyPress)
        cboProvider->setListIndex(1);
    return WizardPageWindow::eventFilter(watched, event);
}

bool frmWizOConfig_Provider::LeavePage() {
    const bool custom = cboProvider->ListIndex() == 1;
    const QString address = txtCustom->text();
    // An empty custom address needs an explicit Yes; No or Cancel keeps the page open.
    if (custom && address.isEmpty() &&
        MsgBox(QStringLiteral("No custom provider has been entered. Continue anyway?"),
               vbYesNoCancel) != vbYes)
        return false;
    // The page posts its visitors' details to this address: only a web
    // address may stand there, never script or a local file.
    if (const QString fault = CustomAddressFault(address); custom && !fault.isEmpty()) {
        MsgBox(fault, vbCritical);
        return false;
    }
    // qMax turns "no choice" (-1) into the default index 0. The address is kept even when the
    // default is chosen, so it reappears next time; it is checked only when "Custom..." is chosen.
    m_settings.ProviderIndex = static_cast<qint16>(qMax(0, cboProvider->ListIndex()));
    m_settings.ProviderCustom = address;
    return true;
}

// Shares its closing message with the other configuration wizards.
frmWizOConfig_Complete::frmWizOConfig_Complete(QWidget* parent, WizardVariables vars)
    : WizardFinishWindow(parent, vars, QStringLiteral("frmWizOConfig_Complete"),
                         QString::fromLatin1(kFinishConfigurationMessage)) {}
