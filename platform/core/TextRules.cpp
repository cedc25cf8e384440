#include "platform/core/TextRules.h"

#include "platform/core/Database.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unordered_map>
#include <vector>

namespace {

// One character of UTF-8 text at p (before end); *next is set past it. A
// byte that does not begin a well-formed character stands for itself, so
// stored text that is not valid UTF-8 still compares byte by byte.
char32_t decodeUtf8(const unsigned char* p, const unsigned char* end, const unsigned char** next) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
        *next = p + 1;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    }
    if (length == 0 || end - p < length) {
        *next = p + 1;
        return lead;
    }
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            *next = p + 1;
            return lead;
        }
        c = (c << 6) | (p[i] & 0x3F);
    }
    *next = p + length;
    return c;
}

// The one folding rule: A-Z at once, every other letter by Unicode's simple
// case folding.
char32_t foldChar(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// ------------------------------------------------------------------ like()

// A LIKE pattern read once per statement (it is kept with the statement
// while the pattern stays the same): folded characters, '_' and '%'.
struct LikePattern {
    enum Kind : unsigned char { Char, AnyOne, AnyRun };
    std::vector<char32_t> chars;
    std::vector<Kind> kinds;
    char32_t escape = 0;
    bool hasEscape = false;
    // A pattern ending in its escape character matches nothing.
    bool never = false;
    // "%text%" with text of ASCII only (the searches' shape): the text in
    // lower case, looked for directly in texts of ASCII only.
    bool asciiInfix = false;
    QByteArray infix;
};

std::unique_ptr<LikePattern> compileLike(const unsigned char* p, const unsigned char* end,
                                         bool hasEscape, char32_t escape) {
    auto pattern = std::make_unique<LikePattern>();
    pattern->hasEscape = hasEscape;
    pattern->escape = escape;
    while (p < end) {
        char32_t c = decodeUtf8(p, end, &p);
        if (hasEscape && c == escape) {
            if (p >= end) {
                pattern->never = true;
                break;
            }
            c = decodeUtf8(p, end, &p);
            pattern->chars.push_back(foldChar(c));
            pattern->kinds.push_back(LikePattern::Char);
        } else if (c == '%') {
            // "%%" is one run.
            if (pattern->kinds.empty() || pattern->kinds.back() != LikePattern::AnyRun) {
                pattern->chars.push_back(0);
                pattern->kinds.push_back(LikePattern::AnyRun);
            }
        } else if (c == '_') {
            pattern->chars.push_back(0);
            pattern->kinds.push_back(LikePattern::AnyOne);
        } else {
            pattern->chars.push_back(foldChar(c));
            pattern->kinds.push_back(LikePattern::Char);
        }
    }
    const size_t n = pattern->kinds.size();
    if (!pattern->never && n >= 2 && pattern->kinds.front() == LikePattern::AnyRun &&
        pattern->kinds.back() == LikePattern::AnyRun) {
        pattern->asciiInfix = true;
        for (size_t i = 1; i + 1 < n; ++i) {
            if (pattern->kinds[i] != LikePattern::Char || pattern->chars[i] >= 0x80)
                pattern->asciiInfix = false;
            else
                pattern->infix.append(char(pattern->chars[i]));
        }
    }
    return pattern;
}

char lowerAscii(unsigned char c) {
    return char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

// The "%text%" search in a text of ASCII only; nothing when the text holds
// any other character (a few of those fold to ASCII letters).
std::optional<bool> asciiInfixMatches(const QByteArray& infix, const unsigned char* text,
                                      const unsigned char* end) {
    const qsizetype m = infix.size();
    for (const unsigned char* t = text; t < end; ++t) {
        if (*t >= 0x80)
            return std::nullopt;
        if (end - t < m || lowerAscii(*t) != infix[0])
            continue;
        qsizetype k = 1;
        while (k < m && lowerAscii(t[k]) == infix[k])
            ++k;
        if (k == m)
            return true;
    }
    return m == 0;
}

// Whether the text matches: the usual wildcard walk that, on a mismatch,
// lets the latest '%' take one more character.
bool likeMatches(const LikePattern& pattern, const unsigned char* text, const unsigned char* end) {
    if (pattern.never)
        return false;
    if (pattern.asciiInfix)
        if (const std::optional<bool> found = asciiInfixMatches(pattern.infix, text, end))
            return *found;
    const size_t n = pattern.kinds.size();
    size_t p = 0;
    size_t runP = 0;
    const unsigned char* runT = nullptr;
    const unsigned char* t = text;
    while (t < end) {
        if (p < n && pattern.kinds[p] == LikePattern::AnyRun) {
            runP = ++p;
            runT = t;
            continue;
        }
        const unsigned char* next = nullptr;
        const char32_t c = decodeUtf8(t, end, &next);
        if (p < n && (pattern.kinds[p] == LikePattern::AnyOne || pattern.chars[p] == foldChar(c))) {
            ++p;
            t = next;
            continue;
        }
        if (!runT)
            return false;
        decodeUtf8(runT, end, &runT);
        t = runT;
        p = runP;
    }
    while (p < n && pattern.kinds[p] == LikePattern::AnyRun)
        ++p;
    return p == n;
}

const unsigned char* valueEnd(const unsigned char* text, sqlite3_value* value) {
    return text + sqlite3_value_bytes(value);
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const unsigned char* patternText = sqlite3_value_text(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    if (!patternText || !text)
        return; // NULL, as SQLite's LIKE gives
    const unsigned char* patternEnd = valueEnd(patternText, argv[0]);
    const unsigned char* textEnd = valueEnd(text, argv[1]);
    sqlite3* db = sqlite3_context_db_handle(context);
    if (patternEnd - patternText > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    bool hasEscape = false;
    char32_t escape = 0;
    if (argc == 3) {
        const unsigned char* e = sqlite3_value_text(argv[2]);
        if (!e)
            return;
        const unsigned char* eEnd = valueEnd(e, argv[2]);
        const unsigned char* after = e;
        if (e < eEnd)
            escape = decodeUtf8(e, eEnd, &after);
        if (e == eEnd || after != eEnd) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        hasEscape = true;
    }
    const auto* kept = static_cast<const LikePattern*>(sqlite3_get_auxdata(context, 0));
    if (kept && kept->hasEscape == hasEscape && kept->escape == escape) {
        sqlite3_result_int(context, likeMatches(*kept, text, textEnd) ? 1 : 0);
        return;
    }
    std::unique_ptr<LikePattern> compiled = compileLike(patternText, patternEnd, hasEscape, escape);
    sqlite3_result_int(context, likeMatches(*compiled, text, textEnd) ? 1 : 0);
    // SQLite keeps it while the pattern stays the same (a bound value), so a
    // search reads its pattern once; it frees it at once when it cannot keep it.
    sqlite3_set_auxdata(context, 0, compiled.release(),
                        [](void* p) { delete static_cast<LikePattern*>(p); });
}

// -------------------------------------------------------------- foldcase()

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

QByteArray foldUtf8(const unsigned char* p, const unsigned char* end) {
    QByteArray out;
    out.reserve(end - p);
    while (p < end) {
        const unsigned char* next = nullptr;
        const char32_t c = decodeUtf8(p, end, &next);
        const char32_t folded = foldChar(c);
        if (folded == c)
            out.append(reinterpret_cast<const char*>(p), next - p);
        else
            appendUtf8(out, folded);
        p = next;
    }
    return out;
}

void foldcaseFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (!text)
        return;
    const QByteArray folded = foldUtf8(text, valueEnd(text, argv[0]));
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// ---------------------------------------------------------------- LOCALE

// The user's language as ICU names it; the C locale sorts by ICU's root order.
QByteArray collatorLocale() {
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QByteArray();
    return locale.name().toLatin1();
}

// The order of the user's language, case ignored, accents counted (ICU at
// secondary strength). Sorting a long list calls the comparison millions of
// times, so texts of printable ASCII only, nearly every name, are compared
// through a table of each character's place in that order, taken from the
// collator itself. That gives ICU's own answer only while the language joins
// no ASCII letters into one (Danish "aa", Czech "ch"), expands none and
// ignores none; where it does, every text goes to ICU.
class LocaleOrder {
public:
    LocaleOrder() {
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open(collatorLocale().constData(), &status);
        if (U_FAILURE(status))
            throw DbError(SQLITE_ERROR,
                          QStringLiteral("The text order of the user's language cannot be set "
                                         "up (%1).")
                              .arg(QString::fromLatin1(u_errorName(status))));
        ucol_setStrength(m_collator, UCOL_SECONDARY);
        // The table depends on the language alone: worked out once a process
        // for each, so that a second connection (the reports') opens as fast
        // as a connection needs to.
        static std::mutex mutex;
        static std::map<QByteArray, std::pair<bool, std::array<unsigned char, 128>>> tables;
        const std::lock_guard<std::mutex> lock(mutex);
        const QByteArray language = collatorLocale();
        const auto known = tables.find(language);
        if (known != tables.end()) {
            m_tableServes = known->second.first;
            std::copy(known->second.second.begin(), known->second.second.end(), m_place);
            return;
        }
        m_tableServes = asciiIsPlain();
        if (m_tableServes)
            fillTable();
        auto& kept = tables[language];
        kept.first = m_tableServes;
        std::copy(std::begin(m_place), std::end(m_place), kept.second.begin());
    }
    ~LocaleOrder() { ucol_close(m_collator); }
    LocaleOrder(const LocaleOrder&) = delete;
    LocaleOrder& operator=(const LocaleOrder&) = delete;

    int compare(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB) const {
        if (m_tableServes && tableReads(a, lengthA) && tableReads(b, lengthB)) {
            const int common = std::min(lengthA, lengthB);
            for (int i = 0; i < common; ++i)
                if (m_place[a[i]] != m_place[b[i]])
                    return m_place[a[i]] < m_place[b[i]] ? -1 : 1;
            return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
        }
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(m_collator, reinterpret_cast<const char*>(a), lengthA,
                             reinterpret_cast<const char*>(b), lengthB, &status);
        if (U_FAILURE(status)) {
            // Not reached with ICU's data present; bytes are still an order.
            const int c = std::memcmp(a, b, size_t(std::min(lengthA, lengthB)));
            return c != 0 ? c : lengthA - lengthB;
        }
        return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }

private:
    static constexpr unsigned char kFirst = 0x20, kLast = 0x7E;

    bool tableReads(const unsigned char* text, int length) const {
        for (int i = 0; i < length; ++i)
            if (text[i] < kFirst || text[i] > kLast)
                return false;
        return true;
    }

    // Whether each printable ASCII character has one weight of its own in
    // this language: none ignorable, none expanded, none joined to another.
    bool asciiIsPlain() const {
        UErrorCode status = U_ZERO_ERROR;
        if (ucol_getAttribute(m_collator, UCOL_ALTERNATE_HANDLING, &status) != UCOL_NON_IGNORABLE ||
            ucol_getAttribute(m_collator, UCOL_NUMERIC_COLLATION, &status) != UCOL_OFF ||
            U_FAILURE(status))
            return false;
        USet* contractions = uset_openEmpty();
        USet* expansions = uset_openEmpty();
        ucol_getContractionsAndExpansions(m_collator, contractions, expansions, true, &status);
        bool plain = U_SUCCESS(status);
        for (int32_t i = 0; plain && i < uset_getItemCount(contractions); ++i) {
            UChar32 start = 0, end = 0;
            UChar text[64];
            const int32_t length = uset_getItem(contractions, i, &start, &end, text, 64, &status);
            if (length <= 0)
                continue; // a range of single characters
            bool ascii = true;
            for (int32_t k = 0; k < length; ++k)
                ascii = ascii && text[k] >= kFirst && text[k] <= kLast;
            plain = !ascii;
        }
        for (UChar32 c = kFirst; plain && c <= kLast; ++c)
            plain = !uset_contains(expansions, c);
        uset_close(contractions);
        uset_close(expansions);
        return plain;
    }

    void fillTable() {
        std::vector<unsigned char> chars;
        for (int c = kFirst; c <= kLast; ++c)
            chars.push_back(static_cast<unsigned char>(c));
        const auto order = [this](unsigned char x, unsigned char y) {
            UErrorCode status = U_ZERO_ERROR;
            return ucol_strcollUTF8(m_collator, reinterpret_cast<const char*>(&x), 1,
                                    reinterpret_cast<const char*>(&y), 1, &status);
        };
        std::stable_sort(chars.begin(), chars.end(), [&](unsigned char x, unsigned char y) {
            return order(x, y) == UCOL_LESS;
        });
        unsigned char place = 1;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i > 0 && order(chars[i - 1], chars[i]) != UCOL_EQUAL)
                ++place;
            m_place[chars[i]] = place;
        }
        // A character ICU ignores would make the table wrong.
        for (const unsigned char c : chars) {
            UErrorCode status = U_ZERO_ERROR;
            if (ucol_strcollUTF8(m_collator, reinterpret_cast<const char*>(&c), 1, "", 0,
                                 &status) == UCOL_EQUAL)
                m_tableServes = false;
        }
    }

    UCollator* m_collator = nullptr;
    unsigned char m_place[128] = {};
    bool m_tableServes = false;
};

int localeCompare(void* order, int length1, const void* text1, int length2, const void* text2) {
    return static_cast<const LocaleOrder*>(order)->compare(
        static_cast<const unsigned char*>(text1), length1, static_cast<const unsigned char*>(text2),
        length2);
}

// The LOCALE order registered on each connection, for the order check of
// PreferIndexOrder. SQLite owns each; it leaves this list when SQLite drops
// it (connection closed or the collation registered again).
std::mutex& localeOrdersMutex() {
    static std::mutex mutex;
    return mutex;
}
std::unordered_map<sqlite3*, const LocaleOrder*>& localeOrders() {
    static std::unordered_map<sqlite3*, const LocaleOrder*> all;
    return all;
}

const LocaleOrder* localeOrderOf(sqlite3* db) {
    const std::lock_guard<std::mutex> lock(localeOrdersMutex());
    const auto found = localeOrders().find(db);
    return found == localeOrders().end() ? nullptr : found->second;
}

void dropLocaleOrder(void* order) {
    {
        const std::lock_guard<std::mutex> lock(localeOrdersMutex());
        std::erase_if(localeOrders(), [order](const auto& entry) { return entry.second == order; });
    }
    delete static_cast<LocaleOrder*>(order);
}

void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK)
        throw DbError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

void RegisterTextRules(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(db, sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr,
                                         nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr,
                                         nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "foldcase", 1, flags, nullptr, foldcaseFunction,
                                         nullptr, nullptr, nullptr));

    auto order = std::make_unique<LocaleOrder>();
    const int rc = sqlite3_create_collation_v2(db, "LOCALE", SQLITE_UTF8, order.get(),
                                               localeCompare, dropLocaleOrder);
    // Once registered SQLite owns it; a refused one stays ours.
    if (rc == SQLITE_OK) {
        const std::lock_guard<std::mutex> lock(localeOrdersMutex());
        localeOrders()[db] = order.release();
    }
    check(db, rc);
}

