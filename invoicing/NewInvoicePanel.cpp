/*
 * Builds the new or edit invoice screen at fixed design positions in twips, wires its buttons and
 * inputs, and hands what the user changes to the invoice editor held in m_invoice. Code that fills
 * controls sets m_drawing, and the edit funnel drops every signal raised while it is set, so only
 * the user's changes reach the editor. Focus-loss handlers on header inputs save the header unless
 * a mouse press moved the focus into a storing command, which eventFilter records in
 * m_mouseFocused. The editor drives the panel through OpenAsked (ShowInvoice, then OpenInvoice,
 * then CreateNewInvoice or EditInvoice), InvoiceGone (ClearForNoInvoice) and the leave callback
 * (StoreTyped). Arrange re-derives the design layout from the panel size.
 */
#include "NewInvoicePanel.h"

#include "customers/frmResCustSearch.h"
#include "invoicing/core/InvoiceStore.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FormEvents.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/ListPanel.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace {

// The customer block: two columns of six caption and text box rows.
constexpr int kRowTop = 1380;
constexpr int kRowStep = 330;
constexpr int kCaptionDrop = 30; // a caption sits a little lower than its box
constexpr int kLeftCaption = 240;
// Each box starts 1260 twips right of its caption (1500 - 240 and 5460 - 4200), which leaves room
// for the 1215-twip caption.
constexpr int kLeftBox = 1500;
constexpr int kRightCaption = 4200;
constexpr int kRightBox = 5460;
constexpr int kCaptionWidth = 1215;
constexpr int kBoxWidth = 2535;

} // namespace

