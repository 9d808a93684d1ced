/*
 * Resolves the screenshot folder and creates it on each call.
 */
#include "Screenshot.h"

std::wstring ScreenshotDir()
{
    wchar_t buf[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"DOVAROZ_SCREENSHOTS", buf, MAX_PATH);
    std::wstring dir;
    // Zero means unset or empty; MAX_PATH or more means buf was too small.
    if (n > 0 && n < MAX_PATH) {
        dir = buf;
    } else {
        GetModuleFileNameW(nullptr, buf, MAX_PATH);
        dir = buf;
        dir = dir.substr(0, dir.find_last_of(L"\\/")) + L"\\screenshots";
    }
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}
