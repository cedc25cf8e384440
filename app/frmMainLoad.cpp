// The main window's load step: opens the database connection and puts the
// window into its starting state before it is first shown.

#include "app/Globals.h"
#include "app/frmMain.h"
#include "app/modMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/VendorsPanel.h"
#include "customers/CustomersPanel.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/ReportsPanel.h"
#include "platform/AppInfo.h"
#include "platform/Database.h"
#include "platform/ErrorGuard.h"
#include "platform/FlexGrid.h"
#include "platform/LocaleProfile.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/VbComboBox.h"

#include <QLabel>
#include <QStringList>
#include <initializer_list>

namespace {

const QString kConfig = QStringLiteral("Config");
const QString kConnectionPrefix = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");

// One column of a list grid as the load step starts it.
struct ColumnHeader {
    const char* title;
    FlexAlignment alignment; // of the title cell
    int width;               // twips
};

// Title cells: centred titles sit at the top, left and right ones in the middle.
constexpr FlexAlignment kCentre = flexAlignCenterTop;
constexpr FlexAlignment kLeft = flexAlignLeftCenter;
constexpr FlexAlignment kRight = flexAlignRightCenter;

// Writes the titles, alignments and widths, then hands the width the columns
// leave free to the spare column, less `spareMargin`.
void SetGridHeaders(FlexGrid& grid, std::initializer_list<ColumnHeader> columns, int spareColumn,
                    int spareMargin) {
    grid.setCols(static_cast<int>(columns.size()));
    int col = 0;
    for (const ColumnHeader& column : columns) {
        grid.setTextMatrix(0, col, QString::fromUtf8(column.title));
        grid.setCellAlignment(0, col, column.alignment);
        grid.setColWidth(col, column.width);
        ++col;
    }
    int sum = 0;
    for (int c = 0; c < grid.Cols(); ++c)
        sum += grid.ColWidth(c);
    const int gridWidth = Width(&grid);
    if (gridWidth > sum)
        grid.setColWidth(spareColumn, grid.ColWidth(spareColumn) + gridWidth - sum - spareMargin);
}

} // namespace

bool frmMain::Load() {
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    return !m_loadFailed;
}

