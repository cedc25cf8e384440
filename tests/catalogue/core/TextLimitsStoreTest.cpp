// Every catalogue store that saves typed text refuses a text longer than its
// column before it writes, naming the box as its dialog does; the dialogs put
// the refusal after their own "could not be saved" sentence.

#include "DbFixture.h"
#include "TestHelpers.h"

#include "catalogue/core/ConfigStore.h"
#include "catalogue/core/ItemGroupStore.h"
#include "catalogue/core/ItemStore.h"
#include "catalogue/core/TaxStore.h"
#include "catalogue/core/VendorStore.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <functional>

namespace {

class TextLimitsStoreTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }
};

// Each case gives a name, an action that saves one overlong text, and the expected refusal; the
// snapshot lambda comes first.
TEST_F(TextLimitsStoreTest, EachSaveRefusesAnOverlongTextBeforeWriting) {
    // 300 characters is past the 255 allowed in every text column checked here, except the bar
    // code, whose limit is 50.
    const QString longText(300, u'x');
    const qint64 item =
        Insert("INSERT INTO item (Number, Name, Barcode) VALUES ('N-1', 'Nut', '111')");
    // The custom field's name is what the refusal names as the box, as the expected message shows.
    const qint64 field = Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                                "('Supplier Reference Code', 'Text', 1)");
    const qint64 group = Insert("INSERT INTO itemgroup (name) VALUES ('Kit')");
    // A record of the existing item with its id set, so each item case changes one field of an
    // item that already has a row.
    ItemRecord nut;
    nut.id = item;
    nut.number = "N-1";
    nut.name = "Nut";
    // One text built from every column and count that any of the saves could change, so a single
    // string compare shows whether a refused save wrote anything.
    const QString everything =
        "SELECT (SELECT group_concat(Number || Name || ifnull(Barcode, '')) FROM item) || "
        "(SELECT count(*) FROM ItemCustomFieldData) || (SELECT group_concat(name) FROM category) "
        "|| (SELECT group_concat(name) FROM warehouse) || (SELECT group_concat(name) FROM "
        "itemgroup) || (SELECT group_concat(name) FROM taxrate) || (SELECT count(*) FROM vendor) "
        "|| (SELECT ifnull(SecondaryTaxName, '') || SecondaryTaxEnable FROM settings)";
    ExpectRefusedSaves(
        [&] { return Scalar(everything).toString(); },
        {
            {"vendor city",
             [&] {
                 VendorRecord vendor;
                 vendor.businessName = "Acme";
                 vendor.city = longText;
                 SaveVendor(vendor);
             },
             "The text in \"City\" is 300 characters long; it can be at most 255."},
            {"item bar code",
             [&] {
                 ItemRecord record = nut;
                 // 51 digits, one past the bar code's limit of 50.
                 record.barcode = QString(51, u'1');
                 SaveItem(record);
             },
             "The text in \"Barcode\" is 51 characters long; it can be at most 50."},
            {"item custom field",
             [&] {
                 ItemRecord record = nut;
                 // Custom values are keyed by the field's id, yet the refusal names the field by
                 // its name.
                 record.customValues.insert(field, longText);
                 SaveItem(record);
             },
             "The text in \"Supplier Reference Code\" is 300 characters long; it can be at most "
             "255."},
            {"new category", [&] { AddRecord("category", longText); },
             "The text in \"Name\" is 300 characters long; it can be at most 255."},
            {"renamed warehouse", [&] { RenameRecord("warehouse", 1, longText); },
             "The text in \"Name\" is 300 characters long; it can be at most 255."},
            {"item group",
             [&] {
                 ItemGroupRecord record;
                 record.id = group;
                 record.name = longText;
                 SaveItemGroup(record);
             },
             "The text in \"Name\" is 300 characters long; it can be at most 255."},
            {"tax rate", [&] { UpdateTaxRate(1, longText, 5); },
             "The text in \"Name\" is 300 characters long; it can be at most 255."},
            {"second tax",
             [&] {
                 // In the refusal, the second tax's name box is called 2nd Sales Tax Name.
                 SaveSecondTax(SecondTax{true, 5, longText});
             },
             "The text in \"2nd Sales Tax Name\" is 300 characters long; it can be at most 255."},
        });
}

} // namespace
