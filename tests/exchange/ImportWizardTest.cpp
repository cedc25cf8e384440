// The item import wizard driven page by page: a spreadsheet's export mapped
// with ignored columns and two price lists, the import committed when the
// preview page is left and written again only when the user says so, a file
// without rows, an unclosed quote, Cancel
// before that writing nothing, the File page's messages, Next waiting for a
// preview that read the file, numbers read in the user's locale, and the
// mapping area: its scrolling, the wheel, Tab and its labels.

#include "AppFixture.h"
#include "UiTestHelpers.h"
#include "WizardTestHelpers.h"

#include "exchange/ExchangeMenus.h"
#include "exchange/ImportWizard.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <sqlite3.h>

namespace {

// Casts with no check, so the caller must pass a page of that type. Each driver uses it only for
// the page named by its `kPages` key.
template <class Page> Page& As(QDialog* d) {
    return *static_cast<Page*>(d);
}

// Shorter names for the helpers that press the wizard's buttons, used directly as page drivers.
constexpr auto Next = ClickNext;
constexpr auto Back = ClickBack;
constexpr auto Cancel = ClickCancel;

// The wizard's pages in order. Drivers are keyed by these names, and `Run` returns the names of
// the pages shown.
const char* const kPages[] = {"frmWizImport_Welcome", "frmWizImport_File", "frmWizImport_Preview",
                              "frmWizImport_Complete"};

// A spreadsheet's export: byte-order mark, CR LF, a quoted name holding a
// comma and doubled quotes, a description over two lines, accented names, a
// "Notes" column nobody imports.
const QByteArray kExport = "\xEF\xBB\xBF"
                           "Code,Name,Description,Supplier,Stock,Notes,Retail,Trade\r\n"
                           "B-100,\"Bolt, 5\"\" hex\",\"Zinc plated\r\nbox of 50\",Acme Tools,12,"
                           "fragile,4.50,3.25\r\n"
                           "C-200,Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                           "e,,Fournisseur \xC3\x89lite,7,,2,\r\n";

// The tables an import writes to.
const char* const kWritten[] = {"item",     "ItemPriceList", "vendor",
                                "location", "SubCategory",   "taxrate"};

// Each test starts with an open database, a "Trade" price list added beside the existing "Retail",
// no remembered import file, and the spreadsheet export written to `items.csv`.
class ImportWizard : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        // Cleared so the File page starts empty; the refused-file test expects an empty box on the
        // first run.
        ImportFileName.clear();
        trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
        // Retail is looked up, not inserted, because the database is expected to already hold it.
        retail = Scalar("SELECT id FROM PriceList WHERE name = 'Retail'").toLong();
        file = WriteFile("items.csv", kExport);
    }

    // Writes or replaces a file under the app folder and returns its path. The `QFile` closes at
    // the end of scope, so the file is complete before it is used.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = AppFolder() + "/" + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return path;
    }

    // One run of the wizard from the File menu; unlisted pages go Next, the
    // File page types `file` unless it has a driver of its own.
    QStringList Run(QHash<QString, PageDriver> drivers) {
        // The default File page driver types the fixture's current `file`, so a test changes the
        // imported file just by reassigning `file` before `Run`.
        if (!drivers.contains(kPages[1]))
            drivers[kPages[1]] = [this](QDialog* d) {
                Type(As<frmWizImport_File>(d).txtName, file);
                Next(d);
            };
        // The wizard starts from the File menu's import handler. `DrivePages` calls the driver of
        // each page shown and collects the page names.
        return DrivePages(drivers, [] { RunHandler([] { mnuFileImportInventory_Click(); }); });
    }

    // Waits for the preview page's first preview (its timer).
    static bool WaitForPreview(frmWizImport_Preview& p) {
        // Both conditions mean the timed preview read the file. It returns false after 3 seconds,
        // for example when the preview failed.
        return QTest::qWaitFor([&] { return p.g->isVisible() && p.cmdNext->isEnabled(); }, 3000);
    }
    // Maps field `index` (from 1) to file column `column`, -1 ignoring it, as
    // the user picks the entry.
    static void Map(frmWizImport_Preview& p, int index, int column) {
        // Picks the entry whose item data equals `column`, with -1 for "(ignore)". If no entry
        // matches, the selection is left as it was.
        VbComboBox* combo = p.cboImportField(index);
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == column)
                combo->setListIndex(i);
    }
    // The export's mapping: Code, Name, Description, Supplier, Stock and both
    // prices; Notes and the rest ignored.
    static void MapTheExport(frmWizImport_Preview& p) {
        // The separator is set before any field is mapped. Changing it reads the file again, which
        // would drop choices already made.
        p.cboSep->setListIndex(0); // the double quotation mark
        // Field numbers follow the page's labels. 1 is Item Name, 2 takes Code, 3 Description, 7
        // the vendor, 9 the stock, and 13 and 14 the Retail and Trade lists. The Notes column, 5,
        // stays unmapped.
        for (const auto& [index, column] :
             {std::pair{2, 0}, {1, 1}, {3, 2}, {7, 3}, {9, 4}, {13, 6}, {14, 7}})
            Map(p, index, column);
    }

    // Notches of the wheel turned over the middle of `w` (positive: towards
    // the user, scrolling down), delivered as the window system delivers them.
    static void TurnWheel(QWidget* w, int notches) {
        // One notch is an angle delta of -120 in y, so positive `notches` scroll down. The event
        // is aimed at the widget's middle and marked spontaneous, so it is handled as a real wheel
        // turn.
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::sendEvent(w, &wheel);
    }
    // What every drop-down of the preview page shows.
    static QStringList Choices(const frmWizImport_Preview& p) {
        // The separator's text first, then every field combo, so one comparison shows whether any
        // choice changed.
        QStringList choices{p.cboSep->Text()};
        for (VbComboBox* combo : p.cboImportField)
            choices << combo->Text();
        return choices;
    }
    // Whether `w`, inside the mapping area's scrolling panel, shows whole.
    static bool ShowsWhole(const frmWizImport_Preview& p, const QWidget* w) {
        // `Top(w)` is relative to the scrolling panel and `Top(p.picFore)` is the panel's offset
        // inside the visible area. Their sum places `w` inside `picBack`.
        const int top = Top(p.picFore) + Top(w);
        return top >= 0 && top + Height(w) <= Height(p.picBack);
    }

    // "table=count" for every table an import writes to, compared before and after a cancelled
    // run.
    QStringList Counts() {
        QStringList counts;
        for (const char* table : kWritten)
            counts << QStringLiteral("%1=%2").arg(table).arg(
                Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLong());
        return counts;
    }
    // The inner join with vendor leaves out any item that has no vendor row.
    QList<QStringList> Items() {
        return Rows("SELECT item.Number, item.Name, item.Description, vendor.BusinessName, "
                    "item.NoInStock, item.LocationID, item.TaxRateID FROM item "
                    "JOIN vendor ON vendor.id = item.VendorID ORDER BY item.id");
    }
    // Name, stock and Retail price of every item, in id order.
    QList<QStringList> RetailItems() {
        // Only items that have a Retail price row appear, because the join requires one.
        return Rows("SELECT item.Name, item.NoInStock, ItemPriceList.Price FROM item "
                    "JOIN ItemPriceList ON ItemPriceList.ItemID = item.id "
                    "AND ItemPriceList.PriceListID = ? ORDER BY item.id",
                    {qint64(retail)});
    }
    QList<QStringList> Prices() {
        // Ordered by item and then by list name, so each item's Retail row comes before its Trade
        // row.
        return Rows("SELECT item.Number, PriceList.name, ItemPriceList.Price FROM ItemPriceList "
                    "JOIN item ON item.id = ItemPriceList.ItemID "
                    "JOIN PriceList ON PriceList.id = ItemPriceList.PriceListID "
                    "ORDER BY item.id, PriceList.name");
    }

    qint64 trade = 0;
    long retail = 0;
    QString file;
};

} // namespace

