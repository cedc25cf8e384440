// The two views of a booking: the Reservation Summary dialog with its values,
// buttons and e-mail link, and the booking confirmation file with its exact
// lines, opened through the shell service.

#include "AppFixture.h"
#include "GridTestHelpers.h"
#include "ReferenceFiles.h"

#include "customers/BookingViews.h"
#include "customers/frmBookingSummary.h"
#include "platform/widgets/Modal.h"
#include "shared/core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Every test gets an open database and its own temporary folder set as TMPDIR, so the confirmation
// file lands where the test can read it; the folder is removed with the fixture, and the earlier
// TMPDIR is put back in TearDown.
class BookingViews : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        // The confirmation's temporary folder, emptied after each test.
        ASSERT_TRUE(temp_.isValid());
        // Captured only here, so TearDown restores the value from before the test even when a test
        // repoints TMPDIR again (as the folder-name and unwritable-folder tests do).
        oldTemp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp_.path().toUtf8());
    }
    void TearDown() override {
        // Restored before the base teardown so later tests see the original environment.
        qputenv("TMPDIR", oldTemp_);
        AppFixture::TearDown();
    }

    // Only the business name and second address line vary, bound in that order to the two
    // placeholders; the name, street, city, phone and e-mail are fixed so the expected contact
    // text stays constant.
    qint64 AddCustomer(const QString& business, const QString& address2) {
        return Insert(
            "INSERT INTO customer (FirstName, LastName, BusinessName, Address1, Address2, "
            "City, State, PostCode, Country, Phone, Email) VALUES ('Ann', 'Lee', ?, "
            "'12 Quay St', ?, 'Portsmouth', 'NH', '03801', 'USA', '555-0100', "
            "'ann@example.com')",
            {Variant(business), Variant(address2)});
    }

    // 3 March 10:00 AM to 5 March 9:00 AM, 100.00 a night and 20.00 other charges.
    qint64 AddBooking(const Variant& customerId,
                      const Variant& card = Variant("4111111111111234")) {
        // The stored amounts are fixed: 32 sales tax, 352 total and 150.50 paid. The summary's
        // subtotal is not stored but computed: 3 days touched × 100 + 20 = 320. A Null customerId
        // gives a booking with no customer.
        return Insert(
            "INSERT INTO Booking (customerid, noadults, nokids, FromDate, ToDate, CostPerNight, "
            "OtherCharges, SalesTax, TotalPayable, AmountPayed, PaymentMethod, CreditCardNo, "
            "CreditCardExpiry, CreditCardType, notes) VALUES (?, 2, 1, '2004-03-03 10:00:00', "
            "'2004-03-05 09:00:00', 100, 20, 32, 352, 150.5, 'Credit Card', ?, '07/06', 'Visa', "
            "'Berth near the fuel dock.')",
            {customerId, card});
    }

    // What the summary hands back to its opener.
    struct Outcome {
        // An empty optional means the dialog set no value, e.g. closed by the close box or opened
        // for a missing booking.
        std::optional<qint16> action;
        std::optional<qint16> nights;
    };

    // Builds the dialog for booking `id` and shows it modally; the driver
    // stands in for the user.
    Outcome Run(qint64 id, std::function<void(frmBookingSummary&)> driver) {
        // The dialog lives on this stack frame, so Action() and Nights() can still be read after
        // ShowModal returns.
        frmBookingSummary dialog(nullptr, qint32(id));
        // Registered before ShowModal so the hook is in place when the dialog appears; the driver
        // must end the dialog itself, and every driver here does so by a button, Esc or close().
        Modals().OnShow(QStringLiteral("frmBookingSummary"),
                        [&](QDialog* shown) { driver(static_cast<frmBookingSummary&>(*shown)); });
        ShowModal(&dialog);
        return {dialog.Action(), dialog.Nights()};
    }

    // Index order matches the summary: 0–5 are the amounts (rate, other charges, subtotal, tax,
    // total, paid), then payment method, card type, card's last four and expiry.
    static QStringList Values(frmBookingSummary& d) {
        QStringList texts;
        for (int i = 0; i < 10; ++i)
            texts << d.lblConfirm(i)->text();
        return texts;
    }

    // Bytes of the file the one shell request opened.
    QByteArray OpenedFile() {
        // Exactly one shell request is expected per confirmation; on any other count it returns
        // empty bytes, so the caller's comparison also fails instead of reading a missing entry.
        const QList<ShellRequest>& requests = ShellRequests().Requests();
        EXPECT_EQ(requests.size(), 1);
        if (requests.size() != 1)
            return {};
        // The confirmation is opened as a file to edit, not as a URL.
        EXPECT_EQ(requests.first().kind, ShellRequest::Kind::Edit);
        QFile file(requests.first().target);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << requests.first().target.toStdString();
        return file.readAll();
    }

    QTemporaryDir temp_;
    QByteArray oldTemp_;
};

