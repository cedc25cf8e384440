#include "invoicing/NewInvoicePanel.h"

#include "catalogue/core/StockStore.h"

#include "invoicing/core/InvoiceStore.h"
#include "invoicing/frmAddGroupItems.h"
#include "invoicing/frmAddOrderItem.h"
#include "invoicing/frmItemQuantity.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FormEvents.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>

// Changing the lines of the current invoice: bar code, the item dialogs,
// editing and deleting a line. Every change moves stock at once; the stock,
// the line and the second tax that follows are written in one transaction by
// the editor. A command opened with the header typed but not yet stored
// stores it first (StoreTyped): a refusal keeps the user on it.

namespace {

// The invoice's price list as the item dialogs take it: 0 when none is chosen.
qint64 DialogPriceList(const InvoiceEditor& invoice) {
    return invoice.PriceListID() < 0 ? 0 : invoice.PriceListID();
}

} // namespace

double NewInvoicePanel::LineDiscount() {
    // Read as the header save reads it, so the line and the stored customer
    // discount agree in every locale. A discount typed with its separators
    // misplaced never gets here: the header save the command starts with
    // (StoreTyped) refuses it, as it is the editor's one rule.
    return CheckedDiscount();
}

bool NewInvoicePanel::LineWarranty() const {
    return chkWarrantyInvoice->checkState() != Qt::Unchecked;
}

void NewInvoicePanel::txtBarcode_GotFocus() {
    // The Enter a scanner sends after the code adds the item.
    m_main.Events().SetDefaultButton(cmdAddBarCodeItem);
}

void NewInvoicePanel::txtBarcode_LostFocus() {
    FormEvents& events = m_main.Events();
    if (events.DefaultButton() == cmdAddBarCodeItem)
        events.SetDefaultButton(nullptr);
}

void NewInvoicePanel::cmdAddBarCodeItem_Click() {
    // A refused header keeps the focus where it was put back, to be put right.
    if (!StoreTyped())
        return;
    // However the scan ends (added, not found, or a read or write that
    // failed), the box keeps the focus with its text selected, so that the
    // next scan replaces the code instead of being added to it.
    auto readyForNextScan = qScopeGuard([this] {
        txtBarcode->setFocus();
        txtBarcode->selectAll();
    });
    const LineAddResult result =
        m_invoice.AddByBarcode(txtBarcode->text(), txtDiscount->text(), LineWarranty());
    if (result.discountRefused) {
        // The discount box has the focus, to be put right.
        readyForNextScan.dismiss();
        Tell(result);
        txtDiscount->setFocus();
        txtDiscount->selectAll();
        return;
    }
    // The discount box shows what the add read.
    if (result.discountUnreadable)
        txtDiscount->setText(QStringLiteral("0"));
    if (result.outcome == EditResult::Outcome::Refused && result.added == LineAdd::ItemNotFound) {
        Tell(result);
        // Left selected, so the next scan replaces it.
        txtBarcode->setFocus();
        txtBarcode->selectAll();
        return;
    }
    const bool added = ShowLineAdd(result);
    txtBarcode->clear();
    txtBarcode->setFocus();
    // A scan that adds nothing must not go unnoticed at the till.
    if (!added)
        MsgBox(NotEnoughStockMessage(), vbOKOnly + vbCritical);
}

void NewInvoicePanel::cmdAddOrderItem_Click() {
    if (!StoreTyped())
        return;
    const double discount = LineDiscount();
    std::optional<OrderItemChoice> choice;
    {
        frmAddOrderItem dialog(m_main.Window(), DialogPriceList(m_invoice));
        ShowModal(&dialog);
        choice = dialog.Choice();
    }
    // The dialog has checked the stock before handing the item over.
    if (choice)
        AddNewOrderItemToDB(choice->itemId, choice->quantity, discount, LineWarranty(),
                            choice->price);
}

void NewInvoicePanel::cmdAddGroupItems_Click() {
    if (!StoreTyped())
        return;
    std::vector<GroupMember> members;
    {
        frmAddGroupItems dialog(m_main.Window(), DialogPriceList(m_invoice));
        ShowModal(&dialog);
        for (const GroupItem& item : dialog.ChosenItems())
            members.push_back({item.ItemID, item.Quantity, item.Price});
    }
    if (members.empty())
        return;
    const GroupAddResult result = m_invoice.AddGroup(members);
    if (!Tell(result))
        return;
    for (const QString& message : result.memberMessages)
        MsgBox(message, vbOKOnly + vbCritical);
    ShowLinesChanged();
    if (result.shortOfStock)
        MsgBox(QStringLiteral("Not all items have enough stock to be added to the invoice."),
               vbOKOnly + vbInformation);
}

void NewInvoicePanel::cmdEditOrderItem_Click() {
    if (!StoreTyped())
        return;
    const qint64 lineId = gNewInvoice->RowData(gNewInvoice->Row());
    if (lineId != 0)
        EditLine(lineId);
}

void NewInvoicePanel::gNewInvoice_DblClick() {
    cmdEditOrderItem_Click();
}

void NewInvoicePanel::EditLine(qint64 lineId) {
    // The line as the editor holds it, its price as the grid shows it.
    const std::vector<InvoiceLine>& lines = m_invoice.Lines();
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [lineId](const InvoiceLine& l) { return l.id == lineId; });
    if (line == lines.end())
        return;
    const QString quantityText = line->quantity;
    const QString priceText = FormatCurrency(Variant(line->amount));

    // The line as the grid shows it; the dialog's values replace it only
    // when the user confirms readable ones.
    const qint32 oldQuantity = qint32(CLng(Variant(quantityText)));
    Currency shownPrice;
    if (!TryParseLocaleCurrency(priceText, &shownPrice))
        shownPrice = Currency();
    std::optional<frmItemQuantity::Entry> entered;
    {
        frmItemQuantity dialog(m_main.Window());
        dialog.txtItemPrice->setText(priceText);
        dialog.txtQuantityToAdd->setText(quantityText);
        dialog.txtQuantityToAdd->selectAll();
        dialog.txtQuantityToAdd->setFocus();
        ShowModal(&dialog);
        entered = dialog.Entered();
    }
    const qint32 newQuantity = entered ? entered->quantity : oldQuantity;
    const Currency newPrice = entered ? entered->price : shownPrice;

    // Cancel, or OK with nothing changed, leaves the line exactly as stored:
    // an amount with more decimals than the screen shows keeps them.
    const bool quantityChanged = newQuantity != oldQuantity;
    const bool priceChanged = newPrice != shownPrice;
    if (!quantityChanged && !priceChanged)
        return;

    const bool changed = Tell(m_invoice.ChangeLine(
        lineId, newQuantity, priceChanged ? std::optional<Currency>(newPrice) : std::nullopt));
    if (changed)
        DrawLines(1, 0);
}

void NewInvoicePanel::cmdDeleteOrderItem_Click() {
    if (!StoreTyped())
        return;
    const qint64 lineId = gNewInvoice->RowData(gNewInvoice->Row());
    if (lineId != 0 &&
        MsgBox(QStringLiteral("Delete item from invoice?"), vbYesNo + vbQuestion) == vbYes) {
        // The units go back to stock with the line, or neither happens.
        if (Tell(m_invoice.DeleteLine(lineId)))
            DrawLines(1, 0);
    }
}
