/*
 * Tests of the tip-of-the-day dialog, driven end to end. Each fixture test writes TipOfTheDay.txt
 * into the application folder, sets or deletes the two Options keys, and constructs frmTip, whose
 * construction loads both. It then checks the label, the stored tip number and the check box,
 * sometimes after clicks or keys. The stored "Current Tip" number is the state successive dialogs
 * share: in these cases each opening and each Next Tip press moves it on by one, wrapping past the
 * last line to 1. SplitTipLines is tested on its own, and a last test checks the form of the
 * shipped tips file.
 */
#include "AppFixture.h"

#include "app/frmTip.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QString kOptions = QStringLiteral("Options");
// Default that Option returns for an absent key, so an unwritten key is told apart from any
// written value, the empty string included.
const QString kMissing = QStringLiteral("<missing>");
const QString kCurrentTip = QStringLiteral("Current Tip");
const QString kShowTips = QStringLiteral("Show Tips at Startup");

// Exact text the dialog shows in place of a tip when the file is absent; it is compared whole, so
// any change to the dialog's message must be made here too.
const QString kMissingFileText = QStringLiteral(
    "That the TipOfTheDay.txt file was not found? \r\n\r\nCreate a text file named "
    "TipOfTheDay.txt using NotePad with 1 tip per line. Then place it in the same directory as "
    "the application. ");

// The tip dialog against a tips file in the application folder, with the
// two tip keys under the program's own name.
class TipOfTheDay : public AppFixture {
protected:
    // Truncates, so each call replaces the whole file; tests that rewrite it between openings rely
    // on this. A failed ASSERT_TRUE here only returns from this helper.
    void WriteTips(const QByteArray& bytes) {
        QFile file(AppFolder() + "/TipOfTheDay.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static void SetOption(const QString& key, const QString& value) {
        SaveSetting(AppEXEName(), kOptions, key, value);
    }
    static QString Option(const QString& key) {
        return GetSetting(AppEXEName(), kOptions, key, kMissing);
    }
    // Opening the dialog runs its load: it reads the settings and the file.
    static std::unique_ptr<frmTip> Open() { return std::make_unique<frmTip>(); }
};

// CR, LF and CRLF each end a line, and CR then LF counts as one break while LF then CR counts as
// two. A final break adds no empty line, yet "\r\n" alone gives one empty line, so only the last
// break is dropped. Empty text gives no lines.
TEST(TipLines, LineEndsAndEmptyLines) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\n", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\n\r\nthree\r\n", {"one", "", "three"}},
        {"one\r\r\nthree", {"one", "", "three"}},
        {"one\n\rthree", {"one", "", "three"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
    };
    // The failure message percent-encodes the input so CR and LF are visible.
    for (const auto& c : cases)
        EXPECT_EQ(SplitTipLines(QString::fromLatin1(c.text)), c.lines)
            << QString::fromLatin1(c.text).toUtf8().toPercentEncoding().constData();
}

TEST_F(TipOfTheDay, FirstOpeningShowsTheSecondTipAndStoresIt) {
    WriteTips("First tip\r\nSecond tip\r\nThird tip\r\n");
    auto tip = Open();
    EXPECT_EQ(tip->lblTipText->text(), "Second tip");
    EXPECT_EQ(Option(kCurrentTip), "2");
    EXPECT_EQ(tip->Tips(), QStringList({"First tip", "Second tip", "Third tip"}));
    EXPECT_TRUE(tip->chkLoadTipsAtStartup->isChecked());
    EXPECT_EQ(Option(kShowTips), kMissing) << "opening never writes the start-up choice";
}