void frmMain::Form_Load() {
    SetupToolbar();

    // The start procedure makes the window visible; here it only records the state.
    setWindowState(windowState() | Qt::WindowMaximized);

    // The default already ends in a separator, so it is used as it stands and
    // never written; only a folder without a trailing separator is completed.
    const QString defaultFolder = AppPath() + QStringLiteral("/");
    QString folder = GetSetting(kSettingsAppName, kConfig, QStringLiteral("DBPath"), defaultFolder);
    if (folder.isEmpty())
        folder = defaultFolder;
    const bool completeFolder = !folder.endsWith(u'/') && !folder.endsWith(u'\\');
    if (completeFolder)
        folder += u'/';
    const QString databaseFile = folder + QStringLiteral("db.mdb");
    const QString connectionString = kConnectionPrefix + databaseFile;

    // Another copy working on the file is left wholly alone: this one ends
    // before it has written anything, the folder setting included.
    const DatabaseLock::Result lock =
        m_databaseLock.Take(Connection::DataSourcePath(connectionString));
    if (lock == DatabaseLock::Result::HeldByAnotherCopy) {
        MsgBox(QStringLiteral("The database ") + databaseFile +
                   QStringLiteral(" is already open in another copy of Velmora Inventory. Close "
                                  "that copy and try again."),
               vbCritical);
        m_loadFailed = true;
        return;
    }

    // A settings store that cannot be written keeps the folder for this run only.
    if (completeFolder)
        TryStep([&] { SaveSetting(kSettingsAppName, kConfig, QStringLiteral("DBPath"), folder); });

    // Without a lock (no lock file can be made there) the file is not worked
    // on: nothing would keep a second copy off it.
    bool opened = false;
    if (lock == DatabaseLock::Result::Taken) {
        opened = TryStep([&] {
            // Only a test that prepared the file beforehand finds it open; the
            // folder setting decides which file the program works on.
            if (DbConnection().IsOpen())
                DbConnection().Close();
            DbConnection().Open(connectionString);
        });
    }
    if (!opened) {
        m_databaseLock.Release();
        MsgBox(QStringLiteral("Unable to open database ") + databaseFile, vbCritical);
        m_loadFailed = true;
        return;
    }

    // From here on a failing step is skipped without a word.
    TryStep([&] { m_helpFile = HelpFile(); });

    TryStep([&] {
        VbComboBox* payment = picNewInvoice->cboPaymentMethod;
        for (const char* method :
             {"N/A", "Check", "Cash", "Credit Card", "Bank Transfer", "Charge to Account"})
            payment->AddItem(QString::fromUtf8(method));
        picArrivals->cboInvoiceFilter->AddItem(QStringLiteral("All Invoices"));
        picArrivals->cboInvoiceFilter->AddItem(QStringLiteral("Unpaid Invoices"));
    });

    TryStep([&] {
        CurrentInvoiceID = -1;
        CurrentCustomerID = -1;
    });

    // The secondary tax: each value on its own, so a Null column leaves just
    // that value as it was and the labels still follow the others.
    TryStep([&] {
        const Recordset rs = DbConnection().OpenRecordset(QStringLiteral(
            "SELECT SecondaryTaxEnable, SecondaryTaxName, SecondaryTaxPercentage FROM settings"));
        if (rs.EOF()) {
            SecondaryTaxEnable = kDefaultSecondaryTaxEnable;
            SecondaryTaxPercentage = kDefaultSecondaryTaxPercentage;
            SecondaryTaxName = QString::fromUtf8(kDefaultSecondaryTaxName);
        } else {
            TryStep([&] { SecondaryTaxEnable = rs.Fields("SecondaryTaxEnable").toBool(); });
            TryStep(
                [&] { SecondaryTaxPercentage = rs.Fields("SecondaryTaxPercentage").toDouble(); });
            TryStep([&] { SecondaryTaxName = NullToString(rs.Fields("SecondaryTaxName")); });
        }
        TryStep([&] { lblLabels(26)->setVisible(SecondaryTaxEnable); });
        TryStep([&] { picNewInvoice->lblSecondTax->setVisible(SecondaryTaxEnable); });
        TryStep([&] { lblLabels(26)->setText(SecondaryTaxName + QStringLiteral(":")); });
    });

    TryStep([&] {
        VbComboBox* priceLists = picInventory->cboInvoicePriceList;
        priceLists->Clear();
        Recordset rs = DbConnection().OpenRecordset(
            QStringLiteral("SELECT id, name FROM PriceList ORDER BY name"));
        while (!rs.EOF()) {
            priceLists->AddItem(rs.Fields("name").toString());
            priceLists->setItemData(priceLists->NewIndex(), rs.Fields("id").toLong());
            rs.MoveNext();
        }
    });

    TryStep([&] {
        SetGridHeaders(*gInvoices(),
                       {{"Number", kCentre, 800},
                        {"Business Name", kCentre, 800},
                        {"Name", kCentre, 2400},
                        {"Invoice Date", kCentre, 1440}},
                       1, 0);
        SetGridHeaders(*gcust(),
                       {{"Name", kCentre, 2400},
                        {"Address", kCentre, 1600},
                        {"Zip/Postcode", kCentre, 1100},
                        {"Phone", kCentre, 1600}},
                       1, 100);
        SetGridHeaders(*gInventory(),
                       {{"Number", kLeft, 800},
                        {"Name", kCentre, 2400},
                        {"Sale Price", kCentre, 1600},
                        {"Tax Rate", kRight, 1100},
                        {"In Stock", kCentre, 1600}},
                       0, 100);
        SetGridHeaders(*gNewInvoice(),
                       {{"Qty", kCentre, 500},
                        {"Number", kLeft, 1200},
                        {"Name", kLeft, 1600},
                        {"Sale Price", kRight, 1200},
                        {"Tax Rate", kLeft, 1600},
                        {"Sub-Total", kRight, 1100}},
                       2, 100);
        SetGridHeaders(*gItemGroups(), {{"Name", kCentre, 800}}, 0, 100);
        SetGridHeaders(*gVendors(),
                       {{"Business Name", kCentre, 800},
                        {"Contact Name", kCentre, 1600},
                        {"Phone", kCentre, 1600}},
                       0, 100);
    });

    TryStep([&] {
        const QStringList days = CurrentLocale().dayNamesMondayFirst();
        for (int i = 0; i < 7; ++i)
            lblLabels(52 + i)->setText(days.at(i));
    });

    TryStep([&] {
        WizardShowWelcome = true;
        WebWizardShowWelcome = true;
        MailWizardShowWelcome = true;
        BookingNights = 0;
    });

    // Each selection runs the chart's change handler.
    TryStep([&] {
        TryStep([&] { picReports->cboGraphStyle->setListIndex(0); });
        TryStep([&] { picReports->cboGraphType->setListIndex(0); });
    });

    TryStep([&] {
        const int width = Width(picBack);
        const int height = Height(picBack);
        auto place = [&](QWidget* panel, bool toTop) {
            SetLeft(panel, 0);
            if (toTop)
                SetTop(panel, 0);
            SetWidth(panel, width);
            SetHeight(panel, height);
        };
        place(picNewInvoice, false);
        place(picArrivals, true);
        place(picReports, true);
        place(picCustomers, true);
        place(picInventory, false);
        place(picVendors, false);
        place(picItemGroups, false);
    });

    TryStep([&] {
        const QString caption = GetSetting(kSettingsAppName, kConfig, QStringLiteral("PostCode"),
                                           QStringLiteral("Post Code"));
        for (QLabel* label : lblPostCode)
            label->setText(caption);
    });

    TryStep([&] { picArrivals->cboInvoiceFilter->setListIndex(0); });
    TryStep([&] { picInventory->cboInvoicePriceList->setListIndex(0); });
    TryStep([&] { ShowPanel(1); });
    TryStep([&] { picArrivals->RefreshInvoiceList(1, 0); });
}
