#pragma once

#include "platform/core/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The shared procedures that need no widgets, so that the widget-free stores
// can call them too. None keeps state between calls, none shows a message and
// none catches a failure: it reaches the caller.

// A field value as text: empty for Null, otherwise the ordinary text form
// (numbers and dates in the user's regional format, Booleans "True"/"False").
QString NullToString(const Variant& value);

// A date (or text that reads as one) as year-month-day without leading zeros
// (2004-3-5), the form written between "#" in Jet date literals; empty text
// for anything that is not a date.
QString FormatJetDate(const Variant& value);

// A free name in `folder` (completed in place with a trailing "/" when it
// ends in neither "/" nor "\"): the folder, one to four upper-case hex digits
// (0 to FFFE) and `extension` as given (with its dot, or empty). The name is
// only tested, not reserved. Throws std::runtime_error when all 65,535 names
// are taken.
QString GetUniqueFileName(QString& folder, const QString& extension);

// True when a file or folder of that name exists; an empty path gives False.
bool FileExists(const QString& path);

// Forms a temporary file name: the folder (the temporary folder when empty),
// the first three characters of `prefix`, a hex number and ".tmp". With
// `uniqueNumber` 0 a free number is chosen and the file is created empty so
// the name stays reserved; otherwise the name is only formed. False when no
// name can be made (then `fileName` is empty).
bool CreateTempFileName(const QString& folder, const QString& prefix, quint16 uniqueNumber,
                        QString& fileName);

// The text up to its first NUL character.
QString StripNulls(const QString& text);

// "Jan" to "Dec" for 1 to 12; empty text otherwise.
QString MonthShortName(qint16 month);

// Number of days (28 to 31) of the month the date lies in.
int DaysInMonth(const QDate& date);
int DaysInMonth(const QDateTime& date);

// "Monday" 1 to "Sunday" 7, compared exactly; 0 for anything else.
qint16 WeekdayNumber(const Variant& dayName);
