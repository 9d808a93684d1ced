// A second program that reads a window tree through Active Accessibility as a screen reader does:
// every visible window under the given one is asked for its client object
// (AccessibleObjectFromWindow, OBJID_CLIENT) and one line per window is written to the file:
//   HWND <TAB> id <TAB> class <TAB> role <TAB> state <TAB> name <TAB> value <TAB> default action <TAB> children
//   <TAB> description <TAB> keyboard shortcut <TAB> window style (hexadecimal)
// HWND in decimal, role and state in hexadecimal, children as "name|role|state" joined by ";" (simple elements
// only). UTF-8.
//   AccessibleWalker.exe HWND FILE
// Or, as a reader listening: the focus, value, state and selection events of the process, heard
// out of context until the named event STOP is set (READY is set once the hook is in), one line
// each: event (hexadecimal) <TAB> id of the window <TAB> child id <TAB> the name and value read then
// through AccessibleObjectFromEvent, as "name|value".
//   AccessibleWalker.exe --events PID READY STOP FILE
// Exit code 0 when the file was written.
#include <windows.h>
#include <oleacc.h>
#include "AccChild.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cwchar>

namespace {

std::string Utf8(const wchar_t* psz, int n = -1)
{
    if (!psz || n == 0)
        return std::string();
    int nBytes = WideCharToMultiByte(CP_UTF8, 0, psz, n, nullptr, 0, nullptr, nullptr);
    std::string s(nBytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, psz, n, &s[0], nBytes, nullptr, nullptr);
    if (n < 0 && !s.empty())
        s.pop_back();  // the NUL
    return s;
}

// Tabs, line ends and the separators of the line would break it: shown as blanks.
std::string Clean(BSTR bstr)
{
    std::string s = bstr ? Utf8(bstr, static_cast<int>(SysStringLen(bstr))) : std::string();
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r' || c == ';' || c == '|')
            c = ' ';
    SysFreeString(bstr);
    return s;
}

std::string Hex(const VARIANT& v)
{
    char sz[16] = "-";
    if (v.vt == VT_I4)
        snprintf(sz, sizeof sz, "%lx", static_cast<unsigned long>(v.lVal));
    return sz;
}

std::string Describe(IAccessible* pAcc, long nChild, bool bValue)
{
    VARIANT v = AccChild(nChild);
    BSTR bstrName = nullptr;
    pAcc->get_accName(v, &bstrName);
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    pAcc->get_accRole(v, &role);
    pAcc->get_accState(v, &state);
    std::string s = Hex(role) + (bValue ? "\t" : "|") + Hex(state) + (bValue ? "\t" : "|") + Clean(bstrName);
    if (bValue) {
        BSTR bstrValue = nullptr;
        pAcc->get_accValue(v, &bstrValue);
        BSTR bstrAction = nullptr;
        pAcc->get_accDefaultAction(v, &bstrAction);
        s += "\t" + Clean(bstrValue) + "\t" + Clean(bstrAction);
    }
    return s;
}

struct Walk {
    FILE* file;
};

BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
{
    if (!IsWindowVisible(hWnd))
        return TRUE;
    FILE* file = reinterpret_cast<Walk*>(lParam)->file;
    wchar_t szClass[64] = {};
    GetClassNameW(hWnd, szClass, 64);
    fprintf(file, "%lu\t%d\t%s\t", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hWnd)), GetDlgCtrlID(hWnd), Utf8(szClass).c_str());
    IAccessible* pAcc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&pAcc))) || !pAcc) {
        fprintf(file, "-\t-\t\t\t\t\t\t\t%lx\n", static_cast<unsigned long>(GetWindowLongW(hWnd, GWL_STYLE)));
        return TRUE;
    }
    fprintf(file, "%s\t", Describe(pAcc, CHILDID_SELF, true).c_str());
    long nChildren = 0;
    pAcc->get_accChildCount(&nChildren);
    std::string children;
    // Items are simple elements; child windows are visited on their own.
    for (long i = 1; i <= nChildren && i <= 200; ++i) {
        IDispatch* pDisp = nullptr;
        if (pAcc->get_accChild(AccChild(i), &pDisp) == S_FALSE && !pDisp)
            children += (children.empty() ? "" : ";") + Describe(pAcc, i, false);
        else if (pDisp)
            pDisp->Release();
    }
    VARIANT self = AccChild(CHILDID_SELF);
    BSTR bstrDescription = nullptr, bstrShortcut = nullptr;
    pAcc->get_accDescription(self, &bstrDescription);
    pAcc->get_accKeyboardShortcut(self, &bstrShortcut);
    const std::string description = Clean(bstrDescription);
    fprintf(file, "%s\t%s\t%s\t%lx\n", children.c_str(), description.c_str(), Clean(bstrShortcut).c_str(),
            static_cast<unsigned long>(GetWindowLongW(hWnd, GWL_STYLE)));
    pAcc->Release();
    return TRUE;
}

