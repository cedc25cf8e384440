#include "app/Startup.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Fonts.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    // The tip settings are kept under the program file's base name.
    QApplication::setApplicationName(QStringLiteral("velmora-inventory"));
    SetCurrentLocale(LocaleProfile::FromSystem());
    RegisterFontSubstitutes();

    return RunProgram();
}
