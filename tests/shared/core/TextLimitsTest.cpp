// The column widths read from the delivered tables and the check the stores
// make with them before they write.

#include "DbFixture.h"
#include "TestHelpers.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"
#include "shared/core/TextLimits.h"

namespace {

class TextLimitsTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }
};

// ColumnTextLimits finds the table whatever its case and with brackets ("ITEM", "[PriceList]");
// columns without a width, such as discount, are left out of the map. An unknown table gives an
// empty map rather than a failure.
TEST_F(TextLimitsTest, WidthsComeFromTheTablesConstraints) {
    const QHash<QString, int> customer = ColumnTextLimits(DbConnection(), "Customer");
    EXPECT_EQ(customer.value("city"), 255);
    EXPECT_EQ(customer.value("firstname"), 255);
    EXPECT_FALSE(customer.contains("discount"));
    const QHash<QString, int> item = ColumnTextLimits(DbConnection(), "ITEM");
    EXPECT_EQ(item.value("barcode"), 50);
    EXPECT_FALSE(item.contains("description")); // copied whole into invoice lines
    EXPECT_EQ(ColumnTextLimits(DbConnection(), "[PriceList]").value("name"), 255);
    EXPECT_TRUE(ColumnTextLimits(DbConnection(), "NoSuchTable").isEmpty());
}

// Each case is checked against the customer table. The refusal names the first text over its
// width, in the order the list gives them, not the widest. An accepted list is expected to give
// "(no error)".
TEST_F(TextLimitsTest, TheFirstTextOverItsWidthIsRefusedWithItsName) {
    // One character that takes two UTF-16 units. So 255 of them are 510 units, which passes only
    // if the width counts characters.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const struct {
        const char* name;
        QList<LimitedText> texts;
        const char* refusal; // nullptr: accepted
    } cases[] = {
        {"all within", {{"City", "City", QString(255, u'c')}, {"Phone", "Phone", "1"}}, nullptr},
        {"one over",
         {{"City", "City", QString(256, u'c')}},
         "The text in \"City\" is 256 characters long; it can be at most 255."},
        {"the first of two over, in the order given",
         {{"Phone", "Phone", QString(300, u'p')}, {"City", "City", QString(400, u'c')}},
         "The text in \"Phone\" is 300 characters long; it can be at most 255."},
        {"a character outside the basic plane counts once",
         {{"City", "City", clef.repeated(255)}},
         nullptr},
        {"a column without a width takes any length",
         {{"Discount", "Discount", QString(1000, u'1')}},
         nullptr},
    };
    // SCOPED_TRACE puts the case's name on any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DbErrorMessage([&] { CheckTextLimits(DbConnection(), "customer", c.texts); }),
                  c.refusal ? QString::fromUtf8(c.refusal) : QStringLiteral("(no error)"));
    }
    // TextLength counts characters: the clef plus "ab" is 3, where QString::size() would give 4.
    EXPECT_EQ(TextLength(clef + "ab"), 3);
}

} // namespace
