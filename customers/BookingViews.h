#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class Connection;

// The two read-only views of one booking, the Reservation Summary and the
// booking confirmation, over plain values: what they read and the texts they
// show. Money is shown in the user's currency format and dates in the short
// date format; a Null amount shows as empty text. A failing statement throws
// DbError.

// A booking's customer as both views show it: the contact block (three lines
// joined by CR LF) and the e-mail address the summary's link writes to.
struct BookingContact {
    QString block;
    QString email;
};

// The customer `customerId` names; none when it is Null or 0 or no such
// customer exists.
std::optional<BookingContact> ReadBookingContact(Connection& db, const Variant& customerId);

// The summary charges every calendar day the booking touches: from the first
// day to the day after the last, so 3 March to 5 March counts 3. The
// confirmation charges the nights between the two days: the same booking
// counts 2. Time of day never counts; a Null date gives 0.
int BookingDaysTouched(const Variant& fromDate, const Variant& toDate);
int BookingNightsBetween(const Variant& fromDate, const Variant& toDate);

// An amount as currency text; empty text for Null.
QString BookingMoneyText(const Variant& amount);
// nights x cost per night + other charges as currency text; empty when either
// amount is Null.
QString BookingSubTotalText(int nights, const Variant& costPerNight, const Variant& otherCharges);

// What the Reservation Summary shows of one booking.
struct BookingSummary {
    QString notes;
    int nights = 0;
    QString dates;          // "Booking from ... to ..."
    QString adultsChildren; // "2 Adults and 1 Children"
    // Cost per night, other charges, sub total, sales tax, total payable,
    // amount payed, payment method, card type, the card number's last four
    // characters, card expiry.
    std::array<QString, 10> values;
    std::optional<BookingContact> contact;
};

// The booking `bookingId`; none when no such booking exists.
std::optional<BookingSummary> ReadBookingSummary(Connection& db, qint32 bookingId);

// Appends `line` and CR LF to `text`.
void AddLine(QString& text, const QString& line);

// The booking confirmation's text, every line ended by CR LF. Without the
// booking it holds the title and an empty line only.
QString BookingConfirmationText(Connection& db, qint32 bookingId);

// Writes the confirmation of booking `bookingId` into a new file in the
// user's temporary folder ("Con" + a hex number + ".txt", UTF-8) and opens it
// in the user's text editor through the shell service, without waiting. Does
// nothing for booking 0. A file that cannot be written is reported in a box
// and nothing is opened. Returns the file's name, empty when none was written.
QString ShowBookingConfirmation(qint32 bookingId);
