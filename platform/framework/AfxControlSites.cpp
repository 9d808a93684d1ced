// The sites of contained ActiveX controls, found by the control's window.
#include "COleControlSite.h"
#include "CWnd.h"
#include <unordered_map>

namespace {
struct SiteMap {
    SRWLOCK lock = SRWLOCK_INIT;
    std::unordered_map<HWND, COleControlSite*> sites;  // borrowed: the dialog or window that made a site gives it back
};
SiteMap& Sites()
{
    static SiteMap* p = new SiteMap;  // never destroyed: windows may outlive static teardown
    return *p;
}
}

void AFXAPI AfxRegisterControlSite(HWND hWnd, COleControlSite* pSite)
{
    SiteMap& m = Sites();
    AcquireSRWLockExclusive(&m.lock);
    m.sites[hWnd] = pSite;
    ReleaseSRWLockExclusive(&m.lock);
}

void AFXAPI AfxUnregisterControlSite(HWND hWnd)
{
    SiteMap& m = Sites();
    AcquireSRWLockExclusive(&m.lock);
    m.sites.erase(hWnd);
    ReleaseSRWLockExclusive(&m.lock);
}

COleControlSite* AFXAPI AfxFindControlSite(HWND hWnd)
{
    SiteMap& m = Sites();
    AcquireSRWLockShared(&m.lock);
    auto it = m.sites.find(hWnd);
    COleControlSite* p = it == m.sites.end() ? nullptr : it->second;
    ReleaseSRWLockShared(&m.lock);
    return p;
}
