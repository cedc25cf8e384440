/*
 * Checks when and how the invoice panel saves its header, meaning the customer row and the invoice
 * row, as the user leaves boxes, and which saves it refuses. The helpers drive the window as a
 * user does, with focus changes, typed keys and Tab, so saves come from leaving a box;
 * UpdateInvoiceEdit is called directly only where a test needs its exception or a save without
 * focus. Customer and Invoice select columns of the panel's current customer and invoice, and
 * Everything snapshots every row a save could touch, so refused saves can be compared before and
 * after. Message boxes are scripted through Msgs(): Expect queues awaited prompts, and Log,
 * Prompts and Pending report what was shown and what is still awaited.
 */
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/ReportPreview.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Built on the plain main window fixture, so a new invoice here gets the number 00001; each test
// calls StartOnNewInvoice itself.
class HeaderSave : public MainWindowFixture {
protected:
    // Loaded, shown and active, on a new invoice with the focus in the first name box.
    void StartOnNewInvoice() {
        // Stops this helper too if showing the window failed; a fatal assertion inside
        // ShowMainActive only returns from that helper.
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
        NewInvoice();
        ASSERT_NE(P().Invoice().InvoiceID(), -1);
        // The tests rely on the first Tab from this box making the first save.
        ASSERT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtFirstname"));
    }

    // What a user does: click into the box (which saves the box left), type, Tab on.
    void TypeAndLeave(QWidget* box, const QString& text) {
        // Focus comes first because moving focus out of the previous box is what saves that box.
        box->setFocus();
        // Line edits are emptied so the typed text replaces the old value; other boxes get the
        // keys added to what they hold.
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
        }
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        // If Tab did not move the focus, nothing was left and no save happened, so the check that
        // follows would prove nothing.
        ASSERT_NE(QApplication::focusWidget(), box) << "the focus moved on";
    }

    long Customers() {
        return long(Scalar(QStringLiteral("SELECT count(*) FROM customer")).toLong());
    }

    // Values come back as strings, with NULL as "<null>" and booleans as "True"/"False", as the
    // expectations below show.
    QList<QStringList> Invoice(const QString& columns) {
        return Rows(QStringLiteral("SELECT ") + columns +
                        QStringLiteral(" FROM invoice WHERE ID = ?"),
                    {Variant(P().Invoice().InvoiceID())});
    }
    // Every row the header save and the finishing buttons can write.
    QList<QStringList> Everything() {
        QList<QStringList> all = Rows(QStringLiteral("SELECT * FROM customer ORDER BY ID"));
        all << Rows(QStringLiteral("SELECT * FROM invoice ORDER BY ID"));
        // Includes the counter table, so a save that drew a number would also change the snapshot.
        all << Rows(QStringLiteral("SELECT * FROM NextInvoiceNo"));
        return all;
    }
    QList<QStringList> Customer(const QString& columns) {
        return Rows(QStringLiteral("SELECT ") + columns +
                        QStringLiteral(" FROM customer WHERE ID = ?"),
                    {Variant(P().Invoice().CustomerID())});
    }
};

TEST_F(HeaderSave, LeavingTheFirstNameBoxInsertsTheCustomerAndWritesTheHeader) {
    // The only price list added, so the new invoice's combo starts on it and the new customer
    // stores its id.
    const qint64 trade = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Apex')"));
    StartOnNewInvoice();
    ASSERT_EQ(Ctl<VbComboBox>("cboPriceList")->Text(), "Apex");

    // No click is needed: StartOnNewInvoice left the focus in this box, so Tab alone leaves it.
    QTest::keyClicks(Ctl<QLineEdit>("txtFirstname"), "Ann");
    QTest::keyClick(Ctl<QLineEdit>("txtFirstname"), Qt::Key_Tab);

    ASSERT_EQ(Customers(), 1);
    const qint32 customer = qint32(Scalar(QStringLiteral("SELECT ID FROM customer")).toLong());
    EXPECT_EQ(P().Invoice().CustomerID(), customer);
    // The other text columns start empty rather than NULL, Discount is 0, and the customer's
    // SubmittedDate is NULL.
    EXPECT_EQ(
        Customer("FirstName, LastName, BusinessName, Address1, Address2, City, State, "
                 "PostCode, Country, Phone, Fax, Email, Discount, PriceListID, SubmittedDate"),
        QList<QStringList>({{"Ann", "", "", "", "", "", "", "", "", "", "", "", "0",
                             QString::number(trade), "<null>"}}));
    // Header defaults: payment method N/A, unpaid, no warranty, number 00001, no shipped date,
    // empty notes, a zero second tax and stock not returned.
    EXPECT_EQ(Invoice("CustomerID, PaymentMethod, Paid, WarrantyInvoice, InvoiceNo, ShippedDate, "
                      "Notes, Total2ndTax, StockReturned"),
              QList<QStringList>({{QString::number(customer), "N/A", "False", "False", "00001",
                                   "<null>", "", "$0.00", "False"}}));
    // The time of creation is gone: the header stores the picker's bare date.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SubmittedDate FROM invoice")),
              Variant(MakeDate(QDate::currentDate())));
}

