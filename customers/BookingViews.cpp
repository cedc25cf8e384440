/*
 * Turns a booking and its customer into display text. ReadBookingSummary gathers the fields of one
 * booking for a view. BookingConfirmationText builds a plain-text confirmation, which
 * ShowBookingConfirmation writes to a temporary .txt file and opens. Both use ReadBookingContact
 * for the customer block and the money helpers, which give empty text for Null values. They count
 * days differently: the summary counts every calendar day touched, while the confirmation's sub
 * total counts the days between the two dates.
 */
#include "BookingViews.h"

#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QFile>

namespace {

const QString kCustomerQuery = QStringLiteral(
    "SELECT ID, FirstName, LastName, Address1, Address2, City, State, PostCode, Country, Phone, "
    "Email, SubmittedDate, BusinessName FROM Customer WHERE ID = ?");

// Same as kConfirmationQuery except that it also reads notes.
const QString kSummaryQuery = QStringLiteral(
    "SELECT notes, customerid, noadults, nokids, FromDate, ToDate, CostPerNight, PaymentMethod, "
    "OtherCharges, SalesTax, TotalPayable, AmountPayed, CreditCardNo, CreditCardExpiry, "
    "CreditCardType FROM Booking WHERE ID = ?");

const QString kConfirmationQuery = QStringLiteral(
    "SELECT customerid, noadults, nokids, FromDate, ToDate, CostPerNight, PaymentMethod, "
    "OtherCharges, SalesTax, TotalPayable, AmountPayed, CreditCardNo, CreditCardExpiry, "
    "CreditCardType FROM Booking WHERE ID = ?");

// Read through NullToString so that a Null column still yields a string.
QString Text(const Recordset& rs, const char* column) {
    return NullToString(rs[QString::fromLatin1(column)]);
}

QString ShortDate(const Variant& date) {
    return Format(date, QStringLiteral("Short Date"));
}

QString AdultsAndChildren(const Recordset& rs) {
    return Text(rs, "noadults") + QStringLiteral(" Adults and ") + Text(rs, "nokids") +
           QStringLiteral(" Children");
}

// Calendar days from the first date's day to the second's; nullopt for a Null date.
std::optional<int> DaysBetween(const Variant& fromDate, const Variant& toDate) {
    if (fromDate.isNull() || toDate.isNull())
        return std::nullopt;
    // Compares calendar dates only, ignoring the time of day. For example, 10th 23:00 to 11th
    // 01:00 gives 1, and a ToDate before FromDate gives a negative count.
    return int(fromDate.toDate().date().daysTo(toDate.toDate().date()));
}

} // namespace

std::optional<BookingContact> ReadBookingContact(Connection& db, const Variant& customerId) {
    // A Null or 0 customer id gives no contact without querying.
    if (customerId.isNull() || customerId.toLong() == 0)
        return std::nullopt;
    const Recordset rs = db.OpenRecordset(kCustomerQuery, {Variant(customerId.toLong())});
    if (rs.EOF())
        return std::nullopt;
    // The separators stay even around empty values.
    BookingContact contact;
    // With Address2 empty this reads, for example, "1 High St, , Leeds, ".
    contact.block = Text(rs, "BusinessName") + u' ' + Text(rs, "FirstName") + u' ' +
                    Text(rs, "LastName") + QStringLiteral("\r\n") + Text(rs, "Address1") +
                    QStringLiteral(", ") + Text(rs, "Address2") + QStringLiteral(", ") +
                    Text(rs, "City") + QStringLiteral(", ") + Text(rs, "State") + u' ' +
                    Text(rs, "PostCode") + QStringLiteral(". ") + Text(rs, "Country") +
                    QStringLiteral("\r\nph: ") + Text(rs, "Phone") + u' ' + Text(rs, "Email");
    contact.email = Text(rs, "Email");
    return contact;
}

int BookingDaysTouched(const Variant& fromDate, const Variant& toDate) {
    const std::optional<int> days = DaysBetween(fromDate, toDate);
    // Counts both end days: 1st to 3rd gives 2 + 1 = 3. A Null date gives 0.
    return days ? *days + 1 : 0;
}

int BookingNightsBetween(const Variant& fromDate, const Variant& toDate) {
    // Counts without the +1: 1st to 3rd gives 2. A Null date gives 0.
    return DaysBetween(fromDate, toDate).value_or(0);
}

QString BookingMoneyText(const Variant& amount) {
    return amount.isNull() ? QString() : FormatCurrency(amount);
}

QString BookingSubTotalText(int nights, const Variant& costPerNight, const Variant& otherCharges) {
    if (costPerNight.isNull() || otherCharges.isNull())
        return QString();
    // Cost times nights plus other charges. For example, 80.00 × 3 + 15.00 = 255.00. If either
    // value is Null, the result is empty text.
    return FormatCurrency(Variant(CCur(costPerNight) * std::int64_t(nights) + CCur(otherCharges)));
}

