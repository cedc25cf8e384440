// The three stock reports of the Reports menu and the filter dialog of the
// filtered one: what each preview prints, from the database as it stands.

#include "RenderedPage.h"
#include "ReportFixture.h"
#include "StatementCounter.h"

#include "invoicing/InvoicingMenus.h"
#include "invoicing/frmReorderReportFilter.h"
#include "invoicing/reports/StockReports.h"
#include "invoicing/reports/drepReorder.h"
#include "platform/widgets/ReportPreview.h"
#include "platform/widgets/VbComboBox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <ostream>

// Lets googletest print a QString in a failure message as its text in quotes. It stays at file
// scope, outside the anonymous namespace, so that lookup from googletest can reach it.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Each test gets its own open database. The helpers insert rows and return their ids, so that
// cases can refer to what they made.
class StockReportsTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // Opened after the base SetUp, which the fixture's database helpers rely on.
        OpenDatabase();
    }

    qint64 AddVendor(const QString& name) {
        return Insert(QStringLiteral("INSERT INTO vendor (BusinessName) VALUES (?)"), {name});
    }
    qint64 AddLocation(const QString& name) {
        // Each location goes into warehouse 1.
        return Insert(QStringLiteral("INSERT INTO location (name, warehouseid) VALUES (?, 1)"),
                      {name});
    }
    // MinStockLevel is stored one below the reorder level, so a reorder level of 10 prints as 9 in
    // the reorder report. Items go to location 1 unless a location is given.
    qint64 AddItem(const QString& number, const QString& name, int stock, int reorder,
                   qint64 vendor, qint64 location = 1) {
        return Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, ReorderLevel, "
                                     "MinStockLevel, VendorID, LocationID) VALUES (?, ?, ?, ?, "
                                     "?, ?, ?)"),
                      {number, name, stock, reorder, reorder - 1, vendor, location});
    }
    // Changes stock on a row that already exists, so a second showing can prove that the report
    // reads the table again.
    void SetStock(qint64 item, int stock) {
        OpenDatabase().Execute(QStringLiteral("UPDATE item SET NoInStock = ? WHERE id = ?"),
                               {stock, item});
    }

    // The one preview a menu command shows.
    static ReportDocument Shown(const std::function<void()>& command) {
        // Made before the command runs, so it records every preview the command shows. value(0)
        // gives an empty document when nothing was shown, so the test carries on after the failed
        // count.
        PreviewScript previews;
        command();
        EXPECT_EQ(previews.Shown().size(), 1);
        return previews.Shown().value(0);
    }

    // Reports > "&Filtered Reorder Report..." with the dialog worked by `driver`.
    QList<ReportDocument> Filtered(const std::function<void(frmReorderReportFilter&)>& driver) {
        // Cleared first, so a dialog closed without OK leaves it empty rather than holding the
        // last run's choice.
        m_chosen.reset();
        // Registered before the menu command, because the dialog is modal and the driver can only
        // act on it once it is shown.
        Modals().OnShow(QStringLiteral("frmReorderReportFilter"), [this, driver](QDialog* dialog) {
            auto* form = qobject_cast<frmReorderReportFilter*>(dialog);
            // A failed check here returns from this handler only; the driver is then not run on a
            // wrong dialog.
            ASSERT_NE(form, nullptr);
            driver(*form);
            // Read after the driver has worked the dialog; the tests expect it empty after Close
            // or Esc.
            m_chosen = form->Chosen();
        });
        PreviewScript previews;
        mnuReportFilterReorder_Click();
        return previews.Shown();
    }

    // What the filter dialog of the last Filtered handed over.
    std::optional<frmReorderReportFilter::Choice> m_chosen;
};

// A click on an option's round button (a short caption leaves the box's
// middle outside what reacts to the mouse).
void ClickOption(frmReorderReportFilter& f, int index) {
    QRadioButton* option = f.optFilter(index);
    // The click lands 6 pixels in from the left edge, at half the button's height.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// The user picks an option, the list entry with that text and a sort order, then OK.
void Choose(frmReorderReportFilter& f, int option, VbComboBox* list, const QString& entry,
            const QString& sort) {
    ClickOption(f, option);
    // A miss stops here, before the OK click, so the test shows no report rather than one for the
    // wrong option.
    ASSERT_TRUE(f.optFilter(option)->isChecked());
    if (list != nullptr) {
        // findText gives -1 when no entry has that text, which the check below turns into a
        // failure naming the entry.
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        list->setListIndex(index);
    }
    f.cboSort->setListIndex(f.cboSort->findText(sort));
    // cmdDisplay is the dialog's OK button.
    QTest::mouseClick(f.cmdDisplay, Qt::LeftButton);
}

// Collects the text of each entry in list order.
QStringList Entries(const VbComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->ListCount(); ++i)
        texts << list->List(i);
    return texts;
}

