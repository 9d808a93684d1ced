/*
 * Marks a library's extension state as started or ended and answers which module supplies a
 * resource. Init fills the caller's state, and Term relies on it to find the library's links and
 * classes. Resource lookup tries the override or the executable first, then the links of the
 * chain.
 */
#include "ExtensionModule.h"
#include "FrameworkDiagnostics.h"
#include "CDynLinkLibrary.h"

// A library's classes leave the class list when it ends its extension module (CObject.cpp).
void AfxUnregisterModuleClasses(HMODULE hModule);

namespace {
HINSTANCE g_hResourceOverride = nullptr;
}

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    if (state.bInitialized)
        return TRUE;
    if (!hModule)
        return FALSE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    if (!state.bInitialized)
        return;
    // The library made its links with new at process attach; the chain gives them back here.
    while (CDynLinkLibrary* pFound = CDynLinkLibrary::FindModule(state.hModule)) {
        // The search runs again after each delete, so with bAll the loop ends once the chain holds
        // no link for this module.
        delete pFound;
        if (!bAll)
            break;
    }
    AfxUnregisterModuleClasses(state.hModule);
    state.bInitialized = FALSE;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return g_hResourceOverride ? g_hResourceOverride : GetModuleHandleW(nullptr);
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResourceOverride = hInstResource; }

HINSTANCE AFXAPI AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType)
{
    HINSTANCE hApp = AfxGetResourceHandle();
    if (FindResourceW(hApp, lpszName, lpszType))
        return hApp;
    HINSTANCE hLink = CDynLinkLibrary::FindResourceModule(lpszName, lpszType);
    // With no match the application's module is returned, not null, so the caller's own load is
    // what reports the missing resource.
    return hLink ? hLink : hApp;
}

BOOL AFXAPI AfxIsModuleInChain(HMODULE hModule)
{
    if (hModule == GetModuleHandleW(nullptr) || hModule == AFX_THIS_MODULE)
        return TRUE;
    return CDynLinkLibrary::FindModule(hModule) != nullptr;
}

int AFXAPI AfxGetExtensionLinkCount() { return CDynLinkLibrary::GetLinkCount(); }
