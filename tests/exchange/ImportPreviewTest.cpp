// The import page's preview: the grid, row count, mapping combos and Next
// filled from a file, its columns fitted, its one timer, its failures, a huge
// field, and the wizard's import with its message.

#include "AppFixture.h"

#include "exchange/ImportPreview.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class ImportPreviewPage : public AppFixture {
protected:
    // Builds a shown window holding the grid, the row label, the Next button and one combo per
    // import field, so `combos[k]` is the combo for `fields[k]`. The grid starts hidden so each
    // test can check that only a successful preview shows it. The window is shown before anything
    // runs because `isVisible()` is true only when every ancestor is shown too.
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        auto* layout = new QVBoxLayout(&window);
        grid = new FlexGrid(&window);
        rows = new QLabel(QStringLiteral("Rows"), &window);
        next = new QPushButton(QStringLiteral("&Next"), &window);
        layout->addWidget(grid);
        layout->addWidget(rows);
        layout->addWidget(next);
        fields = BuildImportFields();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            combos << new VbComboBox(&window);
            layout->addWidget(combos.last());
        }
        grid->setVisible(false);
        window.show();
        // Built last, once every widget it is handed exists; it takes the grid, label and button
        // as objects rather than pointers.
        preview = std::make_unique<ImportPreview>(*grid, *rows, *next);
    }
    // Every call writes the same `items.csv` and truncates it, so each call replaces the earlier
    // content. The `QFile` closes when it goes out of scope, so the bytes are on disk before the
    // path is used.
    QString WriteFile(const QByteArray& bytes) {
        const QString path = AppFolder() + "/items.csv";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The default options are the double-quote qualifier with the first line read as titles;
    // `{QChar(), false}` means no qualifier and no title line.
    bool Preview(const QString& path, CsvOptions options = {u'"', true}) {
        return preview->DoImportPreview(path, options, fields, combos);
    }
    // Lists each entry as "text=data", for example "Code=0", so one comparison checks both the
    // shown name and the column index behind it.
    QStringList ComboEntries(int k) {
        QStringList entries;
        for (int i = 0; i < combos[k]->ListCount(); ++i)
            entries << QStringLiteral("%1=%2").arg(combos[k]->List(i)).arg(combos[k]->ItemData(i));
        return entries;
    }

    // Owns the grid, label, button and combos as children, and deletes them when it is destroyed.
    QWidget window;
    FlexGrid* grid = nullptr;
    QLabel* rows = nullptr;
    QPushButton* next = nullptr;
    QList<VbComboBox*> combos;
    QList<ImportField> fields;
    // Declared last, so it is destroyed first, before `window` deletes the widgets it was handed.
    std::unique_ptr<ImportPreview> preview;
};

// A byte-order mark, CR LF endings, a quoted title holding a comma, doubled quotes, a blank line,
// a field over two lines and a fourth field on the last record only. It is expected to preview as
// a title row plus two records over four columns.
const QByteArray kFile = "\xEF\xBB\xBF"
                         "Code,\"Name, full\",Price\r\n"
                         "A1,\"Caf\xC3\xA9, \"\"Noir\"\"\",2.50\r\n"
                         "\r\n"
                         "B2,\"Two\r\nlines\",3,extra\r\n";

TEST_F(ImportPreviewPage, TheTimerShowsTheFirstPreviewOnceAfterTheLoad) {
    const QString path = WriteFile(kFile);
    // Before `Start`, `DoImportPreview` returns false and leaves the grid hidden.
    EXPECT_FALSE(Preview(path)) << "does nothing before the page is loaded";
    EXPECT_FALSE(grid->isVisible());
    int previews = 0;
    // The callback passed to `Start` is what the timer runs. Here it counts its runs and previews
    // the file.
    preview->Start([&] {
        ++previews;
        Preview(path);
    });
    EXPECT_FALSE(next->isEnabled()) << "Next waits for the first preview";
    EXPECT_EQ(preview->Timer1.interval(), 200);
    EXPECT_TRUE(preview->Timer1.isActive());
    EXPECT_EQ(previews, 0);
    // The spy is attached before any event is processed, so it sees the single timeout that leads
    // to the preview.
    QSignalSpy fired(&preview->Timer1, &QTimer::timeout);
    QTRY_COMPARE_WITH_TIMEOUT(previews, 1, 2000);
    EXPECT_EQ(fired.count(), 1) << "the preview comes when the timer fires, not before";
    // Once: the timer is spent, and nothing else is waiting to preview again.
    EXPECT_FALSE(preview->Timer1.isActive());
    // One more pass of the event loop shows that no second preview was queued behind the first.
    QCoreApplication::processEvents();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(next->isEnabled());
}

