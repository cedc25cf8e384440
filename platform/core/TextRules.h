#pragma once

#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <QStringView>

struct sqlite3;
struct sqlite3_stmt;

// How the program compares and sorts text. SQLite's NOCASE, which the
// database's text columns and indexes are declared with, ignores case for
// A-Z only; users expect "özdemir" to find "Özdemir" and "Özdemir" to sort
// among the O's. So:
//  - text compares ignoring case for every letter that has one (Unicode
//    simple case folding, one character to one); accents still count;
//  - lists sort in the user's language (QLocale()): accented letters beside
//    their base letter, case ignored.
// These rules live on the program's connection only. The file keeps NOCASE
// in its columns and indexes, so any SQLite tool opens, queries and checks
// it; nothing stored depends on a rule only the program has.
//
// RegisterTextRules adds to a connection:
//  - like(pattern, text[, escape]) in place of SQLite's, so "x LIKE ?"
//    ignores case for every letter ('%', '_' and ESCAPE as SQLite has them);
//  - foldcase(text): the text case-folded (NULL stays NULL);
//  - the collation LOCALE, which a query names after each text term of its
//    ORDER BY ("ORDER BY lastname COLLATE LOCALE, firstname COLLATE LOCALE").
void RegisterTextRules(sqlite3* db);

// The text case-folded as foldcase() and like() fold it.
QString FoldCase(QStringView text);

// Equality as the program compares text, written so that the column's NOCASE
// index still narrows the search: "(column BETWEEN ? AND ? AND
// foldcase(column) = ?)". TextEqualParams gives the three values for one
// text: for a text of ASCII only the bounds are the text itself (the index
// finds exactly the NOCASE matches); otherwise they span the texts that
// begin with its ASCII part followed by any other character, and foldcase
// picks the matches among them.
QString TextEqualSql(const QString& column);
QList<Variant> TextEqualParams(const QString& text);

// A statement ordered by text columns of one table in the LOCALE order
// ("... ORDER BY name COLLATE LOCALE" or "ORDER BY item.name COLLATE LOCALE,
// ..."), rewritten to the columns' own NOCASE order when that gives the same
// order for every row the table holds (plain names usually do), so that the
// table's index serves the order instead of a sort of every row. The answer
// for a table is kept until anything in the database changes. Any other
// statement comes back as it is. A connection that keeps a prepared
// "PRAGMA data_version" passes it, so no check prepares one (nullptr: one is
// prepared for the check); it is stepped and reset.
QString PreferIndexOrder(sqlite3* db, const QString& sql,
                         sqlite3_stmt* dataVersionStatement = nullptr);
// Drops what PreferIndexOrder keeps for a connection about to close.
void ForgetIndexOrders(sqlite3* db);
