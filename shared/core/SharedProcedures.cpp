#include "SharedProcedures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

// The process's one random generator; GetUniqueFileName reseeds it on every call.
std::mt19937& RandomGenerator() {
    static std::mt19937 generator;
    return generator;
}

// Names per folder and extension: the hex numbers 0 to FFFE.
constexpr int kUniqueNameCount = 65535;
// Random draws before the search walks every name in order, so that a folder
// with all names taken is recognised for certain.
constexpr int kRandomAttempts = 512;

QString UniqueCandidate(const QString& folder, int number, const QString& extension) {
    return folder + QString::number(number, 16).toUpper() + extension;
}

bool EndsWithSeparator(const QString& folder) {
    return folder.endsWith(u'/') || folder.endsWith(u'\\');
}

} // namespace

QString NullToString(const Variant& value) {
    if (value.isNull())
        return QString();
    return value.toString();
}

QString FormatJetDate(const Variant& value) {
    QDate date;
    if (value.type() == Variant::Type::Date) {
        date = value.rawDate().date();
    } else if (value.type() == Variant::Type::String) {
        try {
            date = value.toDate().date();
        } catch (const TypeMismatch&) {
            return QString();
        }
    } else {
        return QString();
    }
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString GetUniqueFileName(QString& folder, const QString& extension) {
    // "/" is this platform's separator; a folder already ending in "\" is
    // taken as complete.
    if (!EndsWithSeparator(folder))
        folder += u'/';

    std::mt19937& generator = RandomGenerator();
    generator.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> draw(0, kUniqueNameCount - 1);

    for (int attempt = 0; attempt < kRandomAttempts; ++attempt) {
        const QString candidate = UniqueCandidate(folder, draw(generator), extension);
        if (!FileExists(candidate))
            return candidate;
    }
    // Most names are taken: walk them all so that the answer is exact.
    for (int number = 0; number < kUniqueNameCount; ++number) {
        const QString candidate = UniqueCandidate(folder, number, extension);
        if (!FileExists(candidate))
            return candidate;
    }
    throw std::runtime_error(
        QStringLiteral("No unique file name is left in \"%1\" for the extension \"%2\": all "
                       "65,535 names are taken.")
            .arg(folder, extension)
            .toStdString());
}

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool CreateTempFileName(const QString& folder, const QString& prefix, quint16 uniqueNumber,
                        QString& fileName) {
    QString directory = folder;
    if (directory.isEmpty()) {
        directory = QDir::tempPath();
        if (directory.isEmpty())
            return false;
    }
    if (!EndsWithSeparator(directory))
        directory += u'/';
    const QString stem = directory + prefix.left(3);
    const QString extension = QStringLiteral(".tmp");

    if (uniqueNumber != 0) {
        fileName = stem + QString::number(uniqueNumber, 16).toUpper() + extension;
        return true;
    }

    // Start from the clock and take the first number whose file can be
    // created new; 0 is never used, it means "choose one".
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    int number = static_cast<int>(static_cast<quint64>(ticks) % 0xFFFF) + 1;
    for (int attempt = 0; attempt < 0xFFFF; ++attempt) {
        const QString candidate = stem + QString::number(number, 16).toUpper() + extension;
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            fileName = candidate;
            return true;
        }
        // Only a name already taken is worth another number; a missing or
        // unwritable folder will not get better.
        if (!FileExists(candidate))
            break;
        number = number == 0xFFFF ? 1 : number + 1;
    }
    fileName.clear();
    return false;
}

QString StripNulls(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString MonthShortName(qint16 month) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]);
}

int DaysInMonth(const QDate& date) {
    // One month on (clamped to that month's last day), then back by its day
    // number: the last day of the date's own month.
    const QDate nextMonth = date.addMonths(1);
    return nextMonth.addDays(-nextMonth.day()).day();
}

int DaysInMonth(const QDateTime& date) {
    return DaysInMonth(date.date());
}

qint16 WeekdayNumber(const Variant& dayName) {
    if (dayName.type() != Variant::Type::String)
        return 0;
    static const char* const names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    const QString& name = dayName.rawString();
    for (int i = 0; i < 7; ++i) {
        if (name == QLatin1String(names[i]))
            return static_cast<qint16>(i + 1);
    }
    return 0;
}
