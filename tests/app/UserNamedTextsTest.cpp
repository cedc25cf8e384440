// Texts the user named (a tax rate, a category, a vendor, a price list, an
// item, a customer), long enough not to fit their boxes, in every window that
// shows them in a drop-down box or a list: drawn whole or cut at their end
// with "...", and named whole by the tooltip exactly while cut.

#include "DrawnTexts.h"
#include "MainWindowFixture.h"

#include "catalogue/frmCategories.h"
#include "catalogue/frmItemDetails.h"
#include "catalogue/frmLocations.h"
#include "catalogue/frmReceiveStock.h"
#include "invoicing/frmAddOrderItem.h"
#include "invoicing/frmFindInvoice.h"
#include "invoicing/frmReorderReportFilter.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/modMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One language's set of long user names with its locale; the tests run once for each entry. One
// address serves both a customer and a vendor, so both lists hold it.
struct UserNames {
    const char* what;
    LocaleProfile locale;
    const char* tax;
    const char* category;
    const char* subCategory;
    const char* vendor;
    const char* warehouse;
    const char* location;
    const char* priceList;
    const char* itemNumber;
    const char* itemName;
    const char* firstName;
    const char* lastName;
    const char* business;
    const char* address; // a customer's and a vendor's
    const char* contact; // a vendor's
};
// Two entries; the German one brings non-ASCII letters into the measuring and cutting. The item
// number is the same in both.
const UserNames kUserNames[] = {
    {"English", LocaleProfile::EnglishUS(), "Goods and Services Tax Federal",
     "Espresso Machines and Professional Equipment", "Dual Boiler Machines with Rotary Pumps",
     "Northern Regional Espresso Equipment Distributors", "Northern Regional Distribution Centre",
     "Aisle 14 Upper Shelf Left Bay Section C", "Wholesale Price List for Resellers 2026",
     "ESP-DUA-PRO-2026-XL-0001", "Professional Dual Boiler Espresso Machine with Twin Die Cast",
     "Maximilian Alexander", "Worthington-Fairweather",
     "Worthington Fairweather Hospitality Group Ltd",
     "Unit 12 Harbourside Business Park Commercial Road", "Alexandra Worthington-Fairweather"},
    {"German", LocaleProfile::GermanGermany(), "Mehrwertsteuer ermäßigter Satz Bund",
     "Espressomaschinen und Gastronomiezubehör", "Dualboiler-Maschinen mit Rotationspumpe",
     "Norddeutsche Espressotechnik Großhandelsgesellschaft", "Zentrallager Norddeutschland Süd",
     "Gang 14 oberes Regal linke Seite Fach C", "Großhandelspreisliste für Wiederverkäufer",
     "ESP-DUA-PRO-2026-XL-0001", "Professionelle Dualboiler-Espressomaschine mit Zwillingsgriff",
     "Maximilian Alexander", "Müller-Lüdenscheidt", "Müller-Lüdenscheidt Gastronomiebedarf GmbH",
     "Industriestraße 112 Gewerbegebiet Hafen Nord", "Hans-Jürgen Müller-Lüdenscheidt"},
};

// Decodes the UTF-8 source literals so letters such as umlauts survive.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

