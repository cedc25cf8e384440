#include "NextInvoiceNumber.h"

#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"

#include <cmath>
#include <limits>

std::optional<QString> ReadNextInvoiceNo() {
    const QString sql = QStringLiteral("SELECT invoiceno FROM nextinvoiceno");
    DbReader counter = DbConnection().OpenReader(sql);
    if (!counter.Read())
        return std::nullopt;
    return counter.Text(0);
}

std::optional<qint32> ParseInvoiceCounter(const QString& text) {
    double value = 0;
    if (!TryParseLocaleNumber(text, &value))
        return std::nullopt;
    // The number check also reads "1,000", "2.5", "$3" and "1e3"; a counter
    // takes none of them. Signs (brackets for a negative) and blanks are all
    // that may stand beside the digits.
    for (const QChar c : text)
        if (!c.isDigit() && !c.isSpace() && c != u'-' && c != u'+' && c != u'(' && c != u')')
            return std::nullopt;
    // Closing or completing the invoice that takes the number moves the
    // counter one on, which must still fit the counter's 32 bits.
    if (value < 0 || value > std::numeric_limits<qint32>::max() - 1 || value != std::trunc(value))
        return std::nullopt;
    return qint32(value);
}

void SetNextInvoiceNo(qint32 number) {
    const QString sql = QStringLiteral("UPDATE nextinvoiceno SET invoiceno = ?");
    DbConnection().Execute(sql, {Variant(number)});
}
