// The Customer Details dialog: its form, a new customer, an existing one,
// the discount rule, Cancel and the e-mail link.

#include "AppFixture.h"
#include "UiTestHelpers.h"

#include "customers/frmCustomer.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/Twips.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// The boxes in the order of the customer columns read by Row().
QList<QLineEdit*> Boxes(frmCustomer& d) {
    // The tests pair these boxes by index with kColumns, with Row() and with each list of texts,
    // so texts[i] belongs in box i and comes back as Row()[i]; reordering this list without
    // kColumns would mismatch every such check.
    return {d.txtFirstname, d.txtLastname, d.txtBusinessName, d.txtAddress1,
            d.txtAddress2,  d.txtCity,     d.txtState,        d.txtPostcode,
            d.txtCountry,   d.txtPhone,    d.txtFax,          d.txtEmail};
}

// AddCustomer and Row() both use this list, so the insert and the read-back name the text columns
// in one order. Row()'s index 12 is Discount only because exactly twelve columns are listed here.
const QString kColumns = QStringLiteral(
    "FirstName, LastName, BusinessName, Address1, Address2, City, State, PostCode, Country, "
    "Phone, Fax, Email");

class CustomerDialog : public AppFixture {
protected:
    // Each test starts from the fixture's setup with the database opened, so the inserts and
    // queries below run against it.
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
    }

    // Inserts a customer and returns the new ID from Insert. Exactly twelve texts are needed: 12
    // texts plus discount, price list and date bind the fifteen placeholders.
    qint64 AddCustomer(const QStringList& texts, const Variant& discount,
                       const Variant& priceList = Variant::Null(),
                       const Variant& submitted = Variant::Null()) {
        // Parameters bind by position, so they follow kColumns and then Discount, PriceListID and
        // SubmittedDate.
        QList<Variant> params;
        for (const QString& t : texts)
            params << Variant(t);
        params << discount << priceList << submitted;
        return Insert(QStringLiteral("INSERT INTO customer (") + kColumns +
                          QStringLiteral(", Discount, PriceListID, SubmittedDate) VALUES "
                                         "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      params);
    }

    // The twelve text columns of a customer, then Discount, PriceListID, SubmittedDate.
    QStringList Row(qint64 id) {
        // Returns the row as strings in kColumns order. An ID with no row gives an empty list,
        // which the deleted-customer test relies on.
        const auto rows = Rows(QStringLiteral("SELECT ") + kColumns +
                                   QStringLiteral(", Discount, PriceListID, SubmittedDate FROM "
                                                  "customer WHERE ID = ?"),
                               {Variant(id)});
        return rows.isEmpty() ? QStringList() : rows.first();
    }

    // The count shows whether a save inserted a row, updated one, or wrote nothing.
    long CustomerCount() { return long(Scalar("SELECT COUNT(*) FROM customer").toLong()); }
    // The tests take the highest ID as the row the dialog just inserted.
    qint64 NewestId() { return Scalar("SELECT MAX(ID) FROM customer").toLong(); }

    // Opens the dialog for the customer `id` as its openers do: built, then
    // shown modally; the driver stands in for the user.
    int Run(qint32 id, std::function<void(frmCustomer&)> driver) {
        // The tests pass -1 for a new customer and a stored ID to load that customer.
        frmCustomer dialog(nullptr, id);
        // The handler registered under the dialog's name runs once the dialog shows modally, so
        // the driver acts on the live dialog. Every driver in this file ends with OK, Enter,
        // Cancel, Esc or close, whose result ShowModal returns.
        Modals().OnShow(QStringLiteral("frmCustomer"),
                        [&](QDialog* shown) { driver(static_cast<frmCustomer&>(*shown)); });
        // The result is compared with QDialog::Accepted or Rejected by the tests that keep it.
        return ShowModal(&dialog);
    }
};

// ---------------------------------------------------------------------------
// The form

TEST_F(CustomerDialog, FormShowsItsCaptionLabelsAndTabOrder) {
    // A new-customer dialog is enough here, since only captions, placement and focus order are
    // checked.
    Run(-1, [](frmCustomer& d) {
        EXPECT_EQ(d.windowTitle(), "Customer Details");
        QStringList captions;
        // lblLabels has its own order, not the on-screen box order: Country comes before Phone and
        // Email before Fax, and the postcode's caption is a separate label.
        for (QLabel* label : d.lblLabels)
            captions << label->text();
        EXPECT_EQ(captions, QStringList({"First Name:", "Last Name:", "Business Name:", "Address:",
                                         "Address:", "City:", "State:", "Country:", "Phone:",
                                         "Email:", "Fax:", "Discount:"}));
        EXPECT_EQ(d.lblPostCode->text(), "Zip/Post Code:");
        EXPECT_EQ(d.lblPercent->text(), "%");
        EXPECT_EQ(d.cmdOk->text(), "OK");
        EXPECT_EQ(d.cmdCancel->text(), "&Cancel");
        // The last name stands beside the first name; the "%" after the discount.
        EXPECT_EQ(Top(d.txtLastname), Top(d.txtFirstname));
        EXPECT_GT(Left(d.txtLastname), Left(d.txtFirstname) + Width(d.txtFirstname));
        EXPECT_GE(Left(d.lblPercent), Left(d.txtDiscount) + Width(d.txtDiscount));
        EXPECT_GE(Left(d.lblEmail), Left(d.txtEmail) + Width(d.txtEmail));
        // Index 9 of lblLabels is "Email:" in the caption list above, so the link sits on that
        // caption's row.
        EXPECT_EQ(Top(d.lblEmail), Top(d.lblLabels(9)));

        // Sixteen presses visit fifteen controls and then land on txtFirstname again, which shows
        // the cycle closes. txtDiscount follows the buttons, and Country precedes Postcode.
        QStringList order;
        QWidget* focus = d.txtFirstname;
        focus->setFocus();
        for (int i = 0; i < 16; ++i) {
            // The focus is read before each press, so the list records where each Tab landed,
            // starting at txtFirstname.
            focus = QApplication::focusWidget();
            order << NameOf(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        EXPECT_EQ(order, QStringList({"txtFirstname", "txtLastname", "txtBusinessName",
                                      "txtAddress1", "txtAddress2", "txtCity", "txtState",
                                      "txtCountry", "txtPostcode", "txtPhone", "txtEmail", "txtFax",
                                      "cmdOk", "cmdCancel", "txtDiscount", "txtFirstname"}));
        // Cancel closes the dialog so Run returns.
        d.cmdCancel->click();
    });
}

TEST_F(CustomerDialog, EmailLinkLooksLikeALink) {
    Run(-1, [](frmCustomer& d) {
        EXPECT_EQ(d.lblEmail->text(), "Email");
        // A pointing-hand cursor and the colour (0, 0, 128) are what make the label look
        // clickable.
        EXPECT_EQ(d.lblEmail->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(d.lblEmail->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        d.cmdCancel->click();
    });
}

// ---------------------------------------------------------------------------
// A new customer

TEST_F(CustomerDialog, NewCustomerIsSavedWithEveryFieldAndNoPriceList) {
    // The count is taken first so the test can check that exactly one row was added.
    const long before = CustomerCount();
    const QStringList texts = {"Seán",    "O'Brien",  "O'Brien & Sons", "1 Quay St",
                               "Level 2", "Galway",   "Connacht",       "H91",
                               "Ireland", "555 0101", "555 0102",       "sean@obrien.example"};
    // The texts include a non-ASCII letter and apostrophes, so quotes and Unicode must survive the
    // save unchanged.
    const int result = Run(-1, [&](frmCustomer& d) {
        for (QLineEdit* box : Boxes(d))
            EXPECT_EQ(box->text(), "") << NameOf(box).toStdString();
        // A new customer opens with the discount at "0", unlike the empty boxes above.
        EXPECT_EQ(d.txtDiscount->text(), "0");
        const QList<QLineEdit*> boxes = Boxes(d);
        // Typing in Boxes order puts texts[i] in column i, which the Row comparison below relies
        // on.
        for (int i = 0; i < boxes.size(); ++i)
            Type(boxes[i], texts[i]);
        Type(d.txtDiscount, "12.5");
        // Enter in any box is OK.
        QTest::keyClick(d.txtDiscount, Qt::Key_Return);
    });

    // Return in the discount box accepts the dialog, as OK does.
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(CustomerCount(), before + 1);
    // A new customer stores no price list and no submitted date; Row reads each back as "<null>".
    EXPECT_EQ(Row(NewestId()), texts + QStringList({"12.5", "<null>", "<null>"}));
}

TEST_F(CustomerDialog, NewCustomerWithEveryBoxEmptyIsStoredWithEmptyTextsAndDiscountZero) {
    const long before = CustomerCount();
    // OK on an untouched dialog still inserts a row.
    Run(-1, [](frmCustomer& d) { d.cmdOk->click(); });

    ASSERT_EQ(CustomerCount(), before + 1);
    QStringList expected;
    // Twelve empty strings, one per text column: empty boxes are stored as empty text, not null,
    // and the untouched "0" is stored as 0.
    for (int i = 0; i < 12; ++i)
        expected << "";
    EXPECT_EQ(Row(NewestId()), expected + QStringList({"0", "<null>", "<null>"}));
}

// ---------------------------------------------------------------------------
// An existing customer

TEST_F(CustomerDialog, ExistingCustomerIsLoadedAndUpdatedKeepingPriceListAndDate) {
    // The fifth text is empty, so loading an empty column and then filling it are both covered.
    const QStringList stored = {"Ann",       "Smith",    "Smith Pty", "1 High St",
                                "",          "Sydney",   "NSW",       "2000",
                                "Australia", "555 0101", "555 0199",  "ann@example.com"};
    // A second customer with the same texts checks that the update touches only the edited ID.
    const qint64 other = AddCustomer(stored, 3.0);
    // A price list and a date are stored so the test can show that saving leaves them as they
    // were.
    const qint64 id = AddCustomer(stored, 7.5, Variant(2), Variant(MakeDate(2026, 3, 7, 9, 30, 0)));
    const QStringList otherBefore = Row(other);

    Run(qint32(id), [&](frmCustomer& d) {
        const QList<QLineEdit*> boxes = Boxes(d);
        for (int i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i]->text(), stored[i]) << NameOf(boxes[i]).toStdString();
        EXPECT_EQ(d.txtDiscount->text(), "7.5");
        // The edits cover an apostrophe, filling an empty column, clearing a filled one (Email)
        // and a new discount.
        Type(d.txtLastname, "O'Brien");
        Type(d.txtBusinessName, "O'Brien's Bar");
        Type(d.txtAddress2, "Rear");
        Type(d.txtEmail, "");
        Type(d.txtDiscount, "10");
        d.cmdOk->click();
    });

    // Expected: the stored texts with indexes 1, 2, 4 and 11 as typed, the discount 10, and the
    // price list and date unchanged in Row's formatting.
    QStringList expected = stored;
    expected[1] = "O'Brien";
    expected[2] = "O'Brien's Bar";
    expected[4] = "Rear";
    expected[11] = "";
    EXPECT_EQ(Row(id), expected + QStringList({"10", "2", "3/7/2026 9:30:00 AM"}));
    // The other customer's row must stay unchanged.
    EXPECT_EQ(Row(other), otherBefore);
}

TEST_F(CustomerDialog, FullLengthColumnsAreShownWholeAndOkWritesThemBackUnchanged) {
    // Every text column as long as the column holds, each its own text.
    QStringList stored;
    // Each column gets 254 copies of its own letter ('a' for index 0, 'b' for 1, …) plus "ß", 255
    // characters in all. A swapped box or a shortened text would therefore show up.
    for (int i = 0; i < 12; ++i)
        stored << QString(254, QChar(u'a' + i)) + QStringLiteral("ß");
    // With seven decimals in the discount, any save that rounds it would change the row.
    const qint64 id =
        AddCustomer(stored, 12.3456789, Variant(2), Variant(MakeDate(2026, 3, 7, 9, 30, 0)));
    // The whole row is captured, including discount, price list and date.
    const QStringList before = Row(id);

    Run(qint32(id), [&](frmCustomer& d) {
        const QList<QLineEdit*> boxes = Boxes(d);
        for (int i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i]->text(), stored[i]) << NameOf(boxes[i]).toStdString();
        d.cmdOk->click();
    });
    // OK with nothing edited must leave every column, the discount included, exactly as stored.
    EXPECT_EQ(Row(id), before);
}

TEST_F(CustomerDialog, NullColumnsShowEmptyAndANullDiscountShowsAndSavesZero) {
    // Only LastName is given, so every other column takes the table's default.
    const qint64 id = Insert("INSERT INTO customer (LastName) VALUES ('Jones')");

    Run(qint32(id), [](frmCustomer& d) {
        EXPECT_EQ(d.txtLastname->text(), "Jones");
        EXPECT_EQ(d.txtFirstname->text(), "");
        EXPECT_EQ(d.txtFax->text(), "");
        // An unset discount loads as "0", unlike the deleted-customer case below, where the box
        // stays empty.
        EXPECT_EQ(d.txtDiscount->text(), "0");
        d.cmdOk->click();
    });

    const QStringList row = Row(id);
    // Fifteen values: twelve texts, then Discount, PriceListID and SubmittedDate. Index 0 is the
    // first name saved as empty text, and index 12 is the discount saved as 0.
    ASSERT_EQ(row.size(), 15);
    EXPECT_EQ(row[0], "");
    EXPECT_EQ(row[1], "Jones");
    EXPECT_EQ(row[12], "0");
}

TEST_F(CustomerDialog, ACustomerDeletedMeanwhileShowsEmptyBoxesAndOkWritesNothing) {
    // QStringList(12, "x") gives all twelve texts the value "x".
    const qint64 id = AddCustomer(QStringList(12, "x"), 5.0);
    // The row is gone before the dialog is built, so the dialog is given an ID with no row.
    OpenDatabase().Execute("DELETE FROM customer WHERE ID = ?", {Variant(id)});
    const long before = CustomerCount();

    // The dialog still accepts, but the checks below show that OK neither inserts a row nor
    // restores the deleted ID.
    const int result = Run(qint32(id), [](frmCustomer& d) {
        for (QLineEdit* box : Boxes(d))
            EXPECT_EQ(box->text(), "");
        EXPECT_EQ(d.txtDiscount->text(), ""); // not even the "0" of a new customer
        Type(d.txtFirstname, "Ghost");
        d.cmdOk->click();
    });

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(CustomerCount(), before);
    EXPECT_TRUE(Row(id).isEmpty());
}

// ---------------------------------------------------------------------------
// The discount rule

TEST_F(CustomerDialog, DiscountIsReadInTheUsersFormatAndAnythingElseBecomesZero) {
    // Each case sets the locale, types the same text into the last name and the discount, presses
    // OK, and checks the stored discount, the stored last name and what the discount box shows
    // afterwards.
    const struct {
        bool german;
        const char* typed;
        const char* stored;
        const char* boxAfterOk;
    } cases[] = {
        {false, "12.5", "12.5", "12.5"},
        {false, "abc", "0", "0"},
        {false, "", "0", "0"},
        {false, "12abc", "0", "0"},
        {false, " 7 ", "7", " 7 "},
        {false, "1,250", "1250", "1,250"}, // a group separator is still a number
        {true, "12,5", "12.5", "12,5"},
        {true, "abc", "0", "0"},
    };
    // The cases show the rule. In German "12,5" is stored as 12.5 and the box keeps "12,5".
    // "12abc" is not wholly a number, so 0 is stored and the box is rewritten to "0". " 7 " is
    // stored as 7 and the box keeps its spaces. The box changes only when the text is rejected.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.german ? "German " : "English ") + c.typed);
        // The locale is set before Run, so the dialog is built and read under it.
        SetCurrentLocale(c.german ? LocaleProfile::GermanGermany() : LocaleProfile::EnglishUS());
        QString boxAfterOk;
        Run(-1, [&](frmCustomer& d) {
            Type(d.txtLastname, QString::fromUtf8(c.typed));
            Type(d.txtDiscount, QString::fromUtf8(c.typed));
            d.cmdOk->click();
            boxAfterOk = d.txtDiscount->text();
        });
        // The locale is reset to US before reading back, so every stored discount is compared in
        // US form, e.g. "12.5" for the German "12,5".
        SetCurrentLocale(LocaleProfile::EnglishUS());
        EXPECT_EQ(Row(NewestId()).value(12), c.stored);
        // The same text went into the last name, which ties the newest row to this case.
        EXPECT_EQ(Row(NewestId()).value(1), c.typed);
        // boxAfterOk was read inside the driver, after OK but while the dialog still existed.
        EXPECT_EQ(boxAfterOk, c.boxAfterOk);
    }
}

TEST_F(CustomerDialog, GermanProfileShowsAndSavesTheStoredDiscountUnchanged) {
    // The discount is stored before the German locale is set.
    const qint64 id = AddCustomer(QStringList(12, "x"), 12.5);
    SetCurrentLocale(LocaleProfile::GermanGermany());

    QString shown;
    Run(qint32(id), [&](frmCustomer& d) {
        shown = d.txtDiscount->text();
        d.cmdOk->click();
    });

    SetCurrentLocale(LocaleProfile::EnglishUS());
    // Under German formatting the loaded 12.5 shows with a comma, and saving that text unchanged
    // parses back to exactly 12.5.
    EXPECT_EQ(shown, "12,5");
    EXPECT_DOUBLE_EQ(Scalar("SELECT Discount FROM customer WHERE ID = ?", {Variant(id)}).toDouble(),
                     12.5);
}

// ---------------------------------------------------------------------------
// Leaving without saving, and a save the database refuses

TEST_F(CustomerDialog, CancelEscAndTheCloseBoxWriteNothing) {
    // An existing customer whose row and the customer count must survive every way of leaving.
    const qint64 id = AddCustomer(QStringList(12, "keep"), 4.0);
    const QStringList before = Row(id);
    const long count = CustomerCount();

    const struct {
        const char* way;
        std::function<void(frmCustomer&)> leave;
    } ways[] = {
        {"Cancel", [](frmCustomer& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }},
        {"Esc", [](frmCustomer& d) { QTest::keyClick(d.txtFirstname, Qt::Key_Escape); }},
        {"close box", [](frmCustomer& d) { d.close(); }},
    };
    // Each way out is tried on this customer and on a new one (-1). In every case the stored row
    // and the count stay as before.
    for (qint32 editing : {qint32(id), qint32(-1)}) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.way) + (editing == -1 ? " new" : " existing"));
            // Both a text and the discount are edited first, so leaving with unsaved changes must
            // still write nothing and return Rejected.
            const int result = Run(editing, [&](frmCustomer& d) {
                Type(d.txtFirstname, "Changed");
                Type(d.txtDiscount, "50");
                w.leave(d);
            });
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_EQ(Row(id), before);
            EXPECT_EQ(CustomerCount(), count);
        }
    }
}