class UserNamedTexts : public InvoiceAt41Fixture {
protected:
    // The long names stored, with an item and a customer invoiced today.
    void Store(const UserNames& n) {
        // Reset first so that an id left from the previous entry's pass is never reused.
        m_item = -1;
        // Each Insert's result is passed on as a key to later rows: the category to the
        // subcategory, the warehouse to the location, and all of them to the item.
        const qint64 tax =
            Insert("INSERT INTO taxrate (name, percentage) VALUES (?, 7)", {U(n.tax)});
        const qint64 category = Insert("INSERT INTO category (name) VALUES (?)", {U(n.category)});
        const qint64 sub = Insert("INSERT INTO subcategory (name, categoryid) VALUES (?, ?)",
                                  {U(n.subCategory), category});
        const qint64 vendor =
            Insert("INSERT INTO vendor (BusinessName, ContactName, Address1) VALUES (?, ?, ?)",
                   {U(n.vendor), U(n.contact), U(n.address)});
        const qint64 warehouse =
            Insert("INSERT INTO warehouse (name) VALUES (?)", {U(n.warehouse)});
        const qint64 location = Insert("INSERT INTO location (name, warehouseid) VALUES (?, ?)",
                                       {U(n.location), warehouse});
        Insert("INSERT INTO PriceList (name) VALUES (?)", {U(n.priceList)});
        m_item = Insert("INSERT INTO item (Number, Name, LocationID, SubCategoryID, VendorID, "
                        "TaxRateID, NoInStock, ReorderLevel) VALUES (?, ?, ?, ?, ?, ?, 1, 5)",
                        {U(n.itemNumber), U(n.itemName), location, sub, vendor, tax});
        const qint64 customer =
            Insert("INSERT INTO customer (FirstName, LastName, BusinessName, Address1) "
                   "VALUES (?, ?, ?, ?)",
                   {U(n.firstName), U(n.lastName), U(n.business), U(n.address)});
        Insert("INSERT INTO invoice (InvoiceNo, SubmittedDate, StockReturned, CustomerID) "
               "VALUES ('ESP-DUA-2026-00000041', ?, 0, ?)",
               {Variant(QDateTime(QDate::currentDate(), QTime(10, 0))), customer});
    }

    // The drop-down box with `whole` chosen: its text drawn whole or cut and
    // named whole while cut; its list wide enough for every entry.
    void ExpectDropDown(VbComboBox* combo, const QString& whole) {
        ASSERT_NE(combo, nullptr);
        SCOPED_TRACE(combo->objectName().toStdString());
        const int index = combo->findText(whole);
        ASSERT_GE(index, 0) << whole.toStdString();
        // The entry is chosen by its exact text, which stays unique across both passes because the
        // names differ by language.
        combo->setListIndex(index);
        // Lets pending updates, such as the tooltip, run before painting.
        QCoreApplication::processEvents();
        // The recording style captures the one text the box draws; passing nullptr afterwards
        // returns the box to the application style.
        combo->setStyle(&m_drawn);
        const QList<DrawnTexts::Drawn> drawn = m_drawn.Paint(combo);
        combo->setStyle(nullptr);
        ASSERT_EQ(drawn.size(), 1);
        ExpectDrawnWholeOrCut(drawn[0], whole);
        const bool cut = drawn[0].text != whole;
        m_cut += cut ? 1 : 0;
        // The tooltip and the hover tip must equal the whole text only when the drawn text differs
        // from it, and be empty otherwise.
        EXPECT_EQ(combo->toolTip().toStdString(), cut ? whole.toStdString() : "");
        EXPECT_EQ(HoverTip(combo, combo->rect().center()), cut ? whole.toStdString() : "");

        // The open list's viewport must be at least as wide as every row's entry, so no entry is
        // cut inside the list.
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        EXPECT_TRUE(list->isVisible());
        for (int row = 0; row < combo->count(); ++row)
            EXPECT_GE(list->viewport()->width(), EntryWidth(*list, combo->model()->index(row, 0)))
                << combo->itemText(row).toStdString();
        combo->hidePopup();
    }

