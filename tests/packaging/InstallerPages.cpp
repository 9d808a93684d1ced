// Walks the installer or the uninstaller through its pages as a user does (the default button of
// each page), writing a PNG of the wizard at each page: the pictures of the installer in docs/.
//   InstallerPages install DIR PREFIX COMMAND    welcome, folder, progress, finish
//   InstallerPages uninstall DIR PREFIX COMMAND  confirm, progress, finish
//   InstallerPages busy DIR PREFIX COMMAND       through to the files-in-use box (printed), then Cancel
//   InstallerPages welcome DIR PREFIX COMMAND    the welcome page, then the program is ended
//   InstallerPages refuse DIR PREFIX COMMAND FOLDER
//       FOLDER typed on the folder page and Install pressed: the box that refuses it is printed
//       and closed, the wizard must still be on the folder page, and is then cancelled (exit 2
//       when the wizard itself does not offer Install for FOLDER)
// COMMAND is the command line run; the pictures are DIR\PREFIX-<page>.png. The wizard and its
// message boxes are found as dialog windows of any process, so an uninstaller that hands its work
// to a copy of itself is followed too. Exit code 0 when every page was seen.
#include "Image.h"
#include <windows.h>
#include <cstdio>
#include <string>

namespace {

struct Search
{
    HWND owner;  // the wizard, to find its message box; null for the wizard itself
    HWND found;
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    wchar_t cls[16];
    if (!IsWindowVisible(hwnd) || !GetClassNameW(hwnd, cls, 16) || lstrcmpW(cls, L"#32770") != 0)
        return TRUE;
    if (GetWindow(hwnd, GW_OWNER) != search->owner)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND WaitForDialog(HWND owner, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        Search search = {owner, nullptr};
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(100);
    }
    return nullptr;
}

bool WaitForEnabled(HWND wizard, int id, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        HWND button = GetDlgItem(wizard, id);
        if (button && IsWindowEnabled(button))
            return true;
        Sleep(100);
    }
    return false;
}

std::wstring g_dir, g_prefix;

// The window as the screen shows it: another process's window is read from the screen.
bool Shot(HWND hwnd, const wchar_t* page)
{
    Sleep(800);  // the page drawn
    RECT rc;
    GetWindowRect(hwnd, &rc);
    HDC screen = GetDC(nullptr);
    Image image = Image::captureDC(screen, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    ReleaseDC(nullptr, screen);
    std::wstring path = g_dir + L"\\" + g_prefix + L"-" + page + L".png";
    if (!image.writePng(path)) {
        fwprintf(stderr, L"InstallerPages: %ls not written\n", path.c_str());
        return false;
    }
    wprintf(L"InstallerPages: %ls\n", path.c_str());
    return true;
}

void Press(HWND dialog, int id)
{
    DWORD_PTR result;
    SendMessageTimeoutW(GetDlgItem(dialog, id), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result);
}

// The wizard at its next page: the same window, its default button enabled again. Its picture
// is taken when the page is named.
bool NextPage(HWND wizard, const wchar_t* page, DWORD timeoutMs = 20000)
{
    Sleep(300);
    return WaitForEnabled(wizard, IDOK, timeoutMs) && (!page || Shot(wizard, page));
}

struct ChildSearch
{
    int id;
    HWND found;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    if (GetDlgCtrlID(hwnd) != search->id || !IsWindowVisible(hwnd))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The folder page's edit (NSIS gives it id 1019), inside the page's dialog inside the wizard.
HWND FolderEdit(HWND wizard)
{
    ChildSearch search = {1019, nullptr};
    EnumChildWindows(wizard, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a message box: its static text (id 0xFFFF).
std::wstring BoxText(HWND box)
{
    wchar_t text[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    return text;
}

int Fail(const wchar_t* what)
{
    fwprintf(stderr, L"InstallerPages: %ls\n", what);
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5 && argc != 6)
        return Fail(L"usage: InstallerPages install|uninstall|busy|welcome|refuse DIR PREFIX COMMAND [FOLDER]");
    std::wstring mode = argv[1];
    g_dir = argv[2];
    g_prefix = argv[3];
    std::wstring command = argv[4];
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return Fail(L"the command cannot be started");
    CloseHandle(pi.hThread);
    HWND wizard = WaitForDialog(nullptr, 30000);
    if (!wizard)
        return Fail(L"no wizard appeared");
    bool ok = true;
    if (mode == L"install") {
        ok = NextPage(wizard, L"welcome");
        const wchar_t* pages[] = {L"folder", L"progress", L"finish"};
        for (const wchar_t* page : pages) {
            Press(wizard, IDOK);
            ok = ok && NextPage(wizard, page);
        }
        Press(wizard, IDOK);
    } else if (mode == L"uninstall") {
        ok = NextPage(wizard, L"confirm");
        const wchar_t* pages[] = {L"progress", L"finish"};
        for (const wchar_t* page : pages) {
            Press(wizard, IDOK);
            ok = ok && NextPage(wizard, page);
        }
        Press(wizard, IDOK);
    } else if (mode == L"busy") {
        ok = NextPage(wizard, nullptr);
        Press(wizard, IDOK);
        ok = ok && NextPage(wizard, nullptr);
        Press(wizard, IDOK);
        HWND box = WaitForDialog(wizard, 20000);
        if (box)
            wprintf(L"InstallerPages: in use: %ls\n", BoxText(box).c_str());
        ok = ok && box && Shot(box, L"in-use");
        if (box)
            Press(box, IDCANCEL);
    } else if (mode == L"welcome") {
        ok = NextPage(wizard, L"welcome");
        TerminateProcess(pi.hProcess, 1);
    } else if (mode == L"refuse" && argc == 6) {
        ok = NextPage(wizard, nullptr);
        Press(wizard, IDOK);
        ok = ok && NextPage(wizard, nullptr);
        HWND edit = FolderEdit(wizard);
        if (!edit)
            return Fail(L"no folder page");
        DWORD_PTR result;
        SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[5]), SMTO_NORMAL, 5000, &result);
        Sleep(300);
        if (!IsWindowEnabled(GetDlgItem(wizard, IDOK))) {
            // The wizard's own refusal: Install is not offered for a folder it finds invalid.
            wprintf(L"InstallerPages: Install is not offered for %ls\n", argv[5]);
            TerminateProcess(pi.hProcess, 1);
            return 2;
        }
        Press(wizard, IDOK);
        HWND box = WaitForDialog(wizard, 20000);
        if (!box) {
            TerminateProcess(pi.hProcess, 1);
            return Fail(L"the folder was not refused");
        }
        wprintf(L"InstallerPages: refused: %ls\n", BoxText(box).c_str());
        Press(box, IDOK);
        Sleep(1000);
        if (!IsWindow(wizard) || !FolderEdit(wizard))
            return Fail(L"the wizard left the folder page");
        wprintf(L"InstallerPages: still on the folder page\n");
        // Cancel, and Yes to the question whether to leave.
        Press(wizard, IDCANCEL);
        if (HWND ask = WaitForDialog(wizard, 10000))
            Press(ask, IDYES);
    } else {
        return Fail(L"unknown mode");
    }
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hProcess);
    return ok ? 0 : Fail(L"a page was not seen");
}