// ---------------------------------------------------------------------------
// The Reservation Summary

TEST_F(BookingViews, TheSummaryShowsTheBookingWithTheCardByItsLastFourDigits) {
    const qint64 id = AddBooking(AddCustomer("Harbour Ltd", "Unit 4"));
    const Outcome outcome = Run(id, [](frmBookingSummary& d) {
        EXPECT_EQ(d.windowTitle(), "Reservation Summary");
        // Dates are month/day/year with a 12-hour clock and AM/PM.
        EXPECT_EQ(d.lblConfirmDates->text(), "Booking from 3/3/2004 10:00 AM to 3/5/2004 9:00 AM");
        EXPECT_EQ(d.lblConfirmAdultsChildren->text(), "2 Adults and 1 Children");
        EXPECT_EQ(d.lblConfirmContact->text(),
                  "Harbour Ltd Ann Lee\r\n12 Quay St, Unit 4, Portsmouth, NH 03801. USA\r\n"
                  "ph: 555-0100 ann@example.com");
        EXPECT_EQ(d.txtBookingNotes->toPlainText(), "Berth near the fuel dock.");
        // Three calendar days at 100.00 plus 20.00.
        EXPECT_EQ(Values(d), QStringList({"$100.00", "$20.00", "$320.00", "$32.00", "$352.00",
                                          "$150.50", "Credit Card", "Visa", "1234", "07/06"}));
        EXPECT_EQ(d.lblSalesTaxName->text(), "Sales Tax:");
        // Only the six money values are checked for right alignment; the four text values after
        // them are not.
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(d.lblConfirm(i)->alignment() & Qt::AlignRight) << i;
        d.cmdClose->click();
    });
    // The summary's night count is the days touched (3), not the two nights the confirmation uses.
    EXPECT_EQ(outcome.nights, 3);
    // Close reports -1.
    EXPECT_EQ(outcome.action, -1);
}

TEST_F(BookingViews, TheContactBlockKeepsItsSeparatorsAroundEmptyValues) {
    // Empty business name and second address line still leave their separators: a leading space
    // and ", ,".
    const qint64 id = AddBooking(AddCustomer("", ""));
    Run(id, [](frmBookingSummary& d) {
        EXPECT_EQ(d.lblConfirmContact->text(),
                  " Ann Lee\r\n12 Quay St, , Portsmouth, NH 03801. USA\r\nph: 555-0100 "
                  "ann@example.com");
        d.cmdClose->click();
    });
}

// The last four characters are taken as they stand, spaces included; shorter numbers show whole,
// and empty or Null cards show nothing.
TEST_F(BookingViews, CardNumbersOfAnyLengthShowTheirLastFourCharactersAtMost) {
    const struct {
        Variant card;
        const char* shown;
    } cases[] = {{Variant("4111 1111 1111 9876"), "9876"},
                 {Variant("123"), "123"},
                 {Variant(""), ""},
                 {Variant::Null(), ""}};
    for (const auto& c : cases) {
        // Each case adds its own booking with no customer, so only the card value differs.
        const qint64 id = AddBooking(Variant::Null(), c.card);
        Run(id, [&](frmBookingSummary& d) {
            EXPECT_EQ(d.lblConfirm(8)->text(), c.shown);
            d.cmdClose->click();
        });
    }
}

TEST_F(BookingViews, WithoutABookingOrACustomerTheLabelsKeepTheirDesignTexts) {
    // No booking has id 999, so every value label, the dates and the notes stay blank and no night
    // count is set.
    const Outcome missing = Run(999, [](frmBookingSummary& d) {
        EXPECT_EQ(d.lblConfirmDates->text(), "");
        EXPECT_EQ(Values(d), QStringList(10, QString()));
        EXPECT_EQ(d.txtBookingNotes->toPlainText(), "");
        d.cmdClose->click();
    });
    EXPECT_FALSE(missing.nights);

    // A customer id naming nobody: everything but the contact block.
    const qint64 id = AddBooking(Variant(4242));
    Run(id, [](frmBookingSummary& d) {
        EXPECT_EQ(d.lblConfirmContact->text(), "");
        EXPECT_EQ(d.lblConfirm(0)->text(), "$100.00");
        d.cmdClose->click();
    });
}