TEST_F(HeaderSave, LaterSavesUpdateTheSameCustomerFromEveryBox) {
    StartOnNewInvoice();
    QTest::keyClick(Ctl<QLineEdit>("txtFirstname"),
                    Qt::Key_Tab); // all boxes empty: an empty customer
    ASSERT_EQ(Customers(), 1);
    const qint32 customer = P().Invoice().CustomerID();
    EXPECT_EQ(Customer("FirstName, LastName, Discount"), QList<QStringList>({{"", "", "0"}}));

    const std::pair<QLineEdit*, const char*> boxes[] = {
        {Ctl<QLineEdit>("txtFirstname"), "FirstName"},
        {Ctl<QLineEdit>("txtLastname"), "LastName"},
        {Ctl<QLineEdit>("txtBusinessName"), "BusinessName"},
        {Ctl<QLineEdit>("txtAddress1"), "Address1"},
        {Ctl<QLineEdit>("txtAddress2"), "Address2"},
        {Ctl<QLineEdit>("txtCity"), "City"},
        {Ctl<QLineEdit>("txtState"), "State"},
        {Ctl<QLineEdit>("txtPostcode"), "PostCode"},
        {Ctl<QLineEdit>("txtCountry"), "Country"},
        {Ctl<QLineEdit>("txtPhone"), "Phone"},
        {Ctl<QLineEdit>("txtFax"), "Fax"},
        {Ctl<QLineEdit>("txtEmail"), "Email"},
    };
    for (const auto& [box, column] : boxes) {
        // The apostrophe checks that text reaches the column intact; the column name makes each
        // value distinct.
        const QString typed = QStringLiteral("O'Brien ") + QLatin1String(column);
        TypeAndLeave(box, typed);
        EXPECT_EQ(Customer(QLatin1String(column)), QList<QStringList>({{typed}})) << column;
    }
    // Twelve saves leave one customer: after the first insert, each save updates the row the
    // invoice points at.
    EXPECT_EQ(Customers(), 1);
    EXPECT_EQ(P().Invoice().CustomerID(), customer);
    EXPECT_EQ(Invoice("CustomerID"), QList<QStringList>({{QString::number(customer)}}));
}

TEST_F(HeaderSave, InvoiceFieldsAreWrittenAsTheUserLeavesThem) {
    StartOnNewInvoice();
    TypeAndLeave(Ctl<QLineEdit>("lblInvoiceNo"), "A-17");
    EXPECT_EQ(Invoice("InvoiceNo"), QList<QStringList>({{"A-17"}}));
    // A number typed by hand leaves the counter alone: NextInvoiceNo still reads 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT invoiceno FROM NextInvoiceNo")).toLong(), 1);

    Ctl<QPlainTextEdit>("txtNotes")->setFocus();
    QTest::keyClicks(Ctl<QPlainTextEdit>("txtNotes"), "Ring first");
    QTest::keyClick(Ctl<QPlainTextEdit>("txtNotes"), Qt::Key_Tab);
    EXPECT_EQ(Invoice("Notes"), QList<QStringList>({{"Ring first"}}));

    Ctl<VbComboBox>("cboPaymentMethod")->setFocus();
    // Two steps down the payment list reach Cash; the stored value is checked after Tab.
    QTest::keyClick(Ctl<VbComboBox>("cboPaymentMethod"), Qt::Key_Down);
    QTest::keyClick(Ctl<VbComboBox>("cboPaymentMethod"), Qt::Key_Down);
    ASSERT_EQ(Ctl<VbComboBox>("cboPaymentMethod")->Text(), "Cash");
    QTest::keyClick(Ctl<VbComboBox>("cboPaymentMethod"), Qt::Key_Tab);
    EXPECT_EQ(Invoice("PaymentMethod"), QList<QStringList>({{"Cash"}}));

    for (QCheckBox* box : {Ctl<QCheckBox>("chkPaid"), Ctl<QCheckBox>("chkWarrantyInvoice")}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        ASSERT_TRUE(box->isChecked());
        QTest::keyClick(box, Qt::Key_Tab);
    }
    EXPECT_EQ(Invoice("Paid, WarrantyInvoice"), QList<QStringList>({{"True", "True"}}));
    // Both flags are stored as SQLite integers, so two ticked boxes add up to 2, while the helper
    // renders them as True.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT typeof(Paid) || typeof(WarrantyInvoice) FROM invoice"))
                  .toString(),
              "integerinteger");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Paid + WarrantyInvoice FROM invoice")).toLong(), 2);
}

