#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QWidget>

// The one control called `name` under `parent`, found as a user names it: by
// its objectName. None, or several, fail the test.
template <class T = QWidget> T* Child(const QWidget* parent, const char* name) {
    const QList<T*> found = parent->findChildren<T*>(QString::fromLatin1(name));
    EXPECT_EQ(found.size(), 1) << name;
    return found.isEmpty() ? nullptr : found.first();
}