    // Every cell the grid draws shows its text whole or cut and names it
    // whole while cut; at least one text holding one of `names` is cut.
    void ExpectGrid(FlexGrid* grid, const QStringList& names) {
        ASSERT_NE(grid, nullptr);
        SCOPED_TRACE(grid->objectName().toStdString());
        QCoreApplication::processEvents();
        grid->setStyle(&m_drawn);
        const QList<DrawnTexts::Drawn> drawn = m_drawn.Paint(grid->viewport());
        grid->setStyle(nullptr);
        int namesCut = 0;
        for (const DrawnTexts::Drawn& cell : drawn) {
            // Each drawn text is traced back to its model index through the centre of its
            // rectangle, and the index supplies the whole text.
            const QModelIndex index = grid->indexAt(cell.rect.center());
            const QString whole = index.data().toString();
            ExpectDrawnWholeOrCut(cell, whole);
            const bool cut = cell.text != whole;
            EXPECT_EQ(index.data(Qt::ToolTipRole).toString().toStdString(),
                      cut ? whole.toStdString() : "");
            const auto holds = [&whole](const QString& name) { return whole.contains(name); };
            // Names are matched as substrings, so "First Last" counts for a cell holding the full
            // name. The hover tip is checked only for cut cells holding a name.
            if (cut && std::any_of(names.cbegin(), names.cend(), holds)) {
                ++namesCut;
                EXPECT_EQ(HoverTip(grid->viewport(), cell.rect.center()), whole.toStdString());
            }
        }
        EXPECT_GT(namesCut, 0) << "none of the names is cut";
        m_cut += namesCut;
    }

    // The grid of the main window's panel now shown.
    FlexGrid* ShownGrid() {
        // Returns the first FlexGrid visible within the main window, or nullptr, which
        // ExpectGrid's ASSERT_NE reports.
        for (FlexGrid* grid : m_main->findChildren<FlexGrid*>())
            if (grid->isVisibleTo(m_main.get()))
                return grid;
        return nullptr;
    }

