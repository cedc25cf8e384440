#include "NewInvoicePanel.h"

#include "app/frmMain.h"
#include "platform/DesignControls.h"
#include "platform/ErrorGuard.h"
#include "platform/FlexGrid.h"
#include "platform/NullableDatePicker.h"
#include "platform/Twips.h"
#include "platform/VbComboBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The customer block: two columns of six caption and text box rows.
constexpr int kRowTop = 1380;
constexpr int kRowStep = 330;
constexpr int kCaptionDrop = 30; // a caption sits a little lower than its box
constexpr int kLeftCaption = 240;
constexpr int kLeftBox = 1500;
constexpr int kRightCaption = 4200;
constexpr int kRightBox = 5460;
constexpr int kCaptionWidth = 1215;
constexpr int kBoxWidth = 2535;

} // namespace

NewInvoicePanel::NewInvoicePanel(frmMain& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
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
    struct Row {
        QLineEdit*& box;
        const char* name;
        const char* caption;
    };
    const Row leftRows[] = {
        {txtFirstname, "txtFirstname", "First Name:"},
        {txtLastname, "txtLastname", "Last Name:"},
        {txtBusinessName, "txtBusinessName", "Business Name:"},
        {txtAddress1, "txtAddress1", "Address:"},
        {txtAddress2, "txtAddress2", "Address:"},
        {txtCity, "txtCity", "City:"},
    };
    const Row rightRows[] = {
        {txtState, "txtState", "State:"},       {txtPostcode, "txtPostcode", "Zip/Post Code:"},
        {txtCountry, "txtCountry", "Country:"}, {txtPhone, "txtPhone", "Phone:"},
        {txtEmail, "txtEmail", "Email:"},       {txtFax, "txtFax", "Fax:"},
    };
    auto buildColumn = [this](const Row(&rows)[6], int captionLeft, int boxLeft) {
        int top = kRowTop;
        for (const Row& row : rows) {
            row.box = NewTextBox(this, QString::fromUtf8(row.name), boxLeft, top, kBoxWidth);
            const QString caption = QString::fromUtf8(row.caption);
            const int captionTop = top + kCaptionDrop;
            if (row.box == txtPostcode)
                NewArrayLabel(this, m_main.lblPostCode, QStringLiteral("lblPostCode"), 0, caption,
                              captionLeft, captionTop, kCaptionWidth, 255, row.box);
            else
                NewLabel(this, QString(), caption, captionLeft, captionTop, kCaptionWidth, 255,
                         row.box);
            top += kRowStep;
        }
    };
    buildColumn(leftRows, kLeftCaption, kLeftBox);
    buildColumn(rightRows, kRightCaption, kRightBox);

    const int buttonsTop = kRowTop + 6 * kRowStep - 15;
    cmdNewInvoiceCustSearch =
        NewButton(this, QStringLiteral("cmdNewInvoiceCustSearch"),
                  QStringLiteral("Customer &Search"), kLeftBox, buttonsTop, 1695, 315);
    cmdNewInvoiceCustReset =
        NewButton(this, QStringLiteral("cmdNewInvoiceCustReset"), QStringLiteral("&Reset Customer"),
                  kLeftBox + 1800, buttonsTop, 1695, 315);

    // Invoice frame at the top right.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Move(Frame1, 8280, 1020, 4005, 1395);
    lblInvoiceNo = NewTextBox(Frame1, QStringLiteral("lblInvoiceNo"), 1440, 300, 2400);
    NewLabel(Frame1, QString(), QStringLiteral("Invoice No:"), 150, 330, 1200, 255, lblInvoiceNo);
    lblInvoiceDate = new NullableDatePicker(Frame1);
    lblInvoiceDate->setObjectName(QStringLiteral("lblInvoiceDate"));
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
    NewArrayLabel(this, main.Label6, QStringLiteral("Label6"), 1, QStringLiteral("Items Ordered:"),
                  240, 3870, 1500, 240, gNewInvoice);

    // Line buttons, stacked to the right of the grid.
    picNewInvoiceBut1 = NewBox(this, QStringLiteral("picNewInvoiceBut1"), 10830, 4140, 1695, 1800);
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
    Move(txtNotes, 3540, 300, 4595, 735);
    NewArrayLabel(picNewInvoiceBotBit, main.Label1, QStringLiteral("Label1"), 12,
                  QStringLiteral("Invoice Notes:"), 3540, 30, 1500, 255, txtNotes)
        ->setFont(TitleFont());

    // The totals: a right-aligned figure with its right-aligned caption before it.
    auto newTotal = [this, &main](const QString& name, int top, int captionIndex,
                                  const QString& caption) {
        QLabel* figure = NewLabel(picNewInvoiceBotBit, name, QString(), 9170, top, 1035, 255);
        figure->setAlignment(Qt::AlignRight | Qt::AlignTop);
        NewArrayLabel(picNewInvoiceBotBit, main.lblLabels, QStringLiteral("lblLabels"),
                      captionIndex, caption, 8185, top, 945, 255)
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
        events.OnLostFocus(control, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    };
    onLostFocus(txtFirstname, &NewInvoicePanel::txtFirstname_LostFocus);
    onLostFocus(txtLastname, &NewInvoicePanel::txtLastname_LostFocus);
    onLostFocus(txtBusinessName, &NewInvoicePanel::txtBusinessName_LostFocus);
    onLostFocus(txtAddress1, &NewInvoicePanel::txtAddress1_LostFocus);
    onLostFocus(txtAddress2, &NewInvoicePanel::txtAddress2_LostFocus);
    onLostFocus(txtCity, &NewInvoicePanel::txtCity_LostFocus);
    onLostFocus(txtState, &NewInvoicePanel::txtState_LostFocus);
    onLostFocus(txtPostcode, &NewInvoicePanel::txtPostcode_LostFocus);
    onLostFocus(txtCountry, &NewInvoicePanel::txtCountry_LostFocus);
    onLostFocus(txtPhone, &NewInvoicePanel::txtPhone_LostFocus);
    onLostFocus(txtFax, &NewInvoicePanel::txtFax_LostFocus);
    onLostFocus(txtEmail, &NewInvoicePanel::txtEmail_LostFocus);
    onLostFocus(txtNotes, &NewInvoicePanel::txtNotes_LostFocus);
    onLostFocus(txtDiscount, &NewInvoicePanel::txtDiscount_LostFocus);
    onLostFocus(txtAmountPayed, &NewInvoicePanel::txtAmountPayed_LostFocus);
    onLostFocus(lblInvoiceNo, &NewInvoicePanel::lblInvoiceNo_LostFocus);
    onLostFocus(cboPaymentMethod, &NewInvoicePanel::cboPaymentMethod_LostFocus);
    onLostFocus(cboPriceList, &NewInvoicePanel::cboPriceList_LostFocus);
    onLostFocus(chkPaid, &NewInvoicePanel::chkPaid_LostFocus);
    onLostFocus(chkWarrantyInvoice, &NewInvoicePanel::chkWarrantyInvoice_LostFocus);
    onLostFocus(txtBarcode, &NewInvoicePanel::txtBarcode_LostFocus);
    events.OnGotFocus(txtBarcode, [this] { RunHandler([this] { txtBarcode_GotFocus(); }); });
}

void NewInvoicePanel::mnuReservationAdd_Click() {}

void NewInvoicePanel::cmdNewInvoiceCustSearch_Click() {}

void NewInvoicePanel::cmdNewInvoiceCustReset_Click() {}

void NewInvoicePanel::cmdAddBarCodeItem_Click() {}

void NewInvoicePanel::cmdAddOrderItem_Click() {}

void NewInvoicePanel::cmdAddGroupItems_Click() {}

void NewInvoicePanel::cmdEditOrderItem_Click() {}

void NewInvoicePanel::cmdDeleteOrderItem_Click() {}

void NewInvoicePanel::cmdCompleteInvoice_Click() {}

void NewInvoicePanel::cmdPrintPickingList_Click() {}

void NewInvoicePanel::cmdCancelInvoice_Click() {}

void NewInvoicePanel::cmdCloseInvoice_Click() {}


void NewInvoicePanel::gNewInvoice_DblClick() {}

void NewInvoicePanel::lblInvoiceDate_Change() {}

void NewInvoicePanel::dtShippedDate_Change() {}

void NewInvoicePanel::txtFirstname_LostFocus() {}

void NewInvoicePanel::txtLastname_LostFocus() {}

void NewInvoicePanel::txtBusinessName_LostFocus() {}

void NewInvoicePanel::txtAddress1_LostFocus() {}

void NewInvoicePanel::txtAddress2_LostFocus() {}

void NewInvoicePanel::txtCity_LostFocus() {}

void NewInvoicePanel::txtState_LostFocus() {}

void NewInvoicePanel::txtPostcode_LostFocus() {}

void NewInvoicePanel::txtCountry_LostFocus() {}

void NewInvoicePanel::txtPhone_LostFocus() {}

void NewInvoicePanel::txtFax_LostFocus() {}

void NewInvoicePanel::txtEmail_LostFocus() {}

void NewInvoicePanel::txtNotes_LostFocus() {}

void NewInvoicePanel::txtDiscount_LostFocus() {}

void NewInvoicePanel::txtAmountPayed_LostFocus() {}

void NewInvoicePanel::lblInvoiceNo_LostFocus() {}

void NewInvoicePanel::cboPaymentMethod_LostFocus() {}

void NewInvoicePanel::cboPriceList_LostFocus() {}

void NewInvoicePanel::chkPaid_LostFocus() {}

void NewInvoicePanel::chkWarrantyInvoice_LostFocus() {}

void NewInvoicePanel::txtBarcode_GotFocus() {}

void NewInvoicePanel::txtBarcode_LostFocus() {}
