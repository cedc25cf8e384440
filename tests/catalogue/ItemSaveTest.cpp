// Saving from the item dialog: duplicate warnings, fallbacks, the item row,
// one price per list, custom values, the item-number counter, and a save
// that fails writing nothing.

#include "AppFixture.h"
#include "TypedNumbers.h"
#include "core/ItemRowQuery.h"

#include "catalogue/frmItemDetails.h"
#include "platform/core/Currency.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// How much of the catalogue a save can touch.
struct Snapshot {
    // Exercises the item details dialog's save against the database. Each test seeds price lists,
    // pickers, items or custom fields, then opens frmItemDetails for a new item (-1) or a stored
    // one, types into its boxes as a user would, and compares what was written. Snapshot counts
    // the item, ItemPriceList and ItemCustomFieldData rows and reads the nextitemno counter, so a
    // single equality shows whether a save wrote anything and how much. Message boxes are scripted
    // in advance with their expected prompt and answer. Tests that change the locale set it back
    // to English US at the end.
    qint64 items = 0;
    qint64 prices = 0;
    qint64 values = 0;
    qint64 counter = 0;
    // The defaulted comparison covers all four counts, which lets EXPECT_EQ(Now(), before) check a
    // whole save at once.
    bool operator==(const Snapshot&) const = default;
};

// Lets googletest print a Snapshot by its four counts in a failure message.
void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "{items " << s.items << ", prices " << s.prices << ", values " << s.values
        << ", counter " << s.counter << "}";
}

