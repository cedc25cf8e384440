#include "MainDataEnvironment.h"

#include "platform/core/AppInfo.h"
#include "platform/core/JetSql.h"
#include "platform/core/Settings.h"
#include "platform/widgets/ReportPreview.h"

#include <QRegularExpression>
#include <QSet>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

const QString kParameterMissing =
    QStringLiteral("No value given for one or more required parameters.");

// Parameters are declared as text; the callers assign ids, which go to the
// database as whole numbers so that they compare with the id columns as numbers.
Variant BindValue(const ReportParameter& parameter, const QString& sql) {
    const Variant& v = parameter.Value;
    switch (v.type()) {
    case Variant::Type::Empty:
        throw DbError(SQLITE_ERROR, kParameterMissing, sql);
    case Variant::Type::Null:
    case Variant::Type::Date:
        return v;
    case Variant::Type::Double: {
        const double d = v.rawDouble();
        if (d != double(qint64(d)))
            return v;
        return Variant(qint64(d));
    }
    case Variant::Type::String: {
        bool ok = false;
        const qint64 n = v.rawString().trimmed().toLongLong(&ok);
        return ok ? Variant(n) : v;
    }
    default:
        return Variant(qint64(v.toLong()));
    }
}

// Replaces every parameter name standing as a word in the text (outside
// quoted texts and bracketed or qualified names) with "?" and gives the
// values in the order they occur.
QString BindParameters(const QString& text, const QList<ReportParameter>& parameters,
                       QList<Variant>* values) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto isWordStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype end = text.indexOf(close, i + 1);
            end = end < 0 ? n : end + 1;
            out += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype end = i + 1;
            while (end < n && isWordChar(text[end]))
                ++end;
            const QStringView word = QStringView(text).mid(i, end - i);
            const bool qualified = i > 0 && text[i - 1] == u'.';
            const ReportParameter* match = nullptr;
            if (!qualified)
                for (const ReportParameter& p : parameters)
                    if (word.compare(p.Name, Qt::CaseInsensitive) == 0)
                        match = &p;
            if (match) {
                values->append(BindValue(*match, text));
                out += u'?';
            } else {
                out += word;
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The table's name as the query spells it ("Invoice" for the table invoice).
QString SpelledTable(const QString& sql, const QString& table) {
    const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(table) +
                                      QStringLiteral("\\b"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = word.match(sql);
    return m.hasMatch() ? m.captured(0) : table;
}

// The field names of a query's rows: a column name that columns of more than
// one table share is given with its table ("Invoice.ID"); all others keep
// their plain name. A name repeated from the same table is read from its
// first column. An empty entry marks a column that is left out.
QStringList FieldKeys(Connection& connection, const QString& sql) {
    const QByteArray text = TranslateJetSql(sql).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(connection.Handle(), text.constData(), int(text.size()), &stmt,
                           nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(connection.Handle()));
        sqlite3_finalize(stmt);
        throw DbError(SQLITE_ERROR, message, sql);
    }
    const int count = sqlite3_column_count(stmt);
    QStringList names, tables;
    for (int c = 0; c < count; ++c) {
        names << QString::fromUtf8(sqlite3_column_name(stmt, c));
        tables << QString::fromUtf8(sqlite3_column_table_name(stmt, c));
    }
    sqlite3_finalize(stmt);

    QHash<QString, QSet<QString>> tablesOfName;
    for (int c = 0; c < count; ++c)
        tablesOfName[names[c].toLower()].insert(tables[c].toLower());

    QStringList keys;
    QSet<QString> taken;
    for (int c = 0; c < count; ++c) {
        QString key = names[c];
        if (tablesOfName.value(names[c].toLower()).size() > 1 && !tables[c].isEmpty())
            key = SpelledTable(sql, tables[c]) + u'.' + names[c];
        if (taken.contains(key.toLower())) {
            keys << QString();
            continue;
        }
        taken.insert(key.toLower());
        keys << key;
    }
    return keys;
}

// Field names as the rows match them, without regard to case.
using FoldedNames = QSet<QString>;

FoldedNames Folded(const QStringList& names) {
    FoldedNames folded;
    for (const QString& name : names)
        folded.insert(name.toCaseFolded());
    return folded;
}

// The rows read straight from the statement, each holding its values under
// names all the rows share: the fields `wanted` names, or every field.
QList<ReportRow> ReadRows(Connection& connection, const QString& sql, const QList<Variant>& values,
                          const FoldedNames* wanted = nullptr) {
    const QStringList keys = FieldKeys(connection, sql);
    DbReader reader = connection.OpenReader(sql, values);
    QStringList names;
    std::vector<int> columns;
    for (int c = 0; c < keys.size() && c < reader.FieldCount(); ++c)
        if (!keys[c].isEmpty() && (!wanted || wanted->contains(keys[c].toCaseFolded()))) {
            names << keys[c];
            columns.push_back(c);
        }
    // The rows' values are held once, in one table the rows share.
    auto table = std::make_shared<ReportRowTable>(std::make_shared<const ReportFieldNames>(names));
    // Texts go in from the statement's bytes, without a QString each.
    while (reader.Read())
        for (const int c : columns) {
            if (const std::optional<QByteArrayView> text = reader.FieldUtf8(c))
                table->AppendUtf8Text(*text);
            else
                table->Append(reader.Fields(c));
        }
    table->Squeeze();
    const std::shared_ptr<const ReportRowTable> shared = std::move(table);
    QList<ReportRow> rows;
    rows.reserve(shared->RowCount());
    for (int row = 0; row < shared->RowCount(); ++row)
        rows.append(ReportRow(shared, row));
    return rows;
}

// The parts of a shaped command text.
struct Shape {
    QString parentSql;
    QString childSql;
    QString childName;
    QString parentField; // RELATE parentField TO childField
    QString childField;
    struct Sum {
        QString field;
        QString name;
    };
    QList<Sum> sums;
};

bool IsShape(const QString& text) {
    return text.trimmed().startsWith(QStringLiteral("SHAPE"), Qt::CaseInsensitive);
}

Shape ParseShape(const QString& text) {
    static const QRegularExpression shape(
        QStringLiteral("^\\s*SHAPE\\s*\\{([^}]*)\\}\\s*AS\\s+\\w+\\s+APPEND\\s*\\(\\s*\\{([^}]*)\\}"
                       "\\s*AS\\s+(\\w+)\\s+RELATE\\s+'([^']*)'\\s+TO\\s+'([^']*)'\\s*\\)\\s*AS\\s+"
                       "(\\w+)(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression sum(
        QStringLiteral(
            "\\G\\s*,\\s*SUM\\s*\\(\\s*(\\w+)\\s*\\.\\s*'([^']*)'\\s*\\)\\s*AS\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(text);
    auto notUnderstood = [&] {
        return DbError(SQLITE_ERROR, QStringLiteral("The shape command is not understood."), text);
    };
    if (!m.hasMatch())
        throw notUnderstood();
    Shape s;
    s.parentSql = m.captured(1).trimmed();
    s.childSql = m.captured(2).trimmed();
    s.childName = m.captured(6);
    s.parentField = m.captured(4);
    s.childField = m.captured(5);
    const QString rest = m.captured(7);
    qsizetype pos = 0;
    for (;;) {
        const QRegularExpressionMatch a = sum.match(rest, pos);
        if (!a.hasMatch())
            break;
        if (a.captured(1).compare(s.childName, Qt::CaseInsensitive) != 0)
            throw notUnderstood();
        s.sums.append({a.captured(2), a.captured(3)});
        pos = a.capturedEnd(0);
    }
    if (!QStringView(rest).mid(pos).trimmed().isEmpty())
        throw notUnderstood();
    return s;
}

// A sum over the child rows, as a SQL SUM adds: missing values are skipped,
// the type is the widest met (whole number, money, floating point). No rows
// add up to 0.
Variant SumField(const QList<ReportRow>& rows, const QString& field) {
    qint64 whole = 0;
    ::Currency money;
    double real = 0;
    bool anyMoney = false, anyReal = false;
    for (const ReportRow& row : rows) {
        const Variant v = row.Field(field);
        switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null:
            break;
        case Variant::Type::Double:
            real += v.rawDouble();
            anyReal = true;
            break;
        case Variant::Type::Currency:
            money += v.rawCurrency();
            anyMoney = true;
            break;
        case Variant::Type::String:
            real += v.toDouble();
            anyReal = true;
            break;
        default:
            whole += v.toLong();
            break;
        }
    }
    if (anyReal)
        return Variant(real + money.toDouble() + double(whole));
    if (anyMoney)
        return Variant(money + ::Currency::fromWhole(whole));
    return Variant(whole);
}

QString QuotedName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch() ? name : u'[' + name + u']';
}

std::unique_ptr<DataEnvironment>& Instance() {
    static std::unique_ptr<DataEnvironment> instance;
    return instance;
}

} // namespace

ReportCommand::ReportCommand(const QString& name, const QString& text,
                             const QStringList& parameterNames)
    : CommandText(text)
    , m_name(name) {
    for (const QString& p : parameterNames)
        m_parameters.append({p, Variant()});
}

ReportParameter& ReportCommand::Parameters(const QString& name) {
    for (ReportParameter& p : m_parameters)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw std::out_of_range(
        QStringLiteral("Command %1 has no parameter %2").arg(m_name, name).toStdString());
}

ReportData ReportCommand::Execute(Connection& connection, const ReportFieldsRead* fields) const {
    ReportData data;
    if (!IsShape(CommandText)) {
        QList<Variant> values;
        const QString sql = BindParameters(CommandText, m_parameters, &values);
        // A flat command's rows serve the report's own fields and its child ones alike.
        const std::optional<FoldedNames> wanted =
            fields ? std::optional(Folded(fields->own + fields->child)) : std::nullopt;
        data.rows = ReadRows(connection, sql, values, wanted ? &*wanted : nullptr);
        return data;
    }

    const Shape shape = ParseShape(CommandText);
    data.hierarchical = true;
    // The shape itself reads the related field of the parents and the summed
    // fields of the children.
    std::optional<FoldedNames> parentWanted, childWanted;
    if (fields) {
        parentWanted = Folded(fields->own + QStringList{shape.parentField});
        QStringList childFields = fields->child;
        for (const Shape::Sum& sum : shape.sums)
            childFields << sum.field;
        childWanted = Folded(childFields);
    }
    QList<Variant> parentValues;
    const QString parentSql = BindParameters(shape.parentSql, m_parameters, &parentValues);
    const QList<ReportRow> parents =
        ReadRows(connection, parentSql, parentValues, parentWanted ? &*parentWanted : nullptr);

    // The child command carries no restriction of its own: the relation keeps
    // the rows of each parent, here as a bound condition on the child's rows.
    QList<Variant> childValues;
    const QString childSql = BindParameters(shape.childSql, m_parameters, &childValues);
    const QString relatedSql = QStringLiteral("SELECT * FROM (") + childSql +
                               QStringLiteral(") WHERE ") + QuotedName(shape.childField) +
                               QStringLiteral(" = ?");
    for (const ReportRow& parent : parents) {
        if (!parent.Has(shape.parentField))
            throw DbError(
                SQLITE_ERROR,
                QStringLiteral("The parent rows have no field %1.").arg(shape.parentField),
                CommandText);
        ReportGroup group;
        group.parent = parent;
        QList<Variant> values = childValues;
        values.append(parent.Field(shape.parentField));
        group.children =
            ReadRows(connection, relatedSql, values, childWanted ? &*childWanted : nullptr);
        for (const Shape::Sum& sum : shape.sums)
            group.parent.Set(sum.name, SumField(group.children, sum.field));
        data.groups.append(group);
    }
    return data;
}

ReportRecordset::ReportRecordset(DataEnvironment& environment, ReportCommand& command)
    : m_environment(environment)
    , m_command(command) {}

void ReportRecordset::read(std::optional<ReportFieldsRead> fields) {
    m_environment.OpenConnection();
    // The rows held are let go first: the new ones then take the memory they
    // leave, where beside them each read would take (and fault in) as much
    // memory afresh. A read that fails leaves the recordset closed.
    Close();
    m_data = m_command.Execute(m_environment.MainConn, fields ? &*fields : nullptr);
    m_fields = std::move(fields);
    m_open = true;
}

void ReportRecordset::Open() {
    read(std::nullopt);
}

void ReportRecordset::Requery() {
    read(m_open ? m_fields : std::nullopt);
}

void ReportRecordset::Close() {
    m_open = false;
    m_data = ReportData();
    m_fields.reset();
}

const ReportData& ReportRecordset::Data() {
    if (!m_open || m_fields)
        Open();
    return m_data;
}

const ReportData& ReportRecordset::Data(const ReportFieldsRead& fields) {
    const bool held =
        m_open && (!m_fields || (Folded(m_fields->own).contains(Folded(fields.own)) &&
                                 Folded(m_fields->child).contains(Folded(fields.child))));
    if (!held)
        read(fields);
    return m_data;
}

DataEnvironment::DataEnvironment()
    : repReorder(QStringLiteral("repReorder"),
                 QStringLiteral("SELECT item.number, * FROM item, vendor WHERE item.vendorid = "
                                "vendor.id AND item.noinstock < item.reorderlevel"),
                 {})
    , repStockLevel(QStringLiteral("repStockLevel"),
                    QStringLiteral("SELECT * FROM item, vendor WHERE item.vendorid = vendor.id "
                                   "ORDER BY item.name COLLATE LOCALE"),
                    {})
    , repInvoice(
          QStringLiteral("repInvoice"),
          QStringLiteral(
              " SHAPE {SELECT Customer.*, Invoice.* FROM Customer, Invoice WHERE "
              "Invoice.CustomerID = Customer.ID AND Invoice.id = prmInvID}  AS repInvoice APPEND "
              "({SELECT *, quantity * (taxratepercentage/100*amount+amount) AS taxsubtotal, "
              "quantity * (taxratepercentage/100*amount) AS taxsubtotal2 FROM invoiceline}  AS "
              "cmInvoiceLine RELATE 'Invoice.ID' TO 'InvoiceID') AS cmInvoiceLine, "
              "SUM(cmInvoiceLine.'taxsubtotal') AS Aggregate1, SUM(cmInvoiceLine.'taxsubtotal2') "
              "AS Aggregate2"),
          {QStringLiteral("prmInvID")})
    , repPickingList(
          QStringLiteral("repPickingList"),
          QStringLiteral(" SHAPE {SELECT InvoiceNo, ID FROM Invoice WHERE id = paramInvoiceID}  "
                         "AS repPickingList APPEND ({SELECT InvoiceLine.Quantity, Item.Name, "
                         "Location.Name AS LocationName, InvoiceLine.InvoiceID, Warehouse.name AS "
                         "WarehouseName FROM InvoiceLine, Item, Location, Warehouse WHERE "
                         "InvoiceLine.ItemID = Item.ID AND Item.LocationID = Location.ID AND "
                         "Location.WarehouseID = Warehouse.ID}  AS cmdPickingLine RELATE 'ID' TO "
                         "'InvoiceID') AS cmdPickingLine"),
          {QStringLiteral("paramInvoiceID")})
    , repFilteredReorder(QStringLiteral("repFilteredReorder"),
                         QStringLiteral("SELECT * FROM item, vendor WHERE item.vendorid = "
                                        "vendor.id AND item.noinstock < item.reorderlevel AND "
                                        "vendor.id = prmVendorID"),
                         {QStringLiteral("prmVendorID")})
    , rsrepReorder(*this, repReorder)
    , rsrepStockLevel(*this, repStockLevel)
    , rsrepInvoice(*this, repInvoice)
    , rsrepPickingList(*this, repPickingList)
    , rsrepFilteredReorder(*this, repFilteredReorder) {
    DataEnvironment_Initialize();
}

void DataEnvironment::DataEnvironment_Initialize() {
    // Read this once: a later change of the folder reaches the report
    // connection only in a new process.
    const QString defaultFolder = AppPath() + QStringLiteral("/");
    QString folder = GetSetting(QString::fromLatin1(kSettingsAppName), QStringLiteral("Config"),
                                QStringLiteral("DBPath"), defaultFolder);
    // The main window's load step reads an empty setting as the default too,
    // so both connections work on the same file.
    if (folder.isEmpty())
        folder = defaultFolder;
    MainConnConnectionString =
        QStringLiteral("Provider=MSDataShape.1;Persist Security Info=False;Data Source=") +
        Connection::ConnectionStringValue(folder + QStringLiteral("db.mdb")) +
        QStringLiteral(";Data Provider=MICROSOFT.JET.OLEDB.4.0");
}

void DataEnvironment::OpenConnection() {
    if (!MainConn.IsOpen())
        MainConn.Open(MainConnConnectionString);
}

ReportCommand& DataEnvironment::Commands(const QString& name) {
    for (ReportCommand* c :
         {&repReorder, &repStockLevel, &repInvoice, &repPickingList, &repFilteredReorder})
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *c;
    throw std::out_of_range(QStringLiteral("No report command %1").arg(name).toStdString());
}

ReportRecordset& DataEnvironment::Recordsets(const QString& name) {
    if (name.startsWith(QStringLiteral("rs"), Qt::CaseInsensitive)) {
        const QString command = name.mid(2);
        for (auto [c, rs] :
             {std::pair{&repReorder, &rsrepReorder}, std::pair{&repStockLevel, &rsrepStockLevel},
              std::pair{&repInvoice, &rsrepInvoice}, std::pair{&repPickingList, &rsrepPickingList},
              std::pair{&repFilteredReorder, &rsrepFilteredReorder}})
            if (c->Name().compare(command, Qt::CaseInsensitive) == 0)
                return *rs;
    }
    throw std::out_of_range(QStringLiteral("No report recordset %1").arg(name).toStdString());
}

DataEnvironment& MainDataEnvironment() {
    std::unique_ptr<DataEnvironment>& instance = Instance();
    if (!instance)
        instance = std::make_unique<DataEnvironment>();
    return *instance;
}

void ResetMainDataEnvironment() {
    Instance().reset();
}

namespace {

ReportRecordset& RecordsetOf(const QString& dataMember) {
    DataEnvironment& de = MainDataEnvironment();
    return de.Recordsets(QStringLiteral("rs") + de.Commands(dataMember).Name());
}

} // namespace

const ReportData& DataReportRows(const QString& dataMember) {
    return RecordsetOf(dataMember).Data();
}

const ReportData& DataReportRows(const ReportLayout& report, const QString& dataMember) {
    return RecordsetOf(dataMember).Data(FieldsReadBy(report));
}

ReportDocument LayoutDataReport(const ReportLayout& report, const QString& dataMember,
                                QSizeF pageSizeTwips) {
    return LayoutReport(report, DataReportRows(report, dataMember), pageSizeTwips);
}

QWidget* ShowDataReport(const ReportLayout& report, const QString& dataMember) {
    // The preview lays out the pages it shows, over rows it shares with the
    // recordset.
    return ShowReportPreview(PagedReport(report, DataReportRows(report, dataMember)));
}