TEST_F(HeaderSave, TheShippedDateIsStoredWithoutTimeAndEmptiedToNull) {
    StartOnNewInvoice();
    // The picker's check box makes the date nullable: unticked means no shipped date.
    QWidget* check = Ctl<NullableDatePicker>("dtShippedDate")->checkBoxWidget();
    ASSERT_TRUE(Ctl<NullableDatePicker>("dtShippedDate")->Value().isNull());

    QTest::mouseClick(check, Qt::LeftButton); // the user ticks the box: a date
    // MakeDate gives a bare date, so the stored value carries no time of the click.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ShippedDate FROM invoice")),
              Variant(MakeDate(QDate::currentDate())));

    // Setting a date saves at once, without leaving the picker.
    Ctl<NullableDatePicker>("dtShippedDate")
        ->dateEdit()
        ->setDate(QDate(2026, 3, 7)); // a date picked by the user
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ShippedDate FROM invoice")),
              Variant(MakeDate(2026, 3, 7)));

    QTest::mouseClick(check, Qt::LeftButton); // emptied again
    // Unticking stores NULL, not an empty value.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT ShippedDate FROM invoice")).isNull());

    // The invoice date follows the user's pick in the same way.
    Ctl<NullableDatePicker>("lblInvoiceDate")->dateEdit()->setDate(QDate(2026, 2, 28));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SubmittedDate FROM invoice")),
              Variant(MakeDate(2026, 2, 28)));
}

TEST_F(HeaderSave, ADiscountThatIsNoNumberBecomesZero) {
    StartOnNewInvoice();
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
    };
    // Traced: "abc" and "" are rewritten to 0 on screen and stored as 0; "-3" stays negative.
    // "1,250" keeps its comma on screen but is stored as 1250, the comma read as a grouping
    // separator in the default locale.
    const Case cases[] = {{"12.5", "12.5", "12.5"},
                          {"abc", "0", "0"},
                          {"", "0", "0"},
                          {"-3", "-3", "-3"},
                          {"1,250", "1,250", "1250"}};
    for (const Case& c : cases) {
        TypeAndLeave(Ctl<QLineEdit>("txtDiscount"), c.typed);
        EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), c.shown) << c.typed;
        EXPECT_EQ(Customer("Discount"), QList<QStringList>({{c.stored}})) << c.typed;
    }
}

TEST_F(HeaderSave, ADiscountIsReadInTheUsersNumberFormat) {
    // With the German profile the comma is the decimal separator, so "12,5" is stored as 12.5 and
    // shown as typed.
    SetCurrentLocale(LocaleProfile::GermanGermany());
    StartOnNewInvoice();
    TypeAndLeave(Ctl<QLineEdit>("txtDiscount"), "12,5");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Discount FROM customer")), Variant(12.5));
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), "12,5");
}