// The order of the lists follows options 1 to 3: vendor, item, location.
QList<bool> Enabled(const frmReorderReportFilter& f) {
    return {f.cboVendor->isEnabled(), f.cboItem->isEnabled(), f.cboItemLocation->isEnabled()};
}

QList<bool> OptionsEnabled(const frmReorderReportFilter& f) {
    QList<bool> enabled;
    // Four options: No Filter, Vendor, Item and Item Location.
    for (int i = 0; i < 4; ++i)
        enabled << f.optFilter(i)->isEnabled();
    return enabled;
}

// The drawn picture of a control's first item on the first page.
QImage Drawn(const ReportDocument& doc, const QString& control) {
    // With no pages, value(0) gives an empty page, so Find finds nothing and the result is a null
    // image.
    const QList<PageItem> items = doc.pages.value(0).Find(control);
    if (items.isEmpty())
        return QImage();
    // Renders only the area of the control's first item, at a quarter scale.
    return RenderPageArea(doc.pages.first(), items.first().rect, 0.25);
}

TEST_F(StockReportsTest, ReorderReportIsReadAfreshEachTimeAcrossThePrinterPage) {
    const qint64 vendor = AddVendor(QStringLiteral("Supply Co"));
    const qint64 low = AddItem(QStringLiteral("A1"), QStringLiteral("Axle"), 5, 10, vendor);
    // Stock 5 under a level of 10 is listed. Stock 10 at a level of 10 is not, and Cog at 20 is
    // above it.
    const qint64 level = AddItem(QStringLiteral("B2"), QStringLiteral("Bolt"), 10, 10, vendor);
    AddItem(QStringLiteral("C3"), QStringLiteral("Cog"), 20, 10, vendor);

    const ReportDocument first = Shown(mnuReportReorder_Click);
    EXPECT_EQ(first.caption, QStringLiteral("Reorder Report"));
    EXPECT_EQ(first.pageSize, DefaultPageSizeTwips());
    // Stock equal to the reorder level is not below it.
    EXPECT_EQ(first.Texts(QStringLiteral("txtName")), QStringList{QStringLiteral("Axle")});
    EXPECT_EQ(first.Texts(QStringLiteral("Text1")), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(first.Texts(QStringLiteral("txtNoInStock")), QStringList{QStringLiteral("5")});
    // Reorder level 10 less one, as AddItem stores it.
    EXPECT_EQ(first.Texts(QStringLiteral("txtMinStockLevel")), QStringList{QStringLiteral("9")});
    EXPECT_EQ(first.Texts(QStringLiteral("txtBusinessName")),
              QStringList{QStringLiteral("Supply Co")});
    // 720-twip margins: the number column starts 135 twips inside the left one.
    const PageItem number = first.pages.first().Find(QStringLiteral("Text1")).first();
    // 720 + 135 = 855 twips from the page's left edge.
    EXPECT_DOUBLE_EQ(number.rect.left(), 720 + 135);
    // Looks for ink in a band 1000 twips wide and 240 twips tall from the top of the number cell,
    // so the text itself, and not only its box, starts at 855.
    const QRectF ink = DrawnInk(first.pages.first(), QRectF(0, number.rect.top(), 1000, 240));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), 720 + 135, kInkSlackTwips);

    // Stock sold and received between the two showings.
    SetStock(low, 3);
    // Bolt drops to 9, under its level of 10, so the second showing lists two items.
    SetStock(level, 9);
    const ReportDocument second = Shown(mnuReportReorder_Click);
    EXPECT_EQ(second.Texts(QStringLiteral("txtName")),
              (QStringList{QStringLiteral("Axle"), QStringLiteral("Bolt")}));
    EXPECT_EQ(second.Texts(QStringLiteral("txtNoInStock")),
              (QStringList{QStringLiteral("3"), QStringLiteral("9")}));
    // The first row's stock cell drawn in each showing: "5" before and "3" after, so matching
    // pictures would mean that the first rendering was reused.
    const QImage before = Drawn(first, QStringLiteral("txtNoInStock"));
    const QImage after = Drawn(second, QStringLiteral("txtNoInStock"));
    ASSERT_FALSE(InkBounds(before).isEmpty());
    ASSERT_FALSE(InkBounds(after).isEmpty());
    EXPECT_NE(before, after) << "the second showing must print the new stock";
}