// The controls and handlers are built in a fixed order. The bar buttons must exist before the
// event filter is installed on them, and the editor's signals are connected last.
NewInvoicePanel::NewInvoicePanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    // The sizes given here are the design size. Arrange later moves and stretches the strips, the
    // grid and the totals from the panel's real width and height.
    SetUpPanel(this, QStringLiteral("picNewInvoice"), 0, -30, 12525, 8280);
    NewPanelTitle(this, main.Label1, 1, QStringLiteral("New Invoice"), 12525);
    Label5 = NewInstructions(this, QStringLiteral("Label5"),
                             QStringLiteral("Instructions -  Enter your customer's details and/or "
                                            "click Customer Search to locate an existing customer. "
                                            "Add your invoice items and then click Complete "
                                            "Invoice."),
                             240, 510, 12225, 495);
    NewArrayLabel(this, main.Label1, QStringLiteral("Label1"), 6,
                  QStringLiteral("Enter your customer's details:"), 240, 1050, 3000, 255)
        ->setFont(TitleFont());

    // Customer block, read down the left column and then down the right one.
    for (int i = 0; i < kCustomerBoxes; ++i) {
        // HeaderTextFields() gives each row's box name, caption and field. The customer rows come
        // first, and the row at index kCustomerBoxes is the invoice number, used below.
        const HeaderTextField& row = HeaderTextFields()[size_t(i)];
        const bool left = i < kCustomerBoxes / 2;
        // Indices in the first half go down the left column, and the rest restart at kRowTop in
        // the right one. With six rows per column, index 8 goes right at 1380 + (8 % 6) * 330 =
        // 2040.
        const int top = kRowTop + (i % (kCustomerBoxes / 2)) * kRowStep;
        const int captionLeft = left ? kLeftCaption : kRightCaption;
        // Binding by reference writes the new box straight into m_headerBoxes. DrawCustomer and
        // ResetCustomerForm index that array in the same order as HeaderTextFields().
        QLineEdit*& box = m_headerBoxes[size_t(i)];
        box = NewTextBox(this, QString::fromUtf8(row.box), left ? kLeftBox : kRightBox, top,
                         kBoxWidth);
        const QString caption = QString::fromUtf8(row.caption);
        const int captionTop = top + kCaptionDrop;
        // Only the post-code caption is registered in the shell's lblPostCode array, at index 0.
        // The other captions are plain labels with no name.
        if (row.field == HeaderField::PostCode)
            NewArrayLabel(this, m_main.lblPostCode, QStringLiteral("lblPostCode"), 0, caption,
                          captionLeft, captionTop, kCaptionWidth, 255, box);
        else
            NewLabel(this, QString(), caption, captionLeft, captionTop, kCaptionWidth, 255, box);
    }

    // The two customer buttons sit one row below the sixth row: 1380 + 6 * 330 - 15 = 3345.
    const int buttonsTop = kRowTop + 6 * kRowStep - 15;
    cmdNewInvoiceCustSearch =
        NewButton(this, QStringLiteral("cmdNewInvoiceCustSearch"),
                  QStringLiteral("Customer &Search"), kLeftBox, buttonsTop, 1695, 315);
    // The reset button sits 1800 twips right of the search button, so at 1695 wide there is a
    // 105-twip gap between them.
    cmdNewInvoiceCustReset =
        NewButton(this, QStringLiteral("cmdNewInvoiceCustReset"), QStringLiteral("&Reset Customer"),
                  kLeftBox + 1800, buttonsTop, 1695, 315);

    // Invoice frame at the top right.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Move(Frame1, 8280, 1020, 4005, 1395);
    // A text box despite its name.
    const HeaderTextField& number = HeaderTextFields()[kCustomerBoxes];
    // The number box goes one past the customer boxes in m_headerBoxes. The loops bounded by
    // kCustomerBoxes (DrawCustomer, ResetCustomerForm) therefore never touch it.
    QLineEdit* lblInvoiceNo = m_headerBoxes[kCustomerBoxes] =
        NewTextBox(Frame1, QString::fromUtf8(number.box), 1440, 300, 2400);
    NewLabel(Frame1, QString(), QString::fromUtf8(number.caption), 150, 330, 1200, 255,
             lblInvoiceNo);
    lblInvoiceDate = new NullableDatePicker(Frame1);
    lblInvoiceDate->setObjectName(QStringLiteral("lblInvoiceDate"));
    // Only the invoice date turns the picker's check box off. The shipped date's picker is left at
    // its default, and its check box's toggles are also handed to the editor.
    lblInvoiceDate->setCheckBox(false);
    Move(lblInvoiceDate, 1440, 660, 2400, 315);
    NewLabel(Frame1, QString(), QStringLiteral("Invoice Date:"), 150, 690, 1200, 255,
             lblInvoiceDate);
    dtShippedDate = new NullableDatePicker(Frame1);
    dtShippedDate->setObjectName(QStringLiteral("dtShippedDate"));
    Move(dtShippedDate, 1440, 1020, 2400, 315);
    NewLabel(Frame1, QString(), QStringLiteral("Shipped Date:"), 150, 1050, 1200, 255,
             dtShippedDate);

    txtDiscount = NewTextBox(this, QStringLiteral("txtDiscount"), 9420, 2520, 735);
    NewLabel(this, QString(), QStringLiteral("Discount:"), 8280, 2550, 1080, 255, txtDiscount);
    NewLabel(this, QString(), QStringLiteral("%"), 10200, 2550, 240, 255);
    cboPriceList = NewComboBox(this, QStringLiteral("cboPriceList"), 9420, 2880, 2865);
    NewLabel(this, QString(), QStringLiteral("Price List:"), 8280, 2910, 1080, 255, cboPriceList);
    chkWarrantyInvoice = NewCheckBox(this, QStringLiteral("chkWarrantyInvoice"),
                                     QStringLiteral("Warranty Invoice"), 9420, 3300, 2000, 285);

    // Bar-code strip above the line grid.
    picBarcode = NewBox(this, QStringLiteral("picBarcode"), 4800, 3705, 6030, 405);
    txtBarcode = NewTextBox(picBarcode, QStringLiteral("txtBarcode"), 960, 60, 3135);
    NewLabel(picBarcode, QString(), QStringLiteral("Bar Code:"), 0, 75, 900, 255, txtBarcode);
    cmdAddBarCodeItem =
        NewButton(picBarcode, QStringLiteral("cmdAddBarCodeItem"),
                  QStringLiteral("Add From Bar Code"), 4215, 0, kBarButtonWidth, kBarButtonHeight);

    gNewInvoice = NewGrid(this, QStringLiteral("gNewInvoice"), 240, 4140, 10590, 1840);
    // This is element 1 of the shell's Label6 array. The payments caption below takes element 0.
    NewArrayLabel(this, main.Label6, QStringLiteral("Label6"), 1, QStringLiteral("Items Ordered:"),
                  240, 3870, 1500, 240, gNewInvoice);

    // Line buttons, stacked to the right of the grid.
    picNewInvoiceBut1 = NewBox(this, QStringLiteral("picNewInvoiceBut1"), 10830, 4140, 1695, 1800);
    // Each entry holds a reference to its member pointer. Assigning b.button through the const
    // element in the loop therefore fills the member itself.
    const BarButton lineButtons[] = {
        {cmdAddOrderItem, "cmdAddOrderItem", "Add Order Item"},
        {cmdAddGroupItems, "cmdAddGroupItems", "Add Group Items"},
        {cmdEditOrderItem, "cmdEditOrderItem", "Edit Order Item"},
        {cmdDeleteOrderItem, "cmdDeleteOrderItem", "Delete Order Item"},
    };
    int buttonTop = 0;
    for (const BarButton& b : lineButtons) {
        b.button = NewButton(picNewInvoiceBut1, QString::fromUtf8(b.name),
                             QString::fromUtf8(b.caption), 60, buttonTop, 1575, kBarButtonHeight);
        // Buttons are 465 twips apart, so the four start at 0, 465, 930 and 1395 inside the
        // 1800-high strip.
        buttonTop += 465;
    }

    // Payment strip under the grid; the layout keeps the totals at its right edge.
    picNewInvoiceBotBit =
        NewBox(this, QStringLiteral("picNewInvoiceBotBit"), 240, 5980, 10525, 1095);
    NewArrayLabel(picNewInvoiceBotBit, main.Label6, QStringLiteral("Label6"), 0,
                  QStringLiteral("Customer Payments:"), 0, 30, 3300, 255);
    cboPaymentMethod =
        NewComboBox(picNewInvoiceBotBit, QStringLiteral("cboPaymentMethod"), 1320, 330, 2100);
    NewLabel(picNewInvoiceBotBit, QString(), QStringLiteral("Payment Method:"), 0, 360, 1275, 255,
             cboPaymentMethod);
    txtAmountPayed =
        NewTextBox(picNewInvoiceBotBit, QStringLiteral("txtAmountPayed"), 1320, 690, 1020);
    NewLabel(picNewInvoiceBotBit, QString(), QStringLiteral("Amount Payed:"), 0, 720, 1275, 255,
             txtAmountPayed);
    chkPaid = NewCheckBox(picNewInvoiceBotBit, QStringLiteral("chkPaid"),
                          QStringLiteral("Paid in full"), 2400, 690, 1080, 285);

    txtNotes = new QPlainTextEdit(picNewInvoiceBotBit);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setTabChangesFocus(true);
    Move(txtNotes, 3540, 300, 4325, 735);
    NewArrayLabel(picNewInvoiceBotBit, main.Label1, QStringLiteral("Label1"), 12,
                  QStringLiteral("Invoice Notes:"), 3540, 30, 1500, 255, txtNotes)
        ->setFont(TitleFont());

    // The totals: a right-aligned figure with its right-aligned caption before it.
    auto newTotal = [this, &main](const QString& name, int top, int captionIndex,
                                  const QString& caption) {
        // The figure starts at 9170. Its caption spans 7915 to 9130, so the caption ends 40 twips
        // before the figure, the same gap Arrange keeps.
        QLabel* figure = NewLabel(picNewInvoiceBotBit, name, QString(), 9170, top, 1035, 255);
        figure->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Wide enough for the second tax's delivered name ("2nd Sales Tax:").
        NewArrayLabel(picNewInvoiceBotBit, main.lblLabels, QStringLiteral("lblLabels"),
                      captionIndex, caption, 7915, top, 1215, 255)
            ->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return figure;
    };
    lblSecondTax =
        newTotal(QStringLiteral("lblSecondTax"), 360, 26, QStringLiteral("Secondary Tax:"));
    lblTotal = newTotal(QStringLiteral("lblTotal"), 720, 14, QStringLiteral("Total:"));

    // Finishing buttons, left to right.
    picNewInvoiceBotButts =
        NewButtonBar(this, QStringLiteral("picNewInvoiceBotButts"), 240, 7075, 7485, 405,
                     {{cmdCompleteInvoice, "cmdCompleteInvoice", "Complete Invoice"},
                      {cmdPrintPickingList, "cmdPrintPickingList", "Picking List"},
                      {cmdCancelInvoice, "cmdCancelInvoice", "Cancel Invoice"},
                      {cmdCloseInvoice, "cmdCloseInvoice", "Close"}});

    using Handler = void (NewInvoicePanel::*)();
    // Each click runs the member handler through the pointer captured in the lambda, so one helper
    // serves every button.
    auto onClick = [this](QPushButton* button, Handler handler) {
        ConnectHandler(button, &QPushButton::clicked, this,
                       [this, handler] { (this->*handler)(); });
    };
    onClick(cmdNewInvoiceCustSearch, &NewInvoicePanel::cmdNewInvoiceCustSearch_Click);
    onClick(cmdNewInvoiceCustReset, &NewInvoicePanel::cmdNewInvoiceCustReset_Click);
    onClick(cmdAddBarCodeItem, &NewInvoicePanel::cmdAddBarCodeItem_Click);
    onClick(cmdAddOrderItem, &NewInvoicePanel::cmdAddOrderItem_Click);
    onClick(cmdAddGroupItems, &NewInvoicePanel::cmdAddGroupItems_Click);
    onClick(cmdEditOrderItem, &NewInvoicePanel::cmdEditOrderItem_Click);
    onClick(cmdDeleteOrderItem, &NewInvoicePanel::cmdDeleteOrderItem_Click);
    onClick(cmdCompleteInvoice, &NewInvoicePanel::cmdCompleteInvoice_Click);
    onClick(cmdPrintPickingList, &NewInvoicePanel::cmdPrintPickingList_Click);
    onClick(cmdCancelInvoice, &NewInvoicePanel::cmdCancelInvoice_Click);
    onClick(cmdCloseInvoice, &NewInvoicePanel::cmdCloseInvoice_Click);
    ConnectHandler(cboPriceList, &VbComboBox::Click, this, [this] { cboPriceList_Click(); });
    ConnectHandler(gNewInvoice, &FlexGrid::DblClick, this, [this] { gNewInvoice_DblClick(); });
    ConnectHandler(lblInvoiceDate, &NullableDatePicker::Change, this,
                   [this] { lblInvoiceDate_Change(); });
    ConnectHandler(dtShippedDate, &NullableDatePicker::Change, this,
                   [this] { dtShippedDate_Change(); });

    FormEvents& events = main.Events();
    auto onLostFocus = [this, &events](QWidget* control, Handler handler) {
        // Used for inputs that are not header fields: their handler runs whatever took the focus.
        events.OnLostFocus(control, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    };
    // A header field left for a command that stores the header first saves
    // nothing itself: the command's save is the one, told once if refused.
    auto onHeaderLostFocus = [this, &events](QWidget* control, Handler handler) {
        events.OnLostFocus(control, [this, handler] {
            RunHandler([&] {
                // A header box left for a command the mouse pressed skips its own save, so a
                // refused header is reported once, by the command.
                if (!FocusGoneToStoringCommand())
                    (this->*handler)();
            });
        });
    };
    // These are the commands whose mouse focus suppresses header saves. The customer buttons and
    // Cancel Invoice are absent, so leaving a header box for them still runs the box's own save.
    for (QWidget* command :
         std::initializer_list<QWidget*>{cmdAddBarCodeItem, cmdAddOrderItem, cmdAddGroupItems,
                                         cmdEditOrderItem, cmdDeleteOrderItem, cmdCompleteInvoice,
                                         cmdPrintPickingList, cmdCloseInvoice, gNewInvoice})
        command->installEventFilter(this);
    // Live edits go to the editor through HandChangesToEditor. The focus-loss handlers below are
    // connected in addition.
    HandChangesToEditor();
    onHeaderLostFocus(BoxOf(HeaderField::FirstName), &NewInvoicePanel::txtFirstname_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::LastName), &NewInvoicePanel::txtLastname_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::BusinessName),
                      &NewInvoicePanel::txtBusinessName_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::Address1), &NewInvoicePanel::txtAddress1_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::Address2), &NewInvoicePanel::txtAddress2_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::City), &NewInvoicePanel::txtCity_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::State), &NewInvoicePanel::txtState_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::PostCode), &NewInvoicePanel::txtPostcode_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::Country), &NewInvoicePanel::txtCountry_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::Phone), &NewInvoicePanel::txtPhone_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::Fax), &NewInvoicePanel::txtFax_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::Email), &NewInvoicePanel::txtEmail_LostFocus);
    onHeaderLostFocus(txtNotes, &NewInvoicePanel::txtNotes_LostFocus);
    onHeaderLostFocus(txtDiscount, &NewInvoicePanel::txtDiscount_LostFocus);
    // The amount paid is left out of the header guard: its handler runs even when a storing
    // command was clicked.
    onLostFocus(txtAmountPayed, &NewInvoicePanel::txtAmountPayed_LostFocus);
    onHeaderLostFocus(BoxOf(HeaderField::InvoiceNo), &NewInvoicePanel::lblInvoiceNo_LostFocus);
    onHeaderLostFocus(cboPaymentMethod, &NewInvoicePanel::cboPaymentMethod_LostFocus);
    onHeaderLostFocus(cboPriceList, &NewInvoicePanel::cboPriceList_LostFocus);
    onHeaderLostFocus(chkPaid, &NewInvoicePanel::chkPaid_LostFocus);
    onHeaderLostFocus(chkWarrantyInvoice, &NewInvoicePanel::chkWarrantyInvoice_LostFocus);
    // The bar code box's focus handlers run without the header guard.
    onLostFocus(txtBarcode, &NewInvoicePanel::txtBarcode_LostFocus);
    events.OnGotFocus(txtBarcode, [this] { RunHandler([this] { txtBarcode_GotFocus(); }); });

    // The editor asks for its invoice to be shown when another window opens
    // one, and says when its invoice went away.
    ConnectHandler(&m_invoice, &InvoiceEditor::OpenAsked, this, [this] { ShowInvoice(); });
    ConnectHandler(&m_invoice, &InvoiceEditor::InvoiceGone, this, [this] { ClearForNoInvoice(); });
    // The editor asks this before leaving the invoice. A false return keeps it on the invoice, and
    // mayStay false means the leave cannot be refused.
    m_invoice.OnLeave([this](bool mayStay) { return StoreTyped(mayStay); });
}

