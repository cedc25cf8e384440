#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

class Connection;

// How long a text each column may hold, as the tables' CHECK constraints say,
// checked before a save writes so that the user is told which box is too
// long rather than what the database refused.

// A text bound for a column, with the name the user knows its box by.
struct LimitedText {
    QString column;
    QString name;
    QString text;
};

// A text's length as the database counts it: in characters, so that one
// outside the basic plane (two UTF-16 units) counts once.
qsizetype TextLength(const QString& text);

// "The text in "City" is 400 characters long; it can be at most 255."
QString TooLongMessage(const QString& name, qsizetype length, int limit);

// The longest text each column of `table` takes, read from its
// "CHECK (length(column) <= n)" constraints; by column name in lower case.
// Columns without such a limit are not listed. The table may be written bare
// or in [brackets].
QHash<QString, int> ColumnTextLimits(Connection& db, const QString& table);

// Throws DbError (a constraint failure) whose message is TooLongMessage for
// the first text longer than its column of `table` takes; returns when every
// text fits. Call it before anything is written.
void CheckTextLimits(Connection& db, const QString& table, const QList<LimitedText>& texts);
