// The module chain: the application, the framework and every extension library that joined it.
// Dialog templates, cursors and bitmaps are looked up along the chain, and creatable classes are
// found by name only in modules that are part of it.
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

// One link of the chain; constructed by an extension library at process attach.
class AFX_FW_API CDynLinkLibrary : public CObject
{
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};

// First module of the chain holding the resource, else the application's resource module.
AFX_FW_API HINSTANCE AFXAPI AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);
AFX_FW_API HINSTANCE AFXAPI AfxGetResourceHandle();
AFX_FW_API void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
AFX_FW_API HINSTANCE AFXAPI AfxGetInstanceHandle();
AFX_FW_API BOOL AFXAPI AfxIsModuleInChain(HMODULE hModule);
// Number of extension links alive (for tests of loading and unloading).
AFX_FW_API int AFXAPI AfxGetExtensionLinkCount();