TEST_F(HeaderSave, ChangingThePriceListIsStoredOnTheCustomerWhenTheBoxIsLeft) {
    const qint64 trade = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Trade')"));
    StartOnNewInvoice();
    QTest::keyClick(Ctl<QLineEdit>("txtFirstname"), Qt::Key_Tab);
    // The first save gives the customer price list 1, the one the combo starts on.
    EXPECT_EQ(Customer("PriceListID"), QList<QStringList>({{"1"}}));

    Ctl<VbComboBox>("cboPriceList")->setFocus();
    QTest::keyClick(Ctl<VbComboBox>("cboPriceList"), Qt::Key_Down);
    ASSERT_EQ(Ctl<VbComboBox>("cboPriceList")->Text(), "Trade");
    EXPECT_EQ(Customer("PriceListID"), QList<QStringList>({{"1"}})) << "choosing saves nothing";
    // Leaving the combo, not choosing in it, writes the new id.
    QTest::keyClick(Ctl<VbComboBox>("cboPriceList"), Qt::Key_Tab);
    EXPECT_EQ(Customer("PriceListID"), QList<QStringList>({{QString::number(trade)}}));
}

TEST_F(HeaderSave, TheAmountPaidIsShownAsMoneyAndNeverSaved) {
    StartOnNewInvoice();
    Ctl<QLineEdit>("txtAmountPayed")
        ->setFocus(); // leaving the first name box saved the header once
    ASSERT_EQ(Customers(), 1);
    // A marker written behind the panel: had leaving the amount box saved the header, the panel's
    // empty first name would replace it.
    OpenDatabase().Execute(QStringLiteral("UPDATE customer SET FirstName = 'marker'"));

    QTest::keyClicks(Ctl<QLineEdit>("txtAmountPayed"), "120");
    QTest::keyClick(Ctl<QLineEdit>("txtAmountPayed"), Qt::Key_Tab);
    // A number is reformatted as money on leaving; text that is no number stays as typed.
    EXPECT_EQ(Ctl<QLineEdit>("txtAmountPayed")->text(), "$120.00");
    EXPECT_EQ(Customer("FirstName"), QList<QStringList>({{"marker"}})) << "nothing saved";

    TypeAndLeave(Ctl<QLineEdit>("txtAmountPayed"), "abc");
    EXPECT_EQ(Ctl<QLineEdit>("txtAmountPayed")->text(), "abc");
}

TEST_F(HeaderSave, ASaveThatFailsWritesNeitherCustomerNorInvoice) {
    StartOnNewInvoice();
    // Any UPDATE on invoice is refused, so the header save fails; the checks show no customer row
    // left and no customer id kept, so nothing of the save remains.
    OpenDatabase().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON invoice "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Ann"));
    // Called directly, the failure reaches the caller as a DbError.
    EXPECT_THROW(P().UpdateInvoiceEdit(), DbError);
    EXPECT_EQ(Customers(), 0);
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    EXPECT_FALSE(DbConnection().InTransaction());

    // Once the database takes it again, the next save inserts the customer once.
    OpenDatabase().Execute(QStringLiteral("DROP TRIGGER refuse"));
    // The failed save left CustomerID at -1, so this retry inserts the customer once.
    P().UpdateInvoiceEdit();
    EXPECT_EQ(Customers(), 1);
    EXPECT_EQ(Customer("FirstName"), QList<QStringList>({{"Ann"}}));
}

// --- Text longer than its column --------------------------------------------------