TEST_F(ImportPreviewPage, TheGridTheRowCountAndTheMappingCombosShowTheFile) {
    // With `fields[1].Column` set to 2, combo 1 should come up on "Price", the file's third
    // column. Column 4 is past the last index, 3, so combo 12 selects nothing (-1).
    fields[1].Column = 2;  // stored by an earlier Next
    fields[12].Column = 4; // a column this file lacks
    // An empty callback starts the page without a timed preview, so the direct `Preview` call
    // below is allowed at once.
    preview->Start({});
    ASSERT_TRUE(Preview(WriteFile(kFile)));
    // Three rows: the title row plus two records, with the blank line dropped. Four columns: the
    // widest record, B2's, has four fields.
    ASSERT_EQ(grid->Rows(), 3);
    ASSERT_EQ(grid->Cols(), 4);
    QStringList cells;
    for (int r = 0; r < grid->Rows(); ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(r, c);
    // The short record A1 is padded with an empty cell, and the extra fourth column gets the
    // generated title "Field0".
    EXPECT_EQ(cells, (QStringList{"Code", "Name, full", "Price", "Field0",               //
                                  "A1", QString::fromUtf8("Café, \"Noir\""), "2.50", "", //
                                  "B2", "Two\r\nlines", "3", "extra"}));
    EXPECT_EQ(grid->CellAlignment(1, 1), flexAlignLeftCenter);
    // The label counts grid rows, title row included: 1 + 2 = 3.
    EXPECT_EQ(rows->text(), "3 records.");
    EXPECT_EQ(ComboEntries(0),
              (QStringList{"(ignore)=-1", "Code=0", "Name, full=1", "Price=2", "Field0=3"}));
    EXPECT_EQ(combos[0]->ListIndex(), 0);
    EXPECT_EQ(combos[1]->Text(), "Price");
    EXPECT_EQ(combos[12]->ListIndex(), -1);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(next->isEnabled());
    // `Table()` holds only the data records: 2, against the grid's 3 rows.
    EXPECT_EQ(preview->Table().rowCount(), 2);

    // The options read the file again: no qualifier, no header.
    ASSERT_TRUE(Preview(WriteFile("a,b\r\nc\r\n"), {QChar(), false}));
    // With no title line, row 0 holds generated titles, so two file lines give 3 grid rows. The
    // short line "c" gets an empty second cell.
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(grid->TextMatrix(0, 1), "Field1");
    EXPECT_EQ(grid->TextMatrix(2, 1), "");
    EXPECT_EQ(rows->text(), "3 records.");
}

TEST_F(ImportPreviewPage, AFileThatCannotBeReadLeavesNothingToImport) {
    preview->Start({});
    // A first good preview, so every failing case must also clear what that preview left: the
    // table, the grid rows and the shown grid.
    ASSERT_TRUE(Preview(WriteFile(kFile)));
    struct Case {
        const char* name;
        std::function<QString()> file;
        QString reason;
    } cases[] = {
        {"empty", [&] { return WriteFile(""); }, ""},
        {"byte-order mark only", [&] { return WriteFile("\xEF\xBB\xBF"); }, ""},
        {"missing", [&] { return AppFolder() + "/gone.csv"; }, "No such file or directory"},
        {"NUL bytes, not UTF-16",
         [&] { return WriteFile(QByteArray("Name,Price\r\nNa") + '\0' + "il,1\r\n"); },
         "The file is not a text file."},
        {"NUL characters in UTF-16", [&] { return WriteFile(QByteArray("\xFF\xFEN\0\0\0", 6)); },
         "The file is not a text file."},
        {"32,768 columns",
         [&] {
             // "Name" plus 32,767 copies of ",c" gives 32,768 columns, one more than the limit in
             // the message.
             QByteArray header = "Name";
             for (int c = 1; c < 32768; ++c)
                 header += ",c";
             return WriteFile(header + "\r\nNail\r\n");
         },
         "The file has more than 32,767 columns."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each failure shows one critical box: the fixed text, a CR LF, then the reason. The
        // reason is empty for an empty file or one holding only a byte-order mark, and the
        // system's text for a missing file.
        Msgs().Expect("Unable to to import CSV file.\r\n" + c.reason, vbOK);
        EXPECT_FALSE(Preview(c.file()));
        // An empty `Pending()` shows the scripted box was shown. If it was not, the prompts that
        // did appear are printed.
        EXPECT_TRUE(Msgs().Pending().isEmpty()) << qPrintable(Msgs().Prompts().join("; "));
        EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
        EXPECT_FALSE(next->isEnabled());
        EXPECT_FALSE(grid->isVisible());
        // A failed preview leaves the grid with one row and no table, whatever the earlier preview
        // held.
        EXPECT_EQ(grid->Rows(), 1);
        EXPECT_FALSE(preview->HasTable());
        EXPECT_EQ(preview->Table().rowCount(), 0);
    }
}

TEST_F(ImportPreviewPage, NoWindowEventRunsWhileThePreviewReads) {
    preview->Start({});
    // A title line plus 2,000 records gives 2,001 grid rows.
    QByteArray big = "Name,Price\r\n";
    for (int i = 0; i < 2000; ++i)
        big += "Item " + QByteArray::number(i) + "," + QByteArray::number(i) + ".5\r\n";
    const QString path = WriteFile(big);
    // A click on Cancel or the qualifier queued behind the preview may only
    // run once the grid is filled.
    bool ran = false;
    // -1 marks "not run yet"; the queued call replaces it with the row count it sees.
    int rowsSeen = -1;
    // The zero-delay call is queued before the preview. Because it has not run when `Preview`
    // returns, the preview processed no events while reading. Once it does run, it sees all 2,001
    // rows already in the grid.
    QTimer::singleShot(0, &window, [&] {
        ran = true;
        rowsSeen = grid->Rows();
    });
    ASSERT_TRUE(Preview(path));
    EXPECT_FALSE(ran);
    QTRY_VERIFY(ran);
    EXPECT_EQ(rowsSeen, 2001);
}

TEST_F(ImportPreviewPage, UnicodeTextFilesAreReadInEitherByteOrder) {
    preview->Start({});
    const QString text = QString::fromUtf8("Name,Price\r\nCaf\xC3\xA9,2\r\n");
    for (const bool littleEndFirst : {true, false}) {
        SCOPED_TRACE(littleEndFirst);
        // Each case writes the UTF-16 byte-order mark for its byte order, then every character as
        // two bytes in that order. Every character here fits in one `QChar`, so splitting
        // `unicode()` into low and high bytes is enough.
        QByteArray bytes = littleEndFirst ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
            bytes += littleEndFirst ? QByteArray{&low, 1} + high : QByteArray{&high, 1} + low;
        }
        ASSERT_TRUE(Preview(WriteFile(bytes)));
        ASSERT_EQ(grid->Cols(), 2);
        EXPECT_EQ(grid->TextMatrix(0, 0), "Name");
        EXPECT_EQ(grid->TextMatrix(1, 0), QString::fromUtf8("Caf\xC3\xA9"));
        // One title line plus one record gives "2 records.".
        EXPECT_EQ(rows->text(), "2 records.");
    }
}

TEST_F(ImportPreviewPage, EveryColumnFitsItsWidestCellAndTitleAsDrawn) {
    preview->Start({});
    ASSERT_TRUE(Preview(WriteFile("Code,A rather long column title here,Notes\r\n"
                                  "A1,x,\"Fits the whole of this longer note, commas too\"\r\n"
                                  "WWWWWWWWWWWWWWWWWWWW,y,\"two\r\nlines\"\r\n")));
    for (int c = 0; c < grid->Cols(); ++c) {
        SCOPED_TRACE(c);
        // What the grid and its title row need to draw the texts without cutting them.
        EXPECT_GE(grid->columnWidth(c),
                  static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c));
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c));
    }
}

