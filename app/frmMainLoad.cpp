// The main window's load step: opens the database connection and puts the
// window into its starting state before it is first shown.

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/VendorsPanel.h"
#include "catalogue/core/TaxStore.h"
#include "customers/CustomersPanel.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/ReportsPanel.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/core/StartupValues.h"
#include "shared/modMain.h"

#include <QFile>
#include <QLabel>
#include <QStringList>
#include <initializer_list>
#include <stdexcept>

static void InitSchemaResource() {
    Q_INIT_RESOURCE(schema);
}

namespace {

const QString kConfig = QStringLiteral("Config");

// Every table the program works on, with its columns: those of the script
// that makes the delivered database. A file without one of them is another
// program's database or a damaged one, however much it looks like ours.
// Throws when the script cannot be read.
const Connection::Tables& OwnTables() {
    static const Connection::Tables tables = [] {
        InitSchemaResource();
        QFile script(QStringLiteral(":/schema.sql"));
        if (!script.open(QIODevice::ReadOnly))
            throw std::runtime_error("the schema script cannot be read");
        const Connection::Tables made =
            Connection::TablesOfScript(QString::fromUtf8(script.readAll()));
        if (made.isEmpty())
            throw std::runtime_error("the schema script makes no table");
        return made;
    }();
    return tables;
}

// The refusal of a database with another file's log beside it.
QString ForeignLogMessage(const QString& databaseFile) {
    return QStringLiteral("Unable to open database ") + databaseFile +
           QStringLiteral(". The log file ") + databaseFile +
           QStringLiteral("-wal beside it was left by an earlier database, not this one (a "
                          "restored backup has no log of its own). Move that log file out of the "
                          "folder, then start Velmora Inventory again.");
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

    const DatabaseLocation location = ReadDatabaseLocation();
    const QString& databaseFile = location.file;
    const QString& connectionString = location.connectionString;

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
    if (location.completed)
        TryStep([&] {
            SaveSetting(kSettingsAppName, kConfig, QStringLiteral("DBPath"), location.folder);
        });

    // Without a lock (the file cannot even be read) the file is not worked
    // on: nothing would keep a second copy off it.
    bool opened = false;
    bool foreignLog = false;
    if (lock == DatabaseLock::Result::Taken) {
        opened = TryStep([&] {
            // Only a test that prepared the file beforehand finds it open; the
            // folder setting decides which file the program works on.
            if (DbConnection().IsOpen())
                DbConnection().Close();
            try {
                DbConnection().Open(connectionString, OwnTables());
            } catch (const ForeignLogError&) {
                foreignLog = true;
                throw;
            }
        });
    }
    if (!opened) {
        m_databaseLock.Release();
        MsgBox(foreignLog ? ForeignLogMessage(databaseFile)
                          : QStringLiteral("Unable to open database ") + databaseFile,
               vbCritical);
        m_loadFailed = true;
        return;
    }
    // So that the day's first sales commit as quickly as later ones.
    DbConnection().ReserveLogSpace();

    // From here on a failing step is skipped without a word; so is a stored
    // value that cannot be read.
    const StartupValues stored = ReadStartupValues();
    TryStep([&] { m_helpFile = HelpFile(); });

    TryStep([&] {
        picNewInvoice->FillPaymentMethods();
        picArrivals->FillInvoiceFilter();
    });

    TryStep([&] { picNewInvoice->Invoice().LetGo(); });

    // The secondary tax's labels; without a settings table nothing changes.
    TryStep([&] { ShowSecondTax(ReadSecondTax()); });

    TryStep([&] { picInventory->FillPriceLists(); });

    TryStep([&] {
        picArrivals->SetGridHeaders();
        picCustomers->SetGridHeaders();
        picInventory->SetGridHeaders();
        picNewInvoice->SetGridHeaders();
        picItemGroups->SetGridHeaders();
        picVendors->SetGridHeaders();
    });

    TryStep([&] { picReports->SetWeekdayCaptions(); });

    TryStep([&] {
        WizardShowWelcome = true;
        WebWizardShowWelcome = true;
        MailWizardShowWelcome = true;
    });

    TryStep([&] { picReports->SelectFirstChartEntries(); });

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

    if (stored.postCodeCaption)
        TryStep([&] {
            for (QLabel* label : lblPostCode)
                label->setText(*stored.postCodeCaption);
        });

    // The filter's Click reads the invoice list: the one read of it here.
    TryStep([&] { picArrivals->ChooseFilter(0); });
    TryStep([&] { picInventory->cboInvoicePriceList->setListIndex(0); });
    TryStep([&] { ShowPanel(PanelId::InvoiceHistory); });
}

void frmMain::ShowSecondTax(const SecondTax& tax) {
    TryStep([&] { SecondTaxCaption()->setVisible(tax.enable); });
    TryStep([&] { picNewInvoice->ShowSecondTax(tax.enable); });
    TryStep([&] { SecondTaxCaption()->setText(tax.name + QStringLiteral(":")); });
}