// Connects every header input to the editor through one funnel. Each connection sends its value
// whenever the control's change signal fires outside drawing.
void NewInvoicePanel::HandChangesToEditor() {
    // What code draws is the editor's already; only the user's changes go over.
    // A change that leaves the header as it is (a value set again) is none.
    auto edit = [this](const std::function<void(InvoiceHeader&)>& change) {
        // m_drawing is set (via QScopedValueRollback) while DrawHeader, DrawCustomer and
        // CreateNewInvoice fill controls, so the signals those fills raise send nothing.
        if (m_drawing)
            return;
        // The change is first tried on a copy of the editor's header. Edit is then called with the
        // same change only if the copy now differs, so it applies to the editor's own header.
        InvoiceHeader changed = m_invoice.Header();
        change(changed);
        if (!(changed == m_invoice.Header()))
            m_invoice.Edit(change);
    };
    // There is one connection per row of HeaderTextFields(), the invoice number's included, since
    // the number box is reached through BoxOf like the rest.
    for (const HeaderTextField& row : HeaderTextFields())
        connect(BoxOf(row.field), &QLineEdit::textChanged, this,
                [edit, field = row.field](const QString& text) {
                    edit([&](InvoiceHeader& header) {
                        // HeaderText returns a reference into the header, so assigning the box's
                        // text changes the copy, or the editor's header when Edit replays it.
                        HeaderText(header, HeaderTextOf(field)) = text;
                    });
                });
    // The discount as typed: the editor reads it (and refuses it).
    connect(txtDiscount, &QLineEdit::textChanged, this, [edit](const QString& text) {
        // The text goes over unparsed, wrapped in a Variant, so a value such as "abc" still
        // reaches the editor to be judged there.
        edit([&](InvoiceHeader& header) { header.customer.discount = Variant(text); });
    });
    connect(txtNotes, &QPlainTextEdit::textChanged, this, [this, edit] {
        edit([&](InvoiceHeader& header) { header.notes = txtNotes->toPlainText(); });
    });
    connect(cboPaymentMethod, &QComboBox::currentIndexChanged, this, [this, edit] {
        edit([&](InvoiceHeader& header) { header.paymentMethod = cboPaymentMethod->Text(); });
    });
    connect(chkPaid, &QCheckBox::toggled, this,
            [edit](bool checked) { edit([&](InvoiceHeader& header) { header.paid = checked; }); });
    connect(chkWarrantyInvoice, &QCheckBox::toggled, this, [edit](bool checked) {
        edit([&](InvoiceHeader& header) { header.warranty = checked; });
    });
    // Each picker is paired with the header date it feeds, as a pointer to member, so one loop
    // wires both.
    const std::pair<NullableDatePicker*, Variant InvoiceHeader::*> dates[] = {
        {lblInvoiceDate, &InvoiceHeader::submittedDate},
        {dtShippedDate, &InvoiceHeader::shippedDate}};
    for (const auto& [picker, date] : dates) {
        auto handOver = [edit, picker, date] {
            edit([&](InvoiceHeader& header) { header.*date = picker->Value(); });
        };
        // Both the date and the picker's check box hand over picker->Value(), so clearing the
        // check box sends the picker's empty value as well.
        connect(picker->dateEdit(), &QDateTimeEdit::dateChanged, this, handOver);
        connect(picker->checkBoxWidget(), &QCheckBox::toggled, this, handOver);
    }
}

