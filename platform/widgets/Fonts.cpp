/*
 * Rewrites Qt's font substitution table so that each listed Windows family resolves first to its
 * Liberation family, with any substitutes already registered kept after it.
 */
#include "platform/widgets/Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

void RegisterFontSubstitutes() {
    struct Substitute {
        const char* windowsFamily;
        const char* liberationFamily;
    };
    static const Substitute substitutes[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const Substitute& s : substitutes) {
        const QString family = QString::fromLatin1(s.windowsFamily);
        const QString target = QString::fromLatin1(s.liberationFamily);
        // Ours first, ahead of any the system brought along.
        QStringList list = QFont::substitutes(family);
        // Removing the target first keeps it from appearing twice when this runs again. Removing
        // and then inserting replaces the whole list instead of adding to it.
        list.removeAll(target);
        list.prepend(target);
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, list);
    }
}
