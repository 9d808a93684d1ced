// Dovaroz.dll as an in-process automation server: its class objects, its unloading, and its
// registration per machine (regsvr32 Dovaroz.dll) or per user (regsvr32 /n /i:user Dovaroz.dll).
#include "CAutomationServer.h"
#include "CComClassFactory.h"
#include "CComRegistration.h"
#include "CSettingsDialogObject.h"
#include "CSettingsStoreObject.h"
#include <olectl.h>
#include <string>

namespace {
CComClassFactory g_dialogFactory(CSettingsDialogObject::Create, CAutomationServer::Lock);
CComClassFactory g_storeFactory(CSettingsStoreObject::Create, CAutomationServer::Lock);

std::wstring Text(REFGUID guid)
{
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

// The registration's records, their identifiers taken from the type library's declarations.
HRESULT Register(CComRegistration::Scope scope, bool bAdd)
{
    const std::wstring libId = Text(LIBID_DovarozLib);
    const std::wstring dialogId = Text(CLSID_SettingsDialog);
    const std::wstring storeId = Text(CLSID_SettingsStore);
    const std::wstring dialogItf = Text(IID_ISettingsDialog);
    const std::wstring storeItf = Text(IID_ISettingsStore);
    const ComClassRecord classes[] = {
        {dialogId.c_str(), L"Dovaroz settings dialog", L"Dovaroz.SettingsDialog.1", L"Dovaroz.SettingsDialog",
         libId.c_str(), false, 0},
        {storeId.c_str(), L"Dovaroz settings store", L"Dovaroz.SettingsStore.1", L"Dovaroz.SettingsStore",
         libId.c_str(), false, 0},
    };
    const ComInterfaceRecord interfaces[] = {{dialogItf.c_str(), L"ISettingsDialog"},
                                             {storeItf.c_str(), L"ISettingsStore"}};
    const ComTypeLibRecord typeLib = {libId.c_str(), L"1.0", L"Dovaroz settings dialog 1.0", interfaces, 2};

    CComRegistration registry(scope);
    const std::wstring path = CComRegistration::ModulePath(CAutomationServer::Module());
    bool bOk = true;
    for (const ComClassRecord& c : classes)
        bOk = (bAdd ? registry.AddClass(c, path) : registry.RemoveClass(c)) && bOk;
    bOk = (bAdd ? registry.AddTypeLib(typeLib, path) : registry.RemoveTypeLib(typeLib)) && bOk;
    return bOk ? S_OK : SELFREG_E_CLASS;
}
}  // namespace

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid == CLSID_SettingsDialog)
        return g_dialogFactory.QueryInterface(riid, ppv);
    if (rclsid == CLSID_SettingsStore)
        return g_storeFactory.QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() { return CAutomationServer::CanUnload() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() { return Register(CComRegistration::Scope::Machine, true); }

STDAPI DllUnregisterServer() { return Register(CComRegistration::Scope::Machine, false); }

// regsvr32 /i:user (with /n: without DllRegisterServer) registers for the current user alone,
// /i:machine or /i alone for the machine; /u with them removes that registration.
STDAPI DllInstall(BOOL bInstall, LPCWSTR pszCommandLine)
{
    CComRegistration::Scope scope;
    if (pszCommandLine && _wcsicmp(pszCommandLine, L"user") == 0)
        scope = CComRegistration::Scope::User;
    else if (!pszCommandLine || !*pszCommandLine || _wcsicmp(pszCommandLine, L"machine") == 0)
        scope = CComRegistration::Scope::Machine;
    else
        return E_INVALIDARG;
    return Register(scope, bInstall != FALSE);
}
