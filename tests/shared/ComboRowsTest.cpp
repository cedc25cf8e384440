// A box filled with the rows of a statement (AddComboRows): the entries it
// held stay ahead of the rows, each row's text and id in the statement's
// order, the choice as it was, and the whole fill one step: no entry is
// inserted or changed one at a time, and the statement runs once.

#include "AppFixture.h"
#include "StatementCounter.h"

#include "platform/core/Database.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QSignalSpy>

namespace {

class ComboRowsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase().Execute(QStringLiteral("CREATE TABLE scratch (id INTEGER, name TEXT)"));
    }
    void Add(qint64 id, const Variant& name) {
        DbConnection().Execute(QStringLiteral("INSERT INTO scratch VALUES (?, ?)"),
                               {Variant(id), name});
    }
    static QStringList Texts(const VbComboBox& box) {
        QStringList texts;
        for (int i = 0; i < box.ListCount(); ++i)
            texts << box.List(i);
        return texts;
    }
    static QList<qint64> Ids(const VbComboBox& box) {
        QList<qint64> ids;
        for (int i = 0; i < box.ListCount(); ++i)
            ids << box.ItemData(i);
        return ids;
    }
};

TEST_F(ComboRowsTest, TheRowsFollowTheHeldEntriesInOneStepFromOneStatement) {
    // Texts of every kind a name column holds: other alphabets, a number,
    // an empty one and Null (shown empty).
    Add(30, QStringLiteral("Zinc"));
    Add(10, QStringLiteral("\u00c4pfel"));
    Add(20, QStringLiteral("\u6f22\u5b57"));
    Add(40, Variant(qint64(1234)));
    Add(50, QString(QStringLiteral("")));
    Add(60, Variant::Null());
    const QString sql = QStringLiteral("SELECT id, name FROM scratch ORDER BY rowid");
    struct Case {
        const char* name;
        QStringList held;
        int chosen;
    };
    const Case cases[] = {
        {"an empty box", {}, -1},
        {"two held entries, none chosen", {"All", "None"}, -1},
        {"two held entries, the second chosen", {"All", "None"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VbComboBox box;
        QList<qint64> heldIds;
        for (const QString& text : c.held) {
            box.AddItem(text);
            box.setItemData(box.NewIndex(), box.NewIndex() + 100);
            heldIds << box.NewIndex() + 100;
        }
        if (c.chosen >= 0)
            box.setListIndex(c.chosen);
        QAbstractItemModel* entries = box.model();
        QSignalSpy inserted(entries, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(entries, &QAbstractItemModel::dataChanged);
        QSignalSpy chosen(&box, &QComboBox::currentIndexChanged);
        QSignalSpy clicks(&box, &VbComboBox::Click);
        StatementCounter reads(QStringLiteral("FROM scratch"));

        AddComboRows(box, sql);

        EXPECT_EQ(Texts(box),
                  c.held + QStringList({"Zinc", "\u00c4pfel", "\u6f22\u5b57", "1234", "", ""}));
        EXPECT_EQ(Ids(box), heldIds + QList<qint64>({30, 10, 20, 40, 50, 60}));
        EXPECT_EQ(box.ListIndex(), c.chosen);
        EXPECT_EQ(reads.Count(), 1);
        EXPECT_EQ(inserted.count(), 0);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_EQ(clicks.count(), 0);

        // The filled box goes on taking entries one by one and a refill.
        box.AddItem(QStringLiteral("Last"));
        box.setItemData(box.NewIndex(), 7);
        EXPECT_EQ(box.List(box.ListCount() - 1), "Last");
        EXPECT_EQ(box.ItemData(box.ListCount() - 1), 7);
        box.Clear();
        AddComboRows(box, sql);
        EXPECT_EQ(Texts(box), QStringList({"Zinc", "\u00c4pfel", "\u6f22\u5b57", "1234", "", ""}));
        EXPECT_EQ(box.ListIndex(), -1);
    }
}

TEST_F(ComboRowsTest, WhatWasReadBeforeAFailureIsListed) {
    Add(1, QStringLiteral("One"));
    Add(2, QStringLiteral("Two"));
    VbComboBox box;
    box.AddItem(QStringLiteral("All"));
    // The second row's id is not a number: the reading stops there.
    DbConnection().Execute(QStringLiteral("UPDATE scratch SET id = 'x' WHERE name = 'Two'"));
    EXPECT_ANY_THROW(
        AddComboRows(box, QStringLiteral("SELECT id, name FROM scratch ORDER BY rowid")));
    EXPECT_EQ(Texts(box), QStringList({"All", "One"}));
    EXPECT_EQ(box.ListIndex(), -1);
}

} // namespace
