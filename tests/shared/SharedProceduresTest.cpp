#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/modDetectWindows.h"
#include "shared/modLocale.h"
#include "shared/modMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every test runs with the US regional profile and a settings store of its own.
class SharedProcedures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_settingsDir.isValid());
        SetSettingsRoot(m_settingsDir.path());
        m_savedLocale = CurrentLocale();
        SetCurrentLocale(LocaleProfile::EnglishUS());
        ASSERT_TRUE(m_files.isValid());
    }
    void TearDown() override { SetCurrentLocale(m_savedLocale); }

    QString FilesPath() const { return m_files.path(); }

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;
    LocaleProfile m_savedLocale;
};

struct TextCase {
    const char* label;
    Variant value;
    QString expected;
};

TEST_F(SharedProcedures, NullToStringGivesTheTextFormOrEmpty) {
    const TextCase cases[] = {
        {"Null", Variant::Null(), ""},
        {"Empty", Variant(), ""},
        {"zero", Variant(0), "0"},
        {"empty text", Variant(""), ""},
        {"text kept as is", Variant(" O'Brien "), " O'Brien "},
        {"double", Variant(1234.5), "1234.5"},
        {"negative double", Variant(-0.25), "-0.25"},
        {"date", Variant(MakeDate(2004, 3, 5)), "3/5/2004"},
        {"True", Variant(true), "True"},
        {"False", Variant(false), "False"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(NullToString(c.value), c.expected) << c.label;
}

TEST_F(SharedProcedures, NullToStringFollowsTheRegionalDecimalSeparator) {
    SetCurrentLocale(LocaleProfile::GermanGermany());
    EXPECT_EQ(NullToString(Variant(1234.5)), "1234,5");
    EXPECT_EQ(NullToString(Variant::Null()), "");
}

TEST_F(SharedProcedures, FormatJetDateWritesYearMonthDayWithoutLeadingZeros) {
    const TextCase cases[] = {
        {"5 March 2004", Variant(MakeDate(2004, 3, 5)), "2004-3-5"},
        {"31 December 2004", Variant(MakeDate(2004, 12, 31)), "2004-12-31"},
        {"time of day dropped", Variant(MakeDate(2004, 1, 1, 23, 59, 59)), "2004-1-1"},
        {"text abc", Variant("abc"), ""},
        {"empty text", Variant(""), ""},
        {"date text in the regional format", Variant("3/5/2004"), "2004-3-5"},
        {"ISO date text", Variant("2004-03-05"), "2004-3-5"},
        {"Null", Variant::Null(), ""},
        {"Empty", Variant(), ""},
        {"a number is not a date", Variant(38051), ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FormatJetDate(c.value), c.expected) << c.label;
}

// A combo box filled the way the screens fill them, with a spy on its Click.
struct ComboFixture {
    explicit ComboFixture(const QList<QPair<QString, qint64>>& entries) {
        for (const auto& [text, data] : entries) {
            combo.AddItem(text);
            combo.setItemData(combo.NewIndex(), data);
        }
    }
    VbComboBox combo;
};

TEST_F(SharedProcedures, SelectComboByTextMatchesExactlyAndRaisesClickOnce) {
    ComboFixture f({{"N/A", 1}, {"Check", 2}, {"Cash", 3}, {"Cash", 4}, {"Credit Card", 5}});
    QSignalSpy clicks(&f.combo, &VbComboBox::Click);

    SelectComboByText(f.combo, "Cash");
    EXPECT_EQ(f.combo.ListIndex(), 2) << "the first of two equal entries";
    EXPECT_EQ(clicks.count(), 1);

    struct {
        const char* text;
    } misses[] = {{"cash"}, {"Cash "}, {"Cas"}, {""}};
    for (const auto& m : misses) {
        SelectComboByText(f.combo, m.text);
        EXPECT_EQ(f.combo.ListIndex(), 2) << m.text;
    }
    EXPECT_EQ(clicks.count(), 1) << "no match raises no Click";

    SelectComboByText(f.combo, "Credit Card");
    EXPECT_EQ(f.combo.ListIndex(), 4);
    EXPECT_EQ(clicks.count(), 2);
}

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

    SelectComboByItemData(f.combo, QStringLiteral("2"));
    EXPECT_EQ(f.combo.ListIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);

    SelectComboByItemData(f.combo, QStringLiteral("3"));
    EXPECT_EQ(f.combo.ListIndex(), 1) << "no match keeps the selection";
    EXPECT_EQ(clicks.count(), 1);

    SelectComboByItemData(f.combo, QStringLiteral("30"));
    EXPECT_EQ(f.combo.ListIndex(), 3);
    SelectComboByItemData(f.combo, qint64(1));
    EXPECT_EQ(f.combo.ListIndex(), 0);
    EXPECT_EQ(clicks.count(), 3);
}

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
    f.combo.Clear();
    f.combo.AddItem("Retail");
    f.combo.setItemData(f.combo.NewIndex(), 1);
    SelectComboByItemData(f.combo, QStringLiteral("2"));
    EXPECT_EQ(f.combo.ListIndex(), -1);
}

TEST_F(SharedProcedures, MonthShortName) {
    const char* const expected[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", ""};
    for (qint16 month = 0; month <= 13; ++month)
        EXPECT_EQ(MonthShortName(month), expected[month]) << month;
    EXPECT_EQ(MonthShortName(-1), "");
    EXPECT_EQ(MonthShortName(32767), "");
}

TEST_F(SharedProcedures, DaysInMonth) {
    const struct {
        QDate date;
        int days;
    } cases[] = {
        {QDate(2004, 2, 10), 29},  {QDate(2003, 2, 10), 28}, {QDate(2000, 2, 1), 29},
        {QDate(1900, 2, 28), 28},  {QDate(2004, 1, 31), 31}, {QDate(2004, 4, 30), 30},
        {QDate(2004, 12, 31), 31}, {QDate(2005, 1, 1), 31},  {QDate(2004, 8, 31), 31},
        {QDate(2004, 9, 15), 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DaysInMonth(c.date), c.days) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(DaysInMonth(MakeDate(c.date, QTime(23, 59))), c.days);
    }
}

TEST_F(SharedProcedures, WeekdayNumber) {
    const struct {
        Variant name;
        qint16 number;
    } cases[] = {
        {"Monday", 1}, {"Tuesday", 2},       {"Wednesday", 3}, {"Thursday", 4},
        {"Friday", 5}, {"Saturday", 6},      {"Sunday", 7},    {"monday", 0},
        {"MONDAY", 0}, {"Mon", 0},           {"Montag", 0},    {" Monday", 0},
        {"", 0},       {Variant::Null(), 0}, {Variant(1), 0},  {Variant(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeekdayNumber(c.name), c.number) << NullToString(c.name).toStdString();
}

TEST_F(SharedProcedures, StripNulls) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QString::fromUtf16(u"C:\\Temp\\\0\0\0", 11), QStringLiteral("C:\\Temp\\")},
        {QString::fromUtf16(u"\0abc", 4), QString()},
        {QString::fromUtf16(u"ab\0cd\0", 6), QStringLiteral("ab")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripNulls(c.text), c.expected);
}

TEST_F(SharedProcedures, FileExistsForFilesAndFolders) {
    const QString file = FilesPath() + "/present.txt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(FilesPath())) << "a folder counts as existing";
    EXPECT_FALSE(FileExists(FilesPath() + "/absent.txt"));
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(SharedProcedures, GetUniqueFileNameCompletesTheFolderAndKeepsTheExtension) {
    const QRegularExpression hexName(QStringLiteral("^[0-9A-F]{1,4}$"));

    QString folder = FilesPath();
    const QString name = GetUniqueFileName(folder, ".gif");
    EXPECT_EQ(folder, FilesPath() + "/") << "the caller's folder is completed";
    ASSERT_TRUE(name.startsWith(folder));
    ASSERT_TRUE(name.endsWith(".gif"));
    const QString number = name.mid(folder.size()).chopped(4);
    EXPECT_TRUE(hexName.match(number).hasMatch()) << number.toStdString();
    bool ok = false;
    EXPECT_LE(number.toInt(&ok, 16), 0xFFFE);
    EXPECT_FALSE(QFileInfo::exists(name)) << "the name is only tested, nothing is created";

    QString completed = FilesPath() + "/";
    const QString bare = GetUniqueFileName(completed, QString());
    EXPECT_EQ(completed, FilesPath() + "/") << "a folder with its separator is left alone";
    EXPECT_TRUE(hexName.match(bare.mid(completed.size())).hasMatch()) << bare.toStdString();
}

// Takes every name of the folder for one extension, so the search must walk
// them all: it finds the single free one, and gives up once none is left.
TEST_F(SharedProcedures, GetUniqueFileNameFindsTheLastFreeNameThenGivesUp) {
    const QString folder = FilesPath() + "/";
    for (int n = 0; n <= 0xFFFE; ++n) {
        QFile f(folder + QString::number(n, 16).toUpper() + ".dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << n;
    }
    ASSERT_TRUE(QFile::remove(folder + "BEEF.dat"));

    QString argument = folder;
    EXPECT_EQ(GetUniqueFileName(argument, ".dat"), folder + "BEEF.dat");

    QString other = folder;
    EXPECT_NE(GetUniqueFileName(other, ".gif"), QString()) << "names are per extension";

    QFile beef(folder + "BEEF.dat");
    ASSERT_TRUE(beef.open(QIODevice::WriteOnly));
    beef.close();
    try {
        QString full = folder;
        GetUniqueFileName(full, ".dat");
        FAIL() << "expected the search to give up";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("65,535")) << e.what();
    }
}

TEST_F(SharedProcedures, CreateTempFileNameReservesANameInTheTemporaryFolder) {
    QString first;
    ASSERT_TRUE(CreateTempFileName(QString(), "velmora", 0, first));
    const QFileInfo info(first);
    EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().startsWith("vel")) << first.toStdString();
    EXPECT_TRUE(QRegularExpression("^vel[0-9A-F]{1,4}\\.tmp$").match(info.fileName()).hasMatch())
        << first.toStdString();
    EXPECT_TRUE(info.exists()) << "number 0 creates the file so the name stays reserved";
    EXPECT_EQ(info.size(), 0);

    QString second;
    ASSERT_TRUE(CreateTempFileName(QString(), "velmora", 0, second));
    EXPECT_NE(first, second);
    QFile::remove(first);
    QFile::remove(second);
}

TEST_F(SharedProcedures, CreateTempFileNameWithAGivenNumberOnlyFormsTheName) {
    QString name = "untouched";
    ASSERT_TRUE(CreateTempFileName(FilesPath(), "ab", 0x1A2B, name));
    EXPECT_EQ(name, FilesPath() + "/ab1A2B.tmp");
    EXPECT_FALSE(QFileInfo::exists(name));

    ASSERT_TRUE(CreateTempFileName(FilesPath() + "/", "zz", 7, name));
    EXPECT_EQ(name, FilesPath() + "/zz7.tmp");
}

TEST_F(SharedProcedures, CreateTempFileNameInAMissingFolderFails) {
    QString name = "untouched";
    EXPECT_FALSE(CreateTempFileName(FilesPath() + "/missing", "abc", 0, name));
    EXPECT_EQ(name, QString());
    EXPECT_FALSE(QFileInfo::exists(FilesPath() + "/missing"));
}

TEST_F(SharedProcedures, CreateTempFileNameSkipsNamesAlreadyTaken) {
    // With all but one number taken, the reserved name must be the free one.
    const QString folder = FilesPath() + "/";
    for (int n = 1; n <= 0xFFFF; ++n) {
        if (n == 0x77)
            continue;
        QFile f(folder + "tst" + QString::number(n, 16).toUpper() + ".tmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << n;
    }
    QString name;
    ASSERT_TRUE(CreateTempFileName(FilesPath(), "tst", 0, name));
    EXPECT_EQ(name, folder + "tst77.tmp");

    QString none = "untouched";
    EXPECT_FALSE(CreateTempFileName(FilesPath(), "tst", 0, none));
    EXPECT_EQ(none, QString());
}

TEST_F(SharedProcedures, GetLocaleInfoTextAnswersFromTheRegionalProfile) {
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
    return std::llround(QFontMetricsF(window.font()).horizontalAdvance(text) * TwipsPerPixel);
}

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
    grid.setFont(font);
    AutoFitGridColumn(0, grid, window);
    EXPECT_EQ(grid.ColWidth(0), TextTwips(window, title) + 100);
}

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
    while (TextTwips(window, text) + 100 <= 32767)
        text += u'W';
    grid.setTextMatrix(1, 0, text);
    EXPECT_THROW(AutoFitGridColumn(0, grid, window), TypeMismatch);
    EXPECT_EQ(grid.ColWidth(0), 1200);

    text.chop(1);
    grid.setTextMatrix(1, 0, text);
    ASSERT_LE(TextTwips(window, text) + 100, 32767);
    AutoFitGridColumn(0, grid, window);
    EXPECT_EQ(grid.ColWidth(0), TextTwips(window, text) + 100);
}

} // namespace