// A text longer than its column is refused before anything is written, the
// message naming the box and both lengths as the invoice panel does; the
// dialog stays open so that the user can shorten it.
TEST_F(CustomerDialog, AnOverlongTextIsRefusedNamingItsBoxAndTheDialogStaysOpen) {
    // A character outside the basic plane takes two UTF-16 units in a QString, so 256 of them are
    // 512 units but 256 characters.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const struct {
        const char* box;
        // A pointer to member lets one driver fill whichever box the case names.
        QLineEdit* frmCustomer::*field;
        QString text;
        const char* said;
    } cases[] = {
        {"City", &frmCustomer::txtCity, QString(400, u'c'),
         "The text in \"City\" is 400 characters long; it can be at most 255."},
        {"First Name", &frmCustomer::txtFirstname, QString(300, u'a'),
         "The text in \"First Name\" is 300 characters long; it can be at most 255."},
        // Characters outside the basic plane count once, as the database counts them.
        {"Zip/Post Code", &frmCustomer::txtPostcode, clef.repeated(256),
         "The text in \"Zip/Post Code\" is 256 characters long; it can be at most 255."},
    };
    // Every message box is answered with OK, so the refusal does not block the driver.
    Msgs().AnswerAllWith(vbOK);
    // A running count of messages expected in the log; each case adds exactly one.
    qsizetype said = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const long before = CustomerCount();
        Run(-1, [&c](frmCustomer& d) {
            // A last name is set so that the overlong box is the only reason for refusal.
            d.txtLastname->setText("Lee");
            (d.*c.field)->setText(c.text);
            // The first OK is refused and the dialog stays visible. The box is then set to "Ann"
            // and the second OK saves and closes the dialog.
            d.cmdOk->click();
            EXPECT_TRUE(d.isVisible());
            (d.*c.field)->setText("Ann");
            d.cmdOk->click();
        });

        // Exactly one message per case: the refusal. The successful retry adds none.
        ASSERT_EQ(Msgs().Log().size(), ++said);
        EXPECT_EQ(Msgs().Log().last().prompt,
                  QStringLiteral("The customer could not be saved, so nothing was changed. ") +
                      QString::fromUtf8(c.said));
        EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
        // One row per case, from the retry; the refused attempt wrote nothing.
        EXPECT_EQ(CustomerCount(), before + 1);
    }
    // A text of exactly the column's width is stored whole.
    Run(-1, [&clef](frmCustomer& d) {
        // 255 such characters are 510 UTF-16 units, yet they fit, because the limit counts
        // characters.
        d.txtCity->setText(clef.repeated(255));
        d.cmdOk->click();
    });
    // No message is added, since the full-width text is accepted.
    EXPECT_EQ(Msgs().Log().size(), said);
    EXPECT_EQ(Row(NewestId()).value(5), clef.repeated(255));
}

