#include "ImportPreview.h"

#include "platform/core/Database.h"
#include "platform/core/Variant.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/HourglassCursor.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/modMain.h"

#include <QFile>
#include <QLabel>
#include <stdexcept>

namespace {

const QString kPreviewFailed = QStringLiteral("Unable to to import CSV file.");
// Column widths are 16-bit twips.
constexpr int kWidestColumn = 32767;

} // namespace

ImportPreview::ImportPreview(FlexGrid& grid, QLabel& rowsLabel, QWidget& nextButton,
                             QWidget& window)
    : m_grid(grid)
    , m_rowsLabel(rowsLabel)
    , m_next(nextButton)
    , m_window(window) {
    Timer1.setInterval(200);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        if (m_firstPreview)
            m_firstPreview();
    });
}

void ImportPreview::Start(std::function<void()> firstPreview) {
    m_firstPreview = std::move(firstPreview);
    m_ready = true;
    m_next.setEnabled(false);
    Timer1.start();
}

QString ReadCsvFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    return DecodeCsvBytes(bytes);
}

void FillMappingCombo(VbComboBox& combo, const QStringList& titles, qint16 column) {
    combo.Clear();
    combo.AddItem(QStringLiteral("(ignore)"));
    combo.setItemData(combo.NewIndex(), -1);
    for (qsizetype c = 0; c < titles.size(); ++c) {
        combo.AddItem(titles[c]);
        combo.setItemData(combo.NewIndex(), c);
    }
    combo.setListIndex(-1);
    SelectComboByItemData(combo, column);
}

bool ImportPreview::DoImportPreview(const QString& fileName, const CsvOptions& options,
                                    const QList<ImportField>& fields,
                                    const QList<VbComboBox*>& combos) {
    if (!m_ready || m_running)
        return false;
    m_running = true;
    m_next.setEnabled(false);
    bool done = false;
    {
        HourglassCursor hourglass;
        RedrawOff redrawOff(m_grid);
        try {
            const QString text = ReadCsvFile(fileName);
            if (text.isEmpty())
                throw std::runtime_error(std::string());
            m_table = ParseCsv(text, options);
            m_hasTable = true;
            ShowTable();
            for (qsizetype k = 0; k < combos.size() && k < fields.size(); ++k)
                FillMappingCombo(*combos[k], m_table.titles, fields[k].Column);
            done = true;
        } catch (const std::exception& e) {
            // Nothing half-read stays to be imported.
            m_table = CsvTable();
            m_hasTable = false;
            m_grid.setRows(1);
            m_grid.setCols(1);
            m_grid.setTextMatrix(0, 0, QString());
            m_grid.setVisible(false);
            m_failure = QString::fromUtf8(e.what());
        }
    }
    if (done) {
        m_grid.setVisible(true);
        m_next.setEnabled(true);
    } else {
        MsgBox(kPreviewFailed + QStringLiteral("\r\n") + m_failure, vbOKOnly + vbCritical);
    }
    m_running = false;
    return done;
}

void ImportPreview::ShowTable() {
    const int columns = m_table.columnCount();
    const int rows = m_table.rowCount();
    m_grid.setRows(1);
    m_grid.setCols(columns);
    m_grid.setRows(rows + 1);
    for (int c = 0; c < columns; ++c) {
        m_grid.setColAlignment(c, flexAlignLeftCenter);
        m_grid.setTextMatrix(0, c, m_table.titles[c]);
    }
    for (int r = 0; r < rows; ++r) {
        const QStringList& fields = m_table.rows[size_t(r)];
        for (qsizetype c = 0; c < fields.size(); ++c)
            m_grid.setTextMatrix(r + 1, int(c), fields[c]);
    }
    m_rowsLabel.setText(QStringLiteral("%1 records.").arg(rows + 1));
    m_grid.setCol(0);
    m_grid.setColSel(columns - 1);
    for (int c = 0; c < columns; ++c) {
        try {
            AutoFitGridColumn(qint16(c), m_grid, m_window);
        } catch (const TypeMismatch&) {
            // A cell too wide for a column's 16-bit width gets the widest column there is.
            m_grid.setColWidth(c, kWidestColumn);
        }
    }
}

PendingImport::PendingImport() = default;

PendingImport::~PendingImport() {
    Discard();
}

bool PendingImport::Write(const CsvTable& table, const QList<ImportField>& fields) {
    Discard();
    ImportOutcome outcome;
    {
        HourglassCursor hourglass;
        outcome = ImportItemsUncommitted(table, fields, m_transaction);
    }
    if (!outcome.ok)
        MsgBox(ImportFailureMessage(outcome), vbOKOnly + vbCritical);
    return outcome.ok;
}

bool PendingImport::Commit() {
    if (!m_transaction)
        return true;
    std::unique_ptr<DbTransaction> transaction = std::move(m_transaction);
    try {
        transaction->Commit();
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Unable to save the imported items: ") + QString::fromUtf8(e.what()),
               vbOKOnly + vbCritical);
        return false;
    }
    return true;
}

void PendingImport::Discard() {
    // DbTransaction rolls back what it has not committed as it goes.
    m_transaction.reset();
}