// Choices reported: Edit 1, a confirmed Cancel 2, Close or Esc -1, the close box none.
TEST_F(BookingViews, EachButtonLeavesItsChoiceAndCancelAsksFirst) {
    const qint64 id = AddBooking(Variant::Null());
    const QString question = QStringLiteral("Are you sure you want to cancel this booking?");

    // The queued answer is used by the next message box with this exact text.
    Msgs().Expect(question, vbNo);
    const Outcome edited = Run(id, [](frmBookingSummary& d) {
        d.cmdCancel->click();
        // Answered No: the dialog stays and no choice is made.
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Action());
        d.cmdEdit->click();
    });
    EXPECT_EQ(edited.action, 1);
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log().first().title, "Inventory");
    EXPECT_EQ(Msgs().Log().first().buttons, vbYesNo);
    EXPECT_EQ(Msgs().Log().first().icon, vbQuestion);

    Msgs().Expect(question, vbYes);
    // Answered Yes, Cancel ends the dialog with choice 2.
    EXPECT_EQ(Run(id, [](frmBookingSummary& d) { d.cmdCancel->click(); }).action, 2);

    // Esc presses "&Close".
    EXPECT_EQ(Run(id, [](frmBookingSummary& d) { QTest::keyClick(&d, Qt::Key_Escape); }).action,
              -1);

    // The close box leaves no choice.
    EXPECT_FALSE(Run(id, [](frmBookingSummary& d) { d.close(); }).action);

    // A confirmed cancel only reports its choice; the booking row is still there.
    EXPECT_TRUE(Rows("SELECT ID FROM Booking WHERE ID = ?", {Variant(id)}).size() == 1);
}

