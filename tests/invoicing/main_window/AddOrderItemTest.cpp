// The Add Order Item dialog: its lists, the search by category, sub-category
// and texts, the prices it shows, and what it hands back to the invoice
// panel when the user adds an item or leaves.

#include "GridTestHelpers.h"
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"
#include "StatementCounter.h"
#include "TypedNumbers.h"

#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/frmAddOrderItem.h"
#include "platform/core/Currency.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The prompt the dialog gives when the quantity exceeds the item's NoInStock.
const QString kNoStock = QStringLiteral("This item does not have enough items in stock. To add "
                                        "this item first increase the total number in stock.");

// Chooses an entry by its text as the user does (its Click runs).
void Choose(VbComboBox& combo, const QString& text) {
    // A missing text fails the test with that text and returns before the combo is touched.
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo.setListIndex(index);
}

// The names listed, sorted: the search has no order of its own.
QStringList ListedNames(const FlexGrid& grid) {
    // Column 1 holds the names; sorting lets tests compare lists without depending on row order.
    QStringList names = GridColumn(grid, 1);
    names.sort();
    return names;
}

int RowOf(const FlexGrid& grid, const QString& name) {
    // Starts below the title row; gives -1 when no row has the name, which callers assert against.
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 1) == name)
            return r;
    return -1;
}

void ClickRow(FlexGrid& grid, int row) {
    // Scrolls first because in a long list the row may be off screen, and the click would then
    // miss it. The model row is one less than the grid row because the title is not a model row.
    grid.scrollTo(grid.gridModel()->index(row - 1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, GridCellCenter(grid, row, 1));
}

// Clears whatever the box held and then types key by key, so the box gets the same key events as
// from a user.
void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The texts a label showed each time it was painted.
class PaintLog : public QObject {
public:
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returns false so that every paint still reaches the label; the filter only records the
        // text.
        if (event->type() == QEvent::Paint)
            texts << static_cast<QLabel*>(watched)->text();
        return false;
    }
};

// A loaded main window with a new invoice on its panel, and a catalogue of
// two categories with their sub-categories, items of category 1 ("No
// Category"), an item whose sub-category row is missing, and a "Trade"
// price list beside the delivered "Retail" (id 1).
class AddOrderItem : public MainWindowFixture {
protected:
    void SetUp() override {
        // Runs AppFixture::SetUp and LoadMain itself; the assert ends SetUp early if loading
        // failed.
        AppFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadMain());
        m_trade = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Trade')"));

        const qint64 hardware = Category("Hardware");
        const qint64 garden = Category("Garden");
        m_bolts = SubCategory("Bolts", hardware);
        const qint64 nails = SubCategory("Nails", hardware);
        const qint64 hoses = SubCategory("Hoses", garden);
        // A sub-category under category 1, the one listed as "No Category".
        const qint64 imported = SubCategory("Imported", 1);

        m_carriageBolt = Item("B-1", "Carriage bolt", "Galvanised", m_bolts, 10);
        m_roundNail = Item("N-1", "Round nail", "Stainless steel", nails, 5);
        m_hose = Item("G-1", "Garden hose", Variant::Null(), hoses, 3);
        // The washer uses sub-category 1 directly.
        m_washer = Item("W-1", "Loose washer", "Steel ring", 1, 2);
        m_obrien = Item("O-1", "O'Brien's bolt", "Plain", imported, 4);
        m_bag = Item("P-1", "50% off bag", "Paper", imported, 1);
        m_oil = Item("P-2", "500 ml oil", "Tin", imported, 6);
        // Sub-category 999 has no row, so this item is left out of every listing; the other seven
        // are the "7 Item Matches".
        Item("X-1", "Lost bolt", "Its sub-category is gone", 999, 8);

        // Carriage bolt has both prices, the hose only Retail with three decimals, and the round
        // nail only Trade; the other items have none.
        AddPrice(m_carriageBolt, 1, Money("1.5"));
        AddPrice(m_carriageBolt, m_trade, Money("1.2"));
        AddPrice(m_hose, 1, Money("24.995"));
        AddPrice(m_roundNail, m_trade, Money("0.05"));

