// The program is built in floors, each depending only on the floors below it
// (ARCHITECTURE.md). The libraries of the floors link in that order only, so an
// include that reaches up a floor would either fail to link or bring back a
// cycle; this test names any such include before it gets that far.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Folders of the program by floor; a deeper folder wins over its parent.
const std::map<QString, int> kFloors = {
    {"platform/core", 1},  {"platform/widgets", 2},  {"shared", 3},
    {"shared/core", 3},    {"catalogue", 4},         {"catalogue/core", 4},
    {"customers", 4},      {"customers/core", 4},    {"invoicing", 4},
    {"invoicing/core", 4}, {"invoicing/reports", 4}, {"invoicing/reports/core", 4},
    {"exchange", 4},       {"exchange/core", 4},     {"app", 5},
};

// The widget-free folders: they include only each other (and Qt Core).
bool IsCore(const QString& folder) {
    return folder == QStringLiteral("platform/core") || folder.endsWith(QStringLiteral("/core"));
}

// The subsystem a folder belongs to: a core folder is part of its parent.
QString SubsystemOf(const QString& folder) {
    if (folder != QStringLiteral("platform/core") && folder.endsWith(QStringLiteral("/core")))
        return folder.chopped(5);
    return folder;
}

// Subsystems that may use a subsystem beside them, as the invoice editor
// uses the customer search, the item tables and the printed reports, and the
// item import the item record.
const std::multimap<QString, QString> kBeside = {
    {"invoicing", "customers"},
    {"invoicing", "catalogue"},
    {"invoicing", "invoicing/reports"},
    {"exchange", "catalogue"},
};

// Qt's widget and drawing modules by their module-prefixed names
// (<QtWidgets/QWidget>, <QtGui>): Qt Core's include path reaches them, so
// they count as the floor where widgets start.
bool IsQtGuiHeader(const QString& path) {
    static const QRegularExpression module(
        QStringLiteral("^Qt(Gui|Widgets|PrintSupport|Charts|OpenGL|OpenGLWidgets|Svg)(/|$)"));
    return module.match(path).hasMatch();
}

// The program folder a path lies in ("invoicing/reports" for
// "invoicing/reports/drepInvoice.h"); empty for anything else.
QString FolderOf(const QString& path) {
    if (IsQtGuiHeader(path))
        return QStringLiteral("platform/widgets");
    QString best;
    for (const auto& [folder, floor] : kFloors)
        if (path.startsWith(folder + u'/') && folder.size() > best.size())
            best = folder;
    return best;
}

bool MayInclude(const QString& from, const QString& to) {
    if (to.isEmpty() || from == to)
        return true;
    if (IsCore(from) && !IsCore(to))
        return false;
    if (SubsystemOf(from) == SubsystemOf(to))
        return true;
    const int fromFloor = kFloors.at(from);
    const int toFloor = kFloors.at(to);
    if (toFloor < fromFloor)
        return true;
    const auto [begin, end] = kBeside.equal_range(SubsystemOf(from));
    for (auto it = begin; it != end; ++it)
        if (it->second == SubsystemOf(to))
            return true;
    return false;
}

// Test folders stand on the floor of the program folder they test; the tests
// that drive the whole main window stand on the shell's.
QString TestFolderOf(const QString& path) {
    if (path.contains(QStringLiteral("/main_window/")) || path.startsWith(QStringLiteral("app/")))
        return QStringLiteral("app");
    if (path.startsWith(QStringLiteral("platform/core/")))
        return QStringLiteral("platform/core");
    if (path.startsWith(QStringLiteral("platform/")))
        return QStringLiteral("platform/widgets");
    return FolderOf(path);
}

QStringList Violations(const QString& root, bool tests) {
    // Both forms: "platform/core/Database.h" and <platform/widgets/MsgBox.h>.
    static const QRegularExpression include(
        QStringLiteral(R"re(^[ \t]*#[ \t]*include[ \t]*(?:"([^"]+)"|<([^>]+)>))re"),
        QRegularExpression::MultilineOption);
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(root).relativeFilePath(file);
        const QString from = tests ? TestFolderOf(relative) : FolderOf(relative);
        if (from.isEmpty())
            continue;
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch line = match.next();
            const QString target = line.captured(1).isEmpty() ? line.captured(2) : line.captured(1);
            const QString to = FolderOf(target);
            if (!MayInclude(from, to))
                found << relative + QStringLiteral(" includes ") + target;
        }
    }
    return found;
}

} // namespace

