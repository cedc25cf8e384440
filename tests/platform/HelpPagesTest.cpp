// Which file a help request opens, and what the user is told when there is none.

#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HelpPages : public ::testing::Test {
protected:
    // Help() is the help file inside the temporary folder and Page() a page in the "qhelp" folder
    // beside it; neither exists until Make() creates it.
    QString Help() const { return m_dir.path() + "/qhelp.hlp"; }
    QString Page(const char* name) const { return m_dir.path() + "/qhelp/" + name; }
    // Creates an empty file, making its parent folders first so a page can be made before its
    // folder exists.
    void Make(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir m_dir;
};

// Each stage adds files and asks again: with nothing on disk every topic gives an empty string,
// and the help file alone answers every topic.
TEST_F(HelpPages, ATopicOpensItsPageThenTheIndexThenTheHelpFileItself) {
    for (const char* detail : {"1", "contents", "index", "search", "14"})
        EXPECT_EQ(HelpPageFor(Help(), detail), "") << detail;

    Make(Help());
    for (const char* detail : {"1", "contents", "index", "search", "14"})
        EXPECT_EQ(HelpPageFor(Help(), detail), Help()) << detail;

    // With pages present, a number with its own page opens it and "contents" opens 1.html; 2, 0,
    // -1, "../x", "index" and "search" have no page of their own and get index.html.
    Make(Page("index.html"));
    Make(Page("1.html"));
    Make(Page("14.html"));
    const struct {
        const char* detail;
        QString page;
    } cases[] = {
        {"1", Page("1.html")},     {"contents", Page("1.html")},  {"14", Page("14.html")},
        {"2", Page("index.html")}, {"index", Page("index.html")}, {"search", Page("index.html")},
        {"0", Page("index.html")}, {"-1", Page("index.html")},    {"../x", Page("index.html")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpPageFor(Help(), c.detail), c.page) << c.detail;
    // "search" opens search.html only once that page exists; a moment ago it got index.html.
    Make(Page("search.html"));
    EXPECT_EQ(HelpPageFor(Help(), "search"), Page("search.html"));
    // An empty help path yields no page, even though pages exist in the folder.
    EXPECT_EQ(HelpPageFor(QString(), "1"), "");
}

// The script answers the one box the missing help file raises, so ShowHelpCommand returns instead
// of waiting on a real window.
TEST_F(HelpPages, WithNothingBesideTheProgramTheUserIsToldAndTheCallReturns) {
    MsgBoxScript boxes;
    boxes.Expect("The help file " + Help() + " could not be found.", vbOK);
    ShowHelpCommand(Help(), HelpCommand::Index);
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_EQ(boxes.Log().at(0).icon, vbExclamation);
    EXPECT_EQ(boxes.Log().at(0).title, "Inventory");
}

} // namespace
