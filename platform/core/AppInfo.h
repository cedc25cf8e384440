#pragma once

#include <QString>

// Names the program shows and stores its settings under.
inline constexpr char kAppTitle[] = "Inventory";            // message box title
inline constexpr char kProductName[] = "Velmora Inventory"; // window caption
inline constexpr char kSettingsAppName[] = "Tq Inventory";  // settings store application

// The application folder: the folder of the program file, without a trailing
// separator (the program, db.mdb, qhelp.hlp and TipOfTheDay.txt sit there).
QString AppPath();
// The program file's base name without its extension ("velmora-inventory").
QString AppEXEName();

// Tests point the program at a folder or name of their own; an empty text
// goes back to the real program file.
void SetAppPath(const QString& path);
void SetAppEXEName(const QString& name);