// Tells whether the focus is now in the command, or a child of it, that a mouse press last put the
// focus into. For example, clicking Complete Invoice sets m_mouseFocused to that button, and the
// header box's handler then sees focus == m_mouseFocused and skips its save. Reaching the button
// by Tab leaves m_mouseFocused null, so the save runs. The result depends on the command's FocusIn
// having reached eventFilter before the focus-loss handler asks.
bool NewInvoicePanel::FocusGoneToStoringCommand() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && m_mouseFocused &&
           (focus == m_mouseFocused || m_mouseFocused->isAncestorOf(focus));
}

// Watches only the widgets given installEventFilter in the constructor. Any FocusIn among them
// overwrites m_mouseFocused, so it names at most the last command entered.
bool NewInvoicePanel::eventFilter(QObject* watched, QEvent* event) {
    // Which command a press of the mouse put the focus in; any other way
    // into it (Tab, code) counts as none.
    if (event->type() == QEvent::FocusIn)
        m_mouseFocused = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason
                             ? qobject_cast<QWidget*>(watched)
                             : nullptr;
    // The event always continues to its widget. The filter only records and never consumes.
    return QWidget::eventFilter(watched, event);
}

// --- Opening the panel ----------------------------------------------------------

bool NewInvoicePanel::Tell(const EditResult& result) {
    // Shows the editor's message, if there is one, as a critical box, then reports whether the
    // operation wrote.
    if (!result.message.isEmpty())
        MsgBox(result.message, vbOKOnly + vbCritical);
    return result.Written();
}