// The address is percent-encoded into the mailto URL: space becomes %20, '?' %3F and '=' %3D, so
// the extra text stays part of the address; '@' is kept.
TEST_F(BookingViews, TheEmailLinkOpensAnEncodedMailtoOfTheCustomer) {
    const qint64 plain = AddBooking(AddCustomer("", ""));
    const qint64 odd = AddBooking(Insert(
        "INSERT INTO customer (FirstName, Email) VALUES ('Eve', 'eve b@x.org?cc=mallory@y.org')"));
    const qint64 none = AddBooking(Variant::Null());
    const struct {
        qint64 booking;
        const char* url;
    } cases[] = {{plain, "mailto:ann@example.com"},
                 {odd, "mailto:eve%20b@x.org%3Fcc%3Dmallory@y.org"},
                 {none, "mailto:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A fresh recorder per case, so each click's single request is checked alone.
        ShellScript shell;
        Run(c.booking, [](frmBookingSummary& d) {
            QTest::mouseClick(d.lblEmail, Qt::LeftButton);
            // Opening the link leaves the summary open.
            EXPECT_TRUE(d.isVisible());
            d.cmdClose->click();
        });
        ASSERT_EQ(shell.Requests().size(), 1);
        EXPECT_EQ(shell.Requests().first(),
                  (ShellRequest{ShellRequest::Kind::Open, QString::fromUtf8(c.url), {}}));
    }
}

// ---------------------------------------------------------------------------
// The booking confirmation

TEST_F(BookingViews, TheConfirmationFileHoldsItsLinesWithTabsAndCrLf) {
    // Empty business name and second address line, so the file matches the reference exactly.
    const auto booking = qint32(AddBooking(AddCustomer("", "")));
    const QString name = ShowBookingConfirmation(booking);

    // Two nights at 100.00 plus 20.00; sales tax and card are left out.
    EXPECT_EQ(OpenedFile(), ReferenceFile(QStringLiteral("booking-confirmation.txt")));
    // A new "Con" file in the temporary folder, its reserved ".tmp" name beside it.
    const QFileInfo file(name);
    EXPECT_EQ(QDir(file.absolutePath()), QDir(temp_.path()));
    EXPECT_TRUE(file.fileName().startsWith("Con")) << name.toStdString();
    EXPECT_EQ(file.suffix(), "txt");
    // The name returned is the exact path handed to the shell.
    EXPECT_EQ(ShellRequests().Requests().value(0).target, name);
    EXPECT_TRUE(QFile::exists(file.absolutePath() + "/" + file.completeBaseName() + ".tmp"));
}

// The path goes to the shell as the request's target with no extra arguments, so spaces, ';', '&'
// and '$(…)' in it are never split or run.
TEST_F(BookingViews, TheConfirmationIsOpenedAsAFileWhateverItsFolderIsCalled) {
    // A folder whose name would break or extend a command line.
    const QString folder = temp_.path() + "/a b;touch x&$(y)";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Repointed after SetUp; TearDown still restores the original TMPDIR.
    qputenv("TMPDIR", folder.toUtf8());
    const auto booking = qint32(AddBooking(Variant::Null()));
    const QString name = ShowBookingConfirmation(booking);

    ASSERT_EQ(ShellRequests().Requests().size(), 1);
    EXPECT_EQ(ShellRequests().Requests().first(),
              (ShellRequest{ShellRequest::Kind::Edit, name, {}}));
    EXPECT_TRUE(name.startsWith(folder + "/Con")) << name.toStdString();
    EXPECT_TRUE(QFile::exists(name));
}

TEST_F(BookingViews, WithoutABookingTheConfirmationHoldsItsTitleAndIsStillOpened) {
    // A missing booking still writes the title line and a blank line, each ended by CRLF, and
    // opens that file.
    ShowBookingConfirmation(999);
    EXPECT_EQ(OpenedFile(), QByteArray("Booking Confirmation\r\n\r\n"));

    // A booking without a customer: no contact details.
    ShellScript shell;
    const QString name = ShowBookingConfirmation(qint32(AddBooking(Variant(0))));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // With customer id 0 no contact lines follow, and the file ends with the payment method line.
    EXPECT_TRUE(file.readAll().endsWith("Payment Method: \tCredit Card\r\n"));
    EXPECT_EQ(shell.Requests().size(), 1);
}

// Id 0 is refused before any file is made: empty name, no shell request and an empty temporary
// folder.
TEST_F(BookingViews, BookingZeroWritesAndOpensNothing) {
    EXPECT_EQ(ShowBookingConfirmation(0), "");
    EXPECT_TRUE(ShellRequests().Requests().isEmpty());
    EXPECT_TRUE(QDir(temp_.path()).isEmpty());
}

TEST_F(BookingViews, AConfirmationThatCannotBeWrittenIsReportedAndNotOpened) {
    // A folder that does not exist, so the temporary file cannot be created.
    qputenv("TMPDIR", (temp_.path() + "/missing").toUtf8());
    const auto booking = qint32(AddBooking(Variant::Null()));
    Msgs().Expect("Unable to write the booking confirmation to a temporary file.", vbOK);
    EXPECT_EQ(ShowBookingConfirmation(booking), "");
    EXPECT_TRUE(ShellRequests().Requests().isEmpty());
    ASSERT_EQ(Msgs().Log().size(), 1);
    // The failure is shown as a critical message with only OK, and nothing is opened.
    EXPECT_EQ(Msgs().Log().first().icon, vbCritical);
}

// ---------------------------------------------------------------------------
// The two night counts and Null amounts

TEST_F(BookingViews, TheSummaryCountsDaysTouchedAndTheConfirmationNights) {
    // Parses ISO text into a Variant date-time; the cases are all ISO text.
    const auto at = [](const char* text) {
        return Variant(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
    };
    // Days touched counts calendar dates from start to end inclusive; nights is the difference of
    // the dates alone. E.g. 23:59 on 3/3 to 00:01 on 3/4 touches 2 days but is 1 night, and 28 Feb
    // to 1 Mar 2004 passes 29 Feb: 3 days, 2 nights. A Null date gives 0 for both.
    const struct {
        Variant from, to;
        int days, nights;
    } cases[] = {
        {at("2004-03-03T10:00:00"), at("2004-03-05T09:00:00"), 3, 2},
        {at("2004-03-03T23:59:00"), at("2004-03-04T00:01:00"), 2, 1},
        {at("2004-03-03T08:00:00"), at("2004-03-03T20:00:00"), 1, 0},
        {at("2004-02-28T12:00:00"), at("2004-03-01T12:00:00"), 3, 2}, // leap year
        {Variant::Null(), at("2004-03-05T09:00:00"), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BookingDaysTouched(c.from, c.to), c.days);
        EXPECT_EQ(BookingNightsBetween(c.from, c.to), c.nights);
    }
    // A Null amount gives empty text rather than $0.00.
    EXPECT_EQ(BookingSubTotalText(2, Variant(100), Variant::Null()), "");
    // 3 × 0.1 + 0.2 is exactly 0.50 with Money values.
    EXPECT_EQ(BookingSubTotalText(3, Variant(Money("0.1")), Variant(Money("0.2"))), "$0.50");
    EXPECT_EQ(BookingMoneyText(Variant::Null()), "");
}

} // namespace
