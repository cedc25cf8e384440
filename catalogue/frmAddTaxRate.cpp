/*
 * Defines the tax-rate kind and a name dialog that adds a percentage box under the name box.
 * loadRecord fills both boxes from ReadTaxRate. checkTyped parses the percentage into
 * m_percentage. insertRecord and updateRecord pass that member to the tax store, so each stores
 * whatever checkTyped last parsed.
 */
#include "frmAddTaxRate.h"

#include "catalogue/core/TaxStore.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/TypedNumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const ConfigKind& TaxRateKind() {
    static const ConfigKind kind{
        .word = QStringLiteral("Tax Rate"),
        .table = QStringLiteral("taxrate"),
        .countSql = QStringLiteral("SELECT COUNT(*) FROM item, taxrate WHERE item.taxrateid = "
                                   "taxrate.id AND taxrate.id = ?"),
        .inUseRefusal = QStringLiteral(
            "This Tax Rate is in use by one or more items and so cannot be deleted. To delete "
            "this Tax Rate first remove the items and then try again."),
    };
    return kind;
}

frmAddTaxRate::frmAddTaxRate(QWidget* parent, qint64 taxRateId)
    : ConfigNameDialog(
          parent, QStringLiteral("frmAddTaxRate"), TaxRateKind(), taxRateId,
          {.width = 5880,
           .height = 1725,
           .labelLeft = 120,
           .boxLeft = 1170,
           .okLeft = 3360,
           .cancelLeft = 4590,
           .buttonsTop = 1230},
          QStringLiteral(
              "Instructions - enter the Tax Rate name, tax percentage and then click OK.")) {
    // The percentage row uses twips. The label reaches from 120 to 1755, past the box's left edge
    // at 1170, so raise keeps the box drawn over the label.
    txtPercentage = NewTextBox(this, QStringLiteral("txtPercentage"), 1170, 840, 675, 285);
    lblPercentage = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("Percentage:"), 120,
                             870, 1635, 255, txtPercentage);
    txtPercentage->raise();
    // The new box is placed in the tab chain between the base's name box and OK.
    setTabOrder(txtName, txtPercentage);
    setTabOrder(txtPercentage, cmdOk);
    SetHelpTopic(this, 1);
    Form_Load();
}

bool frmAddTaxRate::loadRecord(qint64 id) {
    const auto rate = ReadTaxRate(id);
    // When no such rate exists, false is returned and both boxes keep their text.
    if (!rate)
        return false;
    txtName->setText(rate->name);
    txtPercentage->setText(PercentageText(rate->percentage));
    return true;
}

bool frmAddTaxRate::checkTyped() {
    // A refusal here stops the save and leaves m_percentage at its earlier value.
    if (RefuseMisplacedNumber(*txtPercentage, QStringLiteral("Percentage")))
        return false;
    // Words are not refused: the user sees them become 0.
    const auto percentage = ParsePercentage(txtPercentage->text());
    // For example, "abc" parses to nothing, so the box shows "0" and 0 is stored.
    if (!percentage)
        txtPercentage->setText(QStringLiteral("0"));
    m_percentage = percentage.value_or(0);
    return true;
}

qint64 frmAddTaxRate::insertRecord(const QString& name) {
    return AddTaxRate(name, m_percentage);
}

void frmAddTaxRate::updateRecord(qint64 id, const QString& name) {
    UpdateTaxRate(id, name, m_percentage);
}
