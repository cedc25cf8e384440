#pragma once

#include <QtGlobal>

// Platform id of the Windows NT family in the version record.
inline constexpr quint32 VER_PLATFORM_WIN32_NT = 2;

// The Windows XP rule: the version call succeeded and it is NT 5.1. Windows
// 98/ME, NT 4.0, 2000 (5.0), Server 2003 (5.2) and later versions are not XP.
bool IsWindowsXPVersion(quint32 majorVersion, quint32 minorVersion, quint32 platformId,
                        bool callSucceeded);

// Chooses between the XP and the classic pictures of the toolbar, splash
// window and about box. There is no Windows version to ask here, so the user
// picks the look with "XPLook" in section "Config" (default: the XP look).
bool IsWindowsXP();
