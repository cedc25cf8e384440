/*
 * Works out the quick-statistics figures and chart tables by counting invoices over their
 * submitted dates. Day and month ranges become whole-day windows, bound as two parameters. Each
 * chart prepares one count command and runs it once per row, either over the days of today's month
 * or over the twelve months that end with it. StatisticsToday gives the computer's date unless
 * SetStatisticsToday has fixed another; the other functions take their dates from the caller.
 */
#include "QuickStatistics.h"

#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"

#include <QTime>

namespace {

QDate g_today; // invalid: the computer's date

// A whole-day window runs from the first day's first minute to the last day's
// last minute, 23:59:00 included: an invoice never saved, which still carries
// its time of creation, falls outside it in its last minute.
QList<Variant> DayWindow(const QDate& first, const QDate& last) {
    return {Variant(MakeDate(first)), Variant(MakeDate(last, QTime(23, 59)))};
}

// The first field of the first row; nothing when the query has no rows.
std::optional<Variant> FirstValue(const QString& sql, const QList<Variant>& params = {}) {
    // Only the first row is read. A field that is present but Null is still returned, and the
    // caller tests it.
    Recordset rs = DbConnection().OpenRecordset(sql, params);
    if (rs.EOF())
        return std::nullopt;
    return rs.Fields(0);
}

QDate FirstOfMonth(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

QDate LastOfMonth(const QDate& first) {
    // Takes the month's first day: a 30-day month starting on day 1 adds 29 days and ends on day
    // 30.
    return first.addDays(DaysInMonth(first) - 1);
}

QString MonthLabel(const QDate& month) {
    return Format(Variant(MakeDate(month)), QStringLiteral("mmm-yyyy"));
}

const QString kCountBetween =
    QStringLiteral("SELECT count(*) FROM invoice WHERE submitteddate BETWEEN ? AND ?");

// A chart runs its statement once per point: it is prepared once per chart.
qint64 CountBetween(DbCommand& count, const QDate& first, const QDate& last) {
    // A count that yields no value counts as 0.
    return count.FirstLong(DayWindow(first, last)).value_or(0);
}

} // namespace

QDate StatisticsToday() {
    return g_today.isValid() ? g_today : QDate::currentDate();
}

void SetStatisticsToday(const QDate& today) {
    // An invalid date, such as a default QDate, returns StatisticsToday to the computer's date.
    g_today = today;
}

qint64 InvoicesBetween(const QDate& first, const QDate& last) {
    // A single count prepares its own command, for one use only.
    DbCommand count(DbConnection(), kCountBetween);
    return CountBetween(count, first, last);
}

qint64 InvoicesInMonthOf(const QDate& day) {
    const QDate first = FirstOfMonth(day);
    return InvoicesBetween(first, LastOfMonth(first));
}

std::optional<QString> BusiestInvoiceDate(bool most) {
    // Among dates with equal counts, the row read is whichever the database returns first.
    const std::optional<Variant> date = FirstValue(
        QStringLiteral("SELECT TOP 1 submitteddate, count(submitteddate) as tot FROM invoice "
                       "GROUP BY submitteddate ORDER BY count(submitteddate)") +
        (most ? QStringLiteral(" DESC;") : QStringLiteral(";")));
    // With no invoices, or a Null top date, there is no text.
    if (!date || date->isNull())
        return std::nullopt;
    return Format(*date, QStringLiteral("dd-mmm-yyyy"));
}

std::optional<QString> BusiestMonth(bool most) {
    // The stored dates are counted first, along their index, so the month is
    // worked out once per date rather than once per invoice; the months' sums
    // are the same.
    const std::optional<Variant> month = FirstValue(
        QStringLiteral("SELECT TOP 1 month(submitteddate) AS m, sum(n) AS tot FROM "
                       "(SELECT submitteddate, count(submitteddate) AS n FROM invoice "
                       "GROUP BY submitteddate) GROUP BY month(submitteddate) ORDER BY sum(n)") +
        (most ? QStringLiteral(" DESC;") : QStringLiteral(";")));
    if (!month)
        return std::nullopt;
    return MonthShortName(qint16(CInt(*month)));
}

std::optional<QString> MostRepeatingCustomer() {
    Recordset top = DbConnection().OpenRecordset(
        QStringLiteral("SELECT TOP 1 COUNT(*) AS tot, customerid FROM invoice "
                       "GROUP BY customerid ORDER BY COUNT(*) DESC;"));
    if (top.EOF())
        return std::nullopt;
    // The name comes from a second query; a customer id with no customer row gives nothing.
    Recordset customer = DbConnection().OpenRecordset(
        QStringLiteral("SELECT firstname, lastname FROM customer WHERE id = ?"),
        {top.Fields(QStringLiteral("customerid"))});
    if (customer.EOF())
        return std::nullopt;
    return NullToString(customer.Fields(0)) + QLatin1Char(' ') + NullToString(customer.Fields(1));
}

qint64 TotalInvoices() {
    const std::optional<Variant> count = FirstValue(QStringLiteral("SELECT count(*) FROM invoice"));
    return count ? CLng(*count) : 0;
}

QDate MondayOf(const QDate& today) {
    // Qt numbers Monday 1 to Sunday 7. A Wednesday (3) goes back 2 days, and a Monday goes back
    // none.
    return today.addDays(1 - today.dayOfWeek());
}

int DaysOfWeekSoFar(const QDate& today) {
    // Today is counted in, so a Sunday gives 7.
    return today.dayOfWeek();
}

ChartTable InvoicesPerDay(const QDate& today) {
    ChartTable table;
    table.columns.resize(1);
    DbCommand count(DbConnection(), kCountBetween);
    const QDate first = FirstOfMonth(today);
    // The loop stops at the first day of the next month, so there is one row per day of today's
    // month, oldest first.
    for (QDate d = first; d.month() == first.month(); d = d.addDays(1)) {
        table.columns[0].append(double(CountBetween(count, d, d)));
        table.rowLabels.append(Format(Variant(MakeDate(d)), QStringLiteral("Short Date")));
    }
    return table;
}

ChartTable InvoicesPerMonth(const QDate& today) {
    ChartTable table;
    table.columns.resize(1);
    DbCommand count(DbConnection(), kCountBetween);
    // The eleven months before today's month, then that month itself, oldest first.
    const QDate first = FirstOfMonth(today).addMonths(-11);
    for (int r = 0; r < 12; ++r) {
        const QDate month = first.addMonths(r);
        table.columns[0].append(double(CountBetween(count, month, LastOfMonth(month))));
        table.rowLabels.append(MonthLabel(month));
    }
    return table;
}

ChartTable ItemSalesPerMonth(const QDate& today, qint64 firstItem, qint64 secondItem) {
    ChartTable table;
    table.columns.resize(2);
    const qint64 items[] = {firstItem, secondItem};
    // Quantities are whole numbers, so their sum is one too.
    DbCommand sold(
        DbConnection(),
        QStringLiteral("SELECT sum(quantity) FROM invoice, invoiceline "
                       "WHERE invoiceline.itemid = ? AND invoice.id = invoiceline.invoiceid "
                       "AND submitteddate BETWEEN ? AND ?"));
    const QDate first = FirstOfMonth(today).addMonths(-11);
    for (int r = 0; r < 12; ++r) {
        const QDate month = first.addMonths(r);
        for (int c = 0; c < 2; ++c) {
            // The item id comes first, to fill the statement's first placeholder, then the two
            // ends of the month's window.
            const std::optional<qint64> sum = sold.FirstLong(QList<Variant>{Variant(items[c])} +
                                                             DayWindow(month, LastOfMonth(month)));
            // A month with no sum for the item counts as 0.
            table.columns[c].append(double(sum.value_or(0)));
        }
        table.rowLabels.append(MonthLabel(month));
    }
    return table;
}
