// The CSV exports' field quoting, without a window or a database.

#include "TestHelpers.h"

#include "exchange/core/CsvExport.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

namespace {

// The expected dates are month/day/year with a 12-hour clock, so the expectations rely on the
// locale this fixture pins.
class CsvExport : public PinnedLocaleTest {};

// Every value is quoted, numbers included. Null and an empty string both give "", an embedded
// quote is doubled, and a comma or CR LF stays inside the quotes unchanged.
TEST_F(CsvExport, QuotesEveryValueAsReadersExpect) {
    const struct {
        Variant value;
        QString field;
    } cases[] = {
        {Variant::Null(), "\"\""},
        {QString(), "\"\""},
        {QStringLiteral("plain"), "\"plain\""},
        {QStringLiteral("Say \"hi\""), "\"Say \"\"hi\"\"\""},
        {QStringLiteral("\""), "\"\"\"\""},
        {QStringLiteral("a,b\r\nc"), "\"a,b\r\nc\""},
        {-42, "\"-42\""},
        {Currency::fromDouble(12.5), "\"12.5\""},
        {MakeDate(2026, 3, 7), "\"3/7/2026\""},
        {MakeDate(2026, 3, 7, 21, 30), "\"3/7/2026 9:30:00 PM\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(q(c.value), c.field) << c.field.toStdString();
}

} // namespace
