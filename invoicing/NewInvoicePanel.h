#pragma once

#include "invoicing/core/InvoiceEditor.h"
#include "platform/core/Currency.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>

class Connection;
class MainShell;
class FlexGrid;
class InvoiceHistoryPanel;
class NullableDatePicker;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class VbComboBox;
struct ReportControl;

// Panel 0 of the main window: the invoice editor. The customer block and the
// invoice frame at the top, the bar-code strip and the line grid with its
// buttons in the middle, the payment strip and the finishing buttons below.
class NewInvoicePanel : public QWidget {
    Q_OBJECT
public:
    NewInvoicePanel(MainShell& main, QWidget* parent);

    // The panel's share of the main window's load step: the grid's titles
    // and column widths.
    void SetGridHeaders();
    // Its share of the fixed lists: the payment methods.
    void FillPaymentMethods();

    // The panel's share of the main window's layout pass: it fills the back
    // panel of a client area W x H twips below a toolbar T twips high.
    void Arrange(int W, int H, int T);
    // The line grid's Name column takes the spare width.
    void StretchColumns();

    // The invoice and customer being edited; other windows choose or drop
    // the invoice through it.
    InvoiceEditor& Invoice() { return m_invoice; }

    // Menu Invoices > "&New Invoice" (also the toolbar): the current invoice
    // or a new one opened through the editor, once what was typed is stored.
    void mnuReservationAdd_Click();

    // Opening the panel: a fresh invoice numbered from the counter, or the
    // current invoice loaded for editing. Filling the panel saves nothing.
    void CreateNewInvoice();
    void EditInvoice();
    // Fills the customer boxes, the discount and the price list from the
    // customer; an unknown id (also -1) empties them and chooses price list 1.
    void LoadCustomerDetailsIntoInvoice(qint32 CustomerID);
    // Empties the twelve customer boxes and nothing else.
    void ResetCustomerForm();

    // The one header save (InvoiceHeader.cpp): the controls read into a
    // header and saved by the editor (InvoiceEditor::SaveHeader), what it
    // refuses told. Returns whether the header was written. Database
    // failures reach the caller.
    bool UpdateInvoiceEdit();
    // A header save through `save` (SaveHeader, or an editor call that
    // saves the header with its change), told; what is shown is then stored.
    bool
    StoreHeader(const std::function<HeaderSaveResult(const InvoiceHeader&, const QString&)>& save);
    // The discount box read as the editor reads it; text it cannot read
    // becomes "0" in the box and counts as 0.
    double CheckedDiscount();

    void cmdNewInvoiceCustSearch_Click();
    void cmdNewInvoiceCustReset_Click();
    void cmdAddBarCodeItem_Click();
    void cmdAddOrderItem_Click();
    void cmdAddGroupItems_Click();
    void cmdEditOrderItem_Click();
    void cmdDeleteOrderItem_Click();
    void cmdCompleteInvoice_Click();
    void cmdPrintPickingList_Click();
    void cmdCancelInvoice_Click();
    void cmdCloseInvoice_Click();
    void cboPriceList_Click();

    // Invoice lines and totals (NewInvoiceLines.cpp). An add through the
    // editor, what it refuses told: false only when the item has too few
    // units in stock (left to the caller to tell); in every refusal nothing
    // is written.
    bool AddNewOrderItemToDB(qint32 ItemID, qint32 Quantity, double Discount, bool Warranty,
                             Currency Price);
    // What an add did shown: its message told, the lines redrawn in place;
    // false only for too few units in stock.
    bool ShowLineAdd(const LineAddResult& result);
    // The editor's lines redrawn in place after a change of them.
    void ShowLinesChanged();
    // The editor reads the lines again (a change made behind it), and they
    // are drawn.
    void RefreshNewInvoiceItemsList(int SelectRow, qint64 SelectID);
    void gNewInvoice_DblClick();
    void lblInvoiceDate_Change();
    void dtShippedDate_Change();

    // Each header field saves the invoice when it loses the focus.
    void txtFirstname_LostFocus();
    void txtLastname_LostFocus();
    void txtBusinessName_LostFocus();
    void txtAddress1_LostFocus();
    void txtAddress2_LostFocus();
    void txtCity_LostFocus();
    void txtState_LostFocus();
    void txtPostcode_LostFocus();
    void txtCountry_LostFocus();
    void txtPhone_LostFocus();
    void txtFax_LostFocus();
    void txtEmail_LostFocus();
    void txtNotes_LostFocus();
    void txtDiscount_LostFocus();
    void txtAmountPayed_LostFocus();
    void lblInvoiceNo_LostFocus();
    void cboPaymentMethod_LostFocus();
    void cboPriceList_LostFocus();
    void chkPaid_LostFocus();
    void chkWarrantyInvoice_LostFocus();
    void txtBarcode_GotFocus();
    void txtBarcode_LostFocus();