// Leaves the panel with only the grid's first row, zero totals and every input disabled.
void NewInvoicePanel::ClearForNoInvoice() {
    // The box the focus leaves as the controls go off saves nothing.
    m_main.Events().FillControls([this] {
        gNewInvoice->setRows(1);
        const QString zero = FormatCurrency(Variant(Currency()));
        lblTotal->setText(zero);
        lblSecondTax->setText(zero);
        SetInvoiceEditable(false);
    });
}

// Only direct children are walked, so controls inside the frame and the strips are enabled or
// disabled through their container. Direct-child labels stay enabled.
void NewInvoicePanel::SetInvoiceEditable(bool editable) {
    // Every input of the panel; the captions stay readable.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel*>(child))
            child->setEnabled(editable);
}

void NewInvoicePanel::mnuReservationAdd_Click() {
    // The editor decides whether to reopen its current invoice or start a new one.
    m_invoice.OpenCurrentOrNew();
}

// Returns whether the editor may leave the invoice. True when there is no invoice or nothing
// typed, or when the typed header was stored.
bool NewInvoicePanel::StoreTyped(bool mayStay) {
    if (!m_invoice.HasInvoice() || !m_invoice.HeaderTyped())
        return true;
    if (!mayStay) {
        // Nobody is left to tell: what passes the checks is stored.
        SaveHeaderWith([this](const InvoiceHeader& header, const QString& postCodeName) {
            // SavePassing stores whatever of the header passes the checks, and the result is
            // ignored because the leave goes ahead anyway.
            return m_invoice.SavePassing(header, postCodeName);
        });
        return true;
    }
    // UpdateInvoiceEdit stores the header and returns false when it refused, in which case the
    // panel is brought back into view.
    if (UpdateInvoiceEdit())
        return true;
    // Refused and told: the user stays on the invoice, with the text, to put it right.
    ShowPanel(PanelId::NewInvoice);
    return false;
}

