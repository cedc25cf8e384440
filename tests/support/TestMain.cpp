#include "platform/core/LocaleProfile.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests read exact texts: pin the locale the expectations are written in.
    SetCurrentLocale(LocaleProfile::EnglishUS());
    RegisterFontSubstitutes();
    // A surprise in a message box, modal window or dialog script fails the test.
    SetScriptFailureReporter(
        [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    return RUN_ALL_TESTS();
}