    // What the main window needs of the panel: the line grid (its column
    // widths are the user's), the customer's e-mail address for the mail
    // link, and the second tax shown or not.
    FlexGrid* LineGrid() const { return gNewInvoice; }
    QString CustomerEmail() const;
    void ShowSecondTax(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The instructions.
    QLabel* Label5 = nullptr;

    // Customer block: its text boxes are the header boxes (BoxOf).
    QLineEdit* txtDiscount = nullptr;
    VbComboBox* cboPriceList = nullptr;
    QPushButton* cmdNewInvoiceCustSearch = nullptr;
    QPushButton* cmdNewInvoiceCustReset = nullptr;
    QCheckBox* chkWarrantyInvoice = nullptr;

    // Invoice frame.
    QGroupBox* Frame1 = nullptr;
    NullableDatePicker* lblInvoiceDate = nullptr;
    NullableDatePicker* dtShippedDate = nullptr;

    // Bar-code strip, line grid and line buttons.
    QWidget* picBarcode = nullptr;
    QLineEdit* txtBarcode = nullptr;
    QPushButton* cmdAddBarCodeItem = nullptr;
    FlexGrid* gNewInvoice = nullptr;
    QWidget* picNewInvoiceBut1 = nullptr;
    QPushButton* cmdAddOrderItem = nullptr;
    QPushButton* cmdAddGroupItems = nullptr;
    QPushButton* cmdEditOrderItem = nullptr;
    QPushButton* cmdDeleteOrderItem = nullptr;

    // Payment strip.
    QWidget* picNewInvoiceBotBit = nullptr;
    VbComboBox* cboPaymentMethod = nullptr;
    QLineEdit* txtAmountPayed = nullptr;
    QCheckBox* chkPaid = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QLabel* lblSecondTax = nullptr;
    QLabel* lblTotal = nullptr;

    // Finishing buttons.
    QWidget* picNewInvoiceBotButts = nullptr;
    QPushButton* cmdCompleteInvoice = nullptr;
    QPushButton* cmdPrintPickingList = nullptr;
    QPushButton* cmdCancelInvoice = nullptr;
    QPushButton* cmdCloseInvoice = nullptr;

    // What the editor said of a change: its message, if any, told to the
    // user. Returns whether the change was written.
    bool Tell(const EditResult& result);
    // A header save's refusal of a box too long for its column: the box
    // takes the focus back so that the user can shorten it, and the message
    // is told once (the box the focus leaves for it saves too). A number
    // refused is shown again as the one the invoice keeps. Returns whether
    // the header was written.
    bool TellHeaderSave(const HeaderSaveResult& result);
    // Runs an editor call that saves the header with the header the
    // controls hold.
    HeaderSaveResult SaveHeaderWith(
        const std::function<HeaderSaveResult(const InvoiceHeader&, const QString&)>& save);
    // No invoice stands behind the panel (any more): the lines and totals
    // cleared and the editing controls off, so that nothing can be entered
    // for it until "New Invoice" succeeds (the editor's InvoiceGone).
    void ClearForNoInvoice();
    void SetInvoiceEditable(bool editable);
    // A press of the mouse put the focus in a command that stores the header
    // before anything else (the scan and the other line commands, Close,
    // Complete, Picking List, the line grid whose double-click edits a line).
    bool FocusGoneToStoringCommand() const;
    const QWidget* m_mouseFocused = nullptr;
    // The box of each of the header's texts, in the order of the editor's
    // HeaderTextFields, which names and captions them: the twelve customer
    // boxes (the first six down the left column, the rest down the right
    // one), then the invoice number's box in the invoice frame.
    std::array<QLineEdit*, 13> m_headerBoxes{};
    static constexpr int kCustomerBoxes = 12;
    void ShowCustomer(const std::optional<CustomerRecord>& customer);
    void DrawCustomer(const CustomerRecord& shown);
    // The box of a header field, and the name the user knows the post code
    // by (its caption, which the load step may set) (InvoiceHeader.cpp).
    QLineEdit* BoxOf(HeaderField field) const;
    QString PostCodeName() const;
    // The price lists, then the current invoice loaded or a new one made
    // (the editor's OpenAsked).
    void ShowInvoice();
    void OpenInvoice();
    // What the user typed stored before the invoice shown is left or opened
    // afresh (the editor's OnLeave) and before a line command: a header save
    // when the editor's header holds a change not stored. False when
    // the save refused: the panel is shown, with the text, to put it right.
    // Unless the user may stay (`mayStay`), what passes the checks is stored
    // without a word.
    bool StoreTyped(bool mayStay = true);
    // The header drawn as the editor holds it, and the user's changes of it
    // handed to the editor as they are made; set while code draws, whose
    // changes are the editor's already.
    void DrawHeader();
    void HandChangesToEditor();
    bool m_drawing = false;

    // Line entry (NewInvoiceLineEntry.cpp): the discount and warranty every
    // add of a single item uses (once the header save before it has passed),
    // and the line changes of the edit dialog.
    double LineDiscount();
    bool LineWarranty() const;
    void EditLine(qint64 lineId);

    // Finishing (InvoiceFinish.cpp): the printed invoice set up from the
    // layout, the style settings and the settings row, then previewed.
    void PrintInvoice();
    // Gives a report text box a data format; no format leaves it as it is.
    static void SetReportFieldFormat(ReportControl& textBox, const QString* format);

    // The editor's lines and totals drawn (NewInvoiceLines.cpp): the grid
    // refilled, or, after a line change, brought up to date in place; the
    // totals shown, or cleared and the user told when they are beyond the
    // money range.
    void DrawLines(int SelectRow, qint64 SelectID);
    // What the line grid's row of each line shows: the line it was written
    // from, in which locale. A row whose line is the same in the same locale
    // shows what a rewrite would, and is left alone by an update in place.
    struct DrawnLine {
        InvoiceLine line;
        quint64 locale = 0;
    };
    QHash<qint64, DrawnLine> m_drawnLines;

    // Code choosing the invoice's price list, by its place in the box (-1:
    // none) or by its id (a list the box does not hold leaves both as they
    // were): the box's Click tells the editor once (the emptied box, which
    // clicks nothing, tells it here), so that the two never differ. The
    // lines are not read for it: whoever chose the list draws them.
    void ChoosePriceList(int index);
    void ChoosePriceListByID(qint64 priceListId);
    // Set while code chooses the price list.
    bool m_choosingPriceList = false;

    MainShell& m_main;
    InvoiceEditor m_invoice;
    // A header save is telling the user of a box too long for its column, or
    // of a discount it cannot read.
    bool m_refusingTooLong = false;
};
