// The C interface's entries: each checks its handle, thread and arguments, then calls the dialog;
// nothing thrown inside reaches the caller.
#include "DovarozC.h"
#include "CHostedDialog.h"
#include <new>

namespace {
template <class F>
int Guarded(F body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return DOVAROZ_E_NO_MEMORY;
    } catch (...) {
        return DOVAROZ_E_INTERNAL;
    }
}

CHostedDialog* FromHandle(HDOVAROZDIALOG hDialog) { return reinterpret_cast<CHostedDialog*>(hDialog); }

enum class Needs { Nothing, Window, Closed };

// The handle's object on its own thread, in the state the call needs, given to body.
template <class F>
int WithDialog(HDOVAROZDIALOG hDialog, Needs needs, F body)
{
    CHostedDialog* p = FromHandle(hDialog);
    if (!p)
        return DOVAROZ_E_INVALID_ARG;
    if (!p->IsOwnThread())
        return DOVAROZ_E_WRONG_THREAD;
    if (needs == Needs::Window && !p->IsOpen())
        return DOVAROZ_E_NO_WINDOW;
    if (needs == Needs::Closed && p->IsOpen())
        return DOVAROZ_E_OPEN;
    return Guarded([&] { return body(*p); });
}

bool IsWindowOrNull(HWND hWnd) { return !hWnd || ::IsWindow(hWnd); }
}  // namespace

extern "C" {

int __stdcall DovarozDialogCreate(HDOVAROZDIALOG* phDialog)
{
    if (!phDialog)
        return DOVAROZ_E_INVALID_ARG;
    return Guarded([&] {
        *phDialog = reinterpret_cast<HDOVAROZDIALOG>(new CHostedDialog);
        return DOVAROZ_OK;
    });
}

int __stdcall DovarozDialogDestroy(HDOVAROZDIALOG hDialog)
{
    CHostedDialog* p = FromHandle(hDialog);
    if (p && p->IsOwnThread() && p->IsModal())
        return DOVAROZ_E_OPEN;
    return WithDialog(hDialog, Needs::Nothing, [](CHostedDialog& d) {
        delete &d;
        return DOVAROZ_OK;
    });
}

int __stdcall DovarozDialogSetNotifyWindow(HDOVAROZDIALOG hDialog, HWND hwndNotify)
{
    if (!IsWindowOrNull(hwndNotify))
        return DOVAROZ_E_INVALID_ARG;
    return WithDialog(hDialog, Needs::Nothing, [&](CHostedDialog& d) {
        d.SetNotifyWindow(hwndNotify);
        return DOVAROZ_OK;
    });
}

int __stdcall DovarozDialogShowModal(HDOVAROZDIALOG hDialog, HWND hwndParent, int* pnEndResult)
{
    if (!pnEndResult || !hwndParent || !::IsWindow(hwndParent))
        return DOVAROZ_E_INVALID_ARG;
    return WithDialog(hDialog, Needs::Closed, [&](CHostedDialog& d) { return d.ShowModal(hwndParent, pnEndResult); });
}

int __stdcall DovarozDialogShow(HDOVAROZDIALOG hDialog, HWND hwndParent)
{
    if (!hwndParent || !::IsWindow(hwndParent))
        return DOVAROZ_E_INVALID_ARG;
    return WithDialog(hDialog, Needs::Closed, [&](CHostedDialog& d) { return d.Show(hwndParent); });
}

int __stdcall DovarozDialogSave(HDOVAROZDIALOG hDialog)
{
    return WithDialog(hDialog, Needs::Window,
                      [](CHostedDialog& d) { return static_cast<int>(d.Dialog().SaveDovaroz()); });
}

int __stdcall DovarozDialogCancel(HDOVAROZDIALOG hDialog)
{
    return WithDialog(hDialog, Needs::Window, [](CHostedDialog& d) {
        d.Dialog().CancelDovaroz();
        return DOVAROZ_OK;
    });
}

int __stdcall DovarozDialogIsChanged(HDOVAROZDIALOG hDialog, int* pbChanged)
{
    if (!pbChanged)
        return DOVAROZ_E_INVALID_ARG;
    return WithDialog(hDialog, Needs::Window, [&](CHostedDialog& d) {
        *pbChanged = d.Dialog().IsDovarozChanged() ? 1 : 0;
        return DOVAROZ_OK;
    });
}

int __stdcall DovarozDialogClose(HDOVAROZDIALOG hDialog)
{
    return WithDialog(hDialog, Needs::Window, [](CHostedDialog& d) {
        d.Close();
        return DOVAROZ_OK;
    });
}

int __stdcall DovarozDialogGetWindow(HDOVAROZDIALOG hDialog, HWND* phwnd)
{
    if (!phwnd)
        return DOVAROZ_E_INVALID_ARG;
    return WithDialog(hDialog, Needs::Nothing, [&](CHostedDialog& d) {
        *phwnd = d.Window();
        return DOVAROZ_OK;
    });
}

int __stdcall DovarozDialogPreTranslateMessage(HDOVAROZDIALOG hDialog, MSG* pMsg, int* pbHandled)
{
    if (!pMsg || !pbHandled)
        return DOVAROZ_E_INVALID_ARG;
    return WithDialog(hDialog, Needs::Nothing, [&](CHostedDialog& d) {
        *pbHandled = d.PreTranslate(pMsg) ? 1 : 0;
        return DOVAROZ_OK;
    });
}

}  // extern "C"