class ItemSave : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
    }
    void TearDown() override {
        // The dialog is destroyed before AppFixture::TearDown runs, so it never outlives the
        // fixture's own teardown.
        m_dialog.reset();
        AppFixture::TearDown();
    }

    Snapshot Now() {
        // Reads the counts in Snapshot's field order; the last one is the next item number, not a
        // row count.
        return {Scalar("SELECT COUNT(*) FROM item").toLong(),
                Scalar("SELECT COUNT(*) FROM ItemPriceList").toLong(),
                Scalar("SELECT COUNT(*) FROM ItemCustomFieldData").toLong(),
                Scalar("SELECT itemnumber FROM nextitemno").toLong()};
    }

    // The dialog for item id, shown and active as ShowModal shows it.
    frmItemDetails& Open(qint64 id) {
        // Replacing m_dialog destroys any dialog from an earlier Open, so the returned reference
        // holds only until the next Open or reset.
        m_dialog = std::make_unique<frmItemDetails>(id);
        m_dialog->show();
        // The window is made active, and the test waits for it, so that focus and key clicks go to
        // this dialog.
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        return *m_dialog;
    }

    // Replaces a box's text as the user does: select all, type.
    static void Type(QWidget* box, const QString& text) {
        // Select-all makes the typed text replace the whole content of a line or multi-line box;
        // an empty text is entered as one Delete on that selection.
        box->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
            multi->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        // keyClicks knows ASCII only; other characters go as key text.
        for (const QChar c : text) {
            // ASCII characters go through keyClick; others, such as é or €, are sent as
            // Key_unknown carrying the character as the event text.
            if (c.unicode() < 128)
                QTest::keyClick(box, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static void ClickOk(frmItemDetails& d) { QTest::mouseClick(d.cmdOk, Qt::LeftButton); }

    QStringList ItemRow(qint64 id) {
        // Gives the first row kItemRowQuery returns for the id, or an empty list when no item has
        // that id.
        const auto rows = Rows(kItemRowQuery, {id});
        return rows.isEmpty() ? QStringList() : rows.first();
    }

    std::unique_ptr<frmItemDetails> m_dialog;
};

// ---------------------------------------------------------------------------
// A new item

TEST_F(ItemSave, NewItemThroughTheModalShowingWritesItsRowPricesAndRaisesTheCounter) {
    const qint64 trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    const qint64 wholesale = Insert("INSERT INTO PriceList (name) VALUES ('Wholesale')");
    const qint64 tools = Insert("INSERT INTO category (name) VALUES ('Tools')");
    const qint64 saws =
        Insert("INSERT INTO subcategory (name, categoryid) VALUES ('Saws', ?)", {tools});
    const qint64 annex = Insert("INSERT INTO warehouse (name) VALUES ('Annex')");
    const qint64 shelf =
        Insert("INSERT INTO location (name, warehouseid) VALUES ('Shelf B', ?)", {annex});
    const qint64 acme = Insert("INSERT INTO vendor (BusinessName) VALUES ('Acme')");
    const qint64 gst = Insert("INSERT INTO taxrate (name, percentage) VALUES ('GST', 10)");
    const Snapshot before = Now();

    // The handler runs when ShowModal shows the dialog, so all the typing and the OK click happen
    // inside the modal showing.
    Modals().OnShow("frmItemDetails", [&](QDialog* dialog) {
        auto& d = static_cast<frmItemDetails&>(*dialog);
        EXPECT_EQ(d.FieldText(3), "1"); // the counter's suggestion
        Type(d.txtFields(5), "Claw Hammer");
        Type(d.txtFields(1), "Forged head");
        Type(d.txtFields(0), "555");
        // The group separator in "1,200" is accepted, and 1200 is stored.
        Type(d.txtFields(6), "1,200");
        Type(d.txtFields(7), "5");
        Type(d.txtFields(4), "2");
        Type(d.txtFields(2), "-3");
        Type(d.txtPriceList(0), "$1,234.50"); // Retail
        Type(d.txtPriceList(1), "1234.5");    // Trade
        // A price that is not a number is not refused: OK puts $0.00 in its box and stores 0.
        Type(d.txtPriceList(2), "cheap");     // Wholesale: not a number
        // Only the category is chosen, yet the row is expected to hold Saws, the only subcategory
        // of Tools.
        SelectComboByItemData(*d.cboCategory, tools);
        SelectComboByItemData(*d.cboVendor, acme);
        SelectComboByItemData(*d.cboTaxRate, gst);
        SelectComboByItemData(*d.cboWarehouse, annex);
        SelectComboByItemData(*d.cboStorage, shelf);
        ClickOk(d);
        EXPECT_EQ(d.txtPriceList(2)->text(), "$0.00");
    });
    frmItemDetails dialog(-1);
    EXPECT_EQ(ShowModal(&dialog), QDialog::Accepted);

    const qint64 id = Scalar("SELECT MAX(id) FROM item").toLong();
    EXPECT_EQ(dialog.ItemId(), id);
    // Column order: number, name, description, barcode, location, subcategory, vendor, tax rate,
    // then in stock, reorder level, minimum stock and warranty returns.
    EXPECT_EQ(ItemRow(id),
              QStringList({"1", "Claw Hammer", "Forged head", "555", QString::number(shelf),
                           QString::number(saws), QString::number(acme), QString::number(gst),
                           "1200", "5", "2", "-3"}));
    // Retail is price list 1; "$1,234.50" and "1234.5" both store 1234.5.
    EXPECT_EQ(Rows("SELECT PriceListID, Price FROM ItemPriceList WHERE ItemID = ? "
                   "ORDER BY PriceListID",
                   {id}),
              QList<QStringList>({{"1", "1234.5"},
                                  {QString::number(trade), "1234.5"},
                                  {QString::number(wholesale), "0"}}));
    // One item, one price row for each of the three lists, no custom values, and the counter up by
    // one.
    EXPECT_EQ(Now(), (Snapshot{before.items + 1, before.prices + 3, 0, before.counter + 1}));
}

TEST_F(ItemSave, FallbacksFillEmptyAndUnreadableBoxes) {
    // Each typed text goes into all four whole-number boxes and the Retail price, while the name
    // box is left empty.
    const struct {
        const char* typed;
        const char* shown; // the number boxes after OK
        qint64 stored;     // the four whole-number columns
        const char* price; // the price box after OK
        qint64 priceRaw;   // the stored price, in ten-thousandths
    } cases[] = {
        {"", "0", 0, "$0.00", 0},
        {"abc", "0", 0, "$0.00", 0},
        {"12abc", "0", 0, "$0.00", 0},
        {"-3", "-3", -3, "-3", -30000},
        {"1,234", "1,234", 1234, "1,234", 12340000},
        {"2.5", "2.5", 2, "2.5", 25000},
        {"$7", "$7", 7, "$7", 70000},
        {" 8 ", " 8 ", 8, " 8 ", 80000},
    };
    // Worked cases: "12abc" still falls back to 0 and "0"; "2.5" is shown as typed but stores 2 in
    // the whole-number columns and 25000 ten-thousandths, that is 2.5, as the price; "$7" is
    // accepted even in the number boxes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frmItemDetails& d = Open(-1);
        for (int box : {6, 7, 4, 2})
            Type(d.txtFields(box), c.typed);
        Type(d.txtPriceList(0), c.typed);
        ClickOk(d);
        ASSERT_FALSE(d.isVisible());
        for (int box : {6, 7, 4, 2})
            EXPECT_EQ(d.FieldText(box), c.shown) << box;
        // The empty name is replaced by "No Name", both in the box and in the stored row.
        EXPECT_EQ(d.FieldText(5), "No Name");
        EXPECT_EQ(d.txtPriceList(0)->text(), c.price);
        const QStringList row = ItemRow(d.ItemId());
        EXPECT_EQ(row[1], "No Name");
        for (int column : {8, 9, 10, 11})
            EXPECT_EQ(row[column], QString::number(c.stored)) << column;
        EXPECT_EQ(
            Scalar("SELECT Price FROM ItemPriceList WHERE ItemID = ?", {d.ItemId()}).toCurrency(),
            Currency::fromRaw(c.priceRaw));
    }
    // Every one of them is "No Name", and none was warned about.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM item WHERE Name = 'No Name'").toLong(),
              qint64(std::size(cases)));
}