TEST_F(ImportPreviewPage, AHugeFieldIsShownCutAndKeptWhole) {
    preview->Start({});
    // A 10 MiB quoted field checks that the grid shows a shortened copy while the table keeps
    // every byte.
    const QByteArray huge(10 * 1024 * 1024, 'x');
    ASSERT_TRUE(Preview(WriteFile("Name,Notes\r\nWidget,\"" + huge + "\"\r\n")));
    const QString shown = grid->TextMatrix(1, 1);
    EXPECT_TRUE(shown.endsWith("xxx...")) << shown.size();
    EXPECT_LT(shown.size(), 2000);
    EXPECT_EQ(preview->Table().cell(0, 1).size(), huge.size()) << "the import takes it all";
    // The column takes the grid's widest width, 32,767, rather than a width fitted to 10 MiB of
    // text.
    EXPECT_EQ(grid->ColWidth(1), 32767);
    EXPECT_TRUE(next->isEnabled());
}

TEST_F(ImportPreviewPage, AFailingImportNamesItsRecordAndWritesNothing) {
    preview->Start({});
    ASSERT_TRUE(Preview(WriteFile("Name,Stock\r\nNail,5\r\nScrew,many\r\n")));
    // Field 0 takes column 0 (Name) and field 8 takes column 1 (Stock), so "many" in the second
    // record fails the number check.
    fields[0].Column = 0;
    fields[8].Column = 1;
    ImportRun imports;
    Msgs().Expect("Error occured when importing record 2\r\n"
                  "Number in Stock: \"many\" is not a number.",
                  vbOK);
    EXPECT_FALSE(imports.Write("items.csv", preview->Table(), fields));
    EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
    // No item is left and no transaction is left open, so the first record's write was rolled back
    // too.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM item").toLong(), 0);
    EXPECT_FALSE(DbConnection().InTransaction());

    // Mended, the same file and mapping import.
    ASSERT_TRUE(Preview(WriteFile("Name,Stock\r\nNail,5\r\nScrew,6\r\n")));
    EXPECT_TRUE(imports.Write("items.csv", preview->Table(), fields));
    EXPECT_FALSE(DbConnection().InTransaction());
    EXPECT_EQ(Rows("SELECT Name, NoInStock FROM item ORDER BY id"),
              (QList<QStringList>{{"Nail", "5"}, {"Screw", "6"}}));
}

