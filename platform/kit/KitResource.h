// Resource ids of the kit's own resources (kept clear of the ids the module uses).
#pragma once
#define IDC_DODOVE_MSGBOX_ICON 0x7E01
#define IDC_DODOVE_MSGBOX_TEXT 0x7E02
#ifndef RC_INVOKED
// The message box template is named, so that no numeric template of another module can shadow it.
#define DODOVE_MSGBOX_TEMPLATE L"DODOVE_MSGBOX"
#endif