TEST_F(ItemSave, PricesAreReadInTheUsersLocale) {
    // Under German settings the empty price shows "0,00 €", and "1.234,50 €" uses the dot as the
    // group separator, so 12345000 ten-thousandths is 1234.50.
    SetCurrentLocale(LocaleProfile::GermanGermany());
    frmItemDetails& d = Open(-1);
    EXPECT_EQ(d.txtPriceList(0)->text(), "0,00 €");
    Type(d.txtFields(5), "Säge");
    Type(d.txtPriceList(0), "1.234,50 €");
    ClickOk(d);
    EXPECT_EQ(Scalar("SELECT Price FROM ItemPriceList WHERE ItemID = ?", {d.ItemId()}).toCurrency(),
              Currency::fromRaw(12345000));
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

// A price too wide for its box names the whole figure in the box's tooltip
// and accessible description; one that fits adds nothing.
TEST_F(ItemSave, APriceWiderThanItsBoxIsNamedWhole) {
    struct Case {
        const char* what;
        LocaleProfile locale;
        qint64 priceRaw;
        bool cut;
    };
    // 999999999900 ten-thousandths is 99,999,999.99, too wide in either locale; 10000 is 1.00,
    // which fits.
    const Case cases[] = {
        {"US, wide", LocaleProfile::EnglishUS(), 999999999900LL, true},
        {"German, wide", LocaleProfile::GermanGermany(), 999999999900LL, true},
        {"German, narrow", LocaleProfile::GermanGermany(), 10000, false},
    };
    const qint64 item = Insert("INSERT INTO item (Number, Name) VALUES ('P-9', 'Pump')");
    const qint64 price = Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES "
                                "(?, (SELECT MIN(id) FROM PriceList), 0)",
                                {item});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrentLocale(c.locale);
        // Each case rewrites the one stored price before opening, so the dialog shows that case's
        // value.
        OpenDatabase().Execute(QStringLiteral("UPDATE ItemPriceList SET Price = ? WHERE id = ?"),
                               {Currency::fromRaw(c.priceRaw), price});
        frmItemDetails& d = Open(item);
        QLineEdit* box = d.txtPriceList(0);
        const QString shown = box->text();
        // The width is measured from the shown text, and the assertion first proves that each case
        // really is cut or not before the tooltip and description are judged.
        const bool wider = box->fontMetrics().horizontalAdvance(shown) > box->width();
        ASSERT_EQ(wider, c.cut) << shown.toStdString();
        EXPECT_EQ(box->toolTip(), c.cut ? shown : QString());
        EXPECT_EQ(box->accessibleDescription(), c.cut ? shown : QString());
        // The dialog is closed before the next case changes the locale.
        m_dialog.reset();
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

TEST_F(ItemSave, ANumberWithItsSeparatorsMisplacedIsRefusedNamingItsBoxAndNothingIsWritten) {
    // Each text in turn in one of the five number boxes, the others left as shown.
    const struct {
        const char* name;
        std::function<QWidget*(frmItemDetails&)> box;
    } boxes[] = {
        {"No In Stock", [](frmItemDetails& d) { return d.txtFields(6); }},
        {"Reorder Level", [](frmItemDetails& d) { return d.txtFields(7); }},
        {"Min Stock Level", [](frmItemDetails& d) { return d.txtFields(4); }},
        {"Warranty Returns", [](frmItemDetails& d) { return d.txtFields(2); }},
        {"Retail", [](frmItemDetails& d) { return d.txtPriceList(0); }},
    };
    const Snapshot before = Now();
    int turn = 0;
    for (const TypedNumber& typed : MisplacedNumbers()) {
        // The boxes are taken in turn (the first text goes to No In Stock, the sixth back to it
        // again), so every box meets several misplaced numbers.
        const auto& box = boxes[turn++ % std::size(boxes)];
        SCOPED_TRACE(typed.Trace() + " in " + box.name);
        // Each typed number carries the locale in which its separators are misplaced.
        SetCurrentLocale(typed.Locale());
        frmItemDetails& d = Open(-1);
        Type(d.txtFields(5), "Shelf");
        Type(box.box(d), typed.text);
        const QString refusal = MisplacedNumberMessage(box.name, typed);
        Msgs().Expect(refusal, vbOK);
        ClickOk(d);
        ASSERT_FALSE(Msgs().Log().isEmpty());
        EXPECT_EQ(Msgs().Log().last().prompt, refusal);
        EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
        EXPECT_TRUE(d.isVisible());
        // The refused text stays in its box rather than being turned into 0 the way unreadable
        // text is.
        EXPECT_EQ(qobject_cast<QLineEdit*>(box.box(d))->text(), typed.text) << "not turned into 0";
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(d.ItemId(), -1);
        m_dialog.reset();
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

TEST_F(ItemSave, NumbersTheColumnsCannotHoldAreRefusedBeforeAnythingIsWritten) {
    const Snapshot before = Now();
    frmItemDetails& d = Open(-1);
    Type(d.txtFields(5), "Big");
    // 9999999999 is beyond the 32-bit range named in the message, so it is refused before any
    // write.
    Type(d.txtFields(6), "9999999999");
    Msgs().Expect("No In Stock is out of range. Enter a whole number from -2147483648 to "
                  "2147483647.",
                  vbOK);
    ClickOk(d);
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(d.ItemId(), -1);

    // An amount beyond the currency range passes the number test but cannot be stored.
    Type(d.txtFields(6), "1");
    // "9e99" reads as a number but lies beyond what the currency type holds.
    Type(d.txtPriceList(0), "9e99");
    Msgs().Expect("The Retail price is out of range. Enter an amount such as $1,234.50.", vbOK);
    ClickOk(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Now(), before);
}

// ---------------------------------------------------------------------------
// Duplicate warnings

class ItemSaveDuplicates : public ItemSave {
protected:
    void SetUp() override {
        ItemSave::SetUp();
        // This item's number, name and barcode are what the duplicate checks compare against.
        existing = Insert("INSERT INTO item (Number, Name, Barcode) VALUES ('AB-1', 'Hammer', "
                          "'XYZ9')");
    }
    qint64 existing = 0;
};

TEST_F(ItemSaveDuplicates, EachWarningDiffersOnlyInCaseAndNoOrCancelWritesNothing) {
    const struct {
        int box;
        const char* typed;
        const char* prompt;
    } checks[] = {
        {3, "ab-1", "The Item Number is already in use. Continue anyway?"},
        {0, "xyz9", "The Barcode is already in use. Continue anyway?"},
        {5, "HAMMER", "The Name is already in use. Continue anyway?"},
    };
    for (const auto& check : checks) {
        for (int answer : {vbNo, vbCancel}) {
            SCOPED_TRACE(std::string(check.prompt) + (answer == vbNo ? " No" : " Cancel"));
            const Snapshot before = Now();
            MsgBoxScript msgs;
            frmItemDetails& d = Open(-1);
            Type(d.txtFields(3), "N-2");
            Type(d.txtFields(5), "Mallet");
            Type(d.txtFields(check.box), check.typed);
            msgs.Expect(check.prompt, answer);
            ClickOk(d);
            ASSERT_EQ(msgs.Log().size(), 1);
            EXPECT_EQ(msgs.Log()[0].title, "Inventory");
            EXPECT_EQ(msgs.Log()[0].icon, vbExclamation);
            // Each warning is an exclamation box with Yes, No and Cancel; No or Cancel leaves the
            // dialog open with the text as typed and writes nothing.
            EXPECT_EQ(msgs.Log()[0].buttons, vbYesNoCancel);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.FieldText(check.box), check.typed);
            EXPECT_EQ(Now(), before);
            EXPECT_EQ(d.ItemId(), -1);
        }
    }
}

TEST_F(ItemSaveDuplicates, NoStopsTheRemainingChecksAndYesGoesOnToTheNext) {
    frmItemDetails& d = Open(-1);
    Type(d.txtFields(3), "AB-1");
    Type(d.txtFields(0), "XYZ9");
    Type(d.txtFields(5), "Hammer");
    const Snapshot before = Now();

    // No to the bar code: the name is not tested (an unexpected box fails).
    Msgs().Expect("The Item Number is already in use. Continue anyway?", vbYes);
    Msgs().Expect("The Barcode is already in use. Continue anyway?", vbNo);
    ClickOk(d);
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(d.isVisible());

    // OK again: Yes to all three saves.
    Msgs().Expect("The Item Number is already in use. Continue anyway?", vbYes);
    Msgs().Expect("The Barcode is already in use. Continue anyway?", vbYes);
    Msgs().Expect("The Name is already in use. Continue anyway?", vbYes);
    ClickOk(d);
    EXPECT_FALSE(d.isVisible());
    // The three Yes answers save the duplicate values: one item row, one price row and one counter
    // step.
    EXPECT_EQ(Now(), (Snapshot{before.items + 1, before.prices + 1, 0, before.counter + 1}));
    // The description was never typed, so it is stored empty.
    EXPECT_EQ(ItemRow(d.ItemId()).mid(0, 4), QStringList({"AB-1", "Hammer", "", "XYZ9"}));
}

TEST_F(ItemSaveDuplicates, EditingAnItemDoesNotCountItsOwnRow) {
    frmItemDetails& d = Open(qint32(existing));
    Type(d.txtFields(5), "hammer"); // its own name in other letters
    ClickOk(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(ItemRow(existing)[1], "hammer");
    EXPECT_EQ(d.ItemId(), existing);
}

// ---------------------------------------------------------------------------
// An existing item

TEST_F(ItemSave, EditingUpdatesTheRowAndAddsOnlyMissingPriceRows) {
    const qint64 trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    const qint64 acme = Insert("INSERT INTO vendor (BusinessName) VALUES ('Acme')");
    const qint64 item = Insert("INSERT INTO item (Number, Name, Barcode, NoInStock) VALUES "
                               "('7', 'Rake', 'R1', 4)");
    // The Retail row's id is kept to prove the edit updates that row in place.
    const qint64 retailRow = Insert(
        "INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, 1, 9.99)", {item});
    const Snapshot before = Now();

    frmItemDetails& d = Open(qint32(item));
    EXPECT_EQ(d.txtPriceList(0)->text(), "$9.99");
    Type(d.txtFields(5), "Leaf Rake");
    Type(d.txtFields(1), "It's wide");
    Type(d.txtFields(6), "10");
    Type(d.txtPriceList(0), "12.5");
    Type(d.txtPriceList(1), "$11.00");
    // Index 1 of the vendor box is expected to be Acme.
    d.cboVendor->setListIndex(1);
    ClickOk(d);
    ASSERT_FALSE(d.isVisible());

    // Pickers left untouched store 1; the in-stock value 10 replaces 4, the three unset
    // whole-number columns are written as 0, and the number and barcode are kept.
    EXPECT_EQ(ItemRow(item), QStringList({"7", "Leaf Rake", "It's wide", "R1", "1", "1",
                                          QString::number(acme), "1", "10", "0", "0", "0"}));
    // The Retail row keeps its id and takes 12.5, while Trade, which had no row, gets a new one at
    // 11.
    EXPECT_EQ(Rows("SELECT id, PriceListID, Price FROM ItemPriceList WHERE ItemID = ? "
                   "ORDER BY PriceListID",
                   {item})
                  .mid(0, 1),
              QList<QStringList>({{QString::number(retailRow), "1", "12.5"}}));
    EXPECT_EQ(Scalar("SELECT Price FROM ItemPriceList WHERE ItemID = ? AND PriceListID = ?",
                     {item, trade})
                  .toCurrency(),
              Currency::fromWhole(11));
    // No new item, the counter untouched, the id unchanged.
    EXPECT_EQ(Now(), (Snapshot{before.items, before.prices + 1, 0, before.counter}));
    EXPECT_EQ(d.ItemId(), item);
}

TEST_F(ItemSave, PickersLeftWithoutAChoiceStoreTheNoneRow) {
    // The ids 99, 98 and 97 name no stored rows, so OK writes 1 into all four picker columns.
    const qint64 item = Insert(
        "INSERT INTO item (Name, SubCategoryID, VendorID, TaxRateID) VALUES ('Ghost', 99, 98, 97)");
    frmItemDetails& d = Open(qint32(item));
    ClickOk(d);
    EXPECT_EQ(ItemRow(item).mid(4, 4), QStringList({"1", "1", "1", "1"}));
}

TEST_F(ItemSave, TextsWithApostrophesAreStoredAndFoundAsTyped) {
    const qint64 field = Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                                "('Note', 'text', 1)");
    // This stored number, written with doubled quotes in SQL, makes the typed O'Neil's a
    // duplicate, so its warning is answered Yes.
    Insert("INSERT INTO item (Number, Name) VALUES ('O''Neil''s', 'Other')");
    frmItemDetails& d = Open(-1);
    Type(d.txtFields(3), "O'Neil's");
    Type(d.txtFields(5), "Bob's \"best\"");
    Type(d.txtFields(0), "'");
    Type(d.txtCustom(0), "can't");
    Msgs().Expect("The Item Number is already in use. Continue anyway?", vbYes);
    ClickOk(d);
    const qint64 id = d.ItemId();
    EXPECT_EQ(ItemRow(id).mid(0, 4), QStringList({"O'Neil's", "Bob's \"best\"", "", "'"}));
    EXPECT_EQ(Scalar("SELECT Data FROM ItemCustomFieldData WHERE ItemID = ? AND "
                     "ItemCustomFieldID = ?",
                     {id, field})
                  .toString(),
              "can't");

    // Reopening the saved item reads the quoted texts back exactly as typed.
    frmItemDetails& again = Open(qint32(id));
    EXPECT_EQ(again.FieldText(3), "O'Neil's");
    EXPECT_EQ(again.txtCustom(0)->text(), "can't");
}

// The box limits hold what the user types; what the database already holds is
// shown whole and written back unchanged by an OK that changes nothing. A
// price keeps its four stored decimals though its box shows two.
TEST_F(ItemSave, StoredValuesLongerThanTheBoxLimitsSurviveOpenAndOk) {
    const qint64 trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    const qint64 field = Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                                "('Note', 'text', 1)");
    // Every stored value is at or past its box limit: a 255-character number, a 255-character name
    // ending in é, a 300-character description and the extreme 32-bit stock counts.
    const QString number = QString(255, u'7');
    const QString name = QString(254, u'n') + QStringLiteral("é");
    // 300 characters over several lines, as an import can write one.
    QString description;
    while (description.size() < 300)
        description += QStringLiteral("Forged steel head, hickory handle.\n");
    description.truncate(300);
    const QString barcode = QString(50, u'5');
    const QString note = QString(255, u'x');
    const qint64 item =
        Insert("INSERT INTO item (Number, Name, Description, Barcode, NoInStock, ReorderLevel, "
               "MinStockLevel, WarrantyReturns) VALUES (?, ?, ?, ?, -2147483648, 2147483647, "
               "-1234567890, 0)",
               {number, name, description, barcode});
    Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, 1, 123456.78)",
           {item});
    Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, ?, -98765.4321)",
           {item, trade});
    Insert("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, Data) VALUES (?, ?, ?)",
           {item, field, note});
    const QStringList row = ItemRow(item);
    const auto prices = [&] {
        return Rows("SELECT PriceListID, Price FROM ItemPriceList WHERE ItemID = ? ORDER BY "
                    "PriceListID",
                    {item});
    };
    // The prices are read once, before any open, so that each OK can be compared with the original
    // four-decimal values.
    const QList<QStringList> storedPrices = prices();
    ASSERT_EQ(storedPrices,
              QList<QStringList>({{"1", "123456.78"}, {QString::number(trade), "-98765.4321"}}));

    const struct {
        const char* locale;
        LocaleProfile profile;
        const char* retail;
        const char* trade;
    } locales[] = {
        {"English", LocaleProfile::EnglishUS(), "$123,456.78", "($98,765.43)"},
        {"German", LocaleProfile::GermanGermany(), "123.456,78 €", "-98.765,43 €"},
    };
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        SetCurrentLocale(l.profile);
        frmItemDetails& d = Open(qint32(item));
        EXPECT_EQ(d.FieldText(3), number);
        EXPECT_EQ(d.FieldText(5), name);
        EXPECT_EQ(d.FieldText(1), description);
        EXPECT_EQ(d.FieldText(0), barcode);
        EXPECT_EQ(d.FieldText(6), "-2147483648");
        EXPECT_EQ(d.FieldText(7), "2147483647");
        EXPECT_EQ(d.FieldText(4), "-1234567890");
        EXPECT_EQ(d.txtPriceList(0)->text(), QString::fromUtf8(l.retail));
        EXPECT_EQ(d.txtPriceList(1)->text(), QString::fromUtf8(l.trade));
        EXPECT_EQ(d.txtCustom(0)->text(), note);
        // An OK that changes nothing must leave the row, both four-decimal prices and the custom
        // value exactly as stored.
        ClickOk(d);
        EXPECT_FALSE(d.isVisible());
        SetCurrentLocale(LocaleProfile::EnglishUS()); // the rows read back as they did before
        EXPECT_EQ(ItemRow(item), row);
        EXPECT_EQ(prices(), storedPrices);
        EXPECT_EQ(
            Scalar("SELECT Data FROM ItemCustomFieldData WHERE ItemID = ?", {item}).toString(),
            note);
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

