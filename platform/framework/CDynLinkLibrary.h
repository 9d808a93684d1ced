// One link of the module chain: the application, the framework and every extension library that
// joined it. An extension library constructs its link at process attach and AfxTermExtensionModule
// frees it; dialog templates, cursors and bitmaps are looked up along the chain, first to last.
#pragma once
#include "ExtensionModule.h"

class AFX_FW_API CDynLinkLibrary : public CObject
{
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;

    // Questions about the whole chain, each answered under its lock.
    // The first link of the module, null when it has none.
    static CDynLinkLibrary* PASCAL FindModule(HMODULE hModule);
    // The resource module of the first link holding the resource, null when none holds it.
    static HINSTANCE PASCAL FindResourceModule(LPCWSTR lpszName, LPCWSTR lpszType);
    // Number of links alive.
    static int PASCAL GetLinkCount();

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};
