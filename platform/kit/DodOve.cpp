// Library entry: the kit joins the module chain, so that its message box template and the
// bitmaps its buttons are given are found by AfxFindResourceHandle.
#include "DodOveApi.h"

static AFX_EXTENSION_MODULE g_dodOveModule = {};

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_dodOveModule, hInstance))
            return FALSE;
        new CDynLinkLibrary(g_dodOveModule);  // the chain owns the link; AfxTermExtensionModule frees it
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_dodOveModule);
    }
    return TRUE;
}