// Pastes `text` into the box the way a user does (select all, Ctrl+V).
void Paste(QWidget* box, const QString& text) {
    // Ctrl+A then Ctrl+V replaces the box's content with the clipboard text in one edit.
    QApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// The exact refusal text expected, naming the box's label and the text's length; the limit in it
// is always 255.
QString TooLong(const char* box, int length) {
    return QStringLiteral("The invoice could not be saved, so nothing was changed. The text in "
                          "\"%1\" is %2 characters long; it can be at most 255.")
        .arg(QLatin1String(box))
        .arg(length);
}

TEST_F(HeaderSave, TextLongerThanItsColumnIsRefusedNamingTheBoxAndStaysOnScreen) {
    StartOnNewInvoice();
    const QString pasted(10000, u'x');

    // The first save of the invoice: no customer is inserted.
    Msgs().Expect(TooLong("First Name", 10000), vbOK);
    Paste(Ctl<QLineEdit>("txtFirstname"), pasted);
    QTest::keyClick(Ctl<QLineEdit>("txtFirstname"), Qt::Key_Tab);
    // Empty Pending means the expected refusal was shown and answered.
    EXPECT_TRUE(Msgs().Pending().isEmpty());
    EXPECT_EQ(Customers(), 0);
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    // NewInvoice had already created the invoice row with 00001; the refused save wrote no
    // customer id into it.
    EXPECT_EQ(Invoice("CustomerID, InvoiceNo"), QList<QStringList>({{"<null>", "00001"}}));
    EXPECT_EQ(Ctl<QLineEdit>("txtFirstname")->text(), pasted);
    // Focus returns to the box so the user can shorten the text.
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtFirstname"));

    // Shortened to the width, it is saved whole; the width counts characters,
    // and one outside the basic plane is one.
    const QString fits = QString(254, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
    Ctl<QLineEdit>("txtFirstname")->setText(fits);
    QTest::keyClick(Ctl<QLineEdit>("txtFirstname"), Qt::Key_Tab);
    ASSERT_EQ(Customers(), 1);
    EXPECT_EQ(Customer("FirstName"), QList<QStringList>({{fits}}));

    const struct {
        QWidget* box;
        const char* name; // nullptr: the box has no width
    } cases[] = {
        {Ctl<QLineEdit>("txtFirstname"), "First Name"},
        {Ctl<QLineEdit>("txtLastname"), "Last Name"},
        {Ctl<QLineEdit>("txtBusinessName"), "Business Name"},
        {Ctl<QLineEdit>("txtAddress1"), "Address (first line)"},
        {Ctl<QLineEdit>("txtAddress2"), "Address (second line)"},
        {Ctl<QLineEdit>("txtCity"), "City"},
        {Ctl<QLineEdit>("txtState"), "State"},
        {Ctl<QLineEdit>("txtPostcode"), "Post Code"},
        {Ctl<QLineEdit>("txtCountry"), "Country"},
        {Ctl<QLineEdit>("txtPhone"), "Phone"},
        {Ctl<QLineEdit>("txtEmail"), "Email"},
        {Ctl<QLineEdit>("txtFax"), "Fax"},
        {Ctl<QLineEdit>("lblInvoiceNo"), "Invoice No"},
        {Ctl<QPlainTextEdit>("txtNotes"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.box).toStdString());
        // One character over the pasted text, so each expected message carries 10001.
        Paste(c.box, pasted + u'y'); // the box left before is saved
        // Taken after the previous box's save, so only this box's leave is compared.
        const QList<QStringList> before = Everything();
        if (c.name)
            Msgs().Expect(TooLong(c.name, 10001), vbOK);
        QTest::keyClick(c.box, Qt::Key_Tab);
        EXPECT_TRUE(Msgs().Pending().isEmpty());
        const QString shown = qobject_cast<QLineEdit*>(c.box)
                                  ? qobject_cast<QLineEdit*>(c.box)->text()
                                  : qobject_cast<QPlainTextEdit*>(c.box)->toPlainText();
        EXPECT_EQ(shown, pasted + u'y');
        if (c.name) {
            EXPECT_EQ(Everything(), before);
            EXPECT_EQ(QApplication::focusWidget(), c.box) << "back in the box to shorten it";
            // Shortening the line edit lets the next case's focus change save it instead of
            // refusing it again.
            if (auto* line = qobject_cast<QLineEdit*>(c.box))
                line->setText(QStringLiteral("short"));
        } else {
            EXPECT_EQ(Invoice("Notes"), QList<QStringList>({{pasted + u'y'}}));
        }
    }
    // Still one customer: the refusals wrote nothing, and the shortened boxes saved into the same
    // row.
    EXPECT_EQ(Customers(), 1);
    // Every refusal is shown with the critical icon.
    for (const MsgBoxShown& box : Msgs().Log())
        EXPECT_EQ(box.icon, vbCritical);
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(HeaderSave, CloseCompleteAndPickingListStopWhileABoxIsTooLong) {
    StartOnNewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    Msgs().AnswerAllWith(vbOK);
    PreviewScript previews;
    Paste(Ctl<QLineEdit>("txtCity"), QString(300, u'c')); // leaving the first name box saved once
    const QList<QStringList> before = Everything();
    for (QPushButton* button :
         {Ctl<QPushButton>("cmdCloseInvoice"), Ctl<QPushButton>("cmdCompleteInvoice"),
          Ctl<QPushButton>("cmdPrintPickingList")}) {
        SCOPED_TRACE(NameOf(button).toStdString());
        // click() fires the button without moving focus, so City was never left; each button must
        // save first and stop on the refusal.
        button->click();
        EXPECT_EQ(Msgs().Prompts().last(), TooLong("City", 300));
        EXPECT_EQ(P().Invoice().InvoiceID(), invoice);
        EXPECT_EQ(Ctl<QLineEdit>("txtCity")->text(), QString(300, u'c'));
        EXPECT_EQ(Everything(), before);
        EXPECT_TRUE(P().isVisible());
    }
    // Three prompts, one per button: none went on to ask a further question such as whether to
    // print.
    EXPECT_EQ(Msgs().Prompts().size(), 3) << "nothing else asked";
    EXPECT_TRUE(previews.Shown().isEmpty());
}

// --- Invoice numbers ------------------------------------------------------------------

TEST_F(HeaderSave, ANumberAnotherInvoiceHasIsRefusedAndTheStoredOneKept) {
    // Two other invoices already hold 00007 and A-17.
    Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo) VALUES ('00007')"));
    Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo) VALUES ('A-17')"));
    StartOnNewInvoice();
    ASSERT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00001");

    // Traced: 00007 is refused and 00001 kept. "7" and "a-17" are refused too, so equal numbers
    // match across leading zeros and letter case. 00001 and 00008 are stored, then 00007 is
    // refused keeping 00008; A-18 and the empty text are stored.
    const struct {
        const char* typed;
        const char* kept; // nullptr: stored as typed
    } cases[] = {
        {"00007", "00001"}, {"7", "00001"},     {"a-17", "00001"}, {"00001", nullptr},
        {"00008", nullptr}, {"00007", "00008"}, {"A-18", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set from code: saved only with the number.
        Ctl<QPlainTextEdit>("txtNotes")
            ->setPlainText(QStringLiteral("note for ") + QLatin1String(c.typed));
        // The number the invoice should end with: the kept one on a refusal, otherwise the typed
        // one.
        const QString stored = c.kept ? QLatin1String(c.kept) : QLatin1String(c.typed);
        if (c.kept)
            Msgs().Expect(QStringLiteral("Another invoice already has the number %1, so this "
                                         "invoice keeps its number %2.")
                              .arg(QLatin1String(c.typed), stored),
                          vbOK);
        TypeAndLeave(Ctl<QLineEdit>("lblInvoiceNo"), QLatin1String(c.typed));
        EXPECT_TRUE(Msgs().Pending().isEmpty());
        // The notes match in every case, refused or not, so a refused number does not stop the
        // rest of the header from saving.
        EXPECT_EQ(Invoice("InvoiceNo, Notes"),
                  QList<QStringList>({{stored, Ctl<QPlainTextEdit>("txtNotes")->toPlainText()}}));
        EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), stored);
    }
    // Four refusals: 00007, 7, a-17 and the second 00007.
    EXPECT_EQ(Msgs().Log().size(), 4);
    // The other invoices keep their numbers.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoice WHERE InvoiceNo IN "
                                   "('00007', 'A-17')")),
              2);

    // A number two invoices already shared (an older database) does not stop
    // the invoice's other fields from being saved.
    OpenDatabase().Execute(QStringLiteral("UPDATE invoice SET InvoiceNo = '00007' WHERE ID = ?"),
                           {Variant(P().Invoice().InvoiceID())});
    Ctl<QLineEdit>("lblInvoiceNo")->setText(QStringLiteral("00007"));
    // With the box showing the duplicate the invoice already stores, leaving City saves the
    // customer and keeps 00007.
    TypeAndLeave(Ctl<QLineEdit>("txtCity"), QStringLiteral("Leeds"));
    EXPECT_EQ(Customer("City"), QList<QStringList>({{"Leeds"}}));
    EXPECT_EQ(Invoice("InvoiceNo"), QList<QStringList>({{"00007"}}));
    // Still four: the shared number brought no message.
    EXPECT_EQ(Msgs().Log().size(), 4);
}

TEST_F(HeaderSave, WithoutACurrentInvoiceNothingIsWritten) {
    StartOnNewInvoice();
    // -1 leaves the panel with no current invoice, so the direct save must insert no customer.
    InvoiceEditorTestSeam::SetInvoice(P().Invoice(), -1);
    P().UpdateInvoiceEdit();
    EXPECT_EQ(Customers(), 0);
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
}

} // namespace
