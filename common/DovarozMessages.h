/* The window messages of the settings module: between the host and the settings dialog, and among
   the dialog, its pages and its popups. Every receiving handler returns 0. Valid C89, as the C
   interface includes it. */
#pragma once
#include <windows.h>

/* Dialog -> its parent window: wParam the dialog's window (from OnInitDialog), 0 (from OnDestroy). */
#define WM_SETTING_DLG_HWND (WM_USER + 47)
/* Host -> dialog: close every open popup. */
#define WM_CLOSE_POPUP_DLG (WM_USER + 48)
/* Host -> dialog: close the popups and end the dialog with IDOK; nothing is saved or asked. */
#define WM_CLOSE_SETTING_DLG (WM_USER + 49)
/* Popup -> the main dialog: wParam the popup's window from its OnInitDialog, 0 from its OnDestroy. */
#define WM_SET_ADD_MODALITY_HWND (WM_USER + 101)
#define WM_SET_APPLY_OTHER_MODALITY_HWND (WM_USER + 102)
#define WM_SET_DICOM_LOAD_SETTING_HWND (WM_USER + 103)
#define WM_SET_DICOM_COLOR_HWND (WM_USER + 104)
#define WM_SET_DICOM_FONT_HWND (WM_USER + 105)
/* Saver -> the application's main window after a group was written: wParam 0 local, 1 image, 2 ECG. */
#define WM_SETTING_SAVED (WM_USER + 106)
/* Main dialog -> itself, posted: Enter was pressed. */
#define WM_ENTER_KEY_DOWN (WM_USER + 202)
/* A page -> the main dialog (and the main dialog -> itself): a changed flag was set or cleared. */
#define WM_SETTING_CHANGED (WM_USER + 300)

/* wParam values of WM_SETTING_SAVED. */
enum SettingGroup { SETTING_GROUP_LOCAL = 0, SETTING_GROUP_IMAGE = 1, SETTING_GROUP_ECG = 2 };

/* Results of the image page's save besides the store's own STORE_SET_OK (5702). */
#define STORE_SAVE_FAILED 5703
#define STORE_NO_TARGET 5704

/* Caption of every message box of the module. */
#define DOVAROZ_MSGBOX_CAPTION L"Zovoririr信息提示"
