/*
 * Loads and stores the printed invoice's style settings: two hide flags and a title font size,
 * kept under the program's settings section. ReadInvoiceStyleFlag and ReadInvoiceFontSize turn the
 * stored text into values and fall back to False and 8.25. They serve this dialog's load step and
 * the print set-up. The dialog shows the stored values; OK saves all three, writing the size in a
 * locale-independent form. Cancel, Esc and the close box save nothing.
 */
#include "frmConfigInvoice.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypedNumber.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

QString StyleSetting(const QString& key, const QString& defaultValue = QString()) {
    return GetSetting(QString::fromLatin1(kSettingsAppName),
                      QString::fromLatin1(kInvoiceStyleSection), key, defaultValue);
}

void SaveStyleSetting(const QString& key, const QString& value) {
    SaveSetting(QString::fromLatin1(kSettingsAppName), QString::fromLatin1(kInvoiceStyleSection),
                key, value);
}

bool IsInvoiceFontSize(double points) {
    // Both bounds are inclusive, so 1 and 72 are accepted and 0.5 is not.
    return points >= kMinInvoiceFontSize && points <= kMaxInvoiceFontSize;
}

// A size typed in the user's own number form; false when it is no number or
// no size a title can take.
bool ParseTypedFontSize(const QString& text, double* points) {
    return TryParseLocaleNumber(text, points) && IsInvoiceFontSize(*points);
}

// The stored form, the same in every locale: "8.25", "12".
QString StoredFontSizeText(double points) {
    // The C locale with up to 15 significant digits writes 8.25 as "8.25" and 12 as "12", with no
    // grouping separator.
    return QLocale::c().toString(points, 'g', 15);
}

// A greyed (third-state) box counts as clear.
QString CheckedText(const QCheckBox& box) {
    return box.checkState() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

bool ReadInvoiceStyleFlag(const QString& key) {
    // A missing key reads as "False", which is the rule for a missing key.
    const QString stored = StyleSetting(key, QStringLiteral("False"));
    try {
        return CBool(Variant(stored));
    } catch (const TypeMismatch&) {
        // Only text written by hand outside the program gets here.
        return false;
    }
}

double ReadInvoiceFontSize() {
    const QString stored = StyleSetting(QString::fromLatin1(kInvoiceFontSizeKey)).trimmed();
    // Read with a decimal point first: "8.25" is never 825 in a locale that
    // groups thousands with a point.
    QLocale pointForm = QLocale::c();
    // With group separators rejected, text such as "8,25" fails here instead of being read as 825,
    // and it goes on to the user's own number form.
    pointForm.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double size = pointForm.toDouble(stored, &ok);
    if (ok)
        return IsInvoiceFontSize(size) ? size : kDefaultInvoiceFontSize;
    // Earlier versions stored the size as typed, in the user's own form.
    return ParseTypedFontSize(stored, &size) ? size : kDefaultInvoiceFontSize;
}

frmConfigInvoice::frmConfigInvoice(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmConfigInvoice"));
    setWindowTitle(QStringLiteral("Invoice Style"));
    setFont(DesignFont());
    SetWidth(this, 4680);
    SetHeight(this, 2370);

    QLabel* instructions =
        NewLabel(this, QStringLiteral("lblInstructions"),
                 QStringLiteral("Instructions - choose your invoice style and then click OK."), 120,
                 120, 4440, 255);
    instructions->setWordWrap(true);
    chkHideTaxOnInvoice =
        NewCheckBox(this, QStringLiteral("chkHideTaxOnInvoice"),
                    QStringLiteral("Hide tax information on invoices."), 240, 480, 4200, 255);
    chkHideOurPrice = NewCheckBox(this, QStringLiteral("chkHideOurPrice"),
                                  QStringLiteral("Hide 'Our Price' column."), 240, 800, 4200, 255);
    txtFontSize = NewTextBox(this, QStringLiteral("txtFontSize"), 1320, 1140, 1095);
    NewLabel(this, QStringLiteral("lblFontSize"), QStringLiteral("Font Size:"), 240, 1170, 1000,
             255, txtFontSize);
    cmdOK = NewButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), 2040, 1740, 1215, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3360, 1740,
                          1215, 375);
    SetDefaultButton(cmdOK);
    SetCancelButton(cmdCancel);

    ConnectHandler(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Called last, after every widget it fills has been created.
    Form_Load();
}

void frmConfigInvoice::Form_Load() {
    chkHideTaxOnInvoice->setChecked(
        ReadInvoiceStyleFlag(QString::fromLatin1(kHideTaxOnInvoiceKey)));
    chkHideOurPrice->setChecked(
        ReadInvoiceStyleFlag(QString::fromLatin1(kHideOurPriceOnInvoiceKey)));
    // The size the print will use, in the user's own number form.
    txtFontSize->setText(CStr(Variant(ReadInvoiceFontSize())));
}

void frmConfigInvoice::cmdOK_Click() {
    // If the size is refused, nothing is saved, not even the two flags.
    if (RefuseMisplacedNumber(*txtFontSize, QStringLiteral("Font Size")))
        return;
    SaveStyleSetting(QString::fromLatin1(kHideTaxOnInvoiceKey), CheckedText(*chkHideTaxOnInvoice));
    SaveStyleSetting(QString::fromLatin1(kHideOurPriceOnInvoiceKey), CheckedText(*chkHideOurPrice));
    double size = 0;
    if (!ParseTypedFontSize(txtFontSize->text(), &size)) {
        // Size text that does not parse, or lies out of range, is saved as 8.25, and the box is
        // reset to show the value stored.
        size = kDefaultInvoiceFontSize;
        txtFontSize->setText(QString::fromLatin1(kDefaultInvoiceFontSizeText));
    }
    SaveStyleSetting(QString::fromLatin1(kInvoiceFontSizeKey), StoredFontSizeText(size));
    setResult(QDialog::Accepted);
    Unload();
}

void frmConfigInvoice::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmConfigInvoice::QueryUnload() {
    // The close box takes the Cancel path: result Rejected and nothing saved.
    cmdCancel_Click();
    return true;
}
