/*
 * Checks that a grid's column widths are saved when asked and restored on a later start, through a
 * settings store rooted in a fresh temporary directory for each test. Each test builds grids by
 * hand, runs SaveGridColumnWidths or LoadGridColumnWidths on them, and reads the store back. Keys
 * are the grid's object name followed by "ColWidth" and the column number, all in the Config
 * section. Loading applies only stored whole numbers above 0, and only for the columns the grid
 * has; every other column keeps the width it had.
 */
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/modMain.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kConfig = QStringLiteral("Config");
// Default passed to GetSetting, so an absent key reads as this marker and can be told apart from
// stored texts such as "0" or "".
const QString kMissing = QStringLiteral("<missing>");

// The customer grid as the load step leaves it: four columns with their
// starting widths. Each call is a fresh start of the program.
class GridColumnWidths : public ::testing::Test {
protected:
    // Every test gets its own QTemporaryDir as the settings root, so keys written by one test are
    // never read by another; the directory must be valid before any setting is touched.
    void SetUp() override {
        ASSERT_TRUE(m_settingsDir.isValid());
        SetSettingsRoot(m_settingsDir.path());
    }

    // Each call builds a new grid, so a load after a save stands for a new start of the program
    // with nothing kept in memory.
    static std::unique_ptr<FlexGrid> NewCustomerGrid() {
        auto grid = std::make_unique<FlexGrid>();
        // The object name "gcust" is the prefix of every key this grid reads and writes.
        grid->setObjectName("gcust");
        grid->setCols(4);
        grid->setRows(1);
        // These are the widths a first run keeps and the widths a load falls back to when a stored
        // value is rejected.
        const int widths[] = {2400, 1600, 1100, 1600};
        for (int i = 0; i < 4; ++i)
            grid->setColWidth(i, widths[i]);
        return grid;
    }

    static QString Stored(const QString& key) {
        return GetSetting(kSettingsAppName, kConfig, key, kMissing);
    }

    // Lists the widths of all columns the grid has, in column order, so a whole grid can be
    // compared in one check.
    static QList<int> Widths(const FlexGrid& grid) {
        QList<int> widths;
        for (int i = 0; i < grid.Cols(); ++i)
            widths << grid.ColWidth(i);
        return widths;
    }

    QTemporaryDir m_settingsDir;
};

