// The library's entry: the module joins the host's chain of resources and classes at load and
// leaves it at unload.
#include "Afx.h"

static AFX_EXTENSION_MODULE g_dovarozModule = {};

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_dovarozModule, hInstance))
            return FALSE;  // the load fails cleanly
        new CDynLinkLibrary(g_dovarozModule);  // an application library, not a system one
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_dovarozModule);
    }
    return TRUE;
}