// Brings the panel forward before filling it, so the fill happens on a visible panel.
void NewInvoicePanel::ShowInvoice() {
    ShowPanel(PanelId::NewInvoice);
    try {
        // Filling the panel saves nothing: the box the focus was in before
        // has had what was typed into it stored (StoreTyped).
        m_main.Events().FillControls([this] { OpenInvoice(); });
    } catch (...) {
        // A start that failed half-way leaves no invoice to write lines for.
        m_invoice.LetGo();
        ClearForNoInvoice();
        throw;
    }
}

// Rebuilds the price lists, then the title and contents for either a new invoice or a stored one.
void NewInvoicePanel::OpenInvoice() {
    // Emptied, the box chooses no list.
    m_invoice.ChangePriceList(-1);
    cboPriceList->Clear();
    for (const auto& [id, name] : ReadPriceLists()) {
        cboPriceList->AddItem(name);
        // The list's id goes into the item's data, so an item can later be matched by id rather
        // than by name.
        cboPriceList->setItemData(cboPriceList->NewIndex(), id);
    }
    // Choosing the first list titles the price column and refreshes the lines.
    if (cboPriceList->ListCount() > 0)
        ChoosePriceList(0);

    // New and edit differ only in the panel title and which of CreateNewInvoice and EditInvoice
    // runs.
    if (m_invoice.OpensNew()) {
        m_main.PanelTitle(PanelId::NewInvoice)->setText(QStringLiteral("New Invoice"));
        CreateNewInvoice();
    } else {
        m_main.PanelTitle(PanelId::NewInvoice)->setText(QStringLiteral("Edit Invoice"));
        EditInvoice();
    }
}

// Starts a new invoice and shows its header, number and creation moment. On a refused number it
// warns and returns early, leaving the totals, the grid and the enabled state as they were.
void NewInvoicePanel::CreateNewInvoice() {
    {
        // A new invoice is paid by the first of the methods until the user chooses.
        const QScopedValueRollback drawing(m_drawing, true);
        if (cboPaymentMethod->ListCount() > 0)
            cboPaymentMethod->setListIndex(0);
    }
    // The current time is passed through NewInvoiceMoment, and the same value is both given to
    // CreateNew and shown in the date picker.
    const QDateTime created = InvoiceEditor::NewInvoiceMoment(QDateTime::currentDateTime());
    // Without the counter's row nothing is written at all.
    const NewInvoice invoice = m_invoice.CreateNew(created, cboPaymentMethod->Text());
    // The new invoice's header as the editor holds it (without a number
    // given, the one it would have had).
    DrawHeader();
    {
        const QScopedValueRollback drawing(m_drawing, true);
        // The number is written after DrawHeader, so the number CreateNew returned is what the box
        // shows.
        BoxOf(HeaderField::InvoiceNo)->setText(invoice.number);
        lblInvoiceDate->setValue(Variant(created));
    }
    if (invoice.refused != NumberRefusal::None) {
        MsgBox(NumberRefusalMessage(invoice.refused), vbExclamation);
        return;
    }

    const QString zero = FormatCurrency(Variant(Currency()));
    lblTotal->setText(zero);
    lblSecondTax->setText(zero);

    // The grid is cut back to its single first row, with a selection spanning that row's columns.
    gNewInvoice->setRows(1);
    gNewInvoice->setRow(0);
    gNewInvoice->setCol(0);
    gNewInvoice->setColSel(gNewInvoice->Cols() - 1);

    SetInvoiceEditable(true);
    BoxOf(HeaderField::FirstName)->setFocus();
}