TEST_F(GridColumnWidths, FirstRunKeepsTheDefaultsAndWritesNothing) {
    auto grid = NewCustomerGrid();
    LoadGridColumnWidths(*grid);
    EXPECT_EQ(Widths(*grid), QList<int>({2400, 1600, 1100, 1600}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Stored("gcustColWidth" + QString::number(i)), kMissing);
}

TEST_F(GridColumnWidths, SaveWritesOneKeyPerColumnUnderTheGridName) {
    auto grid = NewCustomerGrid();
    grid->setColWidth(1, 3215);
    SaveGridColumnWidths(*grid);
    EXPECT_EQ(Stored("gcustColWidth0"), "2400");
    EXPECT_EQ(Stored("gcustColWidth1"), "3215");
    EXPECT_EQ(Stored("gcustColWidth2"), "1100");
    EXPECT_EQ(Stored("gcustColWidth3"), "1600");
    // With four columns, keys 0 to 3 are written and key 4 is not.
    EXPECT_EQ(Stored("gcustColWidth4"), kMissing) << "only the columns the grid has";
    // The widths go to the Config section only; the same key under Options stays absent.
    EXPECT_EQ(GetSetting(kSettingsAppName, "Options", "gcustColWidth0", kMissing), kMissing);
}

TEST_F(GridColumnWidths, WidthsComeBackAfterARestart) {
    {
        auto grid = NewCustomerGrid();
        grid->setColWidth(0, 3000);
        grid->setColWidth(3, 45);
        SaveGridColumnWidths(*grid);
    }
    auto restarted = NewCustomerGrid();
    LoadGridColumnWidths(*restarted);
    EXPECT_EQ(Widths(*restarted), QList<int>({3000, 1600, 1100, 45}));
}

TEST_F(GridColumnWidths, AZeroWidthAtExitComesBackAtItsDefault) {
    {
        auto grid = NewCustomerGrid();
        // Column 2 saved as "0" is not applied on load, so it comes back at its default of 1100,
        // while column 3 comes back at 2000.
        grid->setColWidth(2, 0);
        grid->setColWidth(3, 2000);
        SaveGridColumnWidths(*grid);
        EXPECT_EQ(Stored("gcustColWidth2"), "0");
    }
    auto restarted = NewCustomerGrid();
    LoadGridColumnWidths(*restarted);
    EXPECT_EQ(Widths(*restarted), QList<int>({2400, 1600, 1100, 2000}));
}

// Values a user may have edited into the store: only whole numbers above 0
// are applied, and nothing stops the restore of the other columns.
TEST_F(GridColumnWidths, StoredValuesThatAreNotPositiveWholeNumbersAreIgnored) {
    // Only texts that read as a whole number above 0 and within int range are applied:
    // "99999999999" is too large and keeps 1600, while " 1500 " and "+20000" are accepted.
    const struct {
        const char* stored;
        int expected;
    } cases[] = {
        {"0", 1600},    {"-1", 1600},     {"-500", 1600},    {"abc", 1600},         {"", 1600},
        {"12.5", 1600}, {"1,500", 1600},  {"1500px", 1600},  {"99999999999", 1600}, {"1", 1},
        {"1500", 1500}, {" 1500 ", 1500}, {"+20000", 20000},
    };
    for (const auto& c : cases) {
        SaveSetting(kSettingsAppName, kConfig, "gcustColWidth1", c.stored);
        // Column 2 gets a good value on every pass, to show that a rejected value in column 1 does
        // not stop the columns after it.
        SaveSetting(kSettingsAppName, kConfig, "gcustColWidth2", "777");
        auto grid = NewCustomerGrid();
        LoadGridColumnWidths(*grid);
        EXPECT_EQ(grid->ColWidth(1), c.expected) << '"' << c.stored << '"';
        EXPECT_EQ(grid->ColWidth(2), 777) << "the next column is still restored";
    }
}

TEST_F(GridColumnWidths, TheGridsColumnCountDecidesWhichKeysAreUsed) {
    for (int i = 0; i < 4; ++i)
        SaveSetting(kSettingsAppName, kConfig, "gcustColWidth" + QString::number(i),
                    QString::number(1000 + i));
    FlexGrid narrow;
    narrow.setObjectName("gcust");
    // A grid with 2 columns reads keys 0 and 1 only, so the stored 1002 and 1003 are never
    // applied.
    narrow.setCols(2);
    narrow.setColWidth(0, 50);
    narrow.setColWidth(1, 60);
    LoadGridColumnWidths(narrow);
    EXPECT_EQ(Widths(narrow), QList<int>({1000, 1001}));

    narrow.setColWidth(0, 70);
    // Saving this grid writes only keys 0 and 1 and leaves keys 2 and 3 as they were.
    SaveGridColumnWidths(narrow);
    EXPECT_EQ(Stored("gcustColWidth0"), "70");
    EXPECT_EQ(Stored("gcustColWidth3"), "1003") << "keys of columns the grid lacks stay";
}

TEST_F(GridColumnWidths, EachGridHasKeysOfItsOwn) {
    auto customers = NewCustomerGrid();
    FlexGrid groups;
    groups.setObjectName("gItemGroups");
    groups.setCols(1);
    groups.setColWidth(0, 5100);
    // Both grids write into the same section; only their object names keep their keys apart.
    SaveGridColumnWidths(*customers);
    SaveGridColumnWidths(groups);
    EXPECT_EQ(Stored("gItemGroupsColWidth0"), "5100");
    EXPECT_EQ(Stored("gcustColWidth0"), "2400");

    FlexGrid restartedGroups;
    restartedGroups.setObjectName("gItemGroups");
    restartedGroups.setCols(1);
    // The width set before the load is replaced by the stored 5100, which shows that the key
    // belongs to the grid's own name.
    restartedGroups.setColWidth(0, 800);
    LoadGridColumnWidths(restartedGroups);
    EXPECT_EQ(restartedGroups.ColWidth(0), 5100);
}

} // namespace