TEST_F(ItemSave, TypingStopsAtEachBoxLimit) {
    frmItemDetails& d = Open(-1);
    const struct {
        const char* box;
        QWidget* widget;
        int limit;
    } boxes[] = {
        {"number", d.txtFields(3), 255},      {"name", d.txtFields(5), 255},
        {"description", d.txtFields(1), 255}, {"barcode", d.txtFields(0), 50},
        {"in stock", d.txtFields(6), 10},     {"price", d.txtPriceList(0), 10},
    };
    // 260 ones exceed every limit, so each box is expected to keep only its first 255, 50 or 10
    // characters.
    const QString typed = QString(260, u'1');
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        Type(b.widget, typed);
        const auto* multi = qobject_cast<QPlainTextEdit*>(b.widget);
        EXPECT_EQ(multi ? multi->toPlainText() : static_cast<QLineEdit*>(b.widget)->text(),
                  typed.left(b.limit));
    }
}

TEST_F(ItemSave, CustomValuesAreAddedAtTheFirstSaveAndUpdatedAfterwards) {
    const qint64 flag = Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                               "('Flag', 'CheckBox', 1)");
    const qint64 note = Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                               "('Note', 'text', 2)");
    const qint64 grade = Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                                "('Grade', 'combobox', 3)");
    const qint64 size = Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                               "('Size', 'combobox', 4)");
    // Size gets two options; Grade gets none.
    for (const char* option : {"S", "M"})
        Insert("INSERT INTO itemCustomFieldOption (itemCustomFieldID, option) VALUES (?, ?)",
               {size, option});
    const auto values = [this](qint64 item) {
        return Rows("SELECT ItemCustomFieldID, Data FROM ItemCustomFieldData WHERE ItemID = ? "
                    "ORDER BY ItemCustomFieldID",
                    {item});
    };

    frmItemDetails& d = Open(-1);
    // The box has no caption: the user ticks it on its indicator.
    QTest::mouseClick(d.chkCustom(0), Qt::LeftButton, {}, QPoint(6, d.chkCustom(0)->height() / 2));
    Type(d.txtCustom(0), "first");
    ClickOk(d);
    const qint64 id = d.ItemId();
    // The first save adds one value per field: the tick as 1, the text, an empty Grade with no
    // options, and M for Size, which nobody touched.
    EXPECT_EQ(values(id), QList<QStringList>({{QString::number(flag), "1"},
                                              {QString::number(note), "first"},
                                              {QString::number(grade), ""},
                                              {QString::number(size), "M"}}));

    frmItemDetails& again = Open(qint32(id));
    ASSERT_TRUE(again.chkCustom(0)->isChecked());
    again.chkCustom(0)->setFocus();
    // Space on the focused box unticks it, and index 1 of Size is expected to be S.
    QTest::keyClick(again.chkCustom(0), Qt::Key_Space);
    Type(again.txtCustom(0), "second");
    again.cboCustom(1)->setListIndex(1);
    ClickOk(again);
    EXPECT_EQ(values(id), QList<QStringList>({{QString::number(flag), "0"},
                                              {QString::number(note), "second"},
                                              {QString::number(grade), ""},
                                              {QString::number(size), "S"}}));
    // Four values after two saves shows that the second save updated the rows rather than adding
    // new ones.
    EXPECT_EQ(Now().values, 4);
}

