// Whether the system's high-contrast mode is on, and which window messages can say it changed.
#pragma once
#include <windows.h>

class CHighContrastMode
{
public:
    // SystemParametersInfo(SPI_GETHIGHCONTRAST) decides. Wine answers it with no scheme and the mode
    // off whatever the user set, and cannot set it: there the user's setting is read where the
    // system keeps it, HKCU\Control Panel\Accessibility\HighContrast "Flags" (HCF_HIGHCONTRASTON).
    static bool IsOn();
    // WM_SETTINGCHANGE for SPI_SETHIGHCONTRAST, WM_SYSCOLORCHANGE and WM_THEMECHANGED: what a
    // top-level window is sent when the mode or the system's colours change.
    static bool IsChangeMessage(UINT message, WPARAM wParam);
};