TEST(Floors, NoProgramFolderIncludesAFloorAboveIt) {
    const QStringList found = Violations(QStringLiteral(SOURCE_ROOT), false);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Floors, TestsOfAFloorIncludeNothingAboveIt) {
    const QStringList found = Violations(QStringLiteral(SOURCE_ROOT "/tests"), true);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Floors, TheRuleRefusesAnIncludeUpAFloor) {
    EXPECT_FALSE(MayInclude(QStringLiteral("catalogue"), QStringLiteral("app")));
    EXPECT_FALSE(MayInclude(QStringLiteral("shared"), QStringLiteral("invoicing")));
    EXPECT_FALSE(MayInclude(QStringLiteral("platform/core"), QStringLiteral("platform/widgets")));
    EXPECT_FALSE(MayInclude(QStringLiteral("customers"), QStringLiteral("invoicing")));
    EXPECT_TRUE(MayInclude(QStringLiteral("invoicing"), QStringLiteral("customers")));
    EXPECT_TRUE(MayInclude(QStringLiteral("app"), QStringLiteral("invoicing/reports")));
    EXPECT_EQ(FolderOf(QStringLiteral("invoicing/reports/drepInvoice.h")), "invoicing/reports");
    // The widget-free folders stand apart from the widgets of their own floor.
    EXPECT_FALSE(MayInclude(QStringLiteral("catalogue/core"), QStringLiteral("catalogue")));
    EXPECT_FALSE(MayInclude(QStringLiteral("invoicing/core"), QStringLiteral("shared")));
    EXPECT_FALSE(MayInclude(QStringLiteral("shared/core"), QStringLiteral("platform/widgets")));
    EXPECT_TRUE(MayInclude(QStringLiteral("catalogue"), QStringLiteral("catalogue/core")));
    EXPECT_TRUE(MayInclude(QStringLiteral("invoicing/core"), QStringLiteral("customers/core")));
    EXPECT_FALSE(MayInclude(QStringLiteral("customers/core"), QStringLiteral("invoicing/core")));
    EXPECT_TRUE(MayInclude(QStringLiteral("exchange/core"), QStringLiteral("shared/core")));
    EXPECT_EQ(FolderOf(QStringLiteral("invoicing/reports/core/QuickStatistics.h")),
              "invoicing/reports/core");
}

// A small tree of sources: the check names each include up a floor in either
// form, and lets through the ones that stay on or below their floor.
TEST(Floors, BothIncludeFormsAreChecked) {
    struct Source {
        const char* path;
        const char* text;
    };
    const Source sources[] = {
        {"platform/core/Quoted.h", "#include \"platform/widgets/MsgBox.h\"\n"},
        {"platform/core/Angled.h", "#include <platform/widgets/MsgBox.h>\n"},
        {"platform/core/Spaced.cpp", "  #  include <shared/modMain.h>\n"},
        {"platform/core/QtModule.cpp", "#include <QtWidgets/QWidget>\n#include <QtGui>\n"},
        {"platform/core/Fine.cpp", "#include \"platform/core/Database.h\"\n#include <QString>\n"
                                   "#include <QtCore/QObject>\n#include <QtGlobal>\n"},
        {"catalogue/Fine.cpp", "#include <platform/widgets/MsgBox.h>\n#include <QtWidgets/QLabel>\n"
                               "#include <gtest/gtest.h>\n"},
        {"catalogue/Up.cpp", "#include <app/frmMain.h>\n"},
        {"catalogue/core/Store.cpp",
         "#include \"shared/core/Globals.h\"\n#include <QList>\n"
         "#include \"shared/modMain.h\"\n#include <QtWidgets/QLabel>\n"},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const Source& source : sources) {
        const QString path = root.filePath(QString::fromUtf8(source.path));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source.text);
    }
    QStringList found = Violations(root.path(), false);
    found.sort();
    EXPECT_EQ(found, QStringList({
                         "catalogue/Up.cpp includes app/frmMain.h",
                         "catalogue/core/Store.cpp includes QtWidgets/QLabel",
                         "catalogue/core/Store.cpp includes shared/modMain.h",
                         "platform/core/Angled.h includes platform/widgets/MsgBox.h",
                         "platform/core/QtModule.cpp includes QtGui",
                         "platform/core/QtModule.cpp includes QtWidgets/QWidget",
                         "platform/core/Quoted.h includes platform/widgets/MsgBox.h",
                         "platform/core/Spaced.cpp includes shared/modMain.h",
                     }));
}
