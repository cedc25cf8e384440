#include "app/Startup.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"
#include "platform/LocaleProfile.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    // The tip settings are kept under the program file's base name.
    QApplication::setApplicationName(QStringLiteral("velmora-inventory"));
    SetCurrentLocale(LocaleProfile::FromSystem());
    RegisterFontSubstitutes();

    return RunProgram();
}