// ---------------------------------------------------------------------------
// Failures, Cancel and the close box

TEST_F(ItemSave, AFailingWriteRollsTheWholeSaveBackAndKeepsTheDialogOpen) {
    Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    // The trigger refuses every price row, so a new item's save fails at its first price.
    DbConnection().Execute("CREATE TRIGGER refuse_price BEFORE INSERT ON ItemPriceList "
                           "BEGIN SELECT RAISE(ABORT, 'the price table is locked'); END");
    const Snapshot before = Now();

    frmItemDetails& d = Open(-1);
    Type(d.txtFields(5), "Chisel");
    Msgs().AnswerAllWith(vbOK);
    ClickOk(d);
    ASSERT_EQ(Msgs().Log().size(), 1);
    const MsgBoxShown& shown = Msgs().Log()[0];
    EXPECT_EQ(shown.icon, vbCritical);
    EXPECT_EQ(shown.buttons, vbOKOnly);
    // One critical OK-only box must start with the fixed sentence and carry the database's error
    // text.
    EXPECT_TRUE(shown.prompt.startsWith("The item could not be saved, so nothing was changed. "))
        << shown.prompt.toStdString();
    EXPECT_TRUE(shown.prompt.contains("the price table is locked")) << shown.prompt.toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Now(), before); // no item row, no counter step
    EXPECT_EQ(d.ItemId(), -1);
    // No transaction is left open after the rollback.
    EXPECT_FALSE(DbConnection().InTransaction());

    // Once the cause is gone, OK saves exactly one item.
    DbConnection().Execute("DROP TRIGGER refuse_price");
    ClickOk(d);
    EXPECT_FALSE(d.isVisible());
    // Once the trigger is dropped, the same dialog saves once: an item, Retail and Trade prices,
    // and one counter step.
    EXPECT_EQ(Now(), (Snapshot{before.items + 1, before.prices + 2, 0, before.counter + 1}));
    EXPECT_NE(d.ItemId(), -1);
}