// ---------------------------------------------------------------------------
// The e-mail link

TEST_F(CustomerDialog, EmailLinkHandsAnEncodedMailtoToTheShell) {
    // The cases show that spaces, '?' and '=' are percent-encoded, '@' and the apostrophe are
    // kept, and an empty box still opens "mailto:".
    const struct {
        const char* typed;
        const char* url;
    } cases[] = {{"ann@example.com", "mailto:ann@example.com"},
                 {"", "mailto:"},
                 {"not an address", "mailto:not%20an%20address"},
                 {"o'brien@example.ie", "mailto:o'brien@example.ie"},
                 {"ann@example.com?cc=eve@x.org", "mailto:ann@example.com%3Fcc%3Deve@x.org"}};
    for (const auto& c : cases) {
        const char* text = c.typed;
        SCOPED_TRACE(text);
        // A fresh ShellScript collects this case's requests. The check after the loop shows that
        // none reached ShellRequests() outside these scopes.
        ShellScript shell;
        Run(-1, [&](frmCustomer& d) {
            Type(d.txtEmail, QString::fromUtf8(text));
            QTest::mouseClick(d.lblEmail, Qt::LeftButton);
            EXPECT_TRUE(d.isVisible()); // the link does not close the dialog
            // Cancel leaves without saving, so only the link click reaches the shell.
            d.cmdCancel->click();
        });
        // One click gives exactly one request, of kind Open, with the encoded URL.
        ASSERT_EQ(shell.Requests().size(), 1);
        EXPECT_EQ(shell.Requests().first().kind, ShellRequest::Kind::Open);
        EXPECT_EQ(shell.Requests().first().target, QString::fromUtf8(c.url));
    }
    EXPECT_TRUE(ShellRequests().Requests().isEmpty());
}

TEST_F(CustomerDialog, ClickingBesideTheEmailLinkOpensNothing) {
    Run(-1, [](frmCustomer& d) {
        Type(d.txtEmail, "ann@example.com");
        // Only a left click on the link opens anything. A right click on it and a left click on
        // another label make no request.
        QTest::mouseClick(d.lblEmail, Qt::RightButton);
        QTest::mouseClick(d.lblPercent, Qt::LeftButton);
        d.cmdCancel->click();
    });
    EXPECT_TRUE(ShellRequests().Requests().isEmpty());
}

} // namespace
