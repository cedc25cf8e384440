/*
 * Tests the settings store, which keeps one .ini file per application name under a root folder
 * chosen with SetSettingsRoot. The fixture points the root at a fresh temporary folder before each
 * test and resets it afterwards, so no test touches the user's real settings. SaveSetting is
 * expected to reach the file at once and to throw SettingsError when it cannot be written.
 * GetSetting returns the given default only when the key or section is missing, and DeleteSetting
 * removes one key or a whole section. Section and key names match in any case.
 */
#include "platform/core/Settings.h"
#include "StartupSupport.h"
#include "platform/core/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SetSettingsRoot(m_dir.path());
    }
    // An empty root restores the default location, which the last test checks.
    void TearDown() override { SetSettingsRoot(QString()); }

    // Reads the raw file so tests can check what was written. A file that cannot be opened gives
    // empty text.
    QString FileText(const QString& appName) const {
        QFile file(SettingsFilePath(appName));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir m_dir;
};

// The texts hold characters the .ini format gives meaning to: blanks at either end, commas, a
// leading @, =, ;, #, brackets, quotes, backslashes, percent signs, line breaks and tabs. They
// also hold non-ASCII text and values that look like booleans or numbers. Every one must come back
// unchanged.
TEST_F(SettingsTest, EveryTextComesBackExactlyFromTheFile) {
    const QStringList texts = {
        QStringLiteral("plain"),
        QStringLiteral("two words"),
        QStringLiteral(" leading blank"),
        QStringLiteral("trailing blank "),
        QStringLiteral("  both  "),
        QStringLiteral(" "),
        QStringLiteral("a,b"),
        QStringLiteral("a, b, c"),
        QStringLiteral(","),
        QStringLiteral("ends with comma,"),
        QStringLiteral("@start"),
        QStringLiteral("@@twice"),
        QStringLiteral("@Variant(QString)"),
        QStringLiteral("@ByteArray(x)"),
        QStringLiteral("x=y"),
        QStringLiteral("=leading"),
        QStringLiteral("a;b"),
        QStringLiteral(";comment-like"),
        QStringLiteral("#hash"),
        QStringLiteral("[Config]"),
        QStringLiteral("\"double quoted\""),
        QStringLiteral("say \"hi\""),
        QStringLiteral("'single'"),
        QStringLiteral("C:\\Data\\"),
        QStringLiteral("C:\\"),
        QStringLiteral("\\\\server\\share\\db"),
        QStringLiteral("\\"),
        QStringLiteral("/home/user/data/"),
        QStringLiteral("%20 and 50%"),
        QStringLiteral("Zürich – 5 €"),
        QStringLiteral("日本語"),
        QStringLiteral("line1\r\nline2"),
        QStringLiteral("tab\there"),
        QStringLiteral("true"),
        QStringLiteral("-1"),
    };
    // Each text is saved under its own key, Key0, Key1 and so on.
    for (int i = 0; i < texts.size(); ++i)
        SaveSetting("Tq Inventory", "Config", QStringLiteral("Key%1").arg(i), texts.at(i));

    // Read through a copy of the file under another name, so the values come
    // from the file's text and not from anything kept in memory.
    ASSERT_TRUE(QFile::copy(SettingsFilePath("Tq Inventory"), SettingsFilePath("Copy")));
    for (int i = 0; i < texts.size(); ++i) {
        const QString key = QStringLiteral("Key%1").arg(i);
        EXPECT_EQ(GetSetting("Tq Inventory", "Config", key, "<default>"), texts.at(i))
            << qPrintable(texts.at(i));
        EXPECT_EQ(GetSetting("Copy", "Config", key, "<default>"), texts.at(i))
            << qPrintable(texts.at(i));
    }
}

// With no file yet, the given default comes back, and with no default the result is empty. Once
// PostCode is stored as an empty value, reading it gives that empty value and not "Zip".
TEST_F(SettingsTest, MissingKeyGivesTheDefaultButAStoredEmptyTextDoesNot) {
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "FirstRun", "True"), "True"); // no file yet
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "FirstRun"), "");
    EXPECT_TRUE(GetSetting("Tq Inventory", "Config", "FirstRun").isEmpty());

    SaveSetting("Tq Inventory", "Config", "PostCode", "");
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "PostCode", "Zip"), "");
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "Other", "-1"), "-1");
    EXPECT_EQ(GetSetting("Tq Inventory", "Missing section", "PostCode", "d"), "d");
}

// The same key in two sections or two applications keeps separate values. Each application gets
// its own file, named after it with .ini.
TEST_F(SettingsTest, SectionsAndApplicationsAreKeptApart) {
    SaveSetting("Tq Inventory", "Config", "Current Tip", "in config");
    SaveSetting("Tq Inventory", "Options", "Current Tip", "in options");
    SaveSetting("velmora-inventory", "Options", "Current Tip", "3");

    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "Current Tip"), "in config");
    EXPECT_EQ(GetSetting("Tq Inventory", "Options", "Current Tip"), "in options");
    EXPECT_EQ(GetSetting("velmora-inventory", "Options", "Current Tip"), "3");
    EXPECT_EQ(GetSetting("velmora-inventory", "Config", "Current Tip", "none"), "none");

    EXPECT_TRUE(QFile::exists(QDir(m_dir.path()).filePath("Tq Inventory.ini")));
    EXPECT_TRUE(QFile::exists(QDir(m_dir.path()).filePath("velmora-inventory.ini")));
    EXPECT_FALSE(FileText("velmora-inventory").contains("in options"));
}

