// What a host includes to use the settings module: the dialog class and the window messages.
// The host initialises OLE and ActiveX containment (AfxEnableControlContainer) before it creates
// the dialog, runs it modally (DoModal) or modelessly (Create(CDlgSystemSetting::IDD, parent)),
// and gives it a parent window of its own, which receives WM_SETTING_DLG_HWND.
#pragma once
#include "CDlgSystemSetting.h"
#include "DovarozMessages.h"
