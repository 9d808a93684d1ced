// The vocabulary of the ECG settings (list texts and the codes they stand for) and the repairs a
// loaded EcgSettingInfo goes through before the page shows it. The record itself is the store's
// (StoreRecords.h): both lists live on the framework heap that the store fills them from.
#pragma once
#include "Afx.h"
#include "DovarozApi.h"
#include "StoreRecords.h"
#include <functional>

class DOVAROZ_API CEcgSettingRules
{
public:
    // List positions to stored codes (list 3079): the code, not the position, is stored.
    struct FormatEntry
    {
        LPCWSTR text;
        short code;
    };
    static const FormatEntry kFormats[6];
    static const LPCWSTR kGridStyles[2];   // list 3081, gridType = position
    static const LPCWSTR kColorItems[5];   // list 3083, item = position
    static const LPCWSTR kFilterTypes[4];  // list 3086, filterType = position
    static const LPCWSTR kZoomRatios[10];  // list 3106, the text's value is stored

    enum : short {
        kDefaultFormat = 8,
        kMagnifierWidthMin = 20,
        kMagnifierWidthMax = 1020,
        kMagnifierHeightMin = 20,
        kMagnifierHeightMax = 664,
        kMagnifierDefault = 200,
        kItemCount = 5,
        kFilterCount = 4,
    };
    static constexpr float kRatioMin = 1.0f;
    static constexpr float kRatioMax = 10.0f;
    static constexpr float kRatioDefault = 4.0f;

    // A selection outside the table stands for the default format 8.
    static short FormatCodeAt(int nPosition);
    // -1 for a code the table does not know.
    static int FormatPosition(short nCode);
    // The ratio list's position of a stored ratio: truncated toward zero.
    static int ZoomRatioPosition(float fRatio);

    // Colour level codes of Smooth Filter I (2, 4, 8) and II (32, 64, 256) by slider position;
    // a position other than 1 or 2 gives the first code. 0 for the other filter types.
    static short ColorLevelCodeAt(int nFilterType, int nPosition);
    // The slider position of a code, -1 when it is not one of the filter type's three.
    static int ColorLevelPosition(int nFilterType, short nCode);

    // What each filter type takes of its entry, by filter type: the sliders the page enables and
    // the calls the control is given (in this order: baseline, colour level, smoothness, the
    // Smooth Filter III group).
    struct FilterParameters
    {
        bool bColorLevel, bBaseline, bSmoothness, bFilter3;
    };
    static const FilterParameters kFilterParameters[4];
    // A parameter as the control takes it in a short: truncated toward zero and held inside the
    // short's range; 0 for a NaN.
    static short ControlShort(float fValue);

    // The entry a rebuilt filter list holds for a filter type.
    static EcgFilterParam DefaultFilterParam(short nFilterType);
    static COLORREF ColorOf(const EcgItemColor& entry);
    static void SetColor(EcgItemColor& entry, COLORREF clr);

    // The record as freshly constructed; the reserved bytes are left as they are.
    static void ResetToInitial(EcgSettingInfo& info);

    // The repairs, in the order a load applies them. Each changes only what is out of range.
    static void RepairFormat(EcgSettingInfo& info);
    static void RepairGridType(EcgSettingInfo& info);
    // Exactly five entries, every item 0..4 (order is not checked).
    static bool IsItemColorListValid(const EcgSettingInfo& info);
    // Empties the list and appends items 0..4 with the colours the source gives.
    static void RebuildItemColors(EcgSettingInfo& info, const std::function<COLORREF(short)>& colourOf);
    static void RepairFilterType(EcgSettingInfo& info);
    // Exactly four entries, every filterType 0..3; otherwise rebuilt whole with the defaults.
    static bool IsFilterParamListValid(const EcgSettingInfo& info);
    static void RepairFilterParams(EcgSettingInfo& info);
    static void RepairMagnifierWidth(EcgSettingInfo& info);
    static void RepairMagnifierHeight(EcgSettingInfo& info);
    static void RepairMagnifierRatio(EcgSettingInfo& info);
};
