// The stored rules of the configuration tables, without any window.

#include "DbFixture.h"

#include "catalogue/core/ConfigStore.h"
#include "shared/core/Globals.h"

namespace {

// Each test starts from the opened database as delivered, so rows that are already there can be
// relied on, such as warehouse 1 named Main Warehouse.
class ConfigStore : public DbFixture {
protected:
    // The base setup has to run before the database is opened in it.
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }
};

TEST_F(ConfigStore, NamesAreBoundSoQuotesAndBlanksRoundTrip) {
    // A quote, text shaped like SQL, only blanks and double quotes must each come back byte for
    // byte. That holds only if the name is bound as a value and never spliced into the statement,
    // and only if nothing trims it.
    const QStringList names = {"O'Neil's", "'; DROP TABLE warehouse; --", "   ", "\"quoted\""};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const qint64 id = AddRecord("[Warehouse]", name);
        EXPECT_EQ(ReadRecordName("Warehouse", id), name);
        // Doubling the name checks the rename path under the same rule as the insert path.
        RenameRecord("Warehouse", id, name + name);
        EXPECT_EQ(ReadRecordName("Warehouse", id), name + name);
    }
    // An id with no row gives no value at all rather than an empty name.
    EXPECT_EQ(ReadRecordName("Warehouse", 999), std::nullopt);
    EXPECT_EQ(ReadNamedRecords("SELECT id, name FROM warehouse WHERE id = 1"),
              QList<NamedRecord>({{1, "Main Warehouse"}}));
}

TEST_F(ConfigStore, AddRecordSetsTheFurtherColumns) {
    const qint64 annex = AddRecord("[Warehouse]", "Annex");
    // The extra column and value pairs go into the same insert as the name.
    const qint64 shelf = AddRecord("[Location]", "Shelf", {{"WarehouseID", Variant(annex)}});
    EXPECT_EQ(Rows("SELECT name, warehouseid FROM location WHERE id = ?", {shelf}),
              QList<QStringList>({{"Shelf", QString::number(annex)}}));
    EXPECT_EQ(CountRecordUses("SELECT COUNT(*) FROM location WHERE warehouseid = ?", annex), 1);
}

TEST_F(ConfigStore, ADeleteOfSeveralStatementsIsAllOrNothing) {
    const qint64 annex = AddRecord("[Warehouse]", "Annex");
    AddRecord("[Location]", "Shelf", {{"WarehouseID", Variant(annex)}});
    // The trigger lets the location delete run first and then aborts the warehouse delete.
    DbConnection().Execute("CREATE TRIGGER keep BEFORE DELETE ON warehouse "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const QStringList deletes = {"DELETE FROM location WHERE warehouseid = ?",
                                 "DELETE FROM warehouse WHERE id = ?"};
    EXPECT_THROW(DeleteRecord(deletes, annex), std::exception);
    // The location row is still there although its delete ran, so both statements share one
    // transaction that is undone on failure.
    EXPECT_EQ(CountRecordUses("SELECT COUNT(*) FROM location WHERE warehouseid = ?", annex), 1);
    EXPECT_FALSE(DbConnection().InTransaction());

    DbConnection().Execute("DROP TRIGGER keep");
    // Children are deleted before their parent, so the warehouse delete finds no rows that still
    // use it.
    DeleteRecord(deletes, annex);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM warehouse WHERE id = ?", {annex}).toLong(), 0);
    EXPECT_EQ(CountRecordUses("SELECT COUNT(*) FROM location WHERE warehouseid = ?", annex), 0);
}

TEST_F(ConfigStore, ARecordAndItsChildAreAddedTogetherOrNotAtAll) {
    const qint64 tools =
        AddRecordWithChild("[Category]", "Tools", "[SubCategory]", "None", "CategoryID");
    // Subcategory 1 is excluded because it is already in the opened database.
    EXPECT_EQ(Rows("SELECT name, categoryid FROM subcategory WHERE id <> 1"),
              QList<QStringList>({{"None", QString::number(tools)}}));

    // When the child insert is refused, the parent written just before it must go as well.
    DbConnection().Execute("CREATE TRIGGER refuse BEFORE INSERT ON subcategory "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(AddRecordWithChild("[Category]", "Paint", "[SubCategory]", "None", "CategoryID"),
                 std::exception);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM category WHERE name = 'Paint'").toLong(), 0);
    EXPECT_FALSE(DbConnection().InTransaction());
}

} // namespace
