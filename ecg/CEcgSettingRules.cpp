/*
 * Translates between list or slider positions and stored codes, and brings a loaded EcgSettingInfo
 * into range. The tables hold the texts and codes, and the position functions search or index
 * them. The repairs work on the caller's record in place and keep no state, so each can be run
 * again without further effect. Colour repair is split in two, a check and a rebuild, because
 * replacement colours come from a source the caller supplies.
 */
#include "CEcgSettingRules.h"
#include <cmath>
#include <iterator>

// The row order is the list's order, while the code is what gets stored: choosing position 2
// stores 20, and FormatPosition turns 20 back into 2. Rows may move, but a changed code would
// orphan stored records.
const CEcgSettingRules::FormatEntry CEcgSettingRules::kFormats[6] = {
    {L"3chx4波形同期", 8},  {L"3chx4波形连续", 2},  {L"6chx2波形同期", 20},
    {L"6chx2波形连续", 14}, {L"6chx1波形连续", 26}, {L"12chx1波形连续", 32},
};
const LPCWSTR CEcgSettingRules::kGridStyles[2] = {L"点", L"线"};
const LPCWSTR CEcgSettingRules::kColorItems[5] = {L"波形线", L"Grid", L"背景区域", L"导联文字", L"scale"};
const LPCWSTR CEcgSettingRules::kFilterTypes[4] = {L"无", L"Smooth Filter I", L"Smooth Filter II",
                                                   L"Smooth Filter III"};
// The columns are colour level, baseline, smoothness and the Filter III group, so the first row
// takes the baseline alone.
const CEcgSettingRules::FilterParameters CEcgSettingRules::kFilterParameters[4] = {
    {false, true, false, false},  // none
    {true, true, true, false},    // Smooth Filter I
    {true, false, false, false},  // Smooth Filter II
    {false, false, false, true},  // Smooth Filter III
};
const LPCWSTR CEcgSettingRules::kZoomRatios[10] = {L"1.0", L"2.0", L"3.0", L"4.0", L"5.0",
                                                   L"6.0", L"7.0", L"8.0", L"9.0", L"10.0"};

namespace {

// Colour level codes by slider position, for Smooth Filter I and II.
const short kColorLevels[2][3] = {{2, 4, 8}, {32, 64, 256}};

const short* ColorLevelsOf(int nFilterType)
{
    if (nFilterType == 1)
        return kColorLevels[0];
    if (nFilterType == 2)
        return kColorLevels[1];
    return nullptr;
}

// Both bounds are allowed values. Anything outside is replaced by nRepair, not moved to the nearer
// bound: a magnifier width of 1021 becomes 200, not 1020.
void RepairRange(int16_t& value, int16_t nMin, int16_t nMax, int16_t nRepair)
{
    if (value < nMin || value > nMax)
        value = nRepair;
}

}  // namespace

short CEcgSettingRules::FormatCodeAt(int nPosition)
{
    if (nPosition < 0 || nPosition >= static_cast<int>(std::size(kFormats)))
        return kDefaultFormat;
    return kFormats[nPosition].code;
}

int CEcgSettingRules::FormatPosition(short nCode)
{
    for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
        if (kFormats[i].code == nCode)
            return i;
    return -1;
}

int CEcgSettingRules::ZoomRatioPosition(float fRatio)
{
    // Ratios 1.0 to 10.0 give positions 0 to 9; 4.0 and 4.7 both give 3, the text "4.0". The
    // result is not bounded here, so the ratio should have been through RepairMagnifierRatio
    // first.
    return static_cast<int>(std::trunc(static_cast<double>(fRatio) - 1.0));
}

short CEcgSettingRules::ColorLevelCodeAt(int nFilterType, int nPosition)
{
    const short* pCodes = ColorLevelsOf(nFilterType);
    if (!pCodes)
        return 0;
    // For type 2, position 2 gives 256, while -1 or 3 falls back to 32.
    if (nPosition == 1 || nPosition == 2)
        return pCodes[nPosition];
    return pCodes[0];
}

int CEcgSettingRules::ColorLevelPosition(int nFilterType, short nCode)
{
    const short* pCodes = ColorLevelsOf(nFilterType);
    // A type without a table has a null pCodes, which ends the loop at once and leads to -1.
    for (int i = 0; pCodes && i < 3; ++i)
        if (pCodes[i] == nCode)
            return i;
    return -1;
}

short CEcgSettingRules::ControlShort(float fValue)
{
    const double value = fValue;
    // Only a NaN differs from itself. It has to be caught first, since it would pass both range
    // tests below and reach the cast.
    if (!(value == value))
        return 0;
    // The limits are applied before the cast because converting an out-of-range floating value to
    // short is undefined. So 40000 gives 32767, and -1.9 is truncated to -1.
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    return static_cast<short>(std::trunc(value));
}

