#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The figures and chart tables of the Quick Statistics panel, worked out on
// the process connection without any widget. Each function runs its own
// statements; a failing statement throws (DbError or TypeMismatch), and a
// query that finds nothing to show gives no value, so the panel can leave the
// figure as it was.

// The day the statistics count as today: the computer's date unless a test
// set another one.
QDate StatisticsToday();
// Makes `today` the statistics' today; an invalid date gives the computer's
// date back.
void SetStatisticsToday(const QDate& today);

// Invoices whose stored date lies from `first` 00:00 to `last` 23:59:00. The
// window is bound as two dates, so it reads the same in any language.
qint64 InvoicesBetween(const QDate& first, const QDate& last);
// The same for the whole calendar month of `day`.
qint64 InvoicesInMonthOf(const QDate& day);

// The invoice date with the most (or fewest) invoices as "dd-mmm-yyyy"; the
// first of equal dates the database returns.
std::optional<QString> BusiestInvoiceDate(bool most);
// The three-letter name of the calendar month, all years together, with the
// most (or fewest) invoices.
std::optional<QString> BusiestMonth(bool most);
// "first last" of the customer with the most invoices; nothing when that
// customer has no row.
std::optional<QString> MostRepeatingCustomer();
qint64 TotalInvoices();

// The week box: the Monday of the week of `today`, and how many of its days
// (1 on a Monday .. 7 on a Sunday) have begun. The weekday is a number, never
// read from a day's name, so any language gives the same week.
QDate MondayOf(const QDate& today);
int DaysOfWeekSoFar(const QDate& today);

// One chart: a label per row and, per column (series), a value per row.
struct ChartTable {
    QStringList rowLabels;
    QList<QList<double>> columns;
};

// Invoices per day of the month of `today`, labelled in the short-date format.
ChartTable InvoicesPerDay(const QDate& today);
// Invoices per month over the twelve months up to that of `today`, labelled "mmm-yyyy".
ChartTable InvoicesPerMonth(const QDate& today);
// Units sold of two items per month over the same twelve months; 0 for a
// month without a line of the item.
ChartTable ItemSalesPerMonth(const QDate& today, qint64 firstItem, qint64 secondItem);
