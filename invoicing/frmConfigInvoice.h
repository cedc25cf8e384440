#pragma once

#include "platform/widgets/VbDialog.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The per-user settings of the printed invoice's style, kept in the settings
// store under the program's name, section "Config". The print set-up of the
// invoice reads them each time it prints.
inline constexpr char kInvoiceStyleSection[] = "Config";
inline constexpr char kHideTaxOnInvoiceKey[] = "HideTaxOnInvoice";
inline constexpr char kHideOurPriceOnInvoiceKey[] = "HideOurPriceOnInvoice";
inline constexpr char kInvoiceFontSizeKey[] = "InvoiceFontSize";
// What a font size that is not a number is stored as.
inline constexpr char kDefaultInvoiceFontSizeText[] = "8.25";
inline constexpr double kDefaultInvoiceFontSize = 8.25;
// The sizes a printed title can take, in points.
inline constexpr double kMinInvoiceFontSize = 1;
inline constexpr double kMaxInvoiceFontSize = 72;

// One of the two "hide" settings as a truth value: a missing key is False;
// "True"/"False" in any letter case and numbers (non-zero True) read as
// CBool reads them; any other stored text reads as False.
bool ReadInvoiceStyleFlag(const QString& key);
// The font size setting in points. It is stored with a decimal point ("8.25")
// whatever the user's locale; text stored as typed in the user's own form by
// earlier versions still reads. A missing key, text that reads as neither, or
// a size outside 1 to 72 points gives 8.25.
double ReadInvoiceFontSize();

// "Invoice Style": the user hides the tax information and the "Our Price"
// column of the printed invoice and sets the font size of its title and print
// date. The constructor loads the stored settings; OK stores all three and
// closes; Cancel, Esc and the close box close without storing anything.
class frmConfigInvoice : public VbDialog {
    Q_OBJECT
public:
    explicit frmConfigInvoice(QWidget* parent = nullptr);

    // Handlers.
    void cmdOK_Click();     // "OK", Enter
    void cmdCancel_Click(); // "&Cancel", Esc

    // In tab order.
    QCheckBox* chkHideTaxOnInvoice = nullptr;
    QCheckBox* chkHideOurPrice = nullptr;
    QLineEdit* txtFontSize = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool QueryUnload() override;

private:
    void Form_Load();
};