        InvoiceEditorTestSeam::SetInvoice(P().Invoice(), -1);
        P().mnuReservationAdd_Click();
    }

    void TearDown() override {
        m_main.reset();
        // Some tests switch to the German locale, so US English is restored for whatever runs
        // next.
        SetCurrentLocale(LocaleProfile::EnglishUS());
        MainWindowFixture::TearDown();
    }

    qint64 Category(const char* name) {
        return Insert(QStringLiteral("INSERT INTO category (name) VALUES (?)"), {name});
    }
    qint64 SubCategory(const char* name, qint64 category) {
        return Insert(QStringLiteral("INSERT INTO subcategory (name, categoryid) VALUES (?, ?)"),
                      {name, category});
    }
    qint32 Item(const char* number, const char* name, const Variant& description,
                qint64 subCategory, int stock) {
        // The inserted id is narrowed to qint32 to match the item fields.
        return qint32(Insert(QStringLiteral("INSERT INTO item (Number, Name, Description, "
                                            "SubCategoryID, NoInStock) VALUES (?, ?, ?, ?, ?)"),
                             {number, name, description, subCategory, stock}));
    }

    // Opens the dialog as the panel's button does and lets the driver play
    // the user; keeps what the dialog handed back. The script fails the test
    // if the driver leaves the dialog open.
    void Run(const std::function<void(frmAddOrderItem&)>& driver) {
        // The cast relies on OnShow matching this dialog's name.
        Modals().OnShow(QStringLiteral("frmAddOrderItem"),
                        [&](QDialog* shown) { driver(static_cast<frmAddOrderItem&>(*shown)); });
        // As the invoice panel opens it: with the list chosen there handed over.
        const VbComboBox& list = *Ctl<VbComboBox>("cboPriceList");
        // Hands over 0 when the panel's price list combo has no selection, otherwise that entry's
        // id.
        frmAddOrderItem dialog(MainForm(),
                               list.ListIndex() < 0 ? 0 : list.ItemData(list.ListIndex()));
        ShowModal(&dialog);
        // The choice is read after the dialog closes by any way, so an empty optional means
        // nothing was handed back.
        m_choice = dialog.Choice();
    }

    // What the last Run handed back: the item (-1 for nothing), its quantity
    // and price (0 for nothing).
    qint64 ChosenItem() const { return m_choice ? m_choice->itemId : -1; }
    qint32 ChosenQuantity() const { return m_choice ? m_choice->quantity : 0; }
    Currency ChosenPrice() const { return m_choice ? m_choice->price : Currency(); }

    // Chooses the row of the named item with a click and adds it with the given quantity.
    void AddNamed(frmAddOrderItem& d, const QString& name, const QString& quantity) {
        // A missing name fails before any click.
        const int row = RowOf(*d.gItems, name);
        ASSERT_GT(row, 0) << name.toStdString();
        ClickRow(*d.gItems, row);
        Type(d.txtQuantityToAdd, quantity);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    }

    // Empty until a Run hands something back.
    std::optional<OrderItemChoice> m_choice;
    qint64 m_trade = 0, m_bolts = 0;
    qint32 m_carriageBolt = 0, m_roundNail = 0, m_hose = 0, m_washer = 0, m_obrien = 0, m_bag = 0,
           m_oil = 0;
};

// ---------------------------------------------------------------------------
// Opening