TEST_F(ItemSave, AFailingCustomValueLeavesAnEditedItemAsItWas) {
    Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES ('Note', 'text', 1)");
    const qint64 item = Insert("INSERT INTO item (Name, NoInStock) VALUES ('Rake', 4)");
    Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, 1, 3)", {item});
    // Only the custom value insert is refused, so the name, stock and price changes made in the
    // same save must be undone with it.
    DbConnection().Execute("CREATE TRIGGER refuse_value BEFORE INSERT ON ItemCustomFieldData "
                           "BEGIN SELECT RAISE(ABORT, 'no values today'); END");
    const QStringList row = ItemRow(item);

    frmItemDetails& d = Open(qint32(item));
    Type(d.txtFields(5), "Big Rake");
    Type(d.txtFields(6), "40");
    Type(d.txtPriceList(0), "5");
    Msgs().AnswerAllWith(vbOK);
    ClickOk(d);
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ItemRow(item), row);
    // The Retail price is still the stored 3, not the typed 5.
    EXPECT_EQ(Scalar("SELECT Price FROM ItemPriceList WHERE ItemID = ?", {item}).toCurrency(),
              Currency::fromWhole(3));
}

TEST_F(ItemSave, CancelEscapeAndTheCloseBoxWriteNothing) {
    // The three ways to leave without OK: the Cancel button, Esc in the name box, and closing the
    // window.
    const std::pair<const char*, std::function<void(frmItemDetails&)>> ways[] = {
        {"Cancel", [](frmItemDetails& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }},
        {"Esc", [](frmItemDetails& d) { QTest::keyClick(d.txtFields(5), Qt::Key_Escape); }},
        {"close box", [](frmItemDetails& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        const Snapshot before = Now();
        frmItemDetails& d = Open(-1);
        Type(d.txtFields(5), "Never saved");
        leave(d);
        EXPECT_FALSE(d.isVisible());
        // Each way gives a Rejected result, writes no row and no counter step, and hands back no
        // id.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(d.ItemId(), -1);
    }
}

TEST_F(ItemSave, EnterPressesOk) {
    frmItemDetails& d = Open(-1);
    Type(d.txtFields(5), "Quick");
    // Return in a line box acts as OK, the default button, and the item is saved under the typed
    // name.
    QTest::keyClick(d.txtFields(5), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ItemRow(d.ItemId())[1], "Quick");
}

} // namespace
