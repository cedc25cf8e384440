#pragma once

#include <QString>
#include <functional>

class QWidget;

// F1 help. A window or a control names the help topic that F1 opens while
// it, or a control inside it that names none, has the focus; 0 names none.

void SetHelpContextID(QWidget* widget, int topic);
int HelpContextID(const QWidget* widget);

// The topic for F1 with `focus` focused: the first one named on the way from
// it up to its window, 0 when none is.
int HelpTopicAt(const QWidget* focus);

// Makes F1 anywhere in `window` open helpFile() at the focused control's
// topic, or at fallback() when no control on the way names one; nothing
// opens while that is 0 as well.
void InstallHelpKey(QWidget* window, std::function<QString()> helpFile,
                    std::function<int()> fallback = {});