TEST_F(AddOrderItem, OpensWithTheListsAndEveryItemPricedInTheInvoicesList) {
    Run([&](frmAddOrderItem& d) {
        EXPECT_EQ(d.windowTitle(), "Add Order Item");
        // "All Categories" comes first and "No Category" second, then the remaining categories.
        EXPECT_EQ(Entries(*d.cboCategory),
                  QStringList({"All Categories", "No Category", "Garden", "Hardware"}));
        EXPECT_EQ(d.cboCategory->Text(), "All Categories");
        EXPECT_EQ(Entries(*d.cboSubCategory), QStringList({"All Sub-Categories"}));
        EXPECT_EQ(Entries(*d.cboPriceList), QStringList({"Retail", "Trade"}));
        EXPECT_EQ(d.cboPriceList->Text(), "Retail");
        EXPECT_EQ(d.txtQuantityToAdd->text(), "1");

        // Every item whose sub-category and category rows exist.
        EXPECT_EQ(d.lblLabels(4)->text(), "7 Item Matches:");
        EXPECT_EQ(ListedNames(*d.gItems),
                  QStringList({"50% off bag", "500 ml oil", "Carriage bolt", "Garden hose",
                               "Loose washer", "O'Brien's bolt", "Round nail"}));
        const QStringList titles = {"Number", "Name", "Description", "No In Stock", "Retail"};
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(d.gItems->TextMatrix(0, c), titles[c]);

        const int hose = RowOf(*d.gItems, "Garden hose");
        EXPECT_EQ(d.gItems->TextMatrix(hose, 0), "G-1");
        EXPECT_EQ(d.gItems->TextMatrix(hose, 2), ""); // Null description
        EXPECT_EQ(d.gItems->TextMatrix(hose, 3), "3");
        EXPECT_EQ(d.gItems->TextMatrix(hose, 4), "$25.00"); // shown to the format's decimals
        EXPECT_EQ(d.gItems->RowData(hose), m_hose);
        EXPECT_EQ(d.gItems->TextMatrix(RowOf(*d.gItems, "Carriage bolt"), 4), "$1.50");
        // No Retail price shows as $0.00.
        EXPECT_EQ(d.gItems->TextMatrix(RowOf(*d.gItems, "Round nail"), 4), "$0.00");

        // The first match is selected and its price is in the price box.
        EXPECT_EQ(d.gItems->Row(), 1);
        EXPECT_EQ(d.txtItemPrice->text(), d.gItems->TextMatrix(1, 4));

        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

// Many items sharing some of many prices (whole numbers, fractions, none):
// each row shows its own item's price, however many prices the list holds.
TEST_F(AddOrderItem, EveryRowOfALongListShowsItsItemsPrice) {
    // Item id to the price text its row should show.
    std::map<qint64, QString> expected; // item id -> price text
    for (int i = 0; i < 300; ++i) {
        const QByteArray name = "Many " + QByteArray::number(i);
        const qint32 item = Item(name.constData(), name.constData(), "Bulk", m_bolts, 1);
        // Every fiftieth item (i = 0, 50, ...) gets no price and should show $0.00.
        if (i % 50 == 0) {
            expected[item] = QStringLiteral("$0.00");
            continue;
        }
        // Wrapping at 97 makes many items share a price. For example i = 3 gives $3.00, i = 4
        // gives 4.25 and i = 98 gives 1 + 0.5, shown as $1.50.
        const int whole = i % 97;
        if (i % 3 == 0) {
            AddPrice(item, 1, qint64(whole));
            expected[item] = QStringLiteral("$%1.00").arg(whole);
        } else {
            AddPrice(item, 1, whole + 0.25 * (i % 3));
            expected[item] = QStringLiteral("$%1.%2").arg(whole).arg(25 * (i % 3));
        }
    }
    Run([&](frmAddOrderItem& d) {
        int checked = 0;
        for (int row = 1; row < d.gItems->Rows(); ++row) {
            const auto price = expected.find(d.gItems->RowData(row));
            // Skips the rows of the items seeded by SetUp.
            if (price == expected.end())
                continue;
            EXPECT_EQ(d.gItems->TextMatrix(row, 4), price->second)
                << d.gItems->TextMatrix(row, 1).toStdString();
            ++checked;
        }
        // All 300 new items were listed and checked.
        EXPECT_EQ(checked, 300);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

// Opening lists every item from one statement, each row with its item's id
// and nothing after the last match.
TEST_F(AddOrderItem, OpeningReadsTheItemsWithOneStatement) {
    // Counts the statements run that contain this text; opening is expected to run exactly one.
    StatementCounter reads(QStringLiteral("FROM item, subcategory"));
    Run([&](frmAddOrderItem& d) {
        EXPECT_EQ(reads.Count(), 1);
        // Eight rows: the title and the seven listed items.
        ASSERT_EQ(d.gItems->Rows(), 8);
        QList<qint64> ids;
        for (int row = 1; row < d.gItems->Rows(); ++row)
            ids << d.gItems->RowData(row);
        // Both lists are sorted because the listing has no fixed order.
        std::sort(ids.begin(), ids.end());
        QList<qint64> items{m_carriageBolt, m_roundNail, m_hose, m_washer, m_obrien, m_bag, m_oil};
        std::sort(items.begin(), items.end());
        EXPECT_EQ(ids, items);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

TEST_F(AddOrderItem, TakesTheInvoicesPriceListAndTheNameColumnFillsTheGrid) {
    // Choosing Trade on the panel before Run is what hands its id to the dialog.
    SelectComboByItemData(*Ctl<VbComboBox>("cboPriceList"), m_trade);
    Run([&](frmAddOrderItem& d) {
        EXPECT_EQ(d.cboPriceList->Text(), "Trade");
        EXPECT_EQ(d.gItems->TextMatrix(0, 4), "Trade");
        EXPECT_EQ(d.gItems->TextMatrix(RowOf(*d.gItems, "Carriage bolt"), 4), "$1.20");
        EXPECT_EQ(d.gItems->TextMatrix(RowOf(*d.gItems, "Round nail"), 4), "$0.05");
        EXPECT_EQ(d.gItems->TextMatrix(RowOf(*d.gItems, "Garden hose"), 4), "$0.00");

        // The spare width goes to Name, less 400 twips.
        int others = 0;
        for (int c : {0, 2, 3, 4})
            others += d.gItems->ColWidth(c);
        // The other columns total 4600, so Name gets the grid's width less 4600 and 400 more.
        EXPECT_EQ(others, 800 + 1600 + 1000 + 1200);
        EXPECT_EQ(d.gItems->ColWidth(1), Width(d.gItems) - others - 400);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

// ---------------------------------------------------------------------------
// Searching

TEST_F(AddOrderItem, SearchFiltersByTextsCategoryAndSubCategory) {
    struct Case {
        const char* what;
        const char* category;
        const char* subCategory; // nullptr: leave "All Sub-Categories"
        const char* name;
        const char* description;
        const char* number;
        QStringList expected;
    };
    // Filled text boxes combine with OR and ignore case, and a category or sub-category narrows
    // the result. "BOLT" or "steel" finds two names and two descriptions, while "bolt" in Nails
    // finds none. The texts match within values, so "n-" finds N-1. A quote is matched as itself,
    // and "_" stands for any one character.
    const QList<Case> cases = {
        {"name or description, any category",
         "All Categories",
         nullptr,
         "BOLT",
         "steel",
         "",
         {"Carriage bolt", "Loose washer", "O'Brien's bolt", "Round nail"}},
        {"the same texts in one category",
         "Hardware",
         nullptr,
         "BOLT",
         "steel",
         "",
         {"Carriage bolt", "Round nail"}},
        {"a sub-category alone", "Hardware", "Bolts", "", "", "", {"Carriage bolt"}},
        {"a sub-category with a text", "Hardware", "Nails", "bolt", "", "", {}},
        {"no category: sub-categories of category 1",
         "No Category",
         nullptr,
         "",
         "",
         "",
         {"500 ml oil", "50% off bag", "Loose washer", "O'Brien's bolt"}},
        {"a sub-category of category 1",
         "No Category",
         "Imported",
         "",
         "",
         "",
         {"500 ml oil", "50% off bag", "O'Brien's bolt"}},
        {"number", "All Categories", nullptr, "", "", "n-", {"Round nail"}},
        {"a name with a quote", "All Categories", nullptr, "O'Brien", "", "", {"O'Brien's bolt"}},
        {"a quote in every box", "All Categories", nullptr, "'", "'", "'", {"O'Brien's bolt"}},
        // "%" typed is a wildcard, as the dialog has always taken it.
        {"a percent sign", "All Categories", nullptr, "50%", "", "", {"500 ml oil", "50% off bag"}},
        {"an underscore", "All Categories", nullptr, "50_ off", "", "", {"50% off bag"}},
        {"nothing matches", "Garden", nullptr, "nail", "", "", {}},
    };
    Run([&](frmAddOrderItem& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Choosing a category puts the sub-category back to "All Sub-Categories", so a case
            // without one searches the whole category. Each case retypes every box, so nothing
            // carries over from the previous case.
            Choose(*d.cboCategory, c.category);
            if (c.subCategory)
                Choose(*d.cboSubCategory, c.subCategory);
            Type(d.txtItemName, c.name);
            Type(d.txtItemDescription, c.description);
            Type(d.txtItemNumber, c.number);
            QTest::mouseClick(d.cmdSearch, Qt::LeftButton);

            QStringList expected = c.expected;
            expected.sort();
            EXPECT_EQ(ListedNames(*d.gItems), expected);
            // The count label follows the number of rows found.
            EXPECT_EQ(d.lblLabels(4)->text(),
                      QString::number(expected.size()) + QStringLiteral(" Item Matches:"));
        }
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

TEST_F(AddOrderItem, ChoosingACategoryFillsItsSubCategoriesWithoutSearching) {
    Run([&](frmAddOrderItem& d) {
        Choose(*d.cboCategory, "Hardware");
        EXPECT_EQ(Entries(*d.cboSubCategory),
                  QStringList({"All Sub-Categories", "Bolts", "Nails"}));
        EXPECT_EQ(d.cboSubCategory->Text(), "All Sub-Categories");
        EXPECT_EQ(d.lblLabels(4)->text(), "7 Item Matches:"); // no search ran

        Choose(*d.cboCategory, "No Category");
        // With "No Category", the sub-categories of category 1 are listed.
        EXPECT_EQ(Entries(*d.cboSubCategory),
                  QStringList({"All Sub-Categories", "Imported", "N/A"}));

        Choose(*d.cboCategory, "All Categories");
        EXPECT_EQ(Entries(*d.cboSubCategory), QStringList({"All Sub-Categories"}));
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

TEST_F(AddOrderItem, ShowsSearchingWhileTheSearchRuns) {
    Run([&](frmAddOrderItem& d) {
        PaintLog painted;
        // The filter is installed before the click, so paints made during the search are recorded.
        d.lblLabels(4)->installEventFilter(&painted);
        QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
        // The caption is painted before the search runs, and the count is
        // there once it is done.
        EXPECT_TRUE(painted.texts.contains("Searching..."))
            << painted.texts.join(" | ").toStdString();
        EXPECT_EQ(d.lblLabels(4)->text(), "7 Item Matches:");
        // Removed while the label and the log both exist.
        d.lblLabels(4)->removeEventFilter(&painted);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

TEST_F(AddOrderItem, RowClickPricesInTheChosenListWhileTheGridKeepsItsPrices) {
    Run([&](frmAddOrderItem& d) {
        const int bolt = RowOf(*d.gItems, "Carriage bolt");
        const int nail = RowOf(*d.gItems, "Round nail");
        ClickRow(*d.gItems, bolt);
        EXPECT_EQ(d.txtItemPrice->text(), "$1.50");

        Choose(*d.cboPriceList, "Trade");
        EXPECT_EQ(d.txtItemPrice->text(), "$1.50"); // until the next click or search
        EXPECT_EQ(d.gItems->TextMatrix(0, 4), "Retail");
        EXPECT_EQ(d.gItems->TextMatrix(bolt, 4), "$1.50");

        // The round nail has only a Trade price, so its row now prices at $0.05.
        ClickRow(*d.gItems, nail);
        EXPECT_EQ(d.txtItemPrice->text(), "$0.05");
        ClickRow(*d.gItems, bolt);
        EXPECT_EQ(d.txtItemPrice->text(), "$1.20");
        // The grid's price column stays Retail until a search.
        EXPECT_EQ(d.gItems->TextMatrix(bolt, 4), "$1.50");

        // A search brings the grid to the new list.
        QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
        EXPECT_EQ(d.gItems->TextMatrix(0, 4), "Trade");
        EXPECT_EQ(d.gItems->TextMatrix(RowOf(*d.gItems, "Carriage bolt"), 4), "$1.20");
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

TEST_F(AddOrderItem, MovingWithTheKeysPricesTheRowReached) {
    Run([&](frmAddOrderItem& d) {
        Choose(*d.cboCategory, "Hardware");
        QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
        // Hardware holds two listed items, plus the title row.
        ASSERT_EQ(d.gItems->Rows(), 3);
        ClickRow(*d.gItems, 1);
        const QString first = d.txtItemPrice->text();
        d.gItems->setFocus();
        // Under Retail the two Hardware items show $1.50 and $0.00, so moving to the other row
        // must change the price box.
        QTest::keyClick(d.gItems, Qt::Key_Down);
        ASSERT_EQ(d.gItems->Row(), 2);
        EXPECT_EQ(d.txtItemPrice->text(), d.gItems->TextMatrix(2, 4));
        EXPECT_NE(d.txtItemPrice->text(), first);

        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        // OK sets the choice at once, so it can be checked inside the driver.
        ASSERT_TRUE(d.Choice());
        EXPECT_EQ(d.Choice()->itemId, d.gItems->RowData(2));
    });
}

// ---------------------------------------------------------------------------
// Adding

TEST_F(AddOrderItem, QuantityAndPriceRulesOfAdd) {
    struct Case {
        const char* quantity;
        const char* price;
        qint32 expectedQuantity;
        const char* expectedPrice;
        const char* priceBoxAfter; // nullptr: as typed
    };
    // "$1,234.5678" keeps all four decimals. A quantity that is not a number becomes 1, and
    // quantities round half to even (2.5 to 2, 3.5 to 4). A price that is not a number becomes 0
    // and the box is rewritten to "0". Parentheses make a price negative, and a quantity of 10
    // equals the stock, so it is accepted.
    const QList<Case> cases = {
        {"3", "$1,234.5678", 3, "1234.5678", nullptr},
        {"10", "7", 10, "7", nullptr}, // equal to the stock
        {"abc", "2.25", 1, "2.25", nullptr},
        {"", "2.25", 1, "2.25", nullptr},
        {"2.5", "1", 2, "1", nullptr}, // ties to even
        {"3.5", "1", 4, "1", nullptr},
        {"-2", "1", -2, "1", nullptr}, // no range check
        {"0", "1", 0, "1", nullptr},
        {"1", "abc", 1, "0", "0"},
        {"1", "", 1, "0", "0"},
        {"1", "($3.00)", 1, "-3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " / " + c.price);
        QString priceBox;
        Run([&](frmAddOrderItem& d) {
            ClickRow(*d.gItems, RowOf(*d.gItems, "Carriage bolt"));
            Type(d.txtQuantityToAdd, c.quantity);
            Type(d.txtItemPrice, c.price);
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            priceBox = d.txtItemPrice->text();
        });
        EXPECT_EQ(ChosenItem(), m_carriageBolt);
        EXPECT_EQ(ChosenQuantity(), c.expectedQuantity);
        EXPECT_EQ(ChosenPrice(), Money(c.expectedPrice));
        // The price box keeps the typed text unless the price was refused as a number.
        EXPECT_EQ(priceBox, c.priceBoxAfter ? c.priceBoxAfter : c.price);
    }
}

TEST_F(AddOrderItem, AddHandsOverTheShownPrice) {
    Run([&](frmAddOrderItem& d) { AddNamed(d, "Garden hose", "2"); });
    EXPECT_EQ(ChosenItem(), m_hose);
    EXPECT_EQ(ChosenQuantity(), 2);
    EXPECT_EQ(ChosenPrice(), Money("25")); // the stored 24.995 as the box shows it
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(AddOrderItem, MoreThanTheStockIsRefusedAndTheDialogStaysOpen) {
    // The answer is scripted before Run; the refusal is the only message logged.
    Msgs().Expect(kNoStock, vbOK);
    Run([&](frmAddOrderItem& d) {
        AddNamed(d, "Carriage bolt", "11");
        EXPECT_TRUE(d.isVisible());
        // A refused add hands nothing back until a valid add.
        EXPECT_FALSE(d.Choice());
        // The user lowers the quantity and adds.
        Type(d.txtQuantityToAdd, "10");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbOKOnly);
    EXPECT_EQ(ChosenItem(), m_carriageBolt);
    EXPECT_EQ(ChosenQuantity(), 10);
}

TEST_F(AddOrderItem, NumbersBeyondTheirRangeAreRefusedWithoutStopping) {
    // 2147483648 is one past the largest qint32.
    Msgs().Expect("Quantity to Add is out of range. Enter a whole number from -2147483648 to "
                  "2147483647.",
                  vbOK);
    Msgs().Expect("The price is out of range. Enter an amount such as $1,234.50.", vbOK);
    Run([&](frmAddOrderItem& d) {
        // Each refusal keeps the dialog open, so both messages come up in one Run.
        AddNamed(d, "Carriage bolt", "2147483648");
        EXPECT_TRUE(d.isVisible());
        Type(d.txtQuantityToAdd, "1");
        Type(d.txtItemPrice, "1e30");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Choice());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    // After Cancel, -1 shows that nothing was chosen.
    EXPECT_EQ(ChosenItem(), -1);
}

TEST_F(AddOrderItem, QuantityAndPriceAreReadInTheUsersLocale) {
    // In German the comma is the decimal mark and the dot groups thousands, so "2,5" rounds to 2
    // and "1.234,5" reads as 1234.5.
    SetCurrentLocale(LocaleProfile::GermanGermany());
    Run([&](frmAddOrderItem& d) {
        ClickRow(*d.gItems, RowOf(*d.gItems, "Carriage bolt"));
        EXPECT_EQ(d.txtItemPrice->text(), QStringLiteral("1,50 €"));
        Type(d.txtQuantityToAdd, "2,5");
        Type(d.txtItemPrice, "1.234,5");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(ChosenQuantity(), 2);
    EXPECT_EQ(ChosenPrice(), Money("1234.5"));
}

TEST_F(AddOrderItem, AQuantityOrPriceWithItsSeparatorsMisplacedIsRefusedNamingTheBox) {
    // In turn in the quantity (never 1 for words) and the price (never 0).
    bool quantity = true;
    // The flag alternates, so the first number goes to the quantity box, the next to the price
    // box, and so on.
    for (const TypedNumber& typed : MisplacedNumbers()) {
        const QString box = quantity ? "Quantity to Add" : "Price";
        SCOPED_TRACE(typed.Trace() + " in " + box.toStdString());
        SetCurrentLocale(typed.Locale());
        bool stayed = false;
        Run([&](frmAddOrderItem& d) {
            ClickRow(*d.gItems, RowOf(*d.gItems, "Carriage bolt"));
            Type(quantity ? d.txtQuantityToAdd : d.txtItemPrice, typed.text);
            const QString refusal = MisplacedNumberMessage(box, typed);
            // The answer is scripted before OK, and the last logged prompt must be that refusal.
            Msgs().Expect(refusal, vbOK);
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            ASSERT_FALSE(Msgs().Log().isEmpty());
            EXPECT_EQ(Msgs().Log().last().prompt, refusal);
            stayed = d.isVisible();
            EXPECT_FALSE(d.Choice());
            // The refused text stays in its box.
            EXPECT_EQ((quantity ? d.txtQuantityToAdd : d.txtItemPrice)->text(), typed.text);
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
        // US English is restored before the checks and the next number's locale.
        SetCurrentLocale(LocaleProfile::EnglishUS());
        EXPECT_TRUE(stayed);
        EXPECT_EQ(ChosenItem(), -1);
        quantity = !quantity;
    }
}

TEST_F(AddOrderItem, DoubleClickOnARowAddsIt) {
    Run([&](frmAddOrderItem& d) {
        // Not on a column title.
        DoubleClick(d.gItems->horizontalHeader()->viewport(), QPoint(10, 5));
        EXPECT_TRUE(d.isVisible());
        const int nail = RowOf(*d.gItems, "Round nail");
        // A double click on a row adds it with the quantity box's default of 1.
        DoubleClick(d.gItems->viewport(), GridCellCenter(*d.gItems, nail, 1));
    });
    EXPECT_EQ(ChosenItem(), m_roundNail);
    EXPECT_EQ(ChosenQuantity(), 1);
    // The round nail has no Retail price, so an empty Currency is handed back.
    EXPECT_EQ(ChosenPrice(), Currency()); // no Retail price
}

TEST_F(AddOrderItem, LeavingHandsNothingOver) {
    // Cancel after choosing a row and a quantity.
    Run([&](frmAddOrderItem& d) {
        ClickRow(*d.gItems, RowOf(*d.gItems, "Carriage bolt"));
        Type(d.txtQuantityToAdd, "4");
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(ChosenItem(), -1);

    // Esc.
    Run([&](frmAddOrderItem& d) { QTest::keyClick(d.txtItemName, Qt::Key_Escape); });
    EXPECT_EQ(ChosenItem(), -1);

    // The close box.
    Run([&](frmAddOrderItem& d) { d.close(); });
    EXPECT_EQ(ChosenItem(), -1);

    // Add with nothing listed: item 0, which the panel's add finds no item for.
    Run([&](frmAddOrderItem& d) {
        Type(d.txtItemName, "no such item");
        QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
        EXPECT_EQ(d.lblLabels(4)->text(), "0 Item Matches:");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    // Unlike leaving, this hands back item 0 rather than nothing.
    EXPECT_EQ(ChosenItem(), 0);

    // Nothing of any of this reached the database.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM InvoiceLine")).toLong(), 0);
    // The dialog leaves the stock untouched; carriage bolt still has the 10 it was seeded with.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NoInStock FROM item WHERE id = ?"), {m_carriageBolt})
                  .toLong(),
              10);
}

TEST_F(AddOrderItem, EnterSearchesFromTheSearchBoxesAndAddsFromTheQuantity) {
    Run([&](frmAddOrderItem& d) {
        Type(d.txtItemNumber, "G-");
        // Return in a search box runs the search; the one match becomes the current row.
        QTest::keyClick(d.txtItemNumber, Qt::Key_Return);
        EXPECT_EQ(ListedNames(*d.gItems), QStringList({"Garden hose"}));
        Type(d.txtQuantityToAdd, "3");
        // Return in the quantity box adds the current row.
        QTest::keyClick(d.txtQuantityToAdd, Qt::Key_Return);
    });
    EXPECT_EQ(ChosenItem(), m_hose);
    EXPECT_EQ(ChosenQuantity(), 3);
}

// ---------------------------------------------------------------------------
// A large catalogue

TEST_F(AddOrderItem, ListsEveryItemOfALargeCatalogue) {
    // Adds 100000 items numbered K-1 to K-100000 under Bolts, each with stock equal to its number.
    OpenDatabase().Execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO item (Number, Name, SubCategoryID, NoInStock) "
            "SELECT 'K-' || i, 'Bulk item ' || i, ?, i FROM n"),
        {Variant(m_bolts)});
    // Gives every bulk item a Retail price of 2.5.
    OpenDatabase().Execute(
        QStringLiteral("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) "
                       "SELECT id, 1, 2.5 FROM item WHERE Name LIKE 'Bulk item %'"));
    Run([&](frmAddOrderItem& d) {
        // All of them: no cap at the old grid's row limit.
        EXPECT_EQ(d.lblLabels(4)->text(), "100007 Item Matches:");
        // The title row plus 100007 data rows.
        EXPECT_EQ(d.gItems->Rows(), 100008);
        const int last = RowOf(*d.gItems, "Bulk item 100000");
        ASSERT_GT(last, 0);
        EXPECT_EQ(d.gItems->TextMatrix(last, 3), "100000");
        EXPECT_EQ(d.gItems->TextMatrix(last, 4), "$2.50");
        // AddNamed scrolls to the last row before clicking it.
        AddNamed(d, "Bulk item 100000", "7");
    });
    EXPECT_EQ(ChosenQuantity(), 7);
    EXPECT_EQ(ChosenPrice(), Money("2.5"));
}

} // namespace