TEST_F(StockReportsTest, ReorderReportsSpanThePageWidthBetweenNarrowMargins) {
    // drepReorder is the layout of the reorder report; SpanPrinterPage fits it to the default
    // page.
    ReportLayout report = drepReorder();
    SpanPrinterPage(report);
    const int page = qRound(DefaultPageSizeTwips().width());
    EXPECT_EQ(report.leftMargin, 720);
    EXPECT_EQ(report.rightMargin, 720);
    // Two 720-twip margins plus one twip: a page 12240 twips wide gives a width of 10799, and the
    // three parts sum to 12239, one twip under the page.
    EXPECT_EQ(report.reportWidth, page - 1441);
    EXPECT_LE(report.leftMargin + report.reportWidth + report.rightMargin, page);
}

TEST_F(StockReportsTest, StockLevelReportListsEveryItemByNameAsDesignedAndReadsAfresh) {
    const qint64 vendor = AddVendor(QStringLiteral("Supply Co"));
    AddItem(QStringLiteral("2"), QStringLiteral("Washer"), 50, 10, vendor);
    AddItem(QStringLiteral("1"), QStringLiteral("Nut"), 0, 10, vendor);
    // Vendor 999 has no row, so Gone is left out of the report.
    AddItem(QStringLiteral("3"), QStringLiteral("Gone"), 0, 10, 999); // no vendor row

    const ReportDocument first = Shown(mnuReportStockLevel_Click);
    EXPECT_EQ(first.caption, QStringLiteral("Stock Level Report"));
    // Every item is listed whatever its stock, even at 0, and the names sort as text: Nut before
    // Washer.
    EXPECT_EQ(first.Texts(QStringLiteral("txtName")),
              (QStringList{QStringLiteral("Nut"), QStringLiteral("Washer")}));
    EXPECT_EQ(first.Texts(QStringLiteral("txtNoInStock")),
              (QStringList{QStringLiteral("0"), QStringLiteral("50")}));
    // Its designed 1440-twip margins.
    EXPECT_DOUBLE_EQ(first.pages.first().Find(QStringLiteral("Text1")).first().rect.left(),
                     1440 + 200);

    // Stock 7 is well above a level of 1, yet it is listed; the second showing must read the item
    // table again.
    AddItem(QStringLiteral("4"), QStringLiteral("Bracket"), 7, 1, vendor);
    const ReportDocument second = Shown(mnuReportStockLevel_Click);
    EXPECT_EQ(
        second.Texts(QStringLiteral("txtName")),
        (QStringList{QStringLiteral("Bracket"), QStringLiteral("Nut"), QStringLiteral("Washer")}));
}

// Two vendors, two locations and items below, at and above their reorder levels.
class FilteredReorderTest : public StockReportsTest {
protected:
    // Below their levels: Widget (1 < 5), Anvil (0 < 2) and Bracket (1 < 3). Crate sits at its
    // level, 4, and never shows.
    void SetUp() override {
        StockReportsTest::SetUp();
        const qint64 acme = AddVendor(QStringLiteral("Acme"));
        const qint64 bolt = AddVendor(QStringLiteral("Bolt Co"));
        const qint64 shelfA = AddLocation(QStringLiteral("Shelf A"));
        const qint64 shelfB = AddLocation(QStringLiteral("Shelf B"));
        AddItem(QStringLiteral("300"), QStringLiteral("Widget"), 1, 5, acme, shelfA);
        AddItem(QStringLiteral("200"), QStringLiteral("Anvil"), 0, 2, bolt, shelfB);
        AddItem(QStringLiteral("100"), QStringLiteral("Crate"), 4, 4, acme, shelfA);
        AddItem(QStringLiteral("1000"), QStringLiteral("Bracket"), 1, 3, acme, shelfB);
    }
};

