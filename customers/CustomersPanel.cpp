#include "CustomersPanel.h"

#include "shared/MainShell.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"

#include <QLabel>
#include <QPushButton>

CustomersPanel::CustomersPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    SetUpPanel(this, QStringLiteral("picCustomers"), 0, 0, 12275, 6930);
    NewPanelTitle(this, main.Label1, 17, QStringLiteral("Customers"), 12275);
    NewArrayLabel(this, main.picTopIcon, QStringLiteral("picTopIcon"), 1, QString(), 180, 210, 555,
                  525);
    Label3 =
        NewInstructions(this, QStringLiteral("Label3"),
                        QStringLiteral("Instructions - you are currently viewing your customer "
                                       "list. This includes all customers you have invoiced "
                                       "or previously added. To sort by a column click it's "
                                       "title. For more details press F1 for help."),
                        780, 390, 11545, 495);
    NewGuideShape(this, main.Shape1, 3, 150, 990, 12025, 5940);

    gcust = NewGrid(this, QStringLiteral("gcust"), 360, 1080, 11675, 4415);

    Line6 = NewLine(this, QStringLiteral("Line6"), 240, 6165, 12025, 6165);
    picCustBot = NewButtonBar(this, QStringLiteral("picCustBot"), 6040, 6245, 5985, 435,
                              {{cmdCreateCustomer, "cmdCreateCustomer", "Add Customer"},
                               {cmdEditCustomer, "cmdEditCustomer", "View/Edit Customer"},
                               {cmdDeleteCustomer, "cmdDeleteCustomer", "Delete Customer"}});

    ConnectHandler(gcust, &FlexGrid::Click, this, [this] { gcust_Click(); });
    ConnectHandler(gcust, &FlexGrid::DblClick, this, [this] { gcust_DblClick(); });
    ConnectHandler(cmdCreateCustomer, &QPushButton::clicked, this,
                   [this] { cmdCreateCustomer_Click(); });
    ConnectHandler(cmdEditCustomer, &QPushButton::clicked, this,
                   [this] { cmdEditCustomer_Click(); });
    ConnectHandler(cmdDeleteCustomer, &QPushButton::clicked, this,
                   [this] { cmdDeleteCustomer_Click(); });
}

void CustomersPanel::mnuCustomersView_Click() {}

void CustomersPanel::mnuCustomerAdd_Click() {}

void CustomersPanel::mnuCustomerFind_Click() {}

void CustomersPanel::cmdCreateCustomer_Click() {}

void CustomersPanel::cmdEditCustomer_Click() {}

void CustomersPanel::cmdDeleteCustomer_Click() {}

void CustomersPanel::gcust_Click() {}

void CustomersPanel::gcust_DblClick() {}
