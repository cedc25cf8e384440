#include "ImportPreview.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/HourglassCursor.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/modMain.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kPreviewFailed = QStringLiteral("Unable to to import CSV file.");
const QString kNoRows = QStringLiteral("The file holds no rows to import.");
const QString kImportAgain =
    QStringLiteral("This file has been imported already. Importing it again adds its rows a "
                   "second time. Import it again?");
// Column widths are 16-bit twips.
constexpr int kWidestColumn = 32767;
// The mapping keeps a column's index in 16 bits.
constexpr int kMostColumns = 32767;
// A cell or title longer than this is shown cut, with "..."; no column is
// wide enough to show more of it, and measuring and drawing a text of
// megabytes would freeze the page. The import takes the whole value.
constexpr qsizetype kShownCharacters = 1000;

QString Shown(const QString& text) {
    if (text.size() <= kShownCharacters)
        return text;
    qsizetype keep = kShownCharacters;
    if (text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep) + QStringLiteral("...");
}

// How wide a column must be to draw `text` whole in a data cell, in pixels:
// the text as the grid's font sets it, the style's margins and the grid line.
int CellPixels(const FlexGrid& grid, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.widget = &grid;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Drawn as the item delegate draws a line break.
    option.text = QString(text).replace(u'\n', QChar::LineSeparator);
    const QSize size =
        grid.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &grid);
    return size.width() + (grid.showGrid() ? 1 : 0);
}

} // namespace

ImportPreview::ImportPreview(FlexGrid& grid, QLabel& rowsLabel, QWidget& nextButton)
    : m_grid(grid)
    , m_rowsLabel(rowsLabel)
    , m_next(nextButton) {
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
    QString text = DecodeCsvBytes(bytes);
    // NUL characters are in no spreadsheet's text; such a file is something else.
    if (text.contains(QChar(u'\0')))
        throw std::runtime_error("The file is not a text file.");
    return text;
}

void FillMappingCombo(VbComboBox& combo, const QStringList& titles, qint16 column) {
    combo.Clear();
    combo.AddItem(QStringLiteral("(ignore)"));
    combo.setItemData(combo.NewIndex(), -1);
    for (qsizetype c = 0; c < titles.size(); ++c) {
        combo.AddItem(Shown(titles[c]));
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
            if (m_table.columnCount() > kMostColumns)
                throw std::runtime_error("The file has more than 32,767 columns.");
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
        // Measured once the grid shows the table (its titles with it).
        FitColumns();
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
        m_grid.setTextMatrix(0, c, Shown(m_table.titles[c]));
    }
    for (int r = 0; r < rows; ++r) {
        const QStringList& fields = m_table.rows[size_t(r)];
        for (qsizetype c = 0; c < fields.size(); ++c)
            m_grid.setTextMatrix(r + 1, int(c), Shown(fields[c]));
    }
    m_rowsLabel.setText(QStringLiteral("%1 records.").arg(rows + 1));
    m_grid.setCol(0);
    m_grid.setColSel(columns - 1);
}

// Each column as wide as its widest cell or its title needs to be drawn
// whole, up to the widest column there is.
void ImportPreview::FitColumns() {
    m_grid.ensurePolished();
    const QFontMetricsF metrics(m_grid.font());
    const int rows = m_grid.Rows();
    for (int c = 0; c < m_grid.Cols(); ++c) {
        QString widest;
        qreal widestAdvance = -1;
        for (int row = 1; row < rows; ++row) {
            const QString text = m_grid.TextMatrix(row, c);
            // A cell of several lines is as wide as its widest line.
            const QStringList lines = text.contains(u'\n') ? text.split(u'\n') : QStringList(text);
            for (const QString& line : lines) {
                const qreal advance = metrics.horizontalAdvance(line);
                if (advance > widestAdvance) {
                    widestAdvance = advance;
                    widest = text;
                }
            }
        }
        int pixels = m_grid.horizontalHeader()->sectionSizeHint(c);
        if (widestAdvance >= 0)
            pixels = std::max(pixels, CellPixels(m_grid, widest));
        m_grid.setColWidth(c, std::min<qint64>(qint64(pixels) * TwipsPerPixel, kWidestColumn));
    }
}

QString ImportRun::SameFile(const QString& fileName) {
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    return canonical.isEmpty() ? fileName : canonical;
}

bool ImportRun::Write(const QString& fileName, const CsvTable& table,
                      const QList<ImportField>& fields) {
    if (table.rowCount() == 0) {
        MsgBox(kNoRows, vbOKOnly + vbExclamation);
        return false;
    }
    Done import{SameFile(fileName), table, {}};
    for (const ImportField& field : fields)
        import.columns << field.Column;
    if (m_done.contains(import))
        return true;
    // Read another way or mapped otherwise, the file's rows would come in again.
    const bool importedAlready = std::any_of(m_done.cbegin(), m_done.cend(), [&](const Done& done) {
        return done.fileName == import.fileName;
    });
    if (importedAlready && MsgBox(kImportAgain, vbYesNo + vbQuestion + vbDefaultButton2) != vbYes)
        return false;
    ImportOutcome outcome;
    {
        HourglassCursor hourglass;
        outcome = ImportItems(table, fields);
    }
    if (!outcome.ok) {
        MsgBox(ImportFailureMessage(outcome), vbOKOnly + vbCritical);
        return false;
    }
    m_done << std::move(import);
    return true;
}
