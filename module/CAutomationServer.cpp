/*
 * Counts the module's live objects and locks, hands out type information from the module's own
 * type library, and turns numeric result codes into HRESULTs with a readable error. TypeInfo loads
 * the library on first use and shares it under a mutex; ObjectDestroyed releases it when the
 * object count falls to zero. CanUnload reads the same object count together with the locks.
 * FromCode looks a code up and passes its text to Fail, which sets the calling thread's error
 * information.
 */
#include "CAutomationServer.h"
#include "DovarozC.h"
#include "DuzorivuC.h"
#include <cwchar>
#include <mutex>

namespace {
volatile LONG g_nObjects = 0;
volatile LONG g_nLocks = 0;
// Loaded with the first object that asks and released with the last object, so that no reference
// outlives the module's objects (the module may be unloaded once they are gone).
std::mutex g_typeLibMutex;
ITypeLib* g_pTypeLib = nullptr;

struct CodeText
{
    int nCode;
    // 0 means the code has no standard HRESULT here, so FromCode builds one from its number.
    HRESULT hr;
    const wchar_t* pszText;
};
const CodeText kCodes[] = {
    {DOVAROZ_E_INVALID_ARG, E_INVALIDARG, L"An argument is not valid: a window handle that names no window."},
    {DOVAROZ_E_NO_WINDOW, 0, L"The settings dialog is not open."},
    {DOVAROZ_E_OPEN, 0, L"The settings dialog is open already."},
    {DOVAROZ_E_CREATE_FAILED, 0, L"The settings dialog's window could not be made."},
    {DOVAROZ_E_WRONG_THREAD, RPC_E_WRONG_THREAD, L"The object belongs to another thread."},
    {DOVAROZ_E_NO_MEMORY, E_OUTOFMEMORY, L"Out of memory."},
    {DOVAROZ_E_INTERNAL, E_UNEXPECTED, L"An unexpected failure inside the settings module."},
    {STORE_SAVE_FAILED, 0, L"The settings could not be saved."},
    {STORE_NO_TARGET, 0, L"The settings could not be saved: no modality to save them for."},
    {STORE_E_NO_RECORD, 0, L"The settings store holds no such record."},
};
}  // namespace

void CAutomationServer::ObjectCreated() { InterlockedIncrement(&g_nObjects); }

void CAutomationServer::ObjectDestroyed()
{
    if (InterlockedDecrement(&g_nObjects) != 0)
        return;
    // Another thread may create an object between the decrement and this lock, so the count is
    // read again before the shared library goes. Exchanging 0 for 0 changes nothing and serves as
    // an atomic read.
    std::lock_guard<std::mutex> lock(g_typeLibMutex);
    if (g_pTypeLib && InterlockedCompareExchange(&g_nObjects, 0, 0) == 0) {
        g_pTypeLib->Release();
        g_pTypeLib = nullptr;
    }
}

void CAutomationServer::Lock(bool bLock)
{
    if (bLock)
        InterlockedIncrement(&g_nLocks);
    else
        InterlockedDecrement(&g_nLocks);
}

bool CAutomationServer::CanUnload()
{
    return InterlockedCompareExchange(&g_nObjects, 0, 0) == 0 && InterlockedCompareExchange(&g_nLocks, 0, 0) == 0;
}

HMODULE CAutomationServer::Module()
{
    HMODULE hModule = nullptr;
    // Looking the module up by an address inside it finds the module holding this code rather than
    // the host program. The reference count stays as it is, so the caller has nothing to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CAutomationServer::Module), &hModule);
    return hModule;
}

HRESULT CAutomationServer::TypeInfo(REFGUID guid, ITypeInfo** ppInfo)
{
    if (!ppInfo)
        return E_POINTER;
    *ppInfo = nullptr;
    ITypeLib* pLib = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_typeLibMutex);
        if (!g_pTypeLib) {
            wchar_t path[MAX_PATH];
            const DWORD n = GetModuleFileNameW(Module(), path, MAX_PATH);
            // A result of MAX_PATH means the path was cut short.
            if (n == 0 || n >= MAX_PATH)
                return TYPE_E_CANTLOADLIBRARY;
            // Read from the module itself, whether or not it is registered.
            const HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &g_pTypeLib);
            if (FAILED(hr))
                return hr;
        }
        pLib = g_pTypeLib;
        // This reference keeps the library alive after the lock is left, even if the last object
        // goes meanwhile.
        pLib->AddRef();
    }
    ITypeInfo* pInfo = nullptr;
    HRESULT hr = pLib->GetTypeInfoOfGuid(guid, &pInfo);
    pLib->Release();
    if (FAILED(hr))
        return hr;
    TYPEATTR* pAttr = nullptr;
    if (SUCCEEDED(pInfo->GetTypeAttr(&pAttr))) {
        const bool bDual = pAttr->typekind == TKIND_DISPATCH && (pAttr->wTypeFlags & TYPEFLAG_FDUAL);
        pInfo->ReleaseTypeAttr(pAttr);
        HREFTYPE hRef = 0;
        ITypeInfo* pVtable = nullptr;
        // Index -1 of a dual interface's dispatch side is its vtable side.
        if (bDual && SUCCEEDED(pInfo->GetRefTypeOfImplType(-1, &hRef)) &&
            SUCCEEDED(pInfo->GetRefTypeInfo(hRef, &pVtable))) {
            // The dispatch side is let go only once the vtable side is in hand. If a step before
            // this fails, the caller still gets the description found by guid, with S_OK.
            pInfo->Release();
            pInfo = pVtable;
        }
    }
    *ppInfo = pInfo;
    return S_OK;
}

HRESULT CAutomationServer::Fail(HRESULT hr, REFIID iid, const wchar_t* pszDescription)
{
    ICreateErrorInfo* pCreate = nullptr;
    // When no error object can be made, only the description is lost; hr goes back unchanged.
    if (SUCCEEDED(CreateErrorInfo(&pCreate))) {
        pCreate->SetGUID(iid);
        pCreate->SetSource(const_cast<LPOLESTR>(iid == IID_ISettingsStore ? L"Dovaroz.SettingsStore"
                                                                          : L"Dovaroz.SettingsDialog"));
        pCreate->SetDescription(const_cast<LPOLESTR>(pszDescription));
        IErrorInfo* pInfo = nullptr;
        if (SUCCEEDED(pCreate->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&pInfo)))) {
            SetErrorInfo(0, pInfo);
            pInfo->Release();
        }
        pCreate->Release();
    }
    return hr;
}

HRESULT CAutomationServer::FromCode(int nCode, REFIID iid)
{
    if (nCode == DOVAROZ_OK || nCode == STORE_GET_OK || nCode == STORE_SET_OK)
        return S_OK;
    // Codes of their own keep their number inside the interface's own range: 0x8004xxxx.
    const HRESULT hrOwn = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, nCode & 0xFFFF);
    for (const CodeText& c : kCodes) {
        if (c.nCode == nCode)
            return Fail(c.hr ? c.hr : hrOwn, iid, c.pszText);
    }
    wchar_t text[96];
    swprintf(text, 96, L"The settings store answered %d.", nCode);
    // An unlisted code of -3, for example, would keep its low 16 bits, 0xFFFD, and become
    // 0x8004FFFD.
    return Fail(hrOwn, iid, text);
}
