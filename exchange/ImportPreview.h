#pragma once

#include "exchange/core/CsvReader.h"
#include "exchange/core/ItemImport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class FlexGrid;
class QLabel;
class QWidget;
class VbComboBox;

// The import wizard's preview of a CSV file: fills the page's grid from the
// parsed file, names its columns, refills the mapping combos and enables
// Next only when the whole file was read. The file is read and parsed in one
// go without letting window events run, so no click can start a second
// preview, go Back or Cancel (and free the grid) while the grid fills; a
// large file shows the hourglass instead. The page's controls stay the
// page's; this object only works on them.
class ImportPreview : public QObject {
    Q_OBJECT
public:
    ImportPreview(FlexGrid& grid, QLabel& rowsLabel, QWidget& nextButton);

    // The page's one timer: 200 ms after Start, once, it runs `firstPreview`
    // (the page calls DoImportPreview with its current choices from there).
    QTimer Timer1;

    // Marks the page loaded (previews do nothing before), keeps Next
    // disabled until a preview has finished, and arms Timer1.
    void Start(std::function<void()> firstPreview);
    bool Ready() const { return m_ready; }

    // Reads `fileName` with `options` into the grid and refills `combos`
    // (one per import field, selecting each field's Column). Returns whether
    // the file was read; on failure shows "Unable to to import CSV file."
    // with the reason, leaves the grid empty and hidden and Next disabled.
    bool DoImportPreview(const QString& fileName, const CsvOptions& options,
                         const QList<ImportField>& fields, const QList<VbComboBox*>& combos);

    // The table the grid shows: the import's input.
    const CsvTable& Table() const { return m_table; }
    bool HasTable() const { return m_hasTable; }

private:
    void ShowTable();
    void FitColumns();

    FlexGrid& m_grid;
    QLabel& m_rowsLabel;
    QWidget& m_next;
    CsvTable m_table;
    bool m_hasTable = false;
    bool m_ready = false;
    bool m_running = false;
    QString m_failure;
    std::function<void()> m_firstPreview;
};

// Refills one mapping combo: "(ignore)" with item data -1, then every column
// title with its index as item data; selects the entry of `column` (none
// when the table has no such column).
void FillMappingCombo(VbComboBox& combo, const QStringList& titles, qint16 column);

// Reads a whole CSV file as text (see DecodeCsvBytes). Throws
// std::runtime_error with the reason when it cannot be read or is no text (it
// holds NUL characters); an empty file gives an empty text.
QString ReadCsvFile(const QString& fileName);

// The imports of one run of the wizard. The preview page's Next imports its
// table at once, all rows or none, so Cancel on the last page keeps it and
// another connection sees it. Back from the last page and Next again with
// the same file, table and mapping imports nothing more and asks nothing (the
// rows are in already); the same file read or mapped otherwise is imported
// again only when the user says so; another file is imported.
class ImportRun {
public:
    // The page's DoImport. A table without rows imports nothing: "The file
    // holds no rows to import." Imports `table` with the hourglass showing
    // unless this run imported the same file, table and mapping already;
    // asks first (No the default) when it imported the file otherwise. When a
    // row fails, shows "Error occured when importing record n" with the
    // reason and writes nothing. Returns whether the rows are imported.
    bool Write(const QString& fileName, const CsvTable& table, const QList<ImportField>& fields);

private:
    struct Done {
        QString fileName;
        CsvTable table;
        QList<qint16> columns;
        bool operator==(const Done&) const = default;
    };
    // One name for a file however its path was typed.
    static QString SameFile(const QString& fileName);
    QList<Done> m_done;
};
