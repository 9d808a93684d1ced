// Extension modules and the module chain they join (its links are CDynLinkLibrary objects). Dialog
// templates, cursors and bitmaps are looked up along the chain, and creatable classes are found by
// name only in modules that are part of it.
#pragma once
#include "CObject.h"

struct AFX_EXTENSION_MODULE
{
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

AFX_FW_API BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
AFX_FW_API void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// First module of the chain holding the resource, else the application's resource module.
AFX_FW_API HINSTANCE AFXAPI AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);
AFX_FW_API HINSTANCE AFXAPI AfxGetResourceHandle();
AFX_FW_API void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
AFX_FW_API HINSTANCE AFXAPI AfxGetInstanceHandle();
AFX_FW_API BOOL AFXAPI AfxIsModuleInChain(HMODULE hModule);
