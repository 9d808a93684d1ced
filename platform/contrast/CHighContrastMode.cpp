/*
 * Answers whether high contrast is on by asking the system first and reading the user's stored
 * setting only when that answer is missing or carries no scheme. Nothing is cached, so a window
 * that sees a change message can simply ask again.
 */
#include "CHighContrastMode.h"
#include <cwchar>

namespace {
// The stored setting: a decimal text, as the system writes it.
bool StoredSettingOn()
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return false;
    DWORD dwType = 0;
    wchar_t text[16] = {};
    // Holds back the last character, which stays zero, so that the text is terminated even if the
    // stored value is not.
    DWORD cb = sizeof(text) - sizeof(wchar_t);
    const LONG nResult = RegQueryValueExW(hKey, L"Flags", nullptr, &dwType, reinterpret_cast<BYTE*>(text), &cb);
    RegCloseKey(hKey);
    if (nResult != ERROR_SUCCESS || dwType != REG_SZ)
        return false;
    // The lowest bit decides: "127" means on, "126" off. Text that is not a number reads as 0,
    // off.
    return (std::wcstoul(text, nullptr, 10) & HCF_HIGHCONTRASTON) != 0;
}
}

bool CHighContrastMode::IsOn()
{
    HIGHCONTRASTW hc = {};
    hc.cbSize = sizeof(hc);
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0)) {
        if (hc.dwFlags & HCF_HIGHCONTRASTON)
            return true;
        if (hc.lpszDefaultScheme)  // a real answer: the system keeps the scheme's name with it
            return false;
    }
    return StoredSettingOn();
}

bool CHighContrastMode::IsChangeMessage(UINT message, WPARAM wParam)
{
    return message == WM_SYSCOLORCHANGE || message == WM_THEMECHANGED ||
           (message == WM_SETTINGCHANGE && wParam == SPI_SETHIGHCONTRAST);
}