std::optional<BookingSummary> ReadBookingSummary(Connection& db, qint32 bookingId) {
    const Recordset rs = db.OpenRecordset(kSummaryQuery, {Variant(bookingId)});
    if (rs.EOF())
        return std::nullopt;
    BookingSummary summary;
    summary.notes = Text(rs, "notes");
    const Variant from = rs[QStringLiteral("FromDate")];
    const Variant to = rs[QStringLiteral("ToDate")];
    // Here nights is the number of days touched, and the sub total below multiplies by that count.
    summary.nights = BookingDaysTouched(from, to);
    const QString timeOfDay = QStringLiteral("h:mm AMPM");
    summary.dates = QStringLiteral("Booking from ") + ShortDate(from) + u' ' +
                    Format(from, timeOfDay) + QStringLiteral(" to ") + ShortDate(to) + u' ' +
                    Format(to, timeOfDay);
    summary.adultsChildren = AdultsAndChildren(rs);
    const Variant cost = rs[QStringLiteral("CostPerNight")];
    const Variant other = rs[QStringLiteral("OtherCharges")];
    // Only the card number's last four characters are ever shown.
    const QString card = Text(rs, "CreditCardNo");
    summary.values = {
        BookingMoneyText(cost),
        BookingMoneyText(other),
        BookingSubTotalText(summary.nights, cost, other),
        BookingMoneyText(rs[QStringLiteral("SalesTax")]),
        BookingMoneyText(rs[QStringLiteral("TotalPayable")]),
        BookingMoneyText(rs[QStringLiteral("AmountPayed")]),
        Text(rs, "PaymentMethod"),
        Text(rs, "CreditCardType"),
        card.right(4),
        Text(rs, "CreditCardExpiry"),
    };
    // Empty when the booking has no customer or the customer row is missing.
    summary.contact = ReadBookingContact(db, rs[QStringLiteral("customerid")]);
    return summary;
}

void AddLine(QString& text, const QString& line) {
    // Every line ends in CRLF, as the contact block's own breaks do.
    text += line + QStringLiteral("\r\n");
}

QString BookingConfirmationText(Connection& db, qint32 bookingId) {
    QString text;
    AddLine(text, QStringLiteral("Booking Confirmation"));
    AddLine(text, QString());
    const Recordset rs = db.OpenRecordset(kConfirmationQuery, {Variant(bookingId)});
    // A missing booking leaves only the title and one blank line.
    if (rs.EOF())
        return text;
    const Variant from = rs[QStringLiteral("FromDate")];
    const Variant to = rs[QStringLiteral("ToDate")];
    const Variant cost = rs[QStringLiteral("CostPerNight")];
    const Variant other = rs[QStringLiteral("OtherCharges")];
    const QString tab = QStringLiteral("\t");
    AddLine(text, QStringLiteral("Booking from ") + ShortDate(from) + QStringLiteral(" to ") +
                      ShortDate(to));
    AddLine(text, AdultsAndChildren(rs));
    AddLine(text, QString());
    AddLine(text, QStringLiteral("Cost per night: ") + tab + BookingMoneyText(cost));
    AddLine(text, QStringLiteral("Other Charges: ") + tab + tab + BookingMoneyText(other));
    AddLine(text, QStringLiteral("Sub Total: ") + tab + tab +
                      BookingSubTotalText(BookingNightsBetween(from, to), cost, other));
    AddLine(text, QStringLiteral("Total Payable: ") + tab + tab +
                      BookingMoneyText(rs[QStringLiteral("TotalPayable")]));
    AddLine(text, QStringLiteral("Amount Payed: ") + tab + tab +
                      BookingMoneyText(rs[QStringLiteral("AmountPayed")]));
    AddLine(text, QStringLiteral("Payment Method: ") + tab + Text(rs, "PaymentMethod"));
    // The contact section appears only when a customer was found.
    if (const auto contact = ReadBookingContact(db, rs[QStringLiteral("customerid")])) {
        AddLine(text, QString());
        AddLine(text, QStringLiteral("Contact Details:"));
        AddLine(text, contact->block);
    }
    return text;
}

QString ShowBookingConfirmation(qint32 bookingId) {
    // A booking id of 0 writes no file and returns empty text.
    if (bookingId == 0)
        return QString();
    const QByteArray bytes = BookingConfirmationText(DbConnection(), bookingId).toUtf8();

    QString fileName;
    // When no temporary name can be made, the same error message is shown as for a failed write.
    bool written = CreateTempFileName(QString(), QStringLiteral("Con"), 0, fileName);
    if (written) {
        // Swaps the final "tmp" for "txt" so that the desktop opens the file as text. For example,
        // "Con1A.tmp" becomes "Con1A.txt".
        if (fileName.endsWith(QStringLiteral("tmp")))
            fileName = fileName.left(fileName.size() - 3) + QStringLiteral("txt");
        QFile file(fileName);
        // Counts as written only when the file opened and every byte went out.
        written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write(bytes) == bytes.size();
        file.close();
        // Checked after close so that an error during the final flush is also caught.
        written = written && file.error() == QFileDevice::NoError;
    }
    if (!written) {
        MsgBox(QStringLiteral("Unable to write the booking confirmation to a temporary file."),
               vbCritical);
        return QString();
    }
    // Handed to the desktop as a file, never as a command line: no name can
    // run anything.
    OpenTextFile(fileName);
    // The caller gets the file's name, or empty text on every failure path.
    return fileName;
}
