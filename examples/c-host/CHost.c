/* A host of the settings module written in C, using only DovarozC.h, DuzorivuC.h and the import
 * libraries: its main window opens the dialog twice, first modelessly, then modally. Each time it
 * waits for a local setting to be edited in the dialog (by the user, or by another program such
 * as the suite's test), saves it through the C interface, and reads the stored value back through
 * the store's C interface: it must be what the dialog's field showed.
 *
 *   CHost.exe
 * Exit code 0 when every step worked; each step and each failure is printed. */
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <stdio.h>
#include "DovarozC.h"
#include "DuzorivuC.h"

#define ID_EDIT_LOCK_TIME 3039       /* the dialog's screen-lock field */
#define ID_EDIT_PAT_RECORD_MAX 3041  /* the dialog's patient-list field */
#define WAIT_MS 60000
#define ID_SETTLE_TIMER 1
#define SETTLE_MS 600                /* the image page loads its corners on a 400 ms timer */
#define TITLE_READY L"C host: ready"  /* the main window's title while the dialog waits for an edit */

static HDOVAROZDIALOG g_hDialog;
static HWND g_hMain;
static int g_nSaved[3];       /* WM_SETTING_SAVED by group */
static int g_nShownRecordMax; /* the patient-list field as the dialog showed it when it saved */
static DWORD g_nOpened;       /* when the dialog's window last came */

/* Once the dialog has settled (loaded, nothing unsaved), the main window's title says so, for the
 * user or the program that is to edit it. */
static void CheckSettled(HWND hWnd)
{
    int bChanged = 1;
    if (GetTickCount() - g_nOpened < SETTLE_MS)
        return;
    if (DovarozDialogIsChanged(g_hDialog, &bChanged) == DOVAROZ_OK && !bChanged) {
        KillTimer(hWnd, ID_SETTLE_TIMER);
        SetWindowTextW(hWnd, TITLE_READY);
    }
}