void NewInvoicePanel::EditInvoice() {
    StoredInvoiceHeader stored;
    // Tell has already reported the failure, so a load that wrote nothing leaves the panel as it
    // was.
    if (!Tell(m_invoice.Load(&stored)))
        return;
    DrawHeader();
    // The lines as the editor read them when it opened the invoice.
    DrawLines(1, 0);
    SetInvoiceEditable(true);
    BoxOf(HeaderField::FirstName)->setFocus();
}

// Copies the editor's header into the controls, all under m_drawing so none of it returns as an
// edit.
void NewInvoicePanel::DrawHeader() {
    const QScopedValueRollback drawing(m_drawing, true);
    const InvoiceHeader& header = m_invoice.Header();
    DrawCustomer(header.customer);
    chkWarrantyInvoice->setChecked(header.warranty);
    // The amount paid is not part of the header, so each draw empties it.
    txtAmountPayed->clear();
    txtNotes->setPlainText(header.notes);
    SelectComboByText(*cboPaymentMethod, header.paymentMethod);
    BoxOf(HeaderField::InvoiceNo)->setText(header.invoiceNo);

    lblInvoiceDate->ShowShortDates();
    // A null submitted date leaves the picker's current value. The shipped date is set even when
    // null.
    if (!header.submittedDate.isNull())
        lblInvoiceDate->setValue(header.submittedDate);

    dtShippedDate->ShowShortDates();
    dtShippedDate->setValue(header.shippedDate);
    chkPaid->setChecked(header.paid);
}

// Reads the customer by id and draws it through ShowCustomer.
void NewInvoicePanel::LoadCustomerDetailsIntoInvoice(qint32 CustomerID) {
    ShowCustomer(ReadCustomer(CustomerID));
}

// The record from ShownCustomer goes to the editor first through Edit, then into the boxes under
// m_drawing, so the boxes do not hand it over a second time.
void NewInvoicePanel::ShowCustomer(const std::optional<CustomerRecord>& customer) {
    // The customer becomes the header's, as the user's pick would.
    const CustomerRecord shown = InvoiceEditor::ShownCustomer(customer);
    m_invoice.Edit([&](InvoiceHeader& header) { header.customer = shown; });
    DrawCustomer(shown);
}

void NewInvoicePanel::DrawCustomer(const CustomerRecord& shown) {
    const QScopedValueRollback drawing(m_drawing, true);
    for (int i = 0; i < kCustomerBoxes; ++i)
        m_headerBoxes[size_t(i)]->setText(shown.*HeaderTextFields()[size_t(i)].customerText);
    txtDiscount->setText(shown.discount.toString());
    // The price list changes only when the record carries a non-null list id. Otherwise the
    // current choice stays.
    if (shown.priceListId && !shown.priceListId->isNull())
        ChoosePriceListByID(shown.priceListId->toLong());
}

// The clears run outside m_drawing, so each box that held text raises textChanged and its emptied
// value goes to the editor.
void NewInvoicePanel::ResetCustomerForm() {
    for (int i = 0; i < kCustomerBoxes; ++i)
        m_headerBoxes[size_t(i)]->clear();
}

void NewInvoicePanel::cmdNewInvoiceCustSearch_Click() {
    std::optional<qint64> chosen;
    {
        // The search runs before the dialog is shown, so a search that finds
        // nobody says so before the dialog appears.
        frmResCustSearch search(m_main.Window());
        search.txtFirstname->setText(BoxOf(HeaderField::FirstName)->text());
        search.txtLastname->setText(BoxOf(HeaderField::LastName)->text());
        // The dialog's names are filled from the header boxes before it lists customers.
        search.RefreshCustomerScreen(1, 0);
        ShowModal(&search);
        chosen = search.ChosenCustomer();
    }
    // A closed dialog without a choice changes nothing.
    if (!chosen)
        return;
    const qint32 customerId = static_cast<qint32>(*chosen);
    // The picked customer is drawn and put into the header before the header is stored with it.
    ShowCustomer(ReadCustomer(customerId));
    // ChooseCustomer gets the id together with the header, which now holds the picked customer.
    StoreHeader([&](const InvoiceHeader& header, const QString& postCodeName) {
        return m_invoice.ChooseCustomer(customerId, header, postCodeName);
    });
}

void NewInvoicePanel::cmdNewInvoiceCustReset_Click() {
    // The clear happens only after a Yes answer.
    if (MsgBox(QStringLiteral("Clear customer details?"), vbYesNo) != vbYes)
        return;
    // The next header save inserts a new customer from whatever the boxes then
    // hold; the previous customer's row stays as it was.
    ResetCustomerForm();
    m_invoice.ResetCustomer();
}

