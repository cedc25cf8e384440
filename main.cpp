#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"
#include "platform/LocaleProfile.h"

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    SetCurrentLocale(LocaleProfile::FromSystem());
    RegisterFontSubstitutes();
    return 0;
}