static LRESULT CALLBACK MainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTING_DLG_HWND) {
        g_nOpened = GetTickCount();
        SetWindowTextW(hWnd, L"C host");
        if (wParam)
            SetTimer(hWnd, ID_SETTLE_TIMER, 100, NULL);
        else
            KillTimer(hWnd, ID_SETTLE_TIMER);
        return 0;
    }
    if (message == WM_TIMER && wParam == ID_SETTLE_TIMER) {
        CheckSettled(hWnd);
        return 0;
    }
    if (message == WM_SETTING_SAVED && wParam < 3) {
        HWND hDialog = NULL;
        ++g_nSaved[wParam];
        DovarozDialogGetWindow(g_hDialog, &hDialog);
        if (hDialog)
            g_nShownRecordMax = (int)GetDlgItemInt(hDialog, ID_EDIT_PAT_RECORD_MAX, NULL, FALSE);
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

static int Fail(const char* pszWhat, int nCode)
{
    printf("CHost: %s (code %d)\n", pszWhat, nCode);
    return 1;
}

static int IsReady(void)
{
    WCHAR title[32] = {0};
    GetWindowTextW(g_hMain, title, 32);
    return lstrcmpW(title, TITLE_READY) == 0;
}

/* Runs the host's own loop, each message offered to the dialog first, until the dialog has settled
 * and then something is unsaved. */
static int WaitForChange(void)
{
    DWORD nStart = GetTickCount();
    while (GetTickCount() - nStart < WAIT_MS) {
        MSG msg;
        int bChanged = 0;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            int bHandled = 0;
            DovarozDialogPreTranslateMessage(g_hDialog, &msg, &bHandled);
            if (!bHandled) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (IsReady() && DovarozDialogIsChanged(g_hDialog, &bChanged) == DOVAROZ_OK && bChanged)
            return 1;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
    }
    return 0;
}

static int RunModeless(HWND hMain)
{
    HWND hDialog = NULL;
    HWND hClosed = NULL;
    DuzorivuLocalInfo stored = {0};
    UINT nShown;
    int rc = DovarozDialogShow(g_hDialog, hMain);
    if (rc != DOVAROZ_OK)
        return Fail("the modeless dialog did not open", rc);
    DovarozDialogGetWindow(g_hDialog, &hDialog);
    printf("CHost: modeless dialog open, window %lu\n", (unsigned long)(ULONG_PTR)hDialog);
    fflush(stdout);
    if (!WaitForChange())
        return Fail("nothing was changed in the modeless dialog", 0);
    nShown = GetDlgItemInt(hDialog, ID_EDIT_LOCK_TIME, NULL, FALSE);
    rc = DovarozDialogSave(g_hDialog);
    if (rc != STORE_SET_OK)
        return Fail("DovarozDialogSave did not save", rc);
    if (g_nSaved[0] != 1)
        return Fail("the main window was not told once of the local settings' save", g_nSaved[0]);
    rc = DuzorivuGetLocalInfo(&stored);
    if (rc != STORE_GET_OK)
        return Fail("the local settings cannot be read back", rc);
    printf("CHost: modeless: saved, LockTime shown %u, stored %d\n", nShown, (int)stored.LockTime);
    if ((int)nShown != stored.LockTime)
        return Fail("the stored LockTime is not the one the dialog showed", stored.LockTime);
    rc = DovarozDialogClose(g_hDialog);
    DovarozDialogGetWindow(g_hDialog, &hClosed);
    if (rc != DOVAROZ_OK || hClosed != NULL || IsWindow(hDialog))
        return Fail("the modeless dialog did not close", rc);
    return 0;
}

static int RunModal(HWND hMain)
{
    DuzorivuLocalInfo stored = {0};
    int nEnd = 0;
    int rc;
    rc = DovarozDialogShowModal(g_hDialog, hMain, &nEnd);
    if (rc != DOVAROZ_OK)
        return Fail("the modal dialog did not run", rc);
    rc = DuzorivuGetLocalInfo(&stored);
    if (rc != STORE_GET_OK)
        return Fail("the local settings cannot be read back", rc);
    printf("CHost: modal: ended %s, PatRecordMax shown %d, stored %d, saved notices %d\n",
           nEnd == IDOK ? "IDOK" : "otherwise", g_nShownRecordMax, (int)stored.PatRecordMax, g_nSaved[0]);
    if (nEnd != IDOK)
        return Fail("the modal dialog did not end with IDOK", nEnd);
    if (g_nSaved[0] != 2)
        return Fail("the main window was not told of the modal dialog's save", g_nSaved[0]);
    if (stored.PatRecordMax != g_nShownRecordMax)
        return Fail("the stored PatRecordMax is not the one the dialog showed", stored.PatRecordMax);
    return 0;
}

int main(void)
{
    INITCOMMONCONTROLSEX icc;
    WNDCLASSW wc = {0};
    HWND hMain;
    int result;
    int rc;
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES;
    InitCommonControlsEx(&icc);
    if (FAILED(OleInitialize(NULL)))
        return Fail("OleInitialize failed", 0);
    wc.lpfnWndProc = MainProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"CHostMain";
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    RegisterClassW(&wc);
    hMain = CreateWindowExW(0, L"CHostMain", L"C host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1100, 760,
                            NULL, NULL, wc.hInstance, NULL);
    if (!hMain)
        return Fail("the main window cannot be created", (int)GetLastError());
    g_hMain = hMain;

    rc = DovarozDialogCreate(&g_hDialog);
    if (rc != DOVAROZ_OK)
        return Fail("DovarozDialogCreate failed", rc);
    DovarozDialogSetNotifyWindow(g_hDialog, hMain);
    result = RunModeless(hMain);
    if (result == 0)
        result = RunModal(hMain);
    rc = DovarozDialogDestroy(g_hDialog);
    if (rc != DOVAROZ_OK)
        result = Fail("DovarozDialogDestroy failed", rc);
    DestroyWindow(hMain);
    OleUninitialize();
    if (result == 0)
        printf("CHost: ok\n");
    return result;
}