// Fits the panel into W by H - T. The steps run in order because later ones read what earlier ones
// set. At the design size of 12525 by 8280 they reproduce the constructor's layout. The bottom
// buttons go to 8280 - 405 - 800 = 7075, the payment strip to 7075 - 1095 = 5980, and the grid's
// height becomes 8280 - 4140 - 1095 - 405 - 800 = 1840.
void NewInvoicePanel::Arrange(int W, int H, int T) {
    NewInvoicePanel* const ni = this;
    Assign([&] { SetWidth(ni, W); });
    Assign([&] { SetHeight(ni, H - T); });
    Assign([&] {
        SetHeight(ni->gNewInvoice, Height(ni) - Top(ni->gNewInvoice) -
                                       Height(ni->picNewInvoiceBotBit) -
                                       Height(ni->picNewInvoiceBotButts) - 800);
    });
    Assign([&] {
        SetTop(ni->picNewInvoiceBotButts, Height(ni) - Height(ni->picNewInvoiceBotButts) - 800);
    });
    Assign([&] {
        SetTop(ni->picNewInvoiceBotBit,
               Top(ni->picNewInvoiceBotButts) - Height(ni->picNewInvoiceBotBit));
    });
    // At width 12525 with left 0, the payment strip becomes 10525 wide, and lblTotal then lands at
    // 10525 - 1035 - 320 = 9170.
    Assign([&] { SetWidth(ni->picNewInvoiceBotBit, Width(ni) - Left(ni) - 2000); });
    Assign(
        [&] { SetLeft(ni->lblTotal, Width(ni->picNewInvoiceBotBit) - Width(ni->lblTotal) - 320); });
    Assign([&] { SetLeft(ni->lblSecondTax, Left(ni->lblTotal)); });
    Assign([&] {
        // The caption ends 40 twips before the figure, for example 9170 - 1215 - 40 = 7915.
        SetLeft(m_main.TotalCaption(), Left(ni->lblTotal) - Width(m_main.TotalCaption()) - 40);
    });
    Assign([&] { SetLeft(m_main.SecondTaxCaption(), Left(m_main.TotalCaption())); });
    Assign([&] {
        // The notes end before the second tax's name, which the user chooses,
        // as long as they keep half their design width.
        QLabel* tax = m_main.SecondTaxCaption();
        // At the design layout this gives 7915 - 3540 - 50 = 4325. With the second tax shown and
        // its name measuring 1500 twips, the limit is 9170 - 40 - 1500 - 3540 - 50 = 4040, so the
        // notes shrink to 4040. They never go below 2162.
        int width = Left(m_main.TotalCaption()) - Left(ni->txtNotes) - 50;
        if (ni->lblSecondTax->isVisibleTo(ni))
            width = std::min(
                width,
                std::max(Left(ni->lblSecondTax) - 40 -
                             PixelsToTwips(tax->fontMetrics().horizontalAdvance(tax->text())) -
                             Left(ni->txtNotes) - 50,
                         4325 / 2));
        SetWidth(ni->txtNotes, width);
    });
    // The line buttons hug the right edge: 12525 - 1695 = 10830. The grid then takes the rest:
    // 12525 - 1695 - 240 = 10590.
    Assign([&] { SetLeft(ni->picNewInvoiceBut1, Width(ni) - Width(ni->picNewInvoiceBut1)); });
    Assign([&] {
        SetWidth(ni->gNewInvoice, Width(ni) - Width(ni->picNewInvoiceBut1) - Left(ni->gNewInvoice));
    });
    Assign([&] { SetWidth(m_main.PanelTitle(PanelId::NewInvoice), Width(ni)); });
    Assign([&] { SetWidth(ni->Label5, Width(ni) - 300); });
}

QString NewInvoicePanel::CustomerEmail() const {
    // Reads the box as it stands, not the editor's header.
    return BoxOf(HeaderField::Email)->text();
}

void NewInvoicePanel::ShowSecondTax(bool shown) {
    // Arrange checks this visibility when sizing the notes.
    lblSecondTax->setVisible(shown);
}

void NewInvoicePanel::StretchColumns() {
    // Column 2 is the Name column set up in SetGridHeaders.
    StretchColumn(gNewInvoice, 2, 350);
}

void NewInvoicePanel::SetGridHeaders() {
    // Six columns, each with its title, alignment and width in twips.
    WriteGridHeaders(*gNewInvoice,
                     {{"Qty", kTitleCentre, 500},
                      {"Number", kTitleLeft, 1200},
                      {"Name", kTitleLeft, 1600},
                      {"Sale Price", kTitleRight, 1200},
                      {"Tax Rate", kTitleLeft, 1600},
                      {"Sub-Total", kTitleRight, 1100}},
                     2, 100);
}

void NewInvoicePanel::FillPaymentMethods() {
    // The methods are added after any items already in the box. The first, "N/A", is the one
    // CreateNewInvoice chooses for a new invoice.
    for (const char* method :
         {"N/A", "Check", "Cash", "Credit Card", "Bank Transfer", "Charge to Account"})
        cboPaymentMethod->AddItem(QString::fromUtf8(method));
}
