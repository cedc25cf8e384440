#pragma once

#include "exchange/CsvReader.h"
#include "exchange/ItemImport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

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
    ImportPreview(FlexGrid& grid, QLabel& rowsLabel, QWidget& nextButton, QWidget& window);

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

    FlexGrid& m_grid;
    QLabel& m_rowsLabel;
    QWidget& m_next;
    QWidget& m_window;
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
// std::runtime_error with the reason when it cannot be read; an empty file
// gives an empty text.
QString ReadCsvFile(const QString& fileName);

// The import the preview page writes when it is left with Next. It stays
// uncommitted until the wizard is finished: Back to the preview page or
// Cancel roll it back, so going Back and Next again imports once, and a
// cancelled wizard writes nothing.
class PendingImport {
public:
    PendingImport();
    ~PendingImport(); // rolls back what was not committed
    PendingImport(const PendingImport&) = delete;
    PendingImport& operator=(const PendingImport&) = delete;

    // The page's DoImport: rolls back any earlier import, then writes the
    // table with the hourglass showing. When a row fails, shows "Error
    // occured when importing record n" with the reason and leaves nothing
    // written. Returns whether the import was written.
    bool Write(const CsvTable& table, const QList<ImportField>& fields);
    bool Written() const { return m_transaction != nullptr; }
    // Makes the written import last; true when there was nothing to commit.
    // A failure is reported and leaves nothing written.
    bool Commit();
    void Discard();

private:
    std::unique_ptr<DbTransaction> m_transaction;
};
