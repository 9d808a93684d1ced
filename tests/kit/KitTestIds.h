// Resource ids of the kit's test programs.
#pragma once
#define IDD_KIT_GALLERY 300
#define IDB_KIT_ARROW 301

#define IDC_G_GROUP 1001
// The label has no member in the gallery class, so its test finds the window by this id.
#define IDC_G_LABEL 1002
#define IDC_G_EDIT 1003
#define IDC_G_BANDEDIT 1004
#define IDC_G_BUTTON 1005
#define IDC_G_BITMAPBUTTON 1006
// IsDlgButtonChecked looks the box up by this id, so no sibling may share it.
#define IDC_G_CHECK1 1007
#define IDC_G_CHECK2 1008
#define IDC_G_TAB 1009
#define IDC_G_SORTLIST 1010
#define IDC_G_COLORLIST 1011
#define IDC_G_COMBO 1012
#define IDC_G_COMBO_OFF 1013
#define IDC_G_SLIDER 1014
#define IDC_G_CHECKLIST 1015
