// Resource ids of Dovaroz.dll: dialog templates, cursor, bitmap and every control the code names.
// Included by the resource scripts (RC_INVOKED) and by the module's C++ code alike.
#pragma once

#ifndef IDC_STATIC
// Shared id for controls that no code looks up. Windows headers can define the same name, so the
// guard avoids a redefinition.
#define IDC_STATIC (-1)
#endif

// Cursor and bitmap
#define IDC_DRAG_CURSOR                         109  // shown while overlay items are dragged
#define IDB_ECG_ARROW                           126  // 8 x 27, magenta (0xFF00FF) is transparent

// Dialog templates
#define IDD_SYSTEM_SETTING                      110
// These are plain numeric macros because the resource compiler reads the header too and
// understands no C++ constants or enums. The numbers have gaps, such as 113, so a template cannot
// be reached by counting.
#define IDD_ADD_MODALITY                        111
#define IDD_DICOM_IMAGE_SETTING                 112
#define IDD_APPLY_OTHER_MODALITY                114
#define IDD_DICOM_LOAD_SETTING                  115
#define IDD_ECG_SETTING                         122

// 110 "系统设置": local settings band, page tabs, Apply / OK / Cancel
#define IDC_VEZ_GROUP_LOCAL_INFO                3037
// In this band a static sits one below its edit box: 3038 with 3039, 3040 with 3041, 3042 with
// 3043. Ids of their own, instead of IDC_STATIC, let GetDlgItem tell the statics apart.
#define IDC_VEZ_STATIC_DOVAROZ_LOCK_TIME        3038
#define IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME          3039
#define IDC_VEZ_STATIC_DOVAROZ_PAT_RECORD_MAX   3040
#define IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX     3041
#define IDC_VEZ_STATIC_DOVAROZ_STUDY_REFRESH_TIME 3042
#define IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME 3043
// The ids jump from 3043 to 3048 because 3044 to 3047 belong to dialog 111, so a loop over a range
// would cross into another dialog. The selected index is 0 for the image page and 1 for the ECG
// page.
#define IDC_VEZ_TAB_SYSTEM_SETTING_TAB          3048
#define IDC_APPLY                               3049
// Esc in a dialog arrives as IDCANCEL, not as this id, so a handler for one does not cover the
// other.
#define IDC_SYSTEM_SETTING_CANCEL               3050
#define IDC_VEZ_STATIC_LOCAL_INFO_TITLE         3075
#define IDC_SYSTEM_SETTING_OK                   3129

// 111 "添加/删除设备" (OK is IDOK)
#define IDC_LIST_MODALITY_AVAILABLE             3044
#define IDC_LIST_MODALITY_EXISTING              3045
#define IDC_BTN_ADD_MODALITY                    3046
#define IDC_BTN_REMOVE_MODALITY                 3047
#define IDC_BTN_ADD_MODALITY_CANCEL             3126

// 114 "应用到其他设备" (OK and cancel are IDOK and IDCANCEL)
#define IDC_LIST_TARGET_MODALITY                3051

// 112: DICOM image settings page (there is no control 3014)
#define IDC_STATIC_DEVICE_TYPE                  2999
#define IDC_COMBO_MODALITY                      3000
#define IDC_BTN_ADD_REMOVE_MODALITY             3001
#define IDC_BTN_APPLY_TO_OTHER_MODALITY         3002
#define IDC_GROUP_PATIENT_INFO                  3003
// A viewport window stands in the place of an overlay list and bears its id, so GetDlgItem on the
// page gives the viewport; the list has to be looked up inside it.
#define IDC_LIST_OVERLAY_AVAILABLE              3004
// The corners go column by column. Subtracting 3005 gives 0 to 3, where 2 stands for the right
// side and 1 for the bottom: 3007 gives 2, top right, and 3008 gives 3, bottom right.
#define IDC_LIST_OVERLAY_TOP_LEFT               3005
#define IDC_LIST_OVERLAY_BOTTOM_LEFT            3006
#define IDC_LIST_OVERLAY_TOP_RIGHT              3007
#define IDC_LIST_OVERLAY_BOTTOM_RIGHT           3008
#define IDC_GROUP_INFO_DISPLAY                  3009
// Ids 3010 to 3015 hold five check boxes, not six: a loop over the range meets 3014, for which
// GetDlgItem returns null.
#define IDC_CHECK_ZOOM                          3010
#define IDC_CHECK_IMAGE_SERIES_NO               3011
#define IDC_CHECK_IMAGE_SIZE                    3012
#define IDC_CHECK_WINDOW_LEVEL                  3013
#define IDC_CHECK_ORIENTATION                   3015
#define IDC_BTN_COLOR_SETTING                   3016
#define IDC_STATIC_OVERLAY_SAMPLE               3017
#define IDC_GROUP_LABEL_INFO                    3018
#define IDC_GROUP_LABEL_TEXT                    3019
#define IDC_GROUP_LABEL_SYMBOL                  3020
#define IDC_BTN_LABEL_FONT                      3021
#define IDC_STATIC_LABEL_SAMPLE                 3022
#define IDC_STATIC_LABEL_TYPE                   3023
#define IDC_LIST_LABEL_TYPE                     3024
#define IDC_STATIC_LABEL_STYLE                  3025
#define IDC_COMBO_LABEL_STYLE                   3027
#define IDC_STATIC_LABEL_SIZE                   3028
#define IDC_EDIT_LABEL_SIZE                     3029
#define IDC_STATIC_LABEL_PREVIEW_TITLE          3030
#define IDC_STATIC_LABEL_PREVIEW                3031
#define IDC_STATIC_LABEL_UNIT                   3032
#define IDC_COMBO_LABEL_UNIT                    3033
#define IDC_STATIC_LABEL_PRECISION              3034
#define IDC_COMBO_LABEL_PRECISION               3035
#define IDC_CHECK_DOWNLOAD_ALL_IMAGES           3036
// The image page's ids continue here after a gap; those used between 3036 and 3063 belong to
// dialogs 110, 111 and 114.
#define IDC_GROUP_OVERLAY_FONT                  3063
#define IDC_STATIC_FONT_HEIGHT                  3064
#define IDC_EDIT_FONT_HEIGHT                    3065
#define IDC_GROUP_LABEL_FONT                    3066

