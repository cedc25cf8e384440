#include "InvoiceHistoryPanel.h"

#include "app/frmMain.h"
#include "platform/DesignControls.h"
#include "platform/ErrorGuard.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/VbComboBox.h"
#include "platform/VbLine.h"

#include <QLabel>
#include <QPushButton>

InvoiceHistoryPanel::InvoiceHistoryPanel(frmMain& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    SetUpPanel(this, QStringLiteral("picArrivals"), 0, 0, 12275, 6930);
    NewPanelTitle(this, main.Label1, 8, QStringLiteral("Invoice History"), 12275);
    NewArrayLabel(this, main.picTopIcon, QStringLiteral("picTopIcon"), 2, QString(), 180, 210, 555,
                  525);
    Label2 = NewInstructions(this, QStringLiteral("Label2"),
                             QStringLiteral("Instructions - you are currently viewing your Invoice "
                                            "History. This includes all past invoices that have "
                                            "been created. To sort by a column click it's title. "
                                            "For more details press F1 for help."),
                             780, 390, 11545, 495);
    NewGuideShape(this, main.Shape1, 1, 180, 870, 12025, 6060);

    cboInvoiceFilter = NewComboBox(this, QStringLiteral("cboInvoiceFilter"), 1620, 1020, 2955, 315);
    QLabel* filterLabel =
        NewArrayLabel(this, main.lblLabels, QStringLiteral("lblLabels"), 20,
                      QStringLiteral("Show invoices:"), 390, 1080, 1305, 255, cboInvoiceFilter);
    // The label's design box reaches into the combo box's left edge: keep the
    // combo box on top.
    filterLabel->lower();

    gInvoices = NewGrid(this, QStringLiteral("gInvoices"), 360, 1430, 11675, 4415);

    Line2 = NewLine(this, QStringLiteral("Line2"), 240, 6165, 12025, 6165);
    picSimpleCalButBar =
        NewButtonBar(this, QStringLiteral("picSimpleCalButBar"), 6040, 6245, 5985, 435,
                     {{cmdAddReservation, "cmdAddReservation", "New Invoice"},
                      {cmdViewDetails, "cmdViewDetails", "View/Edit Invoice"},
                      {cmdSimpleCalCancel, "cmdSimpleCalCancel", "Delete Invoice"}});

    ConnectHandler(cboInvoiceFilter, &VbComboBox::Click, this,
                   [this] { cboInvoiceFilter_Click(); });
    ConnectHandler(gInvoices, &FlexGrid::Click, this, [this] { gInvoices_Click(); });
    ConnectHandler(gInvoices, &FlexGrid::DblClick, this, [this] { gInvoices_DblClick(); });
    ConnectHandler(cmdAddReservation, &QPushButton::clicked, this,
                   [this] { cmdAddReservation_Click(); });
    ConnectHandler(cmdViewDetails, &QPushButton::clicked, this, [this] { cmdViewDetails_Click(); });
    ConnectHandler(cmdSimpleCalCancel, &QPushButton::clicked, this,
                   [this] { cmdSimpleCalCancel_Click(); });
}

void InvoiceHistoryPanel::mnuListInvoices_Click() {}

void InvoiceHistoryPanel::cboInvoiceFilter_Click() {}

void InvoiceHistoryPanel::RefreshInvoiceList(int, qint64) {}

void InvoiceHistoryPanel::gInvoices_Click() {}

void InvoiceHistoryPanel::gInvoices_DblClick() {}

void InvoiceHistoryPanel::cmdAddReservation_Click() {}

void InvoiceHistoryPanel::cmdViewDetails_Click() {}

void InvoiceHistoryPanel::cmdSimpleCalCancel_Click() {}
