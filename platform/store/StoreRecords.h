// Records exchanged with the settings store Duzorivu.dll. Their byte layouts are fixed (32-bit
// build): both the store and its callers read and write them in place, strings and lists included,
// through the framework's one heap and one string class.
#pragma once
#include "AfxDefs.h"
#include "CArray.h"
#include "CRecordList.h"
#include "CString.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

// Local workstation settings, 16 bytes.
struct LocalInfo
{
    int32_t LockTime = 10;          // minutes
    int32_t PatRecordMax = 1000;    // records
    int32_t StudyRefreshTime = 5;   // minutes
    int32_t FourthValue = 1000;
};

// Patient-information overlay of one modality, 44 bytes.
struct ModalityPatientInfo
{
    CString topLeftText;
    CString topRightText;
    CString bottomLeftText;
    CString bottomRightText;
    int32_t showZoom = 0;
    int32_t showImageSeriesNumber = 0;
    int32_t showImageSize = 0;
    int32_t showWindowLevel = 0;
    int32_t showOrientation = 0;
    COLORREF overlayColour = 0x00FAFA;   // red 250, green 250, blue 0
    int32_t overlayFontHeight = 10;
};

// Measurement-annotation settings of one modality, 128 bytes. The gaps after the three 16-bit
// styles are never written by the store.
struct DicomLabelInfo
{
    int16_t pointStyle = 0;
    int32_t pointSize = 3;
    int16_t lineStyle = 0;
    int32_t lineSize = 1;
    int16_t arrowStyle = 2;
    int32_t arrowSize = 15;
    int32_t unit = 0;                    // 0 millimetres, 1 centimetres
    int32_t precision = 2;               // decimals
    LOGFONTW labelFont;
    COLORREF labelColour = 0x0000FF;     // red

    DicomLabelInfo()
    {
        std::memset(&labelFont, 0, sizeof(labelFont));
        labelFont.lfHeight = 10;
    }
};

// Complete settings of one modality, 176 bytes.
struct DicomModalityInfo
{
    int32_t headerFlag = 1;
    ModalityPatientInfo patientInfo;
    DicomLabelInfo labelInfo;
};

// Keys of the modalities the site uses, in display order.
using AddedModalityList = CStringArray;

// Colour of one ECG display item, 6 bytes.
struct EcgItemColor
{
    int16_t item = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// Parameters of one ECG filter type, 20 bytes.
struct EcgFilterParam
{
    int16_t filterType = 0;
    float smoothOrQrs = 0.0f;
    float baseline = 0.0f;
    int16_t colorLevel = 0;
    float gamma = 0.0f;
};

// All ECG display settings, 48 bytes. Bytes 6..7 are reserved: the store neither reads nor writes them.
struct EcgSettingInfo
{
    int16_t format = 8;
    int16_t gridType = 0;
    int16_t filterType = 0;
    int16_t reserved = 0;                // never touched by the store
    int16_t magnifierWidth = 0;
    int16_t magnifierHeight = 0;
    float magnifierRatio = 4.0f;
    CRecordList<EcgItemColor> itemColors;
    CRecordList<EcgFilterParam> filterParams;
};

// The layouts callers and the store share; any change here breaks every caller already built.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(LocalInfo) == 16, "LocalInfo layout");
static_assert(offsetof(LocalInfo, LockTime) == 0, "LocalInfo layout");
static_assert(offsetof(LocalInfo, PatRecordMax) == 4, "LocalInfo layout");
static_assert(offsetof(LocalInfo, StudyRefreshTime) == 8, "LocalInfo layout");
static_assert(offsetof(LocalInfo, FourthValue) == 12, "LocalInfo layout");

static_assert(sizeof(CString) == 4, "a string field is one pointer");
static_assert(sizeof(ModalityPatientInfo) == 44, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, topLeftText) == 0, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, topRightText) == 4, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, bottomLeftText) == 8, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, bottomRightText) == 12, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, showZoom) == 16, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, showImageSeriesNumber) == 20, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, showImageSize) == 24, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, showWindowLevel) == 28, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, showOrientation) == 32, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, overlayColour) == 36, "ModalityPatientInfo layout");
static_assert(offsetof(ModalityPatientInfo, overlayFontHeight) == 40, "ModalityPatientInfo layout");

static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW layout");
static_assert(sizeof(DicomLabelInfo) == 128, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, pointStyle) == 0, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, pointSize) == 4, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, lineStyle) == 8, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, lineSize) == 12, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, arrowStyle) == 16, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, arrowSize) == 20, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, unit) == 24, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, precision) == 28, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, labelFont) == 32, "DicomLabelInfo layout");
static_assert(offsetof(DicomLabelInfo, labelColour) == 124, "DicomLabelInfo layout");

static_assert(sizeof(DicomModalityInfo) == 176, "DicomModalityInfo layout");
static_assert(offsetof(DicomModalityInfo, headerFlag) == 0, "DicomModalityInfo layout");
static_assert(offsetof(DicomModalityInfo, patientInfo) == 4, "DicomModalityInfo layout");
static_assert(offsetof(DicomModalityInfo, labelInfo) == 48, "DicomModalityInfo layout");

static_assert(sizeof(EcgItemColor) == 6, "EcgItemColor layout");
static_assert(offsetof(EcgItemColor, item) == 0, "EcgItemColor layout");
static_assert(offsetof(EcgItemColor, red) == 2, "EcgItemColor layout");
static_assert(offsetof(EcgItemColor, green) == 3, "EcgItemColor layout");
static_assert(offsetof(EcgItemColor, blue) == 4, "EcgItemColor layout");

static_assert(sizeof(EcgFilterParam) == 20, "EcgFilterParam layout");
static_assert(offsetof(EcgFilterParam, filterType) == 0, "EcgFilterParam layout");
static_assert(offsetof(EcgFilterParam, smoothOrQrs) == 4, "EcgFilterParam layout");
static_assert(offsetof(EcgFilterParam, baseline) == 8, "EcgFilterParam layout");
static_assert(offsetof(EcgFilterParam, colorLevel) == 12, "EcgFilterParam layout");
static_assert(offsetof(EcgFilterParam, gamma) == 16, "EcgFilterParam layout");

static_assert(sizeof(CRecordList<EcgItemColor>) == 16, "a record list is 16 bytes");
static_assert(sizeof(EcgSettingInfo) == 48, "EcgSettingInfo layout");
static_assert(offsetof(EcgSettingInfo, format) == 0, "EcgSettingInfo layout");
static_assert(offsetof(EcgSettingInfo, gridType) == 2, "EcgSettingInfo layout");
static_assert(offsetof(EcgSettingInfo, filterType) == 4, "EcgSettingInfo layout");
static_assert(offsetof(EcgSettingInfo, magnifierWidth) == 8, "EcgSettingInfo layout");
static_assert(offsetof(EcgSettingInfo, magnifierHeight) == 10, "EcgSettingInfo layout");
static_assert(offsetof(EcgSettingInfo, magnifierRatio) == 12, "EcgSettingInfo layout");
static_assert(offsetof(EcgSettingInfo, itemColors) == 16, "EcgSettingInfo layout");
static_assert(offsetof(EcgSettingInfo, filterParams) == 32, "EcgSettingInfo layout");
#endif