// The shown line is the stored number plus one, wrapping: "3" with three tips and "10" both go to
// Tip A and store 1, and "0" gives 0+1 = 1. Negative, non-numeric, empty and oversized values all
// act like a missing key and show Tip B.
TEST_F(TipOfTheDay, StoredNumberDecidesTheNextTip) {
    WriteTips("Tip A\r\nTip B\r\nTip C");
    const struct {
        const char* stored; // nullptr: key missing
        const char* shown;
        const char* storedAfter;
    } cases[] = {
        {nullptr, "Tip B", "2"},       {"1", "Tip B", "2"},   {"2", "Tip C", "3"},
        {"3", "Tip A", "1"},           {"10", "Tip A", "1"},  {"0", "Tip A", "1"},
        {"-4", "Tip B", "2"},          {"abc", "Tip B", "2"}, {"", "Tip B", "2"},
        {"99999999999", "Tip B", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // Deleting rather than writing empty is needed, since "" is a case of its own and the
        // previous row left a value behind.
        if (c.stored)
            SetOption(kCurrentTip, QString::fromUtf8(c.stored));
        else
            DeleteSetting(AppEXEName(), kOptions, kCurrentTip);
        auto tip = Open();
        EXPECT_EQ(tip->lblTipText->text(), c.shown);
        EXPECT_EQ(Option(kCurrentTip), c.storedAfter);
    }
}

// Opening stores 2, then each click advances and writes at once: 3, wrap to 1, 2, 3.
TEST_F(TipOfTheDay, NextTipStepsWrapsAndStoresEachStep) {
    WriteTips("Tip A\r\nTip B\r\nTip C\r\n");
    auto tip = Open();
    ASSERT_EQ(tip->lblTipText->text(), "Tip B");
    const char* expected[] = {"Tip C", "Tip A", "Tip B", "Tip C"};
    const char* stored[] = {"3", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
        EXPECT_EQ(tip->lblTipText->text(), expected[i]);
        EXPECT_EQ(Option(kCurrentTip), stored[i]);
    }
}

// Four openings with no clicks give B, C, A, B, so each opening advances the stored number. The
// list stays at 3 because it is read afresh, not appended to.
TEST_F(TipOfTheDay, SuccessiveOpeningsShowSuccessiveTipsAndReadTheFileAfresh) {
    WriteTips("Tip A\r\nTip B\r\nTip C\r\n");
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        auto tip = Open();
        shown << tip->lblTipText->text();
        EXPECT_EQ(tip->Tips().size(), 3) << "each line once, however often it opens";
    }
    EXPECT_EQ(shown, QStringList({"Tip B", "Tip C", "Tip A", "Tip B"}));

    // A file shortened since the last showing starts again at its first line.
    SetOption(kCurrentTip, "3");
    WriteTips("Only tip\r\n");
    auto tip = Open();
    EXPECT_EQ(tip->lblTipText->text(), "Only tip");
    EXPECT_EQ(Option(kCurrentTip), "1");
    QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
    EXPECT_EQ(tip->lblTipText->text(), "Only tip");
    EXPECT_EQ(Option(kCurrentTip), "1");
}

TEST_F(TipOfTheDay, LoneCarriageReturnsAndEmptyLinesAreTips) {
    WriteTips("Tip A\r\rTip C\rTip D");
    SetOption(kCurrentTip, "3");
    auto tip = Open();
    EXPECT_EQ(tip->Tips(), QStringList({"Tip A", "", "Tip C", "Tip D"}));
    EXPECT_EQ(tip->lblTipText->text(), "Tip D");
    QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
    EXPECT_EQ(tip->lblTipText->text(), "Tip A");
    QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
    EXPECT_EQ(tip->lblTipText->text(), "") << "an empty line shows as an empty tip";
    EXPECT_EQ(Option(kCurrentTip), "2");
}

// Without the file, opening leaves the number alone, but Next Tip still writes 1 while the label
// keeps the message.
TEST_F(TipOfTheDay, MissingFileIsExplainedInTheTipArea) {
    SetOption(kCurrentTip, "5");
    auto tip = Open();
    EXPECT_EQ(tip->lblTipText->text(), kMissingFileText);
    EXPECT_EQ(Option(kCurrentTip), "5") << "opening without a file leaves the number alone";
    QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
    EXPECT_EQ(Option(kCurrentTip), "1");
    EXPECT_EQ(tip->lblTipText->text(), kMissingFileText);
    QTest::mouseClick(tip->chkLoadTipsAtStartup, Qt::LeftButton);
    EXPECT_EQ(Option(kShowTips), "0") << "the check box works without a file";
}

// An empty file loads no tips. Unlike a missing file, opening resets the number to 1, and Next Tip
// keeps it at 1.
TEST_F(TipOfTheDay, EmptyFileGivesAnEmptyTipArea) {
    WriteTips("");
    SetOption(kCurrentTip, "4");
    auto tip = Open();
    EXPECT_EQ(tip->lblTipText->text(), "");
    EXPECT_EQ(Option(kCurrentTip), "1");
    QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
    EXPECT_EQ(Option(kCurrentTip), "1");
}

TEST_F(TipOfTheDay, LoadTipsRefusesEmptyOrMissingPathsAndAppends) {
    WriteTips("Tip A\r\nTip B\r\n");
    auto tip = Open();
    ASSERT_EQ(tip->Tips().size(), 2);
    // Written after opening, so any write made by the refused loads below would show.
    SetOption(kCurrentTip, "7");
    EXPECT_FALSE(tip->LoadTips(QString()));
    EXPECT_FALSE(tip->LoadTips(AppFolder() + "/NoSuchFile.txt"));
    EXPECT_FALSE(tip->LoadTips(AppFolder())) << "a folder is no tips file";
    EXPECT_EQ(tip->Tips().size(), 2);
    EXPECT_EQ(Option(kCurrentTip), "7") << "a refused path changes nothing";

    // A readable path returns true and appends to the tips already loaded, so loading the same
    // file again doubles the list.
    EXPECT_TRUE(tip->LoadTips(AppFolder() + "/TipOfTheDay.txt"));
    EXPECT_EQ(tip->Tips(), QStringList({"Tip A", "Tip B", "Tip A", "Tip B"}));
}

