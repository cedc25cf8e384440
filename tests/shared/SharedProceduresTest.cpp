// The shared procedures that work on widgets: combo selection, grid column
// fitting, the regional texts and the look setting.

#include "TestHelpers.h"

#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/modDetectWindows.h"
#include "shared/modLocale.h"
#include "shared/modMain.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every test runs with the US regional profile and a settings store of its own.
class SharedProcedures : public PinnedLocaleTest {
protected:
    // Runs the base setup first so the US profile is pinned. It then points the settings store at
    // a fresh temporary folder, so values saved by one test, such as XPLook, cannot reach the
    // next. The ASSERT stops the test if that folder could not be made.
    void SetUp() override {
        PinnedLocaleTest::SetUp();
        ASSERT_TRUE(m_settingsDir.isValid());
        SetSettingsRoot(m_settingsDir.path());
    }

    // Owned by the fixture, so the folder and every setting written into it go away when the test
    // ends.
    QTemporaryDir m_settingsDir;
};

// A combo box filled the way the screens fill them, with a spy on its Click.
struct ComboFixture {
    // Each entry is added and its data is then set at NewIndex, the index the last AddItem used.
    // This keeps text and data paired even when two texts are equal.
    explicit ComboFixture(const QList<QPair<QString, qint64>>& entries) {
        for (const auto& [text, data] : entries) {
            combo.AddItem(text);
            combo.setItemData(combo.NewIndex(), data);
        }
    }
    VbComboBox combo;
};

TEST_F(SharedProcedures, SelectComboByTextMatchesExactlyAndRaisesClickOnce) {
    // Both "Cash" entries sit at indexes 2 and 3, so expecting 2 shows the search stops at the
    // first exact match.
    ComboFixture f({{"N/A", 1}, {"Check", 2}, {"Cash", 3}, {"Cash", 4}, {"Credit Card", 5}});
    QSignalSpy clicks(&f.combo, &VbComboBox::Click);

    SelectComboByText(f.combo, "Cash");
    EXPECT_EQ(f.combo.ListIndex(), 2) << "the first of two equal entries";
    EXPECT_EQ(clicks.count(), 1);

    // The misses differ from "Cash" only in case, a trailing space, length or emptiness. Each must
    // leave index 2 selected, so matching is exact and case-sensitive.
    struct {
        const char* text;
    } misses[] = {{"cash"}, {"Cash "}, {"Cas"}, {""}};
    for (const auto& m : misses) {
        SelectComboByText(f.combo, m.text);
        EXPECT_EQ(f.combo.ListIndex(), 2) << m.text;
    }
    EXPECT_EQ(clicks.count(), 1) << "no match raises no Click";

    // A match on a different entry raises Click again, taking the count from 1 to 2.
    SelectComboByText(f.combo, "Credit Card");
    EXPECT_EQ(f.combo.ListIndex(), 4);
    EXPECT_EQ(clicks.count(), 2);
}

