// The module's one way to tell or ask the user something: the kit's dark message box, owned by the
// calling dialog or page, with the module's caption.
#pragma once
#include "Afx.h"

// The box's answer (IDOK, IDYES, IDNO, IDCANCEL). nStyle is a MessageBox style: MB_ICONINFORMATION
// for errors and range messages, MB_YESNO (optionally with MB_ICONQUESTION) for questions.
int DovarozMessageBox(CWnd* pParent, LPCWSTR pszText, UINT nStyle = MB_ICONINFORMATION);