TEST_F(FilteredReorderTest, EachFilterAndSortOrder) {
    struct Case {
        const char* name;
        int option;
        // A pointer to the dialog member that holds the case's list, or null for No Filter. It is
        // only resolved against the dialog once the dialog is shown.
        VbComboBox* frmReorderReportFilter::*list;
        const char* entry;
        const char* sort;
        QStringList names;
    };
    // Shelf B holds Anvil ("200") and Bracket ("1000"), so by number as text Bracket comes first.
    const Case cases[] = {
        {"all by name", 0, nullptr, "", "Name", {"Anvil", "Bracket", "Widget"}},
        // Numbers sort as text: "1000" before "200".
        {"all by number", 0, nullptr, "", "Number", {"Bracket", "Anvil", "Widget"}},
        {"vendor by name",
         1,
         &frmReorderReportFilter::cboVendor,
         "Acme",
         "Name",
         {"Bracket", "Widget"}},
        {"vendor by number",
         1,
         &frmReorderReportFilter::cboVendor,
         "Acme",
         "Number",
         {"Bracket", "Widget"}},
        {"other vendor", 1, &frmReorderReportFilter::cboVendor, "Bolt Co", "Name", {"Anvil"}},
        {"item", 2, &frmReorderReportFilter::cboItem, "Widget", "Name", {"Widget"}},
        // An item at its reorder level: the headings and no rows.
        {"item not below", 2, &frmReorderReportFilter::cboItem, "Crate", "Name", {}},
        {"location by name",
         3,
         &frmReorderReportFilter::cboItemLocation,
         "Shelf B",
         "Name",
         {"Anvil", "Bracket"}},
        {"location by number",
         3,
         &frmReorderReportFilter::cboItemLocation,
         "Shelf B",
         "Number",
         {"Bracket", "Anvil"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ReportDocument> shown = Filtered([&](frmReorderReportFilter& f) {
            // Picks this dialog's own list through the member pointer.
            Choose(f, c.option, c.list ? f.*c.list : nullptr, QString::fromLatin1(c.entry),
                   QString::fromLatin1(c.sort));
        });
        ASSERT_EQ(shown.size(), 1);
        const ReportDocument& doc = shown.first();
        EXPECT_EQ(doc.caption, QStringLiteral("Filtered Reorder Report"));
        EXPECT_EQ(doc.Texts(QStringLiteral("txtName")), c.names);
        // The Number heading is printed once in each document.
        EXPECT_EQ(doc.Texts(QStringLiteral("Label6")), QStringList{QStringLiteral("Number")});
        ASSERT_TRUE(m_chosen);
        // The dialog hands over the option's index as its mode, and the sort entry's text as the
        // sort field.
        EXPECT_EQ(m_chosen->mode, c.option);
        EXPECT_EQ(m_chosen->sortField, QString::fromLatin1(c.sort));
        // Its side margins are the reorder report's.
        EXPECT_DOUBLE_EQ(doc.pages.first().Find(QStringLiteral("Label6")).first().rect.left(),
                         720 + 135);
        // Closed after each showing, so the next one runs its own filter.
        EXPECT_FALSE(MainDataEnvironment().rsrepFilteredReorder.IsOpen());
    }
}

TEST_F(FilteredReorderTest, TheDialogListsTheDatabaseAndEnablesOnlyTheChosenList) {
    Filtered([](frmReorderReportFilter& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Filtered Reorder Report"));
        QStringList captions;
        for (int i = 0; i < 4; ++i)
            captions << f.optFilter(i)->text();
        EXPECT_EQ(captions,
                  (QStringList{QStringLiteral("No Filter"), QStringLiteral("Vendor:"),
                               QStringLiteral("Item:"), QStringLiteral("Item Location:")}));
        QStringList labels;
        for (const QLabel* label : f.findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(QStringLiteral(
            "Instructions - select how you would like the Reorder Report filtered and then "
            "click OK to display.")));
        EXPECT_TRUE(labels.contains(QStringLiteral("Sort by:")));
        EXPECT_EQ(f.cmdDisplay->text(), QStringLiteral("OK"));
        EXPECT_EQ(f.cmdCancel->text(), QStringLiteral("&Close"));

        // The "none" vendor and location are left out; each list by its name.
        EXPECT_EQ(Entries(f.cboVendor),
                  (QStringList{QStringLiteral("Acme"), QStringLiteral("Bolt Co")}));
        EXPECT_EQ(Entries(f.cboItem),
                  (QStringList{QStringLiteral("Anvil"), QStringLiteral("Bracket"),
                               QStringLiteral("Crate"), QStringLiteral("Widget")}));
        EXPECT_EQ(Entries(f.cboItemLocation),
                  (QStringList{QStringLiteral("Shelf A"), QStringLiteral("Shelf B")}));
        EXPECT_EQ(Entries(f.cboSort),
                  (QStringList{QStringLiteral("Name"), QStringLiteral("Number")}));
        // Every list opens on its first entry.
        for (const VbComboBox* list : {f.cboVendor, f.cboItem, f.cboItemLocation, f.cboSort})
            EXPECT_EQ(list->ListIndex(), 0) << list->objectName().toStdString();

        EXPECT_TRUE(f.optFilter(0)->isChecked());
        // Only the list of the checked option is enabled; none is enabled while No Filter is
        // checked.
        EXPECT_EQ(Enabled(f), (QList<bool>{false, false, false}));
        ClickOption(f, 1);
        EXPECT_EQ(Enabled(f), (QList<bool>{true, false, false}));
        ClickOption(f, 3);
        EXPECT_EQ(Enabled(f), (QList<bool>{false, false, true}));
        ClickOption(f, 0);
        EXPECT_EQ(Enabled(f), (QList<bool>{false, false, false}));
        // Closing the dialog lets the menu command return, so Filtered can finish.
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
}

// Each list holds every row of its table by name with the row's id, each
// table read by one statement.
TEST_F(FilteredReorderTest, EachListHoldsEveryRowByNameWithItsIdFromOneStatement) {
    // Looks up each name's id with its own query. The vendor table keys its names by businessname,
    // the others by name.
    const auto idsOf = [this](const char* table, const QStringList& names) {
        QList<qint64> ids;
        for (const QString& name : names)
            ids << Scalar(QStringLiteral("SELECT id FROM %1 WHERE %2 = ?")
                              .arg(QString::fromLatin1(table),
                                   QString::fromLatin1(
                                       qstrcmp(table, "vendor") == 0 ? "businessname" : "name")),
                          {name})
                       .toLong();
        return ids;
    };
    const QStringList items{"Anvil", "Bracket", "Crate", "Widget"};
    const QStringList vendors{"Acme", "Bolt Co"};
    const QStringList locations{"Shelf A", "Shelf B"};
    // Made before the dialog opens, so it counts every run of the item-listing statement while the
    // dialog loads its lists.
    StatementCounter itemReads(kListsEveryItem);
    Filtered([&](frmReorderReportFilter& f) {
        const auto idsShown = [](const VbComboBox* list) {
            QList<qint64> ids;
            for (int i = 0; i < list->ListCount(); ++i)
                ids << list->ItemData(i);
            return ids;
        };
        EXPECT_EQ(Entries(f.cboItem), items);
        EXPECT_EQ(idsShown(f.cboItem), idsOf("item", items));
        EXPECT_EQ(Entries(f.cboVendor), vendors);
        EXPECT_EQ(idsShown(f.cboVendor), idsOf("vendor", vendors));
        EXPECT_EQ(Entries(f.cboItemLocation), locations);
        EXPECT_EQ(idsShown(f.cboItemLocation), idsOf("location", locations));
        // Filling the item list took exactly one statement, not one per item.
        EXPECT_EQ(itemReads.Count(), 1);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
}

TEST_F(StockReportsTest, AnEmptyListDisablesItsOption) {
    struct Case {
        const char* name;
        std::function<void()> fill;
        QList<bool> options; // No Filter, Vendor, Item, Item Location
    };
    // The cases run in order on one database, each adding to what came before. The last case
    // therefore has a vendor, an item and a location.
    const Case cases[] = {
        {"only the none rows", [] {}, {true, false, false, false}},
        {"a vendor", [this] { AddVendor(QStringLiteral("Acme")); }, {true, true, false, false}},
        {"an item of no vendor",
         [this] { AddItem(QStringLiteral("1"), QStringLiteral("Nut"), 0, 1, 1); },
         {true, true, true, false}},
        {"a location", [this] { AddLocation(QStringLiteral("Shelf")); }, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Adds this case's rows before the dialog is opened, so its lists are filled from them.
        c.fill();
        const QList<ReportDocument> shown = Filtered([&](frmReorderReportFilter& f) {
            EXPECT_EQ(OptionsEnabled(f), c.options);
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        // Closed with Close, the dialog leads to no preview.
        EXPECT_TRUE(shown.isEmpty());
    }
}

TEST_F(FilteredReorderTest, CloseAndEscapeShowNoReport) {
    // Closed by the Close button, then by the Esc key; neither may show a report or hand over a
    // choice.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Close");
        const QList<ReportDocument> shown = Filtered([&](frmReorderReportFilter& f) {
            // Vendor is chosen first, so a choice was pending when the dialog was left.
            ClickOption(f, 1);
            if (escape)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_FALSE(m_chosen);
    }
}

TEST_F(FilteredReorderTest, EnterChoosesNoFilterSortedByNameOnAFreshDialog) {
    const QList<ReportDocument> shown = Filtered(
        [](frmReorderReportFilter& f) { QTest::keyClick(f.optFilter(0), Qt::Key_Return); });
    ASSERT_EQ(shown.size(), 1);
    ASSERT_TRUE(m_chosen);
    EXPECT_EQ(m_chosen->mode, 0);
    EXPECT_EQ(m_chosen->id, QStringLiteral("-1"));
    EXPECT_EQ(m_chosen->sortField, QStringLiteral("Name"));
    EXPECT_EQ(shown.first().Texts(QStringLiteral("txtName")),
              (QStringList{QStringLiteral("Anvil"), QStringLiteral("Bracket"),
                           QStringLiteral("Widget")}));
}

TEST_F(FilteredReorderTest, TheIdIsBoundAndTheSortIsOneOfTwoColumns) {
    // The vendor's id as text, as the filter takes it.
    const QString acme = Scalar(QStringLiteral("SELECT id FROM vendor WHERE BusinessName = "
                                               "'Acme'"))
                             .toString();
    // In every filtering mode the id goes in through the prmVendorID parameter rather than into
    // the text, and the sort is fixed to item.Name in locale order.
    for (const qint16 mode : {ReorderFilterVendor, ReorderFilterItem, ReorderFilterLocation}) {
        SCOPED_TRACE(mode);
        const QString text = FilteredReorderCommandText(mode, QStringLiteral("Name"));
        EXPECT_TRUE(text.contains(QStringLiteral("prmVendorID"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" ORDER BY item.Name COLLATE LOCALE")))
            << text.toStdString();
    }

    // Records the three showings below, in order.
    PreviewScript previews;
    // An id that is no number matches nothing rather than widening the filter.
    ShowFilteredReorderReport(ReorderFilterVendor, acme + QStringLiteral(" OR 1=1"),
                              QStringLiteral("Name"));
    // A sort field that is neither name sorts by name and runs nothing else.
    ShowFilteredReorderReport(ReorderFilterVendor, acme, QStringLiteral("Name; DELETE FROM item"));
    // With No Filter, a sort of "id DESC" also falls back to the name: all three below-level
    // items, by name.
    ShowFilteredReorderReport(ReorderFilterNone, QStringLiteral("-1"), QStringLiteral("id DESC"));
    ASSERT_EQ(previews.Shown().size(), 3);
    // The id with " OR 1=1" matched no vendor, so nothing is listed.
    EXPECT_TRUE(previews.Shown()[0].Texts(QStringLiteral("txtName")).isEmpty());
    EXPECT_EQ(previews.Shown()[1].Texts(QStringLiteral("txtName")),
              (QStringList{QStringLiteral("Bracket"), QStringLiteral("Widget")}));
    EXPECT_EQ(previews.Shown()[2].Texts(QStringLiteral("txtName")),
              (QStringList{QStringLiteral("Anvil"), QStringLiteral("Bracket"),
                           QStringLiteral("Widget")}));
    // All four fixture items are still there, so the DELETE in the sort field never ran.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM item")).toString(), QStringLiteral("4"));
}

} // namespace
