/* The settings dialog for a host in C or built with any compiler: plain functions, __stdcall,
 * exported from Dovaroz.dll under their own names, over an opaque handle. Every function returns
 * a code and lets no exception out. Valid C89 and C++.
 *
 * The host initialises OLE on its thread (OleInitialize) before it opens the dialog: the ECG
 * preview is an ActiveX control, registered as an installer registers it. A handle belongs to the
 * thread that made it; a call from another thread answers DOVAROZ_E_WRONG_THREAD.
 *
 *     HDOVAROZDIALOG h;
 *     DovarozDialogCreate(&h);
 *     DovarozDialogSetNotifyWindow(h, hwndMain);          receives WM_SETTING_SAVED
 *     DovarozDialogShowModal(h, hwndMain, &nEnd);         or DovarozDialogShow(h, hwndMain)
 *     DovarozDialogDestroy(h);
 *
 * While a dialog opened by DovarozDialogShow is open, the host's message loop hands every message
 * to DovarozDialogPreTranslateMessage first and dispatches it only when that says it was not
 * handled (the dialog's keyboard handling, Enter on its buttons included). */
#ifndef DOVAROZ_C_H
#define DOVAROZ_C_H

#include <windows.h>
#include "DovarozMessages.h"

#ifdef DOVAROZ_BUILD
#define DOVAROZC_API
#else
#define DOVAROZC_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A dialog object of the module; its window exists from an open to the dialog's end. */
typedef struct DovarozDialogHandle* HDOVAROZDIALOG;

#define DOVAROZ_OK                0     /* done */
/* DovarozDialogSave answers the dialog's own save result instead: STORE_SET_OK (5702) when every
 * changed group was written, otherwise the first failure's code (5703, or a store failure). */
#define DOVAROZ_E_INVALID_ARG     5740  /* a null handle or pointer, or a window that is none */
#define DOVAROZ_E_NO_WINDOW       5741  /* the dialog is not open: the call needs its window */
#define DOVAROZ_E_OPEN            5742  /* the dialog is open already (Show, ShowModal, Destroy) */
#define DOVAROZ_E_CREATE_FAILED   5743  /* the dialog's window could not be made */
#define DOVAROZ_E_WRONG_THREAD    5744  /* the handle belongs to another thread */
#define DOVAROZ_E_NO_MEMORY       5745
#define DOVAROZ_E_INTERNAL        5746  /* an unexpected failure inside the module */

/* A dialog object, without a window yet. */
DOVAROZC_API int __stdcall DovarozDialogCreate(HDOVAROZDIALOG* phDialog);
/* Ends the object; a modeless dialog's window is destroyed first (nothing saved or asked). Refused
 * with DOVAROZ_E_OPEN while the dialog runs modally. */
DOVAROZC_API int __stdcall DovarozDialogDestroy(HDOVAROZDIALOG hDialog);
/* The window that receives WM_SETTING_SAVED (wParam 0 local, 1 image, 2 ECG) after each group
 * written; NULL for none. */
DOVAROZC_API int __stdcall DovarozDialogSetNotifyWindow(HDOVAROZDIALOG hDialog, HWND hwndNotify);
/* Runs the dialog modally over hwndParent, which receives WM_SETTING_DLG_HWND; returns when the
 * dialog ends, *pnEndResult IDOK or IDCANCEL. */
DOVAROZC_API int __stdcall DovarozDialogShowModal(HDOVAROZDIALOG hDialog, HWND hwndParent, int* pnEndResult);
/* Opens the dialog modelessly over hwndParent and shows it. */
DOVAROZC_API int __stdcall DovarozDialogShow(HDOVAROZDIALOG hDialog, HWND hwndParent);
/* Saves every changed group: STORE_SET_OK (5702), or the first failure's code. */
DOVAROZC_API int __stdcall DovarozDialogSave(HDOVAROZDIALOG hDialog);
/* Reverts every changed group to the stored values. */
DOVAROZC_API int __stdcall DovarozDialogCancel(HDOVAROZDIALOG hDialog);
/* *pbChanged 1 while anything is unsaved, else 0. */
DOVAROZC_API int __stdcall DovarozDialogIsChanged(HDOVAROZDIALOG hDialog, int* pbChanged);
/* Closes the popups and ends the dialog with IDOK, nothing saved or asked (WM_CLOSE_SETTING_DLG);
 * a modeless dialog's window is destroyed. */
DOVAROZC_API int __stdcall DovarozDialogClose(HDOVAROZDIALOG hDialog);
/* *phwnd the dialog's window, NULL while it is not open. */
DOVAROZC_API int __stdcall DovarozDialogGetWindow(HDOVAROZDIALOG hDialog, HWND* phwnd);
/* Offers a message of the host's loop to the open dialog: *pbHandled 1 when the dialog took it
 * (the host then neither translates nor dispatches it), else 0. */
DOVAROZC_API int __stdcall DovarozDialogPreTranslateMessage(HDOVAROZDIALOG hDialog, MSG* pMsg, int* pbHandled);

#ifdef __cplusplus
}
#endif

#endif