TEST_F(ImportPreviewPage, ARunImportsAFileOnceAndAgainOnlyWhenTheUserSaysSo) {
    preview->Start({});
    ASSERT_TRUE(Preview(WriteFile("Name,Code\r\nNail,N1\r\n")));
    // Copies of two tables with the same columns and different rows, used below as the unchanged
    // and the changed file.
    const CsvTable nail = preview->Table();
    ASSERT_TRUE(Preview(WriteFile("Name,Code\r\nScrew,S1\r\n")));
    const CsvTable screw = preview->Table();
    // Two mappings of field 0: one to the Name column, one to the Code column.
    QList<ImportField> byName = fields;
    byName[0].Column = 0;
    QList<ImportField> byCode = fields;
    byCode[0].Column = 1;
    ImportRun imports;
    const QString again = "This file has been imported already. Importing it again adds its "
                          "rows a second time. Import it again?";
    // Each step calls `Write` with a file name, table and mapping. The same three as an import
    // already done write nothing and ask nothing. A new mapping or changed rows under that name
    // ask first. A new name imports without asking.
    const struct {
        const char* name;
        QString file;
        const CsvTable* table;
        const QList<ImportField>* mapping;
        int answer; // to the question; 0: no question
        bool imported;
        QStringList items;
    } steps[] = {
        {"first", "a.csv", &nail, &byName, 0, true, {"Nail"}},
        {"the same again: nothing, unasked", "a.csv", &nail, &byName, 0, true, {"Nail"}},
        {"another mapping, No", "a.csv", &nail, &byCode, vbNo, false, {"Nail"}},
        {"another mapping, Yes", "a.csv", &nail, &byCode, vbYes, true, {"Nail", "N1"}},
        {"either mapping once more", "a.csv", &nail, &byName, 0, true, {"Nail", "N1"}},
        {"the file changed, Yes", "a.csv", &screw, &byName, vbYes, true, {"Nail", "N1", "Screw"}},
        {"another file", "b.csv", &screw, &byName, 0, true, {"Nail", "N1", "Screw", "Screw"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const qsizetype shown = Msgs().Log().size();
        if (step.answer != 0)
            Msgs().Expect(again, step.answer);
        EXPECT_EQ(imports.Write(step.file, *step.table, *step.mapping), step.imported);
        // Exactly one new message when a question is expected, and none otherwise.
        ASSERT_EQ(Msgs().Log().size(), shown + (step.answer != 0 ? 1 : 0));
        if (step.answer != 0) {
            EXPECT_EQ(Msgs().Log().last().buttons, vbYesNo);
            EXPECT_EQ(Msgs().Log().last().icon, vbQuestion);
            EXPECT_EQ(Msgs().Log().last().defaultAnswer, vbNo);
        }
        // Items in id order, so each step's list shows both what was added and in which order.
        QStringList items;
        for (const QStringList& row : Rows("SELECT Name FROM item ORDER BY id"))
            items << row[0];
        EXPECT_EQ(items, step.items);
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

TEST_F(ImportPreviewPage, AFileWithoutRowsImportsNothingAndSaysSo) {
    preview->Start({});
    fields[0].Column = 0;
    ImportRun imports;
    // A title line with CR LF, one without, and one followed by a blank line and a line holding
    // only a comma all count as a file with no rows.
    for (const QByteArray& bytes : {QByteArray("Name,Code\r\n"), QByteArray("Name,Code"),
                                    QByteArray("Name,Code\r\n\r\n,\r\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        ASSERT_TRUE(Preview(WriteFile(bytes)));
        const qsizetype shown = Msgs().Log().size();
        Msgs().Expect("The file holds no rows to import.", vbOK);
        // `Write` returns false and shows one exclamation box for each of these files, and the
        // final count shows that nothing was written.
        EXPECT_FALSE(imports.Write("empty.csv", preview->Table(), fields));
        ASSERT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_EQ(Msgs().Log().last().icon, vbExclamation);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM item").toLong(), 0);
}

} // namespace