// Only "0" unchecks the box; a missing key, "1", "2" and "yes" all check it. Opening never writes
// the key back, so each stored value survives as it was.
TEST_F(TipOfTheDay, CheckBoxFollowsTheSettingAndWritesAtOnce) {
    WriteTips("Tip A\r\n");
    const struct {
        const char* stored;
        bool checked;
    } cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", true}, {"yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        if (c.stored)
            SetOption(kShowTips, QString::fromUtf8(c.stored));
        else
            DeleteSetting(AppEXEName(), kOptions, kShowTips);
        auto tip = Open();
        EXPECT_EQ(tip->chkLoadTipsAtStartup->isChecked(), c.checked);
        EXPECT_EQ(Option(kShowTips), c.stored ? c.stored : kMissing);
    }

    // With the key missing the box starts checked. Each toggle, by mouse or by Space, writes at
    // once: 0 when unchecked, 1 when checked.
    DeleteSetting(AppEXEName(), kOptions, kShowTips);
    auto tip = Open();
    QTest::mouseClick(tip->chkLoadTipsAtStartup, Qt::LeftButton);
    EXPECT_EQ(Option(kShowTips), "0");
    QTest::mouseClick(tip->chkLoadTipsAtStartup, Qt::LeftButton);
    EXPECT_EQ(Option(kShowTips), "1");
    QTest::keyClick(tip->chkLoadTipsAtStartup, Qt::Key_Space);
    EXPECT_EQ(Option(kShowTips), "0");
}

// Three menu clicks each open a modal frmTip, met by the three handlers in the order given. With
// two tips the openings show B (stores 2), A (wraps to 1), then B. Each dialog closes a different
// way: Return, Escape and the OK button. Show Tips stays "0" because nothing toggles the box.
TEST_F(TipOfTheDay, HelpMenuShowsTheDialogModally) {
    WriteTips("Tip A\r\nTip B\r\n");
    SetOption(kShowTips, "0");
    Modals().OnShow("frmTip", [](QDialog* dialog) {
        auto* tip = qobject_cast<frmTip*>(dialog);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->windowTitle(), "Tip of the Day");
        EXPECT_EQ(tip->lblTipText->text(), "Tip B");
        EXPECT_FALSE(tip->chkLoadTipsAtStartup->isChecked());
        // Tab order: OK, Next Tip, the check box.
        EXPECT_EQ(QApplication::focusWidget(), tip->cmdOk);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), tip->cmdNextTip);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), tip->chkLoadTipsAtStartup);
        // Enter closes even with the focus on the check box: OK is the default button.
        QTest::keyClick(tip->chkLoadTipsAtStartup, Qt::Key_Return);
        EXPECT_FALSE(tip->isVisible());
    });
    Modals().OnShow("frmTip", [](QDialog* dialog) {
        auto* tip = qobject_cast<frmTip*>(dialog);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->lblTipText->text(), "Tip A");
        QTest::keyClick(tip, Qt::Key_Escape);
        EXPECT_FALSE(tip->isVisible());
    });
    Modals().OnShow("frmTip", [](QDialog* dialog) {
        auto* tip = qobject_cast<frmTip*>(dialog);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->lblTipText->text(), "Tip B");
        QTest::mouseClick(tip->cmdOk, Qt::LeftButton);
        EXPECT_FALSE(tip->isVisible());
    });
    mnuHelpTipOfTheDay_Click();
    mnuHelpTipOfTheDay_Click();
    mnuHelpTipOfTheDay_Click();
    // The log names each modal shown, so three entries mean each click opened exactly one dialog.
    EXPECT_EQ(Modals().Log(), QStringList({"frmTip", "frmTip", "frmTip"}));
    EXPECT_EQ(Option(kShowTips), "0");
}

TEST_F(TipOfTheDay, Captions) {
    WriteTips("Tip A\r\n");
    auto tip = Open();
    EXPECT_EQ(tip->cmdOk->text(), "OK");
    EXPECT_EQ(tip->cmdNextTip->text(), "&Next Tip");
    EXPECT_EQ(tip->chkLoadTipsAtStartup->text(), "&Show Tips at Startup");
    // Every child label is searched for the heading, so the test passes whichever label carries
    // it.
    QStringList labels;
    for (QLabel* label : tip->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Did you know...")) << labels.join('|').toStdString();
}

// The shipped file must end in CRLF. With that final pair removed and the rest split on LF, it
// must hold 15 to 25 lines.
TEST(ShippedTips, FileHasShortTipsWithWindowsLineEnds) {
    QFile file(QStringLiteral(SOURCE_ROOT) + "/app/TipOfTheDay.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    EXPECT_GE(lines.size(), 15);
    EXPECT_LE(lines.size(), 25);
    // The last line is left out because chopped(2) already removed its CR.
    for (const QByteArray& line : lines.mid(0, lines.size() - 1))
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
    // Each line, minus its closing CR, must be non-blank, hold no stray CR and be at most 200
    // bytes.
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        EXPECT_FALSE(line.trimmed().isEmpty());
        EXPECT_FALSE(line.contains('\r'));
        EXPECT_LE(line.size(), 200) << line.constData();
    }
}

} // namespace
