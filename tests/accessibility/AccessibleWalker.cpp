// A second program that reads a window tree through Active Accessibility as a screen reader does:
// every visible window under the given one is asked for its client object
// (AccessibleObjectFromWindow, OBJID_CLIENT) and one line per window is written to the file:
//   HWND <TAB> id <TAB> class <TAB> role <TAB> state <TAB> name <TAB> value <TAB> default action <TAB> children
// HWND in decimal, role and state in hexadecimal, children as "name|role|state" joined by ";" (simple elements
// only). UTF-8.
//   AccessibleWalker.exe HWND FILE
// Exit code 0 when the file was written.
#include <windows.h>
#include <oleacc.h>
#include <cstdio>
#include <cstdlib>
#include <string>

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

VARIANT Child(long n)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

std::string Describe(IAccessible* pAcc, long nChild, bool bValue)
{
    VARIANT v = Child(nChild);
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
        fprintf(file, "-\t-\t\t\t\t\n");
        return TRUE;
    }
    fprintf(file, "%s\t", Describe(pAcc, CHILDID_SELF, true).c_str());
    long nChildren = 0;
    pAcc->get_accChildCount(&nChildren);
    std::string children;
    // Items are simple elements; child windows are visited on their own.
    for (long i = 1; i <= nChildren && i <= 200; ++i) {
        IDispatch* pDisp = nullptr;
        if (pAcc->get_accChild(Child(i), &pDisp) == S_FALSE && !pDisp)
            children += (children.empty() ? "" : ";") + Describe(pAcc, i, false);
        else if (pDisp)
            pDisp->Release();
    }
    fprintf(file, "%s\n", children.c_str());
    pAcc->Release();
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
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