    template <class T> std::unique_ptr<T> Shown(std::unique_ptr<T> window) {
        // Waiting for the window to be exposed gives its widgets real sizes before anything is
        // measured.
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    DrawnTexts m_drawn;
    qint64 m_item = -1;
    int m_cut = 0; // texts seen cut, so that the cut ones were looked at
};

TEST_F(UserNamedTexts, DropDownBoxesAndListsShowThemWholeOrCutAndNamedWhole) {
    for (const UserNames& n : kUserNames) {
        SCOPED_TRACE(n.what);
        SetCurrentLocale(n.locale);
        // Rows accumulate across passes, so the second pass also holds the first entry's rows.
        Store(n);
        // The main window's lists read as it opens.
        m_main.reset();
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
        m_cut = 0;
        // Any message box is answered with OK, so none blocks the run.
        Msgs().AnswerAllWith(vbOK);
        QWidget* owner = m_main.get();
        {
            auto details = Shown(std::make_unique<frmItemDetails>(-1, owner));
            ExpectDropDown(details->cboTaxRate, U(n.tax));
            ExpectDropDown(details->cboCategory, U(n.category));
            ExpectDropDown(details->cboSubCategory, U(n.subCategory));
            ExpectDropDown(details->cboVendor, U(n.vendor));
            ExpectDropDown(details->cboWarehouse, U(n.warehouse));
            ExpectDropDown(details->cboStorage, U(n.location));
        }
        {
            auto filter = Shown(std::make_unique<frmReorderReportFilter>(owner));
            ExpectDropDown(Child<VbComboBox>(filter.get(), "cboVendor"), U(n.vendor));
            ExpectDropDown(Child<VbComboBox>(filter.get(), "cboItemLocation"), U(n.location));
        }
        {
            auto categories = Shown(std::make_unique<frmCategories>(owner));
            ExpectDropDown(Child<VbComboBox>(categories.get(), "cboCategories"), U(n.category));
            auto locations = Shown(std::make_unique<frmLocations>(owner));
            ExpectDropDown(Child<VbComboBox>(locations.get(), "cboWarehouses"), U(n.warehouse));
        }
        {
            auto order = Shown(std::make_unique<frmAddOrderItem>(owner, 0));
            ExpectGrid(Child<FlexGrid>(order.get(), "gItems"), {U(n.itemNumber), U(n.itemName)});
            auto receive = Shown(std::make_unique<frmReceiveStock>(owner));
            ExpectGrid(Child<FlexGrid>(receive.get(), "gInventory"),
                       {U(n.itemNumber), U(n.itemName)});
            auto find = Shown(std::make_unique<frmFindInvoice>(owner));
            // Runs the search so that the results grid fills.
            find->cmdOk->click();
            ExpectGrid(find->gres, {U(n.firstName) + u' ' + U(n.lastName), U(n.business)});
        }

        // Panels and views of the main window, each shown before its grid or box is checked.
        ShowPanel(PanelId::Inventory);
        ExpectDropDown(Child<VbComboBox>(m_main.get(), "cboInvoicePriceList"), U(n.priceList));
        m_main->MenuItem(QStringLiteral("mnuCustomersView"))->trigger();
        ExpectGrid(ShownGrid(),
                   {U(n.firstName) + u' ' + U(n.lastName), U(n.business), U(n.address)});
        m_main->MenuItem(QStringLiteral("mnuVendorsView"))->trigger();
        ExpectGrid(ShownGrid(), {U(n.vendor), U(n.contact), U(n.address)});
        ShowPanel(PanelId::InvoiceHistory);
        ExpectGrid(ShownGrid(), {QStringLiteral("ESP-DUA-2026-00000041"),
                                 U(n.firstName) + u' ' + U(n.lastName), U(n.business)});

        NewInvoice();
        // Adds the stored item as a line priced 2.50, so the invoice line grid shows its number,
        // tax and name.
        ASSERT_NO_FATAL_FAILURE(AddLineAt(qint32(m_item), 1, "2.50"));
        ExpectGrid(P().LineGrid(), {U(n.itemNumber), U(n.tax), U(n.itemName)});
        ExpectDropDown(Ctl<VbComboBox>("cboPriceList"), U(n.priceList));
        // More than ten cut texts per entry shows the names really exceed their boxes, so the cut
        // path is tested and not only the whole one.
        EXPECT_GT(m_cut, 10);
    }
    // Restores the default locale so later tests do not inherit the German pass.
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

// The invoice panel's customer boxes name a customer's long business name
// whole while it is cut, and nothing of it once another customer's fits.
TEST_F(UserNamedTexts, CustomerBoxesNameOnlyTheCustomerShownNow) {
    for (const UserNames& n : kUserNames) {
        SCOPED_TRACE(n.what);
        SetCurrentLocale(n.locale);
        const auto add = [this](const QString& business) {
            return qint32(Insert("INSERT INTO customer (FirstName, LastName, BusinessName) "
                                 "VALUES ('Ann', 'Lee', ?)",
                                 {business}));
        };
        // The vendor name serves as a second long business name, so the tip must change between
        // two cut texts, not only between cut and whole.
        const QString other = U(n.vendor);
        // Long and short businesses alternate, each a fresh customer loaded into the same invoice,
        // so a tip left over from the previous customer would fail.
        const struct {
            qint32 customer;
            QString business;
            bool cut;
        } shown[] = {{add(U(n.business)), U(n.business), true},
                     {add(QStringLiteral("Lee & Co")), QString(), false},
                     {add(U(n.business)), U(n.business), true},
                     {add(other), other, true},
                     {add(QStringLiteral("Lee & Co")), QString(), false}};
        NewInvoice();
        QLineEdit* box = Ctl<QLineEdit>("txtBusinessName");
        for (const auto& c : shown) {
            P().LoadCustomerDetailsIntoInvoice(c.customer);
            QCoreApplication::processEvents();
            EXPECT_EQ(box->toolTip().toStdString(), c.business.toStdString());
            EXPECT_EQ(box->accessibleDescription().toStdString(), c.business.toStdString());
            EXPECT_EQ(HoverTip(box, box->rect().center()), c.business.toStdString());
            // Here the cut is measured directly: the text's advance is wider than the box.
            EXPECT_EQ(box->fontMetrics().horizontalAdvance(box->text()) > box->width(), c.cut);
        }
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

} // namespace