// Right after SaveSetting, with no separate save step, the file must hold the section header and
// the key=value line.
TEST_F(SettingsTest, WritesReachTheFileAtOnce) {
    SaveSetting(kSettingsAppName, "Config", "DBPath", "/srv/shop/");
    const QString text = FileText(kSettingsAppName);
    EXPECT_TRUE(text.contains("[Config]")) << qPrintable(text);
    EXPECT_TRUE(text.contains("DBPath=/srv/shop/")) << qPrintable(text);
}

// Lookups ignore case. A later save under another spelling replaces the value, but the file keeps
// the first spelling of both section and key, so exactly one [Config] and one DBPath= appear.
TEST_F(SettingsTest, NamesMatchWhateverTheirCase) {
    SaveSetting("Tq Inventory", "Config", "DBPath", "first");
    EXPECT_EQ(GetSetting("Tq Inventory", "config", "dbpath"), "first");
    SaveSetting("Tq Inventory", "CONFIG", "DbPath", "second");
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "DBPath"), "second");
    // Still one key in one section: the first spelling is kept.
    const QString text = FileText("Tq Inventory");
    EXPECT_EQ(text.count("[Config]"), 1) << qPrintable(text);
    EXPECT_EQ(text.count("DBPath="), 1) << qPrintable(text);
    EXPECT_FALSE(text.contains("DbPath=")) << qPrintable(text);
}

// Deleting a missing key is not an error. Deleting with no key named removes the whole section and
// leaves the other sections. An empty section name removes nothing.
TEST_F(SettingsTest, DeleteRemovesAKeyOrASection) {
    SaveSetting("Tq Inventory", "Config", "gcustColWidth0", "2400");
    SaveSetting("Tq Inventory", "Config", "gcustColWidth1", "1600");
    SaveSetting("Tq Inventory", "Options", "Show Tips at Startup", "0");

    DeleteSetting("Tq Inventory", "Config", "gcustColWidth0");
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "gcustColWidth0", "-1"), "-1");
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "gcustColWidth1", "-1"), "1600");

    DeleteSetting("Tq Inventory", "Config", "NoSuchKey"); // no error
    DeleteSetting("Tq Inventory", "Config");
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "gcustColWidth1", "-1"), "-1");
    EXPECT_EQ(GetSetting("Tq Inventory", "Options", "Show Tips at Startup", "1"), "0");

    DeleteSetting("Tq Inventory", QString()); // no section named: nothing goes
    EXPECT_EQ(GetSetting("Tq Inventory", "Options", "Show Tips at Startup", "1"), "0");
}

// The root is set below an ordinary file, so its folder cannot be created. The save must throw,
// and the key must afterwards read as missing.
TEST_F(SettingsTest, AFileThatCannotBeWrittenThrows) {
    // A plain file where the settings folder should be: nothing can be created.
    QFile blocker(QDir(m_dir.path()).filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetSettingsRoot(QDir(m_dir.path()).filePath("blocker/settings"));
    EXPECT_THROW(SaveSetting("Tq Inventory", "Config", "FirstRun", "False"), SettingsError);
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "FirstRun", "True"), "True");
}

// A file that reads but cannot be written (read-only, or on a read-only
// share): every write is reported and the file keeps its bytes.
TEST_F(SettingsTest, AFileThatCanBeReadButNotWrittenThrowsAndKeepsItsText) {
    // The helper's result must be non-empty before the checks run. Reading then gives the stored
    // value. Changing a key, adding a key and deleting a key must each throw, and
    // SettingsFileBytes must still equal the original text.
    QTemporaryDir base;
    const QByteArray text = "[Config]\nFirstRun=True\n";
    ASSERT_FALSE(UseReadOnlySettings(base, {{"Tq Inventory", text}}).isEmpty());
    EXPECT_EQ(GetSetting("Tq Inventory", "Config", "FirstRun"), "True");
    EXPECT_THROW(SaveSetting("Tq Inventory", "Config", "FirstRun", "False"), SettingsError);
    EXPECT_THROW(SaveSetting("Tq Inventory", "Config", "DBPath", "/data/"), SettingsError);
    EXPECT_THROW(DeleteSetting("Tq Inventory", "Config", "FirstRun"), SettingsError);
    EXPECT_EQ(SettingsFileBytes("Tq Inventory"), text);
}

// After the reset, the file path for kSettingsAppName must end in /Tq Inventory.ini, and the root
// must be non-empty and differ from the temporary folder.
TEST_F(SettingsTest, DefaultRootIsTheUserConfigurationFolder) {
    SetSettingsRoot(QString());
    EXPECT_TRUE(SettingsFilePath(kSettingsAppName).endsWith("/Tq Inventory.ini"));
    EXPECT_FALSE(SettingsRoot().isEmpty());
    EXPECT_NE(SettingsRoot(), m_dir.path());
}

} // namespace
