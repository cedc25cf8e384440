#include "platform/core/LocaleProfile.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The entry of the test programs of the widget-free floor: no windows, so no
// GUI application either.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // Tests read exact texts: pin the locale the expectations are written in.
    SetCurrentLocale(LocaleProfile::EnglishUS());
    return RUN_ALL_TESTS();
}
