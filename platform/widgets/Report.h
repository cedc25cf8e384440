#pragma once

#include "platform/core/Variant.h"

#include <QByteArrayView>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <memory>
#include <vector>

// A small banded report engine: a designed layout (sections of positioned
// controls) filled from rows. Positions and sizes are in twips.

enum class ReportControlKind { Label, TextBox, Image, Line, Shape };

struct ReportControl {
    // Positions in twips, relative to the section.
    QString name;
    ReportControlKind kind = ReportControlKind::Label;
    int left = 0, top = 0, width = 0, height = 240;
    QString caption;    // labels
    QString dataMember; // text boxes: "" = the parent/main row, else a child command name
    QString dataField;  // text boxes: the field shown
    QString format;     // text boxes: Format() pattern; "" = value as it comes (CStr)
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = true;
    QImage picture;       // images
    bool canGrow = false; // text that wraps and grows the section
    // Text boxes: the text is never cut at the box but runs out of it on the
    // side away from its alignment, as a label's does. A number's text always
    // does; this keeps a number held as text (an invoice number) whole too.
    bool keepWhole = false;
    // Labels: the caption is a value the user named (a customer's name), not
    // a designed caption, so it is fitted to its box as a text box's text is.
    bool fitToBox = false;
    // Lines and shapes: the pen, in twips (0 = the thinnest line the device draws).
    int borderWidth = 0;
    // Properties never set on `font` (family, size, weight, ...) come from the
    // report font; with ownFont the control's font is taken whole.
    bool ownFont = false;

    // Sets the font and marks it as the control's own.
    void SetFont(const QFont& f) {
        font = f;
        ownFont = true;
    }
};

enum class ReportSectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};

struct ReportSection {
    QString name;
    ReportSectionKind kind = ReportSectionKind::Detail;
    int height = 0;
    bool visible = true;
    QList<ReportControl> controls;

    // Throws std::out_of_range when no control has that name (any letter case).
    ReportControl& Control(const QString& name);
    const ReportControl& Control(const QString& name) const;
    // nullptr when missing.
    ReportControl* FindControl(const QString& name);
    const ReportControl* FindControl(const QString& name) const;
};

// A designed report: drepInvoice etc. build one of these.
class ReportLayout {
public:
    QString name, caption; // caption = preview window title
    int reportWidth = 0, leftMargin = 1440, rightMargin = 1440, topMargin = 1440,
        bottomMargin = 1440;
    QFont font; // report font (Arial 8.25)
    QList<ReportSection> sections;
    // The command the report is bound to: a text box naming it reads the
    // parent/main row, like one with no data member.
    QString dataMember;

    ReportLayout();

    // Both throw std::out_of_range when missing (names in any letter case).
    ReportSection& Section(const QString& name);
    const ReportSection& Section(const QString& name) const;
    // Searched in every section.
    ReportControl& Control(const QString& name);
    const ReportControl& Control(const QString& name) const;
    // nullptr when missing.
    ReportSection* FindSection(const QString& name);
    ReportControl* FindControl(const QString& name);

    // Appends a section and returns it, for building layouts in code.
    ReportSection& AddSection(const QString& name, ReportSectionKind kind, int height);
};

// The names of a row's fields, in their order: shared by all the rows a
// command reads, so that a row holds its values alone.
class ReportFieldNames {
public:
    explicit ReportFieldNames(const QStringList& names = {});

    const QStringList& Names() const { return m_names; }
    // The position of `name`, the same spelling first, then without regard
    // to case; -1 when there is none.
    int IndexOf(const QString& name) const;

private:
    QStringList m_names;
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
};

// The rows a command read, held once in a compact form: each value in a cell
// of a few bytes, the texts one after another in one buffer, so that a row
// costs little more than its values. Filled while the rows are read, then
// shared by the rows (ReportRow) over it.
class ReportRowTable {
public:
    explicit ReportRowTable(std::shared_ptr<const ReportFieldNames> names);

    const std::shared_ptr<const ReportFieldNames>& Names() const { return m_names; }
    int FieldCount() const { return int(m_names->Names().size()); }
    // Appends the next value: the rows' values one after another, a row's
    // fields in the order of the names.
    void Append(const Variant& value);
    // Appends a text given in UTF-8, as Append(QString::fromUtf8(utf8))
    // does, a text of ASCII only without a QString.
    void AppendUtf8Text(QByteArrayView utf8);
    // Gives back the room kept for values still to come.
    void Squeeze();
    int RowCount() const;
    // The value as it was appended.
    Variant Value(int row, int field) const;

private:
    // Twelve bytes: a number's 64 bits, or a text's start in m_texts; what
    // the cell holds in the top byte of `tag`, a text's length below it.
    struct Cell {
        std::uint32_t low = 0, high = 0;
        std::uint32_t tag = 0;
    };
    std::shared_ptr<const ReportFieldNames> m_names;
    std::vector<Cell> m_cells;
    // Texts of Latin-1 letters one byte each, others in UTF-16.
    std::vector<char> m_texts;
    QList<Variant> m_others; // dates, and texts too long for a cell
};

// One row of a command; field names are matched without regard to case.
class ReportRow {
public:
    ReportRow() = default;
    // A row of `values` named by `names`, one value to each name.
    ReportRow(std::shared_ptr<const ReportFieldNames> names, QList<Variant> values);
    // Row `index` of `table`.
    ReportRow(std::shared_ptr<const ReportRowTable> table, int index);

    // Empty Variant when the row has no such field.
    Variant Field(const QString& name) const;
    bool Has(const QString& name) const;
    // Replaces the field's value, or adds the field to this row alone.
    void Set(const QString& name, const Variant& value);
    int FieldCount() const { return m_table ? m_table->FieldCount() : int(m_values.size()); }

private:
    const ReportFieldNames* Names() const;

    // A row of a table names its fields through the table.
    std::shared_ptr<const ReportFieldNames> m_names;
    QList<Variant> m_values;
    // Or the row's values in a table.
    std::shared_ptr<const ReportRowTable> m_table;
    int m_index = 0;
};

struct ReportGroup {
    ReportRow parent;
    QList<ReportRow> children;
};

struct ReportData {
    bool hierarchical = false;
    QList<ReportGroup> groups; // hierarchical: one group per parent row
    QList<ReportRow> rows;     // flat: the rows
};

// The fields a layout's text boxes read (hidden ones too), as they name them:
// of the rows of the report's own command (a shaped command's parent rows)
// and of its child rows. Rows of a flat command are read for both lists.
// Rows laid out under the layout need hold no other field.
struct ReportFieldsRead {
    QStringList own;
    QStringList child;
};