// On an empty box nothing can match, so ListIndex stays at -1, meaning no selection, and no Click
// is raised.
TEST_F(SharedProcedures, SelectComboByTextOnAnEmptyBoxDoesNothing) {
    VbComboBox combo;
    QSignalSpy clicks(&combo, &VbComboBox::Click);
    SelectComboByText(combo, "Cash");
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(SharedProcedures, SelectComboByItemDataTakesTheFirstEqualEntry) {
    ComboFixture f({{"Retail", 1}, {"Dealer", 2}, {"Dealer copy", 2}, {"Trade", 30}});
    QSignalSpy clicks(&f.combo, &VbComboBox::Click);

    // The wanted data is given as text and compared with the stored numbers. Indexes 1 and 2 both
    // hold 2, so index 1 is chosen.
    SelectComboByItemData(f.combo, QStringLiteral("2"));
    EXPECT_EQ(f.combo.ListIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);

    // "3" matches no stored value; 30 is not equal to 3. The selection stays at 1 and the Click
    // count is unchanged.
    SelectComboByItemData(f.combo, QStringLiteral("3"));
    EXPECT_EQ(f.combo.ListIndex(), 1) << "no match keeps the selection";
    EXPECT_EQ(clicks.count(), 1);

    SelectComboByItemData(f.combo, QStringLiteral("30"));
    EXPECT_EQ(f.combo.ListIndex(), 3);
    // A qint64 argument matches the same way as its text form. Two more successful selections
    // bring Click to 3.
    SelectComboByItemData(f.combo, qint64(1));
    EXPECT_EQ(f.combo.ListIndex(), 0);
    EXPECT_EQ(clicks.count(), 3);
}

// With no entries "abc" is never compared, so no exception is raised. With one entry it must be
// compared and throws TypeMismatch, leaving the selection at 0.
TEST_F(SharedProcedures, SelectComboByItemDataWithTextThatIsNotANumber) {
    VbComboBox empty;
    EXPECT_NO_THROW(SelectComboByItemData(empty, QStringLiteral("abc")));
    EXPECT_EQ(empty.ListIndex(), -1);

    ComboFixture f({{"Retail", 1}});
    f.combo.setListIndex(0);
    EXPECT_THROW(SelectComboByItemData(f.combo, QStringLiteral("abc")), TypeMismatch);
    EXPECT_EQ(f.combo.ListIndex(), 0);
}

TEST_F(SharedProcedures, SelectComboByItemDataAfterRefillKeepsNoSelection) {
    ComboFixture f({{"Retail", 1}, {"Dealer", 2}});
    f.combo.setListIndex(1);
    // Clear removes the entries together with the selection at index 1. After the refill only data
    // 1 exists, so searching for 2 leaves ListIndex at -1 rather than bringing back the old index.
    f.combo.Clear();
    f.combo.AddItem("Retail");
    f.combo.setItemData(f.combo.NewIndex(), 1);
    SelectComboByItemData(f.combo, QStringLiteral("2"));
    EXPECT_EQ(f.combo.ListIndex(), -1);
}

// Takes every name of the folder for one extension, so the search must walk
// them all: it finds the single free one, and gives up once none is left.

TEST_F(SharedProcedures, GetLocaleInfoTextAnswersFromTheRegionalProfile) {
    // One lcid serves both passes, yet the answers change after SetCurrentLocale. The text
    // therefore follows the current regional profile, and types 0 and 99 give empty text in either
    // profile.
    const qint32 lcid = GetUserDefaultLCID();
    const struct {
        qint32 type;
        const char* us;
        const char* german;
    } cases[] = {
        {LOCALE_SSHORTDATE, "M/d/yyyy", "dd.MM.yyyy"},
        {LOCALE_SCURRENCY, "$", "€"},
        {LOCALE_SDECIMAL, ".", ","},
        {LOCALE_STHOUSAND, ",", "."},
        {0, "", ""},
        {99, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLocaleInfoText(lcid, c.type), QString::fromUtf8(c.us)) << c.type;
    SetCurrentLocale(LocaleProfile::GermanGermany());
    for (const auto& c : cases)
        EXPECT_EQ(GetLocaleInfoText(lcid, c.type), QString::fromUtf8(c.german)) << c.type;
}

// Each row changes the XP numbers 5, 1, 2 in one place. Only the full combination with a
// successful call is true; the failed-call row keeps the XP numbers and is still false.
TEST_F(SharedProcedures, IsWindowsXPVersionIsTrueOnlyForNT51) {
    const struct {
        const char* system;
        quint32 major, minor, platformId;
        bool succeeded;
        bool xp;
    } cases[] = {
        {"Windows XP", 5, 1, 2, true, true},
        {"failed call", 5, 1, 2, false, false},
        {"Windows 98", 4, 10, 1, true, false},
        {"Windows ME", 4, 90, 1, true, false},
        {"Windows NT 4.0", 4, 0, 2, true, false},
        {"Windows 2000", 5, 0, 2, true, false},
        {"Windows Server 2003", 5, 2, 2, true, false},
        {"Windows Vista", 6, 0, 2, true, false},
        {"5.1 outside the NT family", 5, 1, 1, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWindowsXPVersion(c.major, c.minor, c.platformId, c.succeeded), c.xp)
            << c.system;
}

// With nothing saved the XP look is on. Only "False", "false" and "0" turn it off; "garbage" and
// empty text keep it on. Each case overwrites the same key, so each answer depends only on its own
// stored text.
TEST_F(SharedProcedures, IsWindowsXPFollowsTheLookSetting) {
    EXPECT_TRUE(IsWindowsXP()) << "the XP look by default";
    const struct {
        const char* stored;
        bool xp;
    } cases[] = {{"False", false}, {"false", false},  {"0", false}, {"True", true},
                 {"1", true},      {"garbage", true}, {"", true}};
    for (const auto& c : cases) {
        SaveSetting(kSettingsAppName, "Config", "XPLook", c.stored);
        EXPECT_EQ(IsWindowsXP(), c.xp) << c.stored;
    }
}

// The measure the procedure must use: the window's font, in twips, rounded.
qint64 TextTwips(const QWidget& window, const QString& text) {
    // Measures the advance in pixels with the window's font. It converts that to twips through
    // TwipsPerPixel and rounds to the nearest whole twip with llround, so the test computes
    // exactly what the procedure is expected to store.
    return std::llround(QFontMetricsF(window.font()).horizontalAdvance(text) * TwipsPerPixel);
}

// The window gets a 14-point font so it can differ from the grid's later. In column 0 the header
// title is the widest text, showing row 0 is measured too. In column 1 a body cell is the widest.
TEST_F(SharedProcedures, AutoFitGridColumnSizesToTheWidestCellPlus100) {
    QWidget window;
    QFont font = window.font();
    font.setPointSize(14);
    window.setFont(font);
    FlexGrid grid(&window);
    grid.setCols(2);
    grid.setRows(3);
    grid.setColWidth(0, 500);
    grid.setColWidth(1, 500);
    const QString title = "A column title much wider than its cells";
    grid.setTextMatrix(0, 0, title);
    grid.setTextMatrix(1, 0, "ab");
    grid.setTextMatrix(2, 0, "abcd");
    grid.setTextMatrix(0, 1, "Qty");
    grid.setTextMatrix(1, 1, "1");
    grid.setTextMatrix(2, 1, "A cell wider than the title");

    AutoFitGridColumn(0, grid, window);
    EXPECT_EQ(grid.ColWidth(0), TextTwips(window, title) + 100);
    EXPECT_EQ(grid.ColWidth(1), 500) << "other columns are left alone";

    AutoFitGridColumn(1, grid, window);
    EXPECT_EQ(grid.ColWidth(1), TextTwips(window, "A cell wider than the title") + 100);
    EXPECT_GT(grid.ColWidth(1), TextTwips(window, "Qty") + 100);

    // The window's font, not the grid's, is the measure.
    font.setPointSize(7);
    // The grid now uses 7 points while the window keeps 14, so an unchanged expected width shows
    // the grid font plays no part.
    grid.setFont(font);
    AutoFitGridColumn(0, grid, window);
    EXPECT_EQ(grid.ColWidth(0), TextTwips(window, title) + 100);
}

// With only empty cells the widest text measures 0, so the column becomes 0 + 100 = 100 twips.
TEST_F(SharedProcedures, AutoFitGridColumnOfEmptyCellsLeaves100) {
    QWidget window;
    FlexGrid grid(&window);
    grid.setCols(1);
    grid.setRows(2);
    AutoFitGridColumn(0, grid, window);
    EXPECT_EQ(grid.ColWidth(0), 100);
}

TEST_F(SharedProcedures, AutoFitGridColumnBeyond16BitsOverflowsAndKeepsTheWidth) {
    QWidget window;
    FlexGrid grid(&window);
    grid.setCols(1);
    grid.setRows(2);
    grid.setColWidth(0, 1200);
    // Find a text whose width plus 100 is just past the 16-bit limit.
    QString text;
    // Adds one W at a time until width + 100 first exceeds 32767, giving the shortest such text.
    while (TextTwips(window, text) + 100 <= 32767)
        text += u'W';
    grid.setTextMatrix(1, 0, text);
    // The fitted width would not fit in 16 bits, so the call throws TypeMismatch and the earlier
    // 1200 twips are kept.
    EXPECT_THROW(AutoFitGridColumn(0, grid, window), TypeMismatch);
    EXPECT_EQ(grid.ColWidth(0), 1200);

    // Removing one W brings width + 100 back to at most 32767, which the ASSERT confirms; the fit
    // then succeeds.
    text.chop(1);
    grid.setTextMatrix(1, 0, text);
    ASSERT_LE(TextTwips(window, text) + 100, 32767);
    AutoFitGridColumn(0, grid, window);
    EXPECT_EQ(grid.ColWidth(0), TextTwips(window, text) + 100);
}

} // namespace
