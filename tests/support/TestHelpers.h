#pragma once

#include "platform/core/LocaleProfile.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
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
