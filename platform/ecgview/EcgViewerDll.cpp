// Entry points of EcgViewer.dll: the in-process server's four exports and its self-registration.
#include <olectl.h>

#include <cwchar>
#include <string>

#include "CEcgClassFactory.h"
#include "CEcgGdiHandle.h"
#include "CEcgSignal.h"
#include "CEcgViewerControl.h"
#include "EcgViewerDiagnostics.h"
#include "EcgViewerIds.h"
#include "EcgViewerModule.h"

namespace {
HINSTANCE g_hInstance = nullptr;
volatile LONG g_nObjects = 0;
volatile LONG g_nLocks = 0;
CEcgClassFactory g_factory;

const wchar_t kDisplayName[] = L"Dovaroz ECG Viewer Control";
constexpr DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

// Writes HKCR\<path> with a default value and optionally one named value.
bool SetKey(const std::wstring& path, const wchar_t* pszDefault, const wchar_t* pszName = nullptr,
            const wchar_t* pszValue = nullptr)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool bOk = true;
    auto put = [&](const wchar_t* name, const wchar_t* value) {
        DWORD cb = DWORD((wcslen(value) + 1) * sizeof(wchar_t));
        bOk = bOk && RegSetValueExW(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), cb) == ERROR_SUCCESS;
    };
    if (pszDefault)
        put(nullptr, pszDefault);
    if (pszName && pszValue)
        put(pszName, pszValue);
    RegCloseKey(hKey);
    return bOk;
}

bool DeleteTree(const wchar_t* pszPath)
{
    LSTATUS s = RegDeleteTreeW(HKEY_CLASSES_ROOT, pszPath);
    if (s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND)
        s = RegDeleteKeyW(HKEY_CLASSES_ROOT, pszPath);
    return s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND;
}
}  // namespace

HINSTANCE EcgModuleInstance() { return g_hInstance; }
void EcgObjectCreated() { InterlockedIncrement(&g_nObjects); }
void EcgObjectDestroyed() { InterlockedDecrement(&g_nObjects); }
LONG EcgLiveObjects() { return InterlockedCompareExchange(&g_nObjects, 0, 0); }
void EcgLockModule(bool bLock)
{
    if (bLock)
        InterlockedIncrement(&g_nLocks);
    else
        InterlockedDecrement(&g_nLocks);
}
LONG EcgModuleLocks() { return InterlockedCompareExchange(&g_nLocks, 0, 0); }

extern "C" BOOL WINAPI DllMain(HINSTANCE hInst, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        g_hInstance = hInst;
        DisableThreadLibraryCalls(hInst);
        return CEcgViewerControl::RegisterWindowClass(hInst) ? TRUE : FALSE;
    }
    if (dwReason == DLL_PROCESS_DETACH)
        CEcgViewerControl::UnregisterWindowClass(hInst);
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_EcgViewer)
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return EcgLiveObjects() == 0 && EcgModuleLocks() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(g_hInstance, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return SELFREG_E_CLASS;
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + ECGVIEWER_CLSID_STRING;
    wchar_t misc[16];
    swprintf(misc, 16, L"%lu", static_cast<unsigned long>(kMiscStatus));
    bool bOk = SetKey(clsidKey, kDisplayName) &&
               SetKey(clsidKey + L"\\InprocServer32", path, L"ThreadingModel", L"Apartment") &&
               SetKey(clsidKey + L"\\Control", L"") && SetKey(clsidKey + L"\\ProgID", ECGVIEWER_PROGID) &&
               SetKey(clsidKey + L"\\VersionIndependentProgID", ECGVIEWER_PROGID_INDEPENDENT) &&
               SetKey(clsidKey + L"\\MiscStatus", L"0") && SetKey(clsidKey + L"\\MiscStatus\\1", misc) &&
               SetKey(clsidKey + L"\\Version", L"1.0") &&
               SetKey(ECGVIEWER_PROGID, kDisplayName) &&
               SetKey(std::wstring(ECGVIEWER_PROGID) + L"\\CLSID", ECGVIEWER_CLSID_STRING) &&
               SetKey(ECGVIEWER_PROGID_INDEPENDENT, kDisplayName) &&
               SetKey(std::wstring(ECGVIEWER_PROGID_INDEPENDENT) + L"\\CLSID", ECGVIEWER_CLSID_STRING) &&
               SetKey(std::wstring(ECGVIEWER_PROGID_INDEPENDENT) + L"\\CurVer", ECGVIEWER_PROGID);
    return bOk ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer()
{
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + ECGVIEWER_CLSID_STRING;
    bool bOk = DeleteTree(clsidKey.c_str());
    bOk = DeleteTree(ECGVIEWER_PROGID) && bOk;
    bOk = DeleteTree(ECGVIEWER_PROGID_INDEPENDENT) && bOk;
    return bOk ? S_OK : SELFREG_E_CLASS;
}

extern "C" LONG __cdecl EcgViewerLiveObjects() { return EcgLiveObjects(); }
extern "C" LONG __cdecl EcgViewerLiveGdiObjects() { return EcgLiveGdiObjects(); }
extern "C" int __cdecl EcgViewerCopySourceLead(int nLead, float* pBuf, int cMax)
{
    if (nLead < 0 || nLead >= CEcgSignal::kLeads)
        return -1;
    try {
        const CEcgSignal& source = CEcgSignal::Source();
        const float* p = source.Lead(nLead);
        for (int i = 0; pBuf && i < cMax && i < source.Samples(); ++i)
            pBuf[i] = p[i];
        return source.Samples();
    } catch (...) {
        return -1;
    }
}
extern "C" int __cdecl EcgViewerSourceRate()
{
    try {
        return CEcgSignal::Source().Samples() > 0 ? CEcgSignal::Source().Rate() : 0;
    } catch (...) {
        return 0;
    }
}