QString FoldCase(QStringView text) {
    QList<uint> chars = text.toUcs4();
    for (uint& c : chars)
        c = foldChar(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
}

QString TextEqualSql(const QString& column) {
    return QStringLiteral("(%1 BETWEEN ? AND ? AND foldcase(%1) = ?)").arg(column);
}

QList<Variant> TextEqualParams(const QString& text) {
    qsizetype ascii = 0;
    while (ascii < text.size() && text[ascii].unicode() < 0x80)
        ++ascii;
    if (ascii == text.size())
        return {Variant(text), Variant(text), Variant(FoldCase(text))};
    // NOCASE compares bytes with A-Z folded: every text that begins with the
    // ASCII part (any case) and then a character past ASCII lies between the
    // part followed by U+0080 and the part followed by U+10FFFF.
    const QString part = text.left(ascii);
    const char32_t last = 0x10FFFF;
    return {Variant(part + QChar(0x80)), Variant(part + QString::fromUcs4(&last, 1)),
            Variant(FoldCase(text))};
}

namespace {

// What PreferIndexOrder found for one order of one table, and when.
struct OrderVerdict {
    sqlite3_int64 changes = -1;
    int dataVersion = -1;
    bool same = false;
};
std::unordered_map<sqlite3*, std::map<QString, OrderVerdict>>& verdicts() {
    static std::unordered_map<sqlite3*, std::map<QString, OrderVerdict>> all;
    return all;
}

std::mutex& verdictsMutex() {
    static std::mutex mutex;
    return mutex;
}

int dataVersion(sqlite3* db, sqlite3_stmt* kept) {
    if (kept) {
        const int version = sqlite3_step(kept) == SQLITE_ROW ? sqlite3_column_int(kept, 0) : -1;
        // Reset at once: a statement left stepped would hold its read open.
        sqlite3_reset(kept);
        return version;
    }
    sqlite3_stmt* stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

// What a statement's text says about its order, worked out once per text:
// whether it has the plain shape PreferIndexOrder serves, its table and
// columns, and its text with the index order.
struct OrderShape {
    bool plain = false;
    QString table;
    QStringList columns;
    QString key; // the table and columns however the statement spells them
    QString served;
};

OrderShape orderShapeOf(const QString& sql) {
    // Only the plain shape: one FROM, no WHERE, and an ORDER BY at the end
    // whose terms are all columns of one table in the LOCALE order. A
    // statement that filters keeps its sort: sorting the matches is the
    // cheaper plan there, and walking the index would visit every row.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(
        QStringLiteral("\\bORDER\\s+BY\\s+([^();']*?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(
        QStringLiteral("^\\s*(?:(\\[?\\w+\\]?)\\.)?(\\[?\\w+\\]?)\\s+COLLATE\\s+LOCALE\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression soleTable(
        QStringLiteral("\\bFROM\\s+(\\[?\\w+\\]?)\\s+ORDER\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression collate(QStringLiteral("\\s+COLLATE\\s+LOCALE"),
                                            QRegularExpression::CaseInsensitiveOption);
    OrderShape shape;
    if (sql.count(from) != 1 || sql.contains(where))
        return shape;
    const QRegularExpressionMatch order = orderBy.match(sql);
    if (!order.hasMatch())
        return shape;
    for (const QString& text : order.captured(1).split(u',')) {
        const QRegularExpressionMatch t = term.match(text);
        if (!t.hasMatch())
            return shape;
        QString owner = t.captured(1);
        if (owner.isEmpty()) {
            const QRegularExpressionMatch sole = soleTable.match(sql);
            if (!sole.hasMatch())
                return shape;
            owner = sole.captured(1);
        }
        if (!shape.table.isEmpty() && owner.compare(shape.table, Qt::CaseInsensitive) != 0)
            return shape;
        shape.table = owner;
        shape.columns << t.captured(2);
    }
    // One verdict for a table however a statement spells its names ("[Item]",
    // "item"), so that a box of every item finds the answer a list found.
    shape.key = shape.table.toLower() + u'|' + shape.columns.join(u',').toLower();
    shape.key.remove(u'[').remove(u']');
    shape.served = sql;
    QString terms = order.captured(1);
    terms.remove(collate);
    shape.served.replace(order.capturedStart(1), order.capturedLength(1), terms);
    shape.plain = true;
    return shape;
}

// The shapes of the statements seen, kept under verdictsMutex. Texts are a
// program's own few; a limit keeps any other use bounded.
QHash<QString, OrderShape>& orderShapes() {
    static QHash<QString, OrderShape> all;
    return all;
}
constexpr qsizetype kOrderShapesLimit = 512;

// One value of an order column, kept from the previous row.
struct OrderValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;

    void read(sqlite3_stmt* stmt, int column) {
        type = sqlite3_column_type(stmt, column);
        if (type == SQLITE_INTEGER) {
            integer = sqlite3_column_int64(stmt, column);
        } else if (type == SQLITE_FLOAT) {
            real = sqlite3_column_double(stmt, column);
        } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            const void* data = type == SQLITE_TEXT
                                   ? static_cast<const void*>(sqlite3_column_text(stmt, column))
                                   : sqlite3_column_blob(stmt, column);
            bytes.assign(static_cast<const char*>(data),
                         size_t(sqlite3_column_bytes(stmt, column)));
        }
    }
    long double number() const { return type == SQLITE_INTEGER ? integer : real; }
};

int typeRank(int type) {
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

int sign(long double a, long double b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// How "ORDER BY column COLLATE LOCALE" orders two values: NULLs first and
// equal to each other, then numbers by value, texts in the LOCALE order,
// blobs by their bytes.
int compareInLocaleOrder(const LocaleOrder& order, const OrderValue& a, const OrderValue& b) {
    if (typeRank(a.type) != typeRank(b.type))
        return typeRank(a.type) < typeRank(b.type) ? -1 : 1;
    switch (typeRank(a.type)) {
    case 0:
        return 0;
    case 1:
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
            return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        // long double holds every 64-bit integer exactly.
        return sign(a.number(), b.number());
    case 2:
        return order.compare(
            reinterpret_cast<const unsigned char*>(a.bytes.data()), int(a.bytes.size()),
            reinterpret_cast<const unsigned char*>(b.bytes.data()), int(b.bytes.size()));
    default: {
        const int c =
            std::memcmp(a.bytes.data(), b.bytes.data(), std::min(a.bytes.size(), b.bytes.size()));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return sign(a.bytes.size(), b.bytes.size());
    }
    }
}

// Whether the rows in the columns' own order already stand in the LOCALE
// order: each row against the one before it, in one pass over the table (an
// index on the columns serves it without a sort). False also when the check
// cannot run.
bool ownOrderIsLocaleOrder(sqlite3* db, const QString& table, const QStringList& columns) {
    const LocaleOrder* order = localeOrderOf(db);
    if (!order)
        return false;
    const QString list = columns.join(u',');
    const QByteArray walk =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(list, table).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, walk.constData(), int(walk.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    const int n = int(columns.size());
    std::vector<OrderValue> previous(static_cast<size_t>(n));
    std::vector<OrderValue> current(static_cast<size_t>(n));
    bool first = true;
    bool same = true;
    int rc = SQLITE_ROW;
    while (same && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c)
            current[size_t(c)].read(stmt, c);
        if (!first) {
            // The first column that differs decides; all equal is in order.
            for (int c = 0; c < n; ++c) {
                const int compared =
                    compareInLocaleOrder(*order, previous[size_t(c)], current[size_t(c)]);
                if (compared > 0)
                    same = false;
                if (compared != 0)
                    break;
            }
        }
        first = false;
        std::swap(previous, current);
    }
    sqlite3_finalize(stmt);
    return same && rc == SQLITE_DONE;
}

} // namespace

QString PreferIndexOrder(sqlite3* db, const QString& sql, sqlite3_stmt* dataVersionStatement) {
    static const QString marker = QStringLiteral(" COLLATE LOCALE");
    if (!sql.contains(marker, Qt::CaseInsensitive))
        return sql;
    const std::lock_guard<std::mutex> lock(verdictsMutex());
    auto shape = orderShapes().constFind(sql);
    if (shape == orderShapes().cend()) {
        if (orderShapes().size() >= kOrderShapesLimit)
            orderShapes().clear();
        shape = orderShapes().insert(sql, orderShapeOf(sql));
    }
    if (!shape->plain)
        return sql;
    OrderVerdict& verdict = verdicts()[db][shape->key];
    const sqlite3_int64 changes = sqlite3_total_changes64(db);
    const int version = dataVersion(db, dataVersionStatement);
    if (verdict.changes != changes || verdict.dataVersion != version) {
        verdict.same = ownOrderIsLocaleOrder(db, shape->table, shape->columns);
        verdict.changes = changes;
        verdict.dataVersion = version;
    }
    return verdict.same ? shape->served : sql;
}

void ForgetIndexOrders(sqlite3* db) {
    const std::lock_guard<std::mutex> lock(verdictsMutex());
    verdicts().erase(db);
}
