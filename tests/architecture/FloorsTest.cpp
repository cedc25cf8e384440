// The program is built in floors, each depending only on the floors below it
// (ARCHITECTURE.md). The libraries of the floors link in that order only, so an
// include that reaches up a floor would either fail to link or bring back a
// cycle; this test names any such include before it gets that far.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

// Folders of the program by floor; a deeper folder wins over its parent.
const std::map<QString, int> kFloors = {
    {"platform/core", 1},     {"platform/widgets", 2}, {"shared", 3},
    {"catalogue", 4},         {"customers", 4},        {"invoicing", 4},
    {"invoicing/reports", 4}, {"exchange", 4},         {"app", 5},
};

// Subsystems that may use a subsystem beside them, as the invoice editor
// uses the customer search, the item tables and the printed reports.
const std::multimap<QString, QString> kBeside = {
    {"invoicing", "customers"},
    {"invoicing", "catalogue"},
    {"invoicing", "invoicing/reports"},
    {"exchange", "catalogue"},
};

// The program folder a path lies in ("invoicing/reports" for
// "invoicing/reports/drepInvoice.h"); empty for anything else.
QString FolderOf(const QString& path) {
    QString best;
    for (const auto& [folder, floor] : kFloors)
        if (path.startsWith(folder + u'/') && folder.size() > best.size())
            best = folder;
    return best;
}

bool MayInclude(const QString& from, const QString& to) {
    if (to.isEmpty() || from == to)
        return true;
    const int fromFloor = kFloors.at(from);
    const int toFloor = kFloors.at(to);
    if (toFloor < fromFloor)
        return true;
    const auto [begin, end] = kBeside.equal_range(from);
    for (auto it = begin; it != end; ++it)
        if (it->second == to)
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
    static const QRegularExpression include(QStringLiteral("^#include \"([^\"]+)\""),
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
            const QString target = match.next().captured(1);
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
}