TEST_F(ImportWizard, ASpreadsheetExportGoesThroughEveryPageIntoItemsWithTwoPriceLists) {
    const QStringList shown =
        Run({{kPages[0],
              [](QDialog* d) {
                  auto& p = As<frmWizImport_Welcome>(d);
                  EXPECT_EQ(p.windowTitle(), "Inventory Import Wizard");
                  EXPECT_EQ(p.Label2->text(), "Welcome to the Inventory Import Wizard");
                  EXPECT_EQ(p.lblWelcomeMessage->text(),
                            "Using this wizard you can import inventory information.");
                  Next(d);
              }},
             {kPages[1],
              [this](QDialog* d) {
                  auto& p = As<frmWizImport_File>(d);
                  EXPECT_EQ(p.windowTitle(), "Choose the file to import");
                  EXPECT_EQ(p.lblMessage->text(),
                            "Enter the CSV file to import or click browse to locate it.");
                  EXPECT_EQ(p.findChild<QLabel*>("lblName")->text(), "CSV file to import:");
                  Type(p.txtName, file);
                  Next(d);
              }},
             {kPages[2],
              [this](QDialog* d) {
                  auto& p = As<frmWizImport_Preview>(d);
                  EXPECT_EQ(p.windowTitle(), "Choose the fields to import");
                  EXPECT_EQ(p.lblMessage->text(), "Choose the fields you want to import.");
                  EXPECT_FALSE(p.g->isVisible()) << "hidden until the first preview";
                  EXPECT_FALSE(p.cmdNext->isEnabled());
                  EXPECT_EQ(p.lblRows->text(), "Rows");
                  EXPECT_EQ(p.cboSep->Text(), "(none)");
                  EXPECT_TRUE(p.chkFirstLine->isChecked());
                  QStringList sep;
                  for (int i = 0; i < p.cboSep->ListCount(); ++i)
                      sep << p.cboSep->List(i);
                  EXPECT_EQ(sep, QStringList({"\"", "'", "#", "(none)"}));
                  // One row per field, the price lists by name after the counts.
                  ASSERT_EQ(p.lblTableField.UBound(), 14);
                  EXPECT_EQ(p.lblTableField(1)->text(), "Item Name:");
                  EXPECT_EQ(p.lblTableField(12)->text(), "Warranty Returns:");
                  EXPECT_EQ(p.lblTableField(13)->text(), "Retail:");
                  EXPECT_EQ(p.lblTableField(14)->text(), "Trade:");
                  ASSERT_TRUE(WaitForPreview(p));
                  MapTheExport(p);
                  ASSERT_EQ(p.g->Rows(), 3);
                  ASSERT_EQ(p.g->Cols(), 8);
                  EXPECT_EQ(p.g->TextMatrix(1, 1), "Bolt, 5\" hex");
                  EXPECT_EQ(p.g->TextMatrix(1, 2), "Zinc plated\r\nbox of 50");
                  EXPECT_EQ(p.g->TextMatrix(2, 3), QString::fromUtf8("Fournisseur Élite"));
                  // The byte-order mark is stripped before the first title is read.
                  EXPECT_EQ(p.g->TextMatrix(0, 0), "Code") << "no byte-order mark in the title";
                  EXPECT_EQ(p.lblRows->text(), "3 records.");
                  EXPECT_EQ(p.cboImportField(6)->Text(), "(ignore)");
                  EXPECT_EQ(p.cboImportField(14)->Text(), "Trade");
                  Next(d);
              }},
             {kPages[3], [this](QDialog* d) {
                  auto& p = As<frmWizImport_Complete>(d);
                  EXPECT_EQ(p.windowTitle(), "Finished");
                  EXPECT_EQ(p.lblMessage->text(),
                            "Data has been imported. Click Finish to close the wizard.");
                  EXPECT_EQ(p.cmdNext->text(), "&Finish");
                  // The items already exist while the Complete page is open, so leaving the
                  // preview page is what writes them.
                  EXPECT_EQ(Items().size(), 2) << "written when the preview page was left";
                  Next(d);
              }}});
    EXPECT_EQ(shown, QStringList({kPages[0], kPages[1], kPages[2], kPages[3]}));
    EXPECT_EQ(Items(), (QList<QStringList>{
                           {"B-100", "Bolt, 5\" hex", "Zinc plated\r\nbox of 50", "Acme Tools",
                            "12", "1", "1"},
                           {"C-200", QString::fromUtf8("Crème brûlée"), "",
                            QString::fromUtf8("Fournisseur Élite"), "7", "1", "1"},
                       }));
    EXPECT_EQ(Prices(), (QList<QStringList>{{"B-100", "Retail", "4.5"},
                                            {"B-100", "Trade", "3.25"},
                                            {"C-200", "Retail", "2"},
                                            {"C-200", "Trade", "0"}}));
    EXPECT_FALSE(DbConnection().InTransaction());
    EXPECT_EQ(ImportFileName, file);
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(ImportWizard, BackFromTheLastPageAndNextAgainImportsAgainOnlyWhenTheUserSaysSo) {
    // After each Next: the same mapping again imports nothing and asks
    // nothing; another one asks, and imports only after Yes.
    const QString again = "This file has been imported already. Importing it again adds its "
                          "rows a second time. Import it again?";
    // After the first Next 2 items exist. Back and Next with the same mapping add none. The third
    // visit maps Trade away and, after Yes, adds 2 more, making 4.
    const int itemsAfterNext[] = {2, 2, 4};
    int previewVisits = 0;
    int lastVisits = 0;
    Run({{kPages[2],
          [&](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ++previewVisits;
              ASSERT_TRUE(WaitForPreview(p));
              if (previewVisits == 1) {
                  MapTheExport(p);
              } else {
                  // The choices stored by the last Next are shown again.
                  EXPECT_EQ(p.cboSep->Text(), "\"");
                  EXPECT_EQ(p.cboImportField(2)->Text(), "Code");
                  EXPECT_EQ(p.cboImportField(14)->Text(), "Trade");
              }
              if (previewVisits == 3) {
                  // Ignoring Trade makes the mapping differ from the one already imported, so Next
                  // must ask first.
                  Map(p, 14, -1);
                  Msgs().Expect(again, vbNo);
                  p.cmdNext->click();
                  EXPECT_TRUE(p.isVisible()) << "No stays on the page";
                  ASSERT_EQ(Msgs().Log().size(), 1);
                  EXPECT_EQ(Msgs().Log()[0].buttons, vbYesNo);
                  EXPECT_EQ(Msgs().Log()[0].icon, vbQuestion);
                  EXPECT_EQ(Msgs().Log()[0].defaultAnswer, vbNo);
                  EXPECT_EQ(Items().size(), 2);
                  // The Yes is scripted here so that the `Next(d)` below gets it and imports
                  // again.
                  Msgs().Expect(again, vbYes);
              }
              Next(d);
          }},
         {kPages[3], [&](QDialog* d) {
              EXPECT_EQ(Items().size(), itemsAfterNext[lastVisits]) << "visit " << lastVisits;
              ++lastVisits;
              // Back twice from the last page, then Finish, giving three preview visits and three
              // checks of the item count.
              if (lastVisits < 3)
                  Back(d);
              else
                  Next(d);
          }}});
    EXPECT_EQ(previewVisits, 3);
    EXPECT_EQ(Msgs().Prompts(), QStringList({again, again}));
    // The second import reuses the vendor row made by the first instead of adding another.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendor WHERE BusinessName = 'Acme Tools'").toLong(), 1);
    // The second pass stored Trade as 0 for both items because Trade was ignored that time.
    EXPECT_EQ(Prices(), (QList<QStringList>{{"B-100", "Retail", "4.5"},
                                            {"B-100", "Trade", "3.25"},
                                            {"C-200", "Retail", "2"},
                                            {"C-200", "Trade", "0"},
                                            {"B-100", "Retail", "4.5"},
                                            {"B-100", "Trade", "0"},
                                            {"C-200", "Retail", "2"},
                                            {"C-200", "Trade", "0"}}));
}

TEST_F(ImportWizard, AFileWithItsHeaderAloneHoldsNoRowsAndNextStaysOnThePage) {
    // A title line with no records: Next shows an exclamation box and stays on the preview page.
    file = WriteFile("header.csv", "Code,Name,Stock\r\n");
    const QStringList shown = Run({{kPages[2], [this](QDialog* d) {
                                        auto& p = As<frmWizImport_Preview>(d);
                                        ASSERT_TRUE(WaitForPreview(p));
                                        Map(p, 1, 1);
                                        Msgs().Expect("The file holds no rows to import.", vbOK);
                                        p.cmdNext->click();
                                        EXPECT_TRUE(p.isVisible());
                                        Cancel(d);
                                    }}});
    EXPECT_EQ(shown, QStringList({kPages[0], kPages[1], kPages[2]}));
    EXPECT_EQ(Msgs().Log().value(0).icon, vbExclamation);
    EXPECT_EQ(Items().size(), 0);
}

TEST_F(ImportWizard, AnUnclosedQuoteEndsAtItsLineAndTheNextRowsImport) {
    // The quote opened in Q-1's name is never closed. The expected result is a name that runs to
    // the end of that line, with later fields empty, while Q-2 and Q-3 import normally.
    file = WriteFile("unclosed.csv", "Code,Name,Description,Stock,Vendor,Retail\r\n"
                                     "Q-1,\"Monitor 24,,1,V,1\r\n"
                                     "Q-2,\"Keyboard\",,2,V,2\r\n"
                                     "Q-3,Mouse,,3,V,3\r\n");
    Run({{kPages[2], [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ASSERT_TRUE(WaitForPreview(p));
              p.cboSep->setListIndex(0); // the double quotation mark
              EXPECT_EQ(p.g->Rows(), 4);
              EXPECT_EQ(p.lblRows->text(), "4 records.");
              // Field 2 takes Code (0), 1 Name (1), 9 Stock (3), 7 Vendor (4) and 13 Retail (5).
              for (const auto& [index, column] : {std::pair{2, 0}, {1, 1}, {9, 3}, {7, 4}, {13, 5}})
                  Map(p, index, column);
              Next(d);
          }}});
    EXPECT_TRUE(Msgs().Log().isEmpty());
    // Q-1's stock and Retail price come out as 0 because its other fields were swallowed into the
    // name.
    EXPECT_EQ(RetailItems(),
              (QList<QStringList>{
                  {"Monitor 24,,1,V,1", "0", "0"}, {"Keyboard", "2", "2"}, {"Mouse", "3", "3"}}));
}

// Spreadsheets end each record with CR LF; a field over two lines that is
// the last of its record is closed right before one.
TEST_F(ImportWizard, ADescriptionOverTwoLinesAtTheEndOfItsRecordImportsWhole) {
    // The quoted description is the last field of its record and holds a CR LF, so only the quote
    // tells it apart from the end of the record.
    file = WriteFile("last.csv", "Code,Name,Stock,Retail,Description\r\n"
                                 "L-1,Lamp,3,9.50,\"Warm white\r\nE27 socket\"\r\n"
                                 "L-2,Shade,4,5,\"Linen\"\r\n");
    Run({{kPages[2], [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ASSERT_TRUE(WaitForPreview(p));
              p.cboSep->setListIndex(0); // the double quotation mark
              EXPECT_EQ(p.g->Rows(), 3);
              EXPECT_EQ(p.lblRows->text(), "3 records.");
              EXPECT_EQ(p.g->TextMatrix(1, 4), "Warm white\r\nE27 socket");
              for (const auto& [index, column] : {std::pair{2, 0}, {1, 1}, {9, 2}, {13, 3}, {3, 4}})
                  Map(p, index, column);
              Next(d);
          }}});
    EXPECT_TRUE(Msgs().Log().isEmpty());
    // 'E27 socket"' is also searched for, so a second line wrongly read as its own record would
    // show up here.
    EXPECT_EQ(Rows("SELECT Number, Name, Description, NoInStock FROM item "
                   "WHERE Number IN ('L-1', 'L-2', 'E27 socket\"') ORDER BY id"),
              (QList<QStringList>{{"L-1", "Lamp", "Warm white\r\nE27 socket", "3"},
                                  {"L-2", "Shade", "Linen", "4"}}));
}

TEST_F(ImportWizard, CancelBeforeTheLastPageWritesNothing) {
    const QStringList before = Counts();
    for (int cancelOn = 0; cancelOn < 3; ++cancelOn) {
        SCOPED_TRACE(cancelOn);
        QHash<QString, PageDriver> drivers;
        // Cancel on Welcome, File or Preview. On the Preview page the export is mapped first, so
        // even a complete mapping writes nothing without Next.
        drivers[kPages[cancelOn]] = cancelOn == 2 ? PageDriver([](QDialog* d) {
            auto& p = As<frmWizImport_Preview>(d);
            ASSERT_TRUE(WaitForPreview(p));
            MapTheExport(p);
            Cancel(d);
        })
                                                  : PageDriver(Cancel);
        const QStringList shown = Run(drivers);
        // One shown page per page reached, so Cancel on page `cancelOn` shows `cancelOn + 1`
        // pages.
        EXPECT_EQ(shown.size(), cancelOn + 1);
        EXPECT_EQ(Counts(), before);
        EXPECT_FALSE(DbConnection().InTransaction());
    }
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(ImportWizard, TheImportIsCommittedWhileTheLastPageIsOpenAndCancelThereKeepsIt) {
    Run({{kPages[2],
          [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ASSERT_TRUE(WaitForPreview(p));
              MapTheExport(p);
              Next(d);
          }},
         {kPages[3], [this](QDialog* d) {
              // Another connection to the file sees the items, as after a crash it would.
              sqlite3* other = nullptr;
              // A second, read-only connection sees only committed data, so seeing the items here
              // shows that the import was committed before the last page opened.
              ASSERT_EQ(sqlite3_open_v2(DatabaseFile().toUtf8().constData(), &other,
                                        SQLITE_OPEN_READONLY, nullptr),
                        SQLITE_OK);
              sqlite3_stmt* read = nullptr;
              EXPECT_EQ(sqlite3_prepare_v2(other,
                                           "SELECT Number, (SELECT COUNT(*) FROM ItemPriceList "
                                           "WHERE ItemID = item.id) FROM item ORDER BY id",
                                           -1, &read, nullptr),
                        SQLITE_OK);
              QStringList seen;
              // The null check skips reading when the statement failed to prepare; the failed
              // expectation above already reports that.
              while (read != nullptr && sqlite3_step(read) == SQLITE_ROW)
                  seen << QStringLiteral("%1:%2").arg(
                      reinterpret_cast<const char*>(sqlite3_column_text(read, 0)),
                      QString::number(sqlite3_column_int(read, 1)));
              sqlite3_finalize(read);
              sqlite3_close(other);
              // Each item has two price rows, Retail and Trade.
              EXPECT_EQ(seen, QStringList({"B-100:2", "C-200:2"}));
              EXPECT_FALSE(DbConnection().InTransaction());
              // Cancel on the Complete page does not undo an import already committed.
              Cancel(d);
          }}});
    EXPECT_EQ(Items().size(), 2);
    EXPECT_EQ(Prices().size(), 4);
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(ImportWizard, FilePageRefusesWhatIsNoFileAndOffersTheLastFileAccepted) {
    // A folder named like a CSV file, to check that a directory is refused even with a matching
    // name.
    ASSERT_TRUE(QDir(AppFolder()).mkdir("folder.csv"));
    const QString hidden = WriteFile(".hidden.csv", kExport);
    const QString noName = "No file has been entered. Please enter a file to continue.";
    const QString cannotOpen = "Cannot open file. Please select a file to continue.";
    const struct {
        QString typed;
        // Each typed entry is refused with its message: an empty box, a missing file, a directory,
        // a path ending in a separator, a file name with a trailing backslash, and a hidden file.
        QString message;
    } refused[] = {
        {"", noName},
        {AppFolder() + "/missing.csv", cannotOpen},
        {AppFolder() + "/folder.csv", cannotOpen},
        {AppFolder() + "/", cannotOpen},
        {file + "\\", cannotOpen},
        {hidden, cannotOpen},
    };
    Run({{kPages[1],
          [&](QDialog* d) {
              auto& p = As<frmWizImport_File>(d);
              EXPECT_EQ(p.txtName->text(), "") << "nothing accepted yet";
              for (const auto& c : refused) {
                  SCOPED_TRACE(c.typed.toStdString());
                  Type(p.txtName, c.typed);
                  Msgs().Expect(c.message, vbOK);
                  p.cmdNext->click();
                  EXPECT_TRUE(p.isVisible());
                  EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
              }
              Type(p.txtName, file);
              Next(d);
          }},
         {kPages[2], Cancel}});
    // Only the accepted file is remembered, and it is remembered even though the run was cancelled
    // on the Preview page.
    EXPECT_EQ(ImportFileName, file);

    // The next run offers it again, selected, with a fresh mapping and options.
    Run({{kPages[1],
          [this](QDialog* d) {
              auto& p = As<frmWizImport_File>(d);
              EXPECT_EQ(p.txtName->text(), file);
              // The remembered name comes back fully selected, so typing replaces it.
              EXPECT_EQ(p.txtName->selectedText(), file);
              Next(d);
          }},
         {kPages[2], [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              // The separator, the first-line box and every field combo start from their defaults,
              // not from the earlier run.
              EXPECT_EQ(p.cboSep->Text(), "(none)");
              EXPECT_TRUE(p.chkFirstLine->isChecked());
              ASSERT_TRUE(WaitForPreview(p));
              for (VbComboBox* combo : p.cboImportField)
                  EXPECT_EQ(combo->Text(), "(ignore)");
              Cancel(d);
          }}});
}

TEST_F(ImportWizard, BrowsePutsTheChosenFileInTheBoxAndReportsADialogThatFails) {
    // Scripted answers to the open dialog, in order: an empty name (a cancelled dialog), then the
    // file.
    Files().AnswerOpen("");
    Files().AnswerOpen(file);
    Run({{kPages[1], [this](QDialog* d) {
              auto& p = As<frmWizImport_File>(d);
              EXPECT_EQ(p.cmdAdd->text(), "&Browse");
              Type(p.txtName, "kept");
              p.cmdAdd->click(); // cancelled
              // A cancelled dialog leaves the typed text alone.
              EXPECT_EQ(p.txtName->text(), "kept");
              p.cmdAdd->click();
              EXPECT_EQ(p.txtName->text(), file);

              // For the third click the dialog handler throws. The earlier handler is kept and
              // restored afterwards, so the scripted log holds only the first two requests.
              const FileDialogHandler script = SetFileDialogHandler(
                  [](const FileDialogRequest&) -> QString { throw std::runtime_error("denied"); });
              Msgs().Expect("Unable to read file, please check you have permissions and try "
                            "again.",
                            vbOK);
              p.cmdAdd->click();
              SetFileDialogHandler(script);
              EXPECT_EQ(Msgs().Log().value(0).icon, vbCritical);
              // A failing dialog leaves the box as it was.
              EXPECT_EQ(p.txtName->text(), file);
              Cancel(d);
          }}});
    ASSERT_EQ(Files().Log().size(), 2);
    EXPECT_EQ(Files().Log()[1].kind, FileDialogRequest::Kind::Open);
    // The filter is written as a display name and a pattern separated by "|".
    EXPECT_EQ(Files().Log()[1].filter, "CSV (*.csv)|*.csv");
}

TEST_F(ImportWizard, NextWaitsForAPreviewThatReadTheFile) {
    const QString empty = WriteFile("empty.csv", "");
    Run({{kPages[1],
          [&](QDialog* d) {
              Type(As<frmWizImport_File>(d).txtName, empty);
              Next(d);
          }},
         {kPages[2], [&](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              // An empty file fails with the fixed text and an empty reason. The wait returns once
              // the box appears.
              Msgs().Expect("Unable to to import CSV file.\r\n", vbOK);
              EXPECT_TRUE(QTest::qWaitFor([&] { return !Msgs().Log().isEmpty(); }, 3000));
              EXPECT_FALSE(p.cmdNext->isEnabled());
              EXPECT_FALSE(p.g->isVisible());
              // Enter (Next's key) does nothing either.
              EXPECT_EQ(QApplication::focusWidget(), p.cboImportField(1));
              // With Next disabled, Return does not leave the page either.
              QTest::keyClick(p.cboImportField(1), Qt::Key_Return);
              EXPECT_TRUE(p.isVisible());

              // The file filled meanwhile: a changed option reads it again.
              WriteFile("empty.csv", "Name\r\nNail\r\n");
              // Unchecking the first-line box reads the file again. Its two lines then become two
              // records under a generated title row, which is 3 grid rows.
              p.chkFirstLine->click();
              EXPECT_TRUE(p.cmdNext->isEnabled());
              EXPECT_EQ(p.lblRows->text(), "3 records.");
              p.chkFirstLine->click();
              // Checked again, "Name" becomes the title, leaving 2 rows and one record, "Nail".
              EXPECT_EQ(p.lblRows->text(), "2 records.");
              Map(p, 1, 0);
              // Return acts as Next once Next is enabled, importing the one record.
              QTest::keyClick(p.cboImportField(1), Qt::Key_Return);
          }}});
    EXPECT_EQ(Rows("SELECT Name FROM item"), QList<QStringList>{{"Nail"}});
}

TEST_F(ImportWizard, AFailingRowKeepsThePageOpenWithNothingWritten) {
    Run({{kPages[2], [this](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ASSERT_TRUE(WaitForPreview(p));
              MapTheExport(p);
              // Stock now comes from Notes, whose first value is "fragile", so record 1 fails.
              Map(p, 9, 5); // the stock from "Notes": "fragile" is no number
              Msgs().Expect("Error occured when importing record 1\r\n"
                            "Number in Stock: \"fragile\" is not a number.",
                            vbOK);
              p.cmdNext->click();
              EXPECT_TRUE(p.isVisible()) << "stays to have the mapping mended";
              EXPECT_EQ(Msgs().Log().value(0).icon, vbCritical);
              EXPECT_EQ(Items().size(), 0);
              // The vendor from the failing import is not kept either.
              EXPECT_EQ(
                  Scalar("SELECT COUNT(*) FROM vendor WHERE BusinessName = 'Acme Tools'").toLong(),
                  0);
              Map(p, 9, 4);
              Next(d);
          }}});
    EXPECT_EQ(Items().size(), 2);
}

TEST_F(ImportWizard, TheMappingAreaScrollsToTheLastOfManyPriceLists) {
    // With Retail and Trade this makes seven price lists, so the last field is 12 + 7 = 19.
    for (const char* name : {"List A", "List B", "List C", "List D", "List E"})
        Insert("INSERT INTO PriceList (name) VALUES (?)", {QString::fromLatin1(name)});
    Run({{kPages[2], [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ASSERT_EQ(p.cboImportField.UBound(), 19);
              // The lists follow the fixed fields in name order: "List A" is 13 and "Trade" is 19.
              EXPECT_EQ(p.lblTableField(13)->text(), "List A:");
              EXPECT_EQ(p.lblTableField(19)->text(), "Trade:");
              EXPECT_EQ(p.VScroll->minimum(), 1);
              EXPECT_EQ(p.VScroll->value(), 1);
              // At scroll value 1 the panel sits at 60. Each step up moves it 150 higher, so value
              // 3 puts it at 60 - 2 × 150 = -240.
              EXPECT_EQ(Top(p.picFore), 60);
              p.VScroll->setValue(3);
              EXPECT_EQ(Top(p.picFore), 60 - 2 * 150);
              // At the end the last row shows whole inside the visible area.
              p.VScroll->setValue(p.VScroll->maximum());
              QWidget* last = p.cboImportField(19);
              const int bottom = Top(p.picFore) + Top(last) + Height(last);
              EXPECT_GT(Top(p.picFore) + Top(last), 0);
              EXPECT_LE(bottom, Height(p.picBack));
              EXPECT_TRUE(last->isVisibleTo(d));
              Cancel(d);
          }}});
}

TEST_F(ImportWizard, TheWheelScrollsTheMappingAreaAndNeverChangesAChoice) {
    Run({{kPages[2], [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ASSERT_TRUE(WaitForPreview(p));
              MapTheExport(p);
              const QStringList mapped = Choices(p);
              const struct {
                  const char* name;
                  QWidget* over;
              } places[] = {
                  {"a drop-down", p.cboImportField(2)},
                  {"a label", p.lblTableField(5)},
                  {"the gap between rows", p.picFore},
                  {"the area's edge", p.picBack},
              };
              for (const auto& place : places) {
                  SCOPED_TRACE(place.name);
                  const int value = p.VScroll->value();
                  const int panelTop = Top(p.picFore);
                  TurnWheel(place.over, 1);
                  EXPECT_GT(p.VScroll->value(), value);
                  EXPECT_LT(Top(p.picFore), panelTop);
                  // One notch back returns to the same value, so a notch moves the same amount
                  // each way.
                  TurnWheel(place.over, -1);
                  EXPECT_EQ(p.VScroll->value(), value);
                  EXPECT_EQ(Choices(p), mapped);
              }
              // Nor with the keyboard focus on the drop-down, nor on the separator
              // (which would read the file again and drop the mapping).
              for (VbComboBox* combo : {p.cboImportField(2), p.cboSep}) {
                  combo->setFocus();
                  TurnWheel(combo, 3);
                  TurnWheel(combo, -1);
                  EXPECT_EQ(Choices(p), mapped) << qPrintable(combo->objectName());
              }
              Cancel(d);
          }}});
}

TEST_F(ImportWizard, TabBringsADropDownOutOfViewIntoView) {
    Run({{kPages[2], [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ASSERT_TRUE(WaitForPreview(p));
              const int last = p.cboImportField.UBound();
              // Checked first, so scrolling, not an area already big enough, is what brings each
              // combo into view.
              ASSERT_FALSE(ShowsWhole(p, p.cboImportField(last)));
              p.cboImportField(1)->setFocus();
              // Tab forward from field 1 to the last and Shift+Tab back to field 1. Each combo
              // reached must be wholly visible.
              for (int i = 2; i <= last; ++i) {
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                  ASSERT_EQ(QApplication::focusWidget(), p.cboImportField(i));
                  EXPECT_TRUE(ShowsWhole(p, p.cboImportField(i))) << i;
              }
              for (int i = last - 1; i >= 1; --i) {
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
                  ASSERT_EQ(QApplication::focusWidget(), p.cboImportField(i));
                  EXPECT_TRUE(ShowsWhole(p, p.cboImportField(i))) << i;
              }
              Cancel(d);
          }}});
}

TEST_F(ImportWizard, EveryLabelStandsLevelWithItsDropDownAndIsItsBuddy) {
    // Nine price lists in all.
    for (const char* name : {"List A", "List B", "List C", "List D", "List E", "List F", "List G"})
        Insert("INSERT INTO PriceList (name) VALUES (?)", {QString::fromLatin1(name)});
    Run({{kPages[2], [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              // Nine lists with the twelve fixed fields make 21.
              ASSERT_EQ(p.cboImportField.UBound(), 21);
              for (int i = 1; i <= 21; ++i) {
                  SCOPED_TRACE(i);
                  QLabel* label = p.lblTableField(i);
                  VbComboBox* combo = p.cboImportField(i);
                  // The label's and combo's vertical centres may differ by at most one unit.
                  EXPECT_LE(
                      std::abs(label->geometry().center().y() - combo->geometry().center().y()), 1);
                  EXPECT_EQ(label->buddy(), combo);
                  // The combo's accessible name is the label text without its trailing colon.
                  EXPECT_EQ(combo->accessibleName() + ":", label->text());
              }
              EXPECT_EQ(p.lblTableField(21)->text(), "Trade:");
              Cancel(d);
          }}});
}

TEST_F(ImportWizard, NumbersAreReadAsTheUserWritesThemInTheirLocale) {
    // German separators: "." groups thousands and "," marks decimals. "1.234" gives 1234 and
    // "1.234,50" gives 1234.5.
    SetCurrentLocale(LocaleProfile::GermanGermany());
    file = WriteFile("de.csv", "Name,Bestand,Preis\r\n"
                               "Nagel,\"1.234\",\"1.234,50\"\r\n"
                               "Schraube,7,\"5,00 \xE2\x82\xAC\"\r\n"
                               "D\xC3\xBC"
                               "bel,\"2,5\",12\r\n");
    Run({{kPages[2], [](QDialog* d) {
              auto& p = As<frmWizImport_Preview>(d);
              ASSERT_TRUE(WaitForPreview(p));
              // Index 0 is the double quote, needed because the values that contain commas are
              // quoted.
              p.cboSep->setListIndex(0);
              Map(p, 1, 0);
              Map(p, 9, 1);
              Map(p, 13, 2);
              Next(d);
          }}});
    // The English locale is restored before the checks so that later results and tests are read as
    // before.
    SetCurrentLocale(LocaleProfile::EnglishUS());
    EXPECT_TRUE(Msgs().Log().isEmpty());
    // "5,00 €" is read as 5 with its currency sign allowed. A stock of "2,5" is stored as 2.
    EXPECT_EQ(RetailItems(), (QList<QStringList>{{"Nagel", "1234", "1234.5"},
                                                 {"Schraube", "7", "5"},
                                                 {QString::fromUtf8("Dübel"), "2", "12"}}));
}

TEST_F(ImportWizard, ANumberWithItsSeparatorsMisplacedStopsTheImportNamingRowAndField) {
    // The program's English export read under German, and German text read
    // under English: refused at the row, nothing written, never 10 to 10,000
    // times the price.
    const struct {
        LocaleProfile locale;
        QByteArray file;
        QString message;
    } cases[] = {
        {LocaleProfile::GermanGermany(), "Name,Stock,Price\r\nNail,5,\"1,00\"\r\nScrew,7,12.50\r\n",
         "Error occured when importing record 2\r\nRetail: \"12.50\" is not a number. Write the "
         "decimal separator as \",\" and the thousands separator \".\" only between groups of "
         "three digits, as in 1.234,50."},
        {LocaleProfile::EnglishUS(), "Name,Stock,Price\r\nNail,\"1,5\",1\r\n",
         "Error occured when importing record 1\r\nNumber in Stock: \"1,5\" is not a number. "
         "Write the decimal separator as \".\" and the thousands separator \",\" only between "
         "groups of three digits, as in 1,234.50."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        SetCurrentLocale(c.locale);
        file = WriteFile("numbers.csv", c.file);
        const QStringList shown = Run({{kPages[2], [&](QDialog* d) {
                                            auto& p = As<frmWizImport_Preview>(d);
                                            ASSERT_TRUE(WaitForPreview(p));
                                            p.cboSep->setListIndex(0);
                                            Map(p, 1, 0);
                                            Map(p, 9, 1);
                                            Map(p, 13, 2);
                                            Msgs().Expect(c.message, vbOK);
                                            p.cmdNext->click();
                                            EXPECT_TRUE(p.isVisible());
                                            Cancel(d);
                                        }}});
        // Restored on each pass, so the next case and later tests start from English.
        SetCurrentLocale(LocaleProfile::EnglishUS());
        EXPECT_EQ(shown.size(), 3);
        EXPECT_EQ(Items().size(), 0);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ItemPriceList").toLong(), 0);
    }
}

// A supplier's name longer than the vendor table takes is refused at its
// row in the program's words for a text too long, not the database's.
TEST_F(ImportWizard, ANameTooLongStopsTheImportNamingRowAndField) {
    // A 300-character supplier against a 255-character limit, in the second record.
    file = WriteFile("names.csv",
                     "Name,Supplier\r\nNail,Acme\r\nScrew," + QByteArray(300, 'V') + "\r\n");
    const QStringList shown =
        Run({{kPages[2], [&](QDialog* d) {
                  auto& p = As<frmWizImport_Preview>(d);
                  ASSERT_TRUE(WaitForPreview(p));
                  Map(p, 1, 0);
                  Map(p, 7, 1);
                  Msgs().Expect("Error occured when importing record 2\r\nThe text in \"Item "
                                "Vendor\" is 300 characters long; it can be at most 255.",
                                vbOK);
                  p.cmdNext->click();
                  EXPECT_TRUE(p.isVisible());
                  EXPECT_EQ(Msgs().Log().value(0).icon, vbCritical);
                  Cancel(d);
              }}});
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(Items().size(), 0);
    // The first record's vendor, "Acme", is not kept either, so the whole import is undone.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendor WHERE BusinessName = 'Acme'").toLong(), 0);
}

TEST_F(ImportWizard, WithTheWelcomePageOffTheWizardOpensOnTheFilePage) {
    // With the welcome page turned off, the first page shown is the File page.
    WizardShowWelcome = false;
    const QStringList shown = Run({{kPages[1], Cancel}});
    EXPECT_EQ(shown, QStringList({kPages[1]}));
}