FILE* g_events = nullptr;
DWORD g_dwProcess = 0;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    // Every process's events are heard (Wine delivers none to a hook made for one process id), the
    // dialog's alone are kept.
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    if (idObject != OBJID_CLIENT || !g_events || dwProcess != g_dwProcess)
        return;
    const bool bWanted = event == EVENT_OBJECT_FOCUS || event == EVENT_OBJECT_VALUECHANGE ||
                         event == EVENT_OBJECT_STATECHANGE || event == EVENT_OBJECT_SELECTION;
    if (!bWanted)
        return;
    // What a reader says then: the object the event names, asked at once.
    std::string spoken = "|";
    IAccessible* pAcc = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (SUCCEEDED(AccessibleObjectFromEvent(hWnd, static_cast<DWORD>(idObject), static_cast<DWORD>(idChild), &pAcc, &child)) && pAcc) {
        BSTR bstrName = nullptr, bstrValue = nullptr;
        pAcc->get_accName(child, &bstrName);
        pAcc->get_accValue(child, &bstrValue);
        spoken = Clean(bstrName) + "|" + Clean(bstrValue);
        pAcc->Release();
    }
    VariantClear(&child);
    fprintf(g_events, "%lx\t%d\t%ld\t%s\n", static_cast<unsigned long>(event), GetDlgCtrlID(hWnd), static_cast<long>(idChild),
            spoken.c_str());
    fflush(g_events);
}

int ListenForEvents(DWORD dwProcess, const wchar_t* pszReady, const wchar_t* pszStop, const wchar_t* pszFile)
{
    HANDLE hReady = OpenEventW(EVENT_MODIFY_STATE, FALSE, pszReady);
    HANDLE hStop = OpenEventW(SYNCHRONIZE, FALSE, pszStop);
    g_events = _wfopen(pszFile, L"wb");
    g_dwProcess = dwProcess;
    if (!hReady || !hStop || !g_events)
        return 3;
    HWINEVENTHOOK hHook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, 0, 0,
                                          WINEVENT_OUTOFCONTEXT);
    if (!hHook)
        return 4;
    SetEvent(hReady);
    // Out-of-context events come through this thread's queue.
    while (MsgWaitForMultipleObjects(1, &hStop, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    // Whatever was raised before the stop is still queued: taken before leaving.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    UnhookWinEvent(hHook);
    fclose(g_events);
    CloseHandle(hReady);
    CloseHandle(hStop);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 6 && wcscmp(argv[1], L"--events") == 0) {
        CoInitialize(nullptr);
        const int nResult = ListenForEvents(wcstoul(argv[2], nullptr, 10), argv[3], argv[4], argv[5]);
        CoUninitialize();
        return nResult;
    }
    if (argc != 3)
        return 2;
    const HWND hRoot = reinterpret_cast<HWND>(static_cast<UINT_PTR>(wcstoul(argv[1], nullptr, 10)));
    CoInitialize(nullptr);
    FILE* file = _wfopen(argv[2], L"wb");
    if (!file)
        return 3;
    Walk walk = {file};
    EnumChildWindows(hRoot, Visit, reinterpret_cast<LPARAM>(&walk));
    fclose(file);
    CoUninitialize();
    return 0;
}
