// A small extension library: its resources and classes join the module chain while it is loaded.
#include "Afx.h"

class CExtProbeObject : public CObject
{
    DECLARE_DYNCREATE(CExtProbeObject)
};
IMPLEMENT_DYNCREATE(CExtProbeObject, CObject)

static AFX_EXTENSION_MODULE g_extensionProbe = {};

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extensionProbe, hInstance))
            return FALSE;
        new CDynLinkLibrary(g_extensionProbe);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_extensionProbe);
    }
    return TRUE;
}
