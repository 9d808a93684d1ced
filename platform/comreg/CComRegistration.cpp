/*
 * Writes and removes the registry keys by which COM finds an in-process server's classes, type
 * library and interfaces. The constructor picks the root key, and all paths are relative to it, so
 * the same code serves both scopes. Adding goes through SetKey and stops at the first failure,
 * leaving the keys already written; removing goes through DeleteTree and carries on after a
 * failure, so that as much as possible goes.
 */
#include "CComRegistration.h"

#include <cwchar>

namespace {
// The type library's own marshaler (oleaut32), for dual and automation interfaces.
const wchar_t kTypeLibMarshaler[] = L"{00020424-0000-0000-C000-000000000046}";
}  // namespace

CComRegistration::CComRegistration(Scope scope)
{
    if (scope == Scope::Machine) {
        m_hRoot = HKEY_CLASSES_ROOT;
        return;
    }
    // Creates the key if the user has none yet and opens it otherwise. Only this handle is closed
    // by the destructor, which is what m_bOwnRoot records.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hRoot,
                        nullptr) == ERROR_SUCCESS)
        m_bOwnRoot = true;
    else
        m_hRoot = nullptr;  // every call then fails
}

CComRegistration::~CComRegistration()
{
    if (m_bOwnRoot)
        RegCloseKey(m_hRoot);
}

// Creates the key if needed and writes its default value and one named value, each only when
// given. An empty pszDefault is still written; a null one leaves the default value alone.
bool CComRegistration::SetKey(const std::wstring& path, const wchar_t* pszDefault, const wchar_t* pszName,
                              const wchar_t* pszValue)
{
    HKEY hKey = nullptr;
    if (!m_hRoot ||
        RegCreateKeyExW(m_hRoot, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return false;
    bool bOk = true;
    auto put = [&](const wchar_t* name, const wchar_t* value) {
        // The size is in bytes and includes the terminating null: "1.0" gives (3 + 1) * 2 = 8.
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

bool CComRegistration::DeleteTree(const std::wstring& path)
{
    if (!m_hRoot)
        return false;
    LSTATUS s = RegDeleteTreeW(m_hRoot, path.c_str());
    // Given a subkey name, RegDeleteTreeW removes that key as well, so this second call normally
    // finds nothing. ERROR_FILE_NOT_FOUND therefore counts as success, which also makes removing
    // twice harmless.
    if (s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND)
        s = RegDeleteKeyW(m_hRoot, path.c_str());
    return s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND;
}

bool CComRegistration::AddClass(const ComClassRecord& r, const std::wstring& serverPath)
{
    if (serverPath.empty())
        return false;
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + r.pszClsid;
    const std::wstring progId = r.pszProgId;
    const std::wstring independent = r.pszIndependentProgId;
    // The chain of && stops at the first key that fails. The ProgID keys point to the CLSID and
    // the CLSID key names both ProgIDs, so lookups work in either direction.
    bool bOk = SetKey(clsidKey, r.pszName) &&
               SetKey(clsidKey + L"\\InprocServer32", serverPath.c_str(), L"ThreadingModel", L"Apartment") &&
               SetKey(clsidKey + L"\\ProgID", r.pszProgId) &&
               SetKey(clsidKey + L"\\VersionIndependentProgID", r.pszIndependentProgId) &&
               SetKey(clsidKey + L"\\Version", L"1.0") && SetKey(progId, r.pszName) &&
               SetKey(progId + L"\\CLSID", r.pszClsid) && SetKey(independent, r.pszName) &&
               SetKey(independent + L"\\CLSID", r.pszClsid) && SetKey(independent + L"\\CurVer", r.pszProgId);
    if (bOk && r.pszTypeLib)
        bOk = SetKey(clsidKey + L"\\TypeLib", r.pszTypeLib);
    if (bOk && r.bControl) {
        wchar_t misc[16];
        swprintf(misc, 16, L"%lu", static_cast<unsigned long>(r.nMiscStatus));
        // MiscStatus holds the flags for aspects without a subkey of their own, here none; subkey
        // 1 holds those of DVASPECT_CONTENT, the normal display of the control.
        bOk = SetKey(clsidKey + L"\\Control", L"") && SetKey(clsidKey + L"\\MiscStatus", L"0") &&
              SetKey(clsidKey + L"\\MiscStatus\\1", misc);
    }
    return bOk;
}

bool CComRegistration::RemoveClass(const ComClassRecord& r)
{
    bool bOk = DeleteTree(std::wstring(L"CLSID\\") + r.pszClsid);
    // DeleteTree stands to the left of && so that it runs even when an earlier removal failed;
    // RemoveTypeLib does the same.
    bOk = DeleteTree(r.pszProgId) && bOk;
    return DeleteTree(r.pszIndependentProgId) && bOk;
}

bool CComRegistration::AddTypeLib(const ComTypeLibRecord& r, const std::wstring& file)
{
    if (file.empty())
        return false;
    const std::wstring libKey = std::wstring(L"TypeLib\\") + r.pszLibId + L"\\" + r.pszVersion;
    // The folder without its trailing backslash: C:\App\x.tlb gives C:\App.
    const std::wstring folder = file.substr(0, file.find_last_of(L'\\'));
    bool bOk = SetKey(libKey, r.pszName) && SetKey(libKey + L"\\0\\win32", file.c_str()) &&
               SetKey(libKey + L"\\FLAGS", L"0") && SetKey(libKey + L"\\HELPDIR", folder.c_str());
    for (size_t i = 0; bOk && i < r.nInterfaces; ++i) {
        const std::wstring itfKey = std::wstring(L"Interface\\") + r.pInterfaces[i].pszIid;
        bOk = SetKey(itfKey, r.pInterfaces[i].pszName) && SetKey(itfKey + L"\\ProxyStubClsid32", kTypeLibMarshaler) &&
              SetKey(itfKey + L"\\TypeLib", r.pszLibId, L"Version", r.pszVersion);
    }
    return bOk;
}

bool CComRegistration::RemoveTypeLib(const ComTypeLibRecord& r)
{
    bool bOk = DeleteTree(std::wstring(L"TypeLib\\") + r.pszLibId);
    for (size_t i = 0; i < r.nInterfaces; ++i)
        bOk = DeleteTree(std::wstring(L"Interface\\") + r.pInterfaces[i].pszIid) && bOk;
    return bOk;
}

std::wstring CComRegistration::ModulePath(HMODULE hModule)
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(hModule, path, MAX_PATH);
    // When the path does not fit, GetModuleFileNameW cuts it and returns the buffer size, so n ==
    // MAX_PATH means a cut path, not a usable one.
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    return std::wstring(path, n);
}