// 122: ECG settings page
#define IDC_GROUP_ECG_WAVE                      3076
#define IDC_STATIC_FORMAT                       3077
#define IDC_COMBO_FORMAT                        3079
#define IDC_STATIC_GRID                         3080
#define IDC_COMBO_GRID                          3081
#define IDC_STATIC_COLOR_ITEM                   3082
#define IDC_COMBO_COLOR_ITEM                    3083
#define IDC_GROUP_FILTER                        3085
#define IDC_COMBO_FILTER                        3086
#define IDC_STATIC_COLOR_LEVEL                  3087
#define IDC_SLIDER_COLOR_LEVEL                  3088
// Here the slider comes before its static, the reverse of the other sliders: 3089 and 3090
// against, say, 3092 and 3091.
#define IDC_SLIDER_SMOOTHNESS                   3089
#define IDC_STATIC_SMOOTHNESS                   3090
#define IDC_STATIC_BASELINE                     3091
#define IDC_SLIDER_BASELINE                     3092
#define IDC_STATIC_QRS_AMPLITUDE                3093
#define IDC_SLIDER_QRS_AMPLITUDE                3094
#define IDC_STATIC_F3_BASELINE                  3095
#define IDC_SLIDER_F3_BASELINE                  3096
#define IDC_STATIC_F3_COLOR_LEVEL               3097
#define IDC_SLIDER_F3_COLOR_LEVEL               3098
#define IDC_STATIC_GAMMA                        3099
#define IDC_SLIDER_GAMMA                        3100
#define IDC_STATIC_MAGNIFIER_WIDTH              3101
#define IDC_EDIT_MAGNIFIER_WIDTH                3102
#define IDC_STATIC_MAGNIFIER_HEIGHT             3103
#define IDC_EDIT_MAGNIFIER_HEIGHT               3104
#define IDC_STATIC_ZOOM_RATIO                   3105
#define IDC_COMBO_ZOOM_RATIO                    3106
#define IDC_GROUP_PREVIEW                       3107
#define IDC_GROUP_SMOOTH_FILTER3                3109
#define IDC_GROUP_MAGNIFIER                     3110
// The value texts follow another order than the sliders, so no fixed offset links them: colour
// level goes from 3088 to 3113, 25 further, but gamma from 3100 to 3116, only 16.
#define IDC_STATIC_COLOR_LEVEL_VALUE            3113
#define IDC_STATIC_SMOOTHNESS_VALUE             3114
#define IDC_STATIC_BASELINE_VALUE               3115
#define IDC_STATIC_GAMMA_VALUE                  3116
#define IDC_STATIC_F3_BASELINE_VALUE            3117
#define IDC_STATIC_QRS_AMPLITUDE_VALUE          3118
#define IDC_STATIC_F3_COLOR_LEVEL_VALUE         3119
#define IDC_STATIC_COLOR_SWATCH                 3121
#define IDC_ECG_VIEW                            3123  // the ECG viewer ActiveX control
#define IDC_BTN_ITEM_COLOR                      3124
#define IDC_STATIC_FILTER_TYPE                  3125

// 115 "DICOM影像下载设置": carried for the host, no code of this module uses it
#define IDC_EDIT_LOAD_MACHINE_NAME              3131
#define IDC_IPADDRESS_LOAD_IP                   3133
#define IDC_EDIT_LOAD_AE_TITLE                  3135
#define IDC_EDIT_LOAD_PORT                      3137
#define IDC_EDIT_LOAD_TIMEOUT                   3139
#define IDC_EDIT_LOAD_MAX_SCP_THREADS           3141
#define IDC_EDIT_LOAD_MAX_SCU_THREADS           3143
#define IDC_COMBO_LOAD_TRANSFER_SYNTAX          3145
