#include "shared/MainShell.h"

namespace {
MainShell* g_shell = nullptr;
}

MainShell::~MainShell() {
    if (g_shell == this)
        g_shell = nullptr;
}

MainShell* TheMainShell() {
    return g_shell;
}

void RegisterMainShell(MainShell* shell) {
    g_shell = shell;
}