EcgFilterParam CEcgSettingRules::DefaultFilterParam(short nFilterType)
{
    EcgFilterParam entry;
    entry.filterType = nFilterType;
    entry.smoothOrQrs = 1.0f;
    entry.baseline = 1.0f;
    // This level is in neither code table, so ColorLevelPosition returns -1 for it.
    entry.colorLevel = 1;
    entry.gamma = 4.0f;
    return entry;
}

COLORREF CEcgSettingRules::ColorOf(const EcgItemColor& entry)
{
    return RGB(entry.red, entry.green, entry.blue);
}

// Only the three colour bytes change; entry.item stays as the caller set it.
void CEcgSettingRules::SetColor(EcgItemColor& entry, COLORREF clr)
{
    entry.red = GetRValue(clr);
    entry.green = GetGValue(clr);
    entry.blue = GetBValue(clr);
}

void CEcgSettingRules::ResetToInitial(EcgSettingInfo& info)
{
    const EcgSettingInfo initial;
    info.format = initial.format;
    info.gridType = initial.gridType;
    info.filterType = initial.filterType;
    info.magnifierWidth = initial.magnifierWidth;
    info.magnifierHeight = initial.magnifierHeight;
    info.magnifierRatio = initial.magnifierRatio;
    // The lists are left empty, not filled with defaults, so both list checks fail until the lists
    // are rebuilt.
    info.itemColors.clear();
    info.filterParams.clear();
}

void CEcgSettingRules::RepairFormat(EcgSettingInfo& info)
{
    if (FormatPosition(info.format) < 0)
        info.format = kDefaultFormat;
}

void CEcgSettingRules::RepairGridType(EcgSettingInfo& info) { RepairRange(info.gridType, 0, 1, 0); }

// Duplicates pass: items 0, 0, 1, 2, 3 count as valid, so a valid list does not guarantee an entry
// for every item.
bool CEcgSettingRules::IsItemColorListValid(const EcgSettingInfo& info)
{
    if (info.itemColors.size() != kItemCount)
        return false;
    for (const EcgItemColor& entry : info.itemColors)
        if (entry.item < 0 || entry.item >= kItemCount)
            return false;
    return true;
}

void CEcgSettingRules::RebuildItemColors(EcgSettingInfo& info, const std::function<COLORREF(short)>& colourOf)
{
    // The old entries are gone before colourOf is first called, so the source must not read its
    // colours from this list. It is asked once per item, in ascending order, and must not be
    // empty.
    info.itemColors.clear();
    for (short item = 0; item < kItemCount; ++item) {
        EcgItemColor entry;
        entry.item = item;
        SetColor(entry, colourOf(item));
        info.itemColors.push_back(entry);
    }
}

void CEcgSettingRules::RepairFilterType(EcgSettingInfo& info) { RepairRange(info.filterType, 0, kFilterCount - 1, 0); }

bool CEcgSettingRules::IsFilterParamListValid(const EcgSettingInfo& info)
{
    if (info.filterParams.size() != kFilterCount)
        return false;
    for (const EcgFilterParam& entry : info.filterParams)
        if (entry.filterType < 0 || entry.filterType >= kFilterCount)
            return false;
    return true;
}

void CEcgSettingRules::RepairFilterParams(EcgSettingInfo& info)
{
    // One bad entry discards all four, including the good ones; a valid list is left untouched,
    // whatever its parameter values.
    if (IsFilterParamListValid(info))
        return;
    info.filterParams.clear();
    for (short type = 0; type < kFilterCount; ++type)
        info.filterParams.push_back(DefaultFilterParam(type));
}

void CEcgSettingRules::RepairMagnifierWidth(EcgSettingInfo& info)
{
    RepairRange(info.magnifierWidth, kMagnifierWidthMin, kMagnifierWidthMax, kMagnifierDefault);
}

void CEcgSettingRules::RepairMagnifierHeight(EcgSettingInfo& info)
{
    RepairRange(info.magnifierHeight, kMagnifierHeightMin, kMagnifierHeightMax, kMagnifierDefault);
}

// A ratio of 10.5 becomes 4.0, not 10.0.
void CEcgSettingRules::RepairMagnifierRatio(EcgSettingInfo& info)
{
    // A NaN fails both comparisons; it is out of range too.
    if (!(info.magnifierRatio >= kRatioMin && info.magnifierRatio <= kRatioMax))
        info.magnifierRatio = kRatioDefault;
}
