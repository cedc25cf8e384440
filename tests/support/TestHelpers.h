#pragma once

#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// A list's elements for comparing: QList's own == hands memcmp the null
// data of an empty list, which the undefined-behaviour sanitizer reports.
template <typename T> std::vector<T> Elements(const QList<T>& list) {
    return std::vector<T>(list.cbegin(), list.cend());
}

// A test that starts in the US profile and leaves the profile as it found it.
class PinnedLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = CurrentLocale();
        SetCurrentLocale(LocaleProfile::EnglishUS());
    }
    void TearDown() override { SetCurrentLocale(m_saved); }
    static void useGerman() { SetCurrentLocale(LocaleProfile::GermanGermany()); }

private:
    LocaleProfile m_saved;
};

// The message of the TypeMismatch a call throws, or "(no error)".
inline QString MismatchMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const TypeMismatch& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("(no error)");
}

// The message of the DbError a call throws, or "(no error)".
inline QString DbErrorMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// A save a test expects refused: its message, and nothing written.
struct RefusedSave {
    const char* name;
    std::function<void()> save;
    const char* said;
};

// Each save throws DbError with its message and leaves `state` (what the
// stored rows read as) as it was.
inline void ExpectRefusedSaves(const std::function<QString()>& state,
                               std::initializer_list<RefusedSave> saves) {
    for (const RefusedSave& refused : saves) {
        SCOPED_TRACE(refused.name);
        const QString before = state();
        EXPECT_EQ(DbErrorMessage(refused.save), QString::fromUtf8(refused.said));
        EXPECT_EQ(state(), before);
    }
}
