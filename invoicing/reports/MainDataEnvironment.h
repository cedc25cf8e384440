#pragma once

#include "platform/core/Database.h"
#include "platform/core/Variant.h"
#include "platform/widgets/Report.h"
#include "platform/widgets/ReportPages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class DataEnvironment;

// A named input parameter of a report command. It keeps its value until it
// is assigned again; a number is bound as a whole number.
struct ReportParameter {
    QString Name;
    Variant Value;
};

// One command of the report data source: a plain SQL text, or a shaped text
// (" SHAPE {parent} AS name APPEND ({child} AS child RELATE 'p' TO 'c') AS
// child, SUM(child.'field') AS name ...") carried out as a parent query, one
// child query per parent row and the sums computed here.
class ReportCommand {
public:
    ReportCommand(const QString& name, const QString& text, const QStringList& parameterNames);

    const QString& Name() const { return m_name; }
    // The text executed when the command's recordset is next opened; callers may replace it.
    QString CommandText;

    // Throws std::out_of_range for a name the command does not have (any letter case).
    ReportParameter& Parameters(const QString& name);
    const QList<ReportParameter>& ParameterList() const { return m_parameters; }

    // Executes CommandText with the parameter values in force on the connection.
    // With `fields`, the rows hold those fields (and those the command's shape
    // relates and sums) and no others; without, every field.
    ReportData Execute(Connection& connection, const ReportFieldsRead* fields = nullptr) const;

private:
    QString m_name;
    QList<ReportParameter> m_parameters;
};

// The recordset of a command ("rs" + command name): closed, or open holding
// the rows read when it was opened. An open recordset is shown as it stands
// until it is closed or requeried, or asked for a field its rows do not hold.
class ReportRecordset {
public:
    ReportRecordset(DataEnvironment& environment, ReportCommand& command);

    enum { adStateClosed = 0, adStateOpen = 1 };
    int State() const { return m_open ? adStateOpen : adStateClosed; }
    bool IsOpen() const { return m_open; }

    // Executes the command (opening MainConn when needed), the rows holding
    // every field; throws DbError on failure.
    void Open();
    // Executes the command again, the rows holding the same fields as before;
    // on a closed recordset this opens it. The rows held are let go before the
    // command runs: a failure leaves the recordset closed.
    void Requery();
    void Close();

    // The rows holding every field: as they stand when they do, else read
    // afresh (opening the recordset when it is closed).
    const ReportData& Data();
    // The rows for a report that reads `fields`: as they stand when they hold
    // those fields, else read afresh with just them.
    const ReportData& Data(const ReportFieldsRead& fields);

private:
    void read(std::optional<ReportFieldsRead> fields);

    DataEnvironment& m_environment;
    ReportCommand& m_command;
    ReportData m_data;
    // The fields the rows hold; every field when none.
    std::optional<ReportFieldsRead> m_fields;
    bool m_open = false;
};

// The report data source: its own connection MainConn to "db.mdb" (the folder
// comes from the per-user DBPath setting, read once) and the five commands.
class DataEnvironment {
public:
    DataEnvironment();
    DataEnvironment(const DataEnvironment&) = delete;
    DataEnvironment& operator=(const DataEnvironment&) = delete;

    // Builds MainConn's connection string; runs once, from the constructor.
    void DataEnvironment_Initialize();

    Connection MainConn;
    QString MainConnConnectionString;

    ReportCommand repReorder;
    ReportCommand repStockLevel;
    ReportCommand repInvoice;
    ReportCommand repPickingList;
    ReportCommand repFilteredReorder;

    ReportRecordset rsrepReorder;
    ReportRecordset rsrepStockLevel;
    ReportRecordset rsrepInvoice;
    ReportRecordset rsrepPickingList;
    ReportRecordset rsrepFilteredReorder;

    // By name, any letter case; throw std::out_of_range for an unknown name.
    ReportCommand& Commands(const QString& name);
    ReportRecordset& Recordsets(const QString& name); // "rsrepInvoice", ...

    // Opens MainConn when it is not open yet; it then stays open.
    void OpenConnection();
};

// The process-wide data source, created on first use.
DataEnvironment& MainDataEnvironment();
// Drops the process-wide data source (closing MainConn) so that the next use
// creates it afresh, as in a new process. For tests.
void ResetMainDataEnvironment();

// The rows of the command dataMember names (its recordset opened when closed).
const ReportData& DataReportRows(const QString& dataMember);
// The rows the report shows, bound to dataMember: they hold the fields it reads.
const ReportData& DataReportRows(const ReportLayout& report, const QString& dataMember);
// Lays the report out over its rows.
ReportDocument LayoutDataReport(const ReportLayout& report, const QString& dataMember,
                                QSizeF pageSizeTwips = QSizeF());
// Lays the report out and shows it in a modeless preview window (see ShowReportPreview).
QWidget* ShowDataReport(const ReportLayout& report, const QString& dataMember);
