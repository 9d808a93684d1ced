#include "CWindowHook.h"
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {
// What the framework's procedure knows of one hooked window. Only its own thread reads or changes
// it; the lock guards the map alone (a node keeps its place while others come and go).
struct HookedWindow {
    WNDPROC pfnNext = nullptr;        // the window's procedure before ours
    std::vector<CWindowHook*> hooks;  // in the order hooked; null where one left during a message
    int nDepth = 0;                   // messages under way
    bool bDestroyed = false;          // WM_NCDESTROY has passed
};
struct HookMaps {
    SRWLOCK lock = SRWLOCK_INIT;
    std::unordered_map<HWND, HookedWindow> windows;
};
HookMaps& Maps()
{
    static HookMaps* p = new HookMaps;  // never destroyed: windows may outlive static teardown
    return *p;
}

HookedWindow* Lookup(HWND hWnd)
{
    HookMaps& m = Maps();
    AcquireSRWLockShared(&m.lock);
    auto it = m.windows.find(hWnd);
    HookedWindow* p = it == m.windows.end() ? nullptr : &it->second;
    ReleaseSRWLockShared(&m.lock);
    return p;
}

void Forget(HWND hWnd)
{
    HookMaps& m = Maps();
    AcquireSRWLockExclusive(&m.lock);
    m.windows.erase(hWnd);
    ReleaseSRWLockExclusive(&m.lock);
}

bool OnTop(HWND hWnd, WNDPROC pfn)
{
    return ::IsWindow(hWnd) && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == pfn;
}
}  // namespace

CWindowHook::~CWindowHook() { Unhook(); }

BOOL CWindowHook::Hook(HWND hWnd)
{
    if (m_hHooked || !hWnd || !::IsWindow(hWnd))
        return FALSE;
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    if (dwProcess != ::GetCurrentProcessId())
        return FALSE;
    HookMaps& m = Maps();
    bool bNew = false;
    AcquireSRWLockExclusive(&m.lock);
    HookedWindow& w = m.windows[hWnd];
    if (!w.pfnNext) {
        // Entered before the procedure is replaced, so that its first message finds its way on.
        bNew = true;
        w.pfnNext = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    }
    const bool bKnown = w.pfnNext != nullptr;
    ReleaseSRWLockExclusive(&m.lock);
    if (!bKnown || (bNew && !::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookProc)))) {
        Forget(hWnd);
        return FALSE;
    }
    // Our procedure already in the chain (for other hooks, or passing messages on under another
    // party's): the hook joins it.
    w.hooks.push_back(this);
    m_hHooked = hWnd;
    return TRUE;
}

void CWindowHook::Unhook()
{
    HWND hWnd = m_hHooked;
    if (!hWnd)
        return;
    m_hHooked = nullptr;
    HookedWindow* w = Lookup(hWnd);
    if (!w)
        return;
    for (CWindowHook*& p : w->hooks)
        if (p == this)
            p = nullptr;
    if (w->nDepth > 0)
        return;  // the message under way ends the cleaning up
    std::vector<CWindowHook*>& hooks = w->hooks;
    hooks.erase(std::remove(hooks.begin(), hooks.end(), nullptr), hooks.end());
    // Only a procedure still on top can be taken out; under another one it stays and passes the
    // messages on.
    if (hooks.empty() && OnTop(hWnd, &HookProc)) {
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(w->pfnNext));
        Forget(hWnd);
    }
}

CWindowHook* CWindowHook::HookAt(HWND hWnd, int nIndex)
{
    HookedWindow* w = hWnd ? Lookup(hWnd) : nullptr;
    if (!w || nIndex < 0)
        return nullptr;
    for (CWindowHook* p : w->hooks)
        if (p && nIndex-- == 0)
            return p;
    return nullptr;
}

BOOL CWindowHook::BeforeMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }
void CWindowHook::AfterMessage(UINT, WPARAM, LPARAM, LRESULT) {}
void CWindowHook::OnUnhooked() {}

LRESULT CWindowHook::CallWindow(UINT message, WPARAM wParam, LPARAM lParam) const
{
    HookedWindow* w = m_hHooked ? Lookup(m_hHooked) : nullptr;
    if (!w)
        return m_hHooked ? ::SendMessageW(m_hHooked, message, wParam, lParam) : 0;
    return ::CallWindowProcW(w->pfnNext, m_hHooked, message, wParam, lParam);
}

LRESULT CALLBACK CWindowHook::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookedWindow* w = Lookup(hWnd);
    if (!w)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);  // cannot happen: entered before it runs
    const WNDPROC pfnNext = w->pfnNext;
    ++w->nDepth;
    LRESULT lResult = 0;
    if (message == WM_NCDESTROY) {
        // The window goes: its hooks are out before its own procedure parts from its object.
        w->bDestroyed = true;
        for (CWindowHook*& p : w->hooks) {
            CWindowHook* pHook = p;
            p = nullptr;
            if (!pHook)
                continue;
            pHook->m_hHooked = nullptr;
            try {
                pHook->OnUnhooked();
            } catch (...) {
                AfxNoteBoundaryException(L"CWindowHook (WM_NCDESTROY)");
            }
        }
        if (OnTop(hWnd, &HookProc))
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnNext));
        lResult = ::CallWindowProcW(pfnNext, hWnd, message, wParam, lParam);
    } else {
        // The hooks of the message are those there when it came: one hooked meanwhile starts
        // with the next. Those that go meanwhile are nulled in place, so the indices hold.
        const size_t nHooks = w->hooks.size();
        bool bAnswered = false;
        for (size_t i = nHooks; i-- > 0 && !bAnswered;) {
            if (CWindowHook* p = w->hooks[i]) {
                try {
                    bAnswered = p->BeforeMessage(message, wParam, lParam, lResult) != FALSE;
                } catch (...) {
                    AfxNoteBoundaryException(L"CWindowHook (before)");
                    bAnswered = false;
                }
            }
        }
        if (!bAnswered) {
            lResult = ::CallWindowProcW(pfnNext, hWnd, message, wParam, lParam);
            for (size_t i = 0; i < nHooks; ++i) {
                if (CWindowHook* p = w->hooks[i]) {
                    try {
                        p->AfterMessage(message, wParam, lParam, lResult);
                    } catch (...) {
                        // The window has had its message: a hook that failed must not unwind into it.
                        AfxNoteBoundaryException(L"CWindowHook (after)");
                    }
                }
            }
        }
    }
    if (--w->nDepth == 0) {
        std::vector<CWindowHook*>& hooks = w->hooks;
        hooks.erase(std::remove(hooks.begin(), hooks.end(), nullptr), hooks.end());
        if (w->bDestroyed) {
            Forget(hWnd);
        } else if (hooks.empty() && OnTop(hWnd, &HookProc)) {
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnNext));
            Forget(hWnd);
        }
    }
    return lResult;
}
