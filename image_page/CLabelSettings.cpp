/*
 * Copies the annotation settings between a stored record and the members being edited, and checks
 * them. Load and Save walk one table of member pointers, so a type's style and size take the same
 * path both ways. Load replaces zero sizes and a zero font height but checks no ranges: unit and
 * precision need a call to ClampUnitAndPrecision, and the static size checks return a value
 * without storing it.
 */
#include "CLabelSettings.h"
#include <climits>

namespace {
// Where each type's style and size live in the record, and what a stored size of 0 stands for.
struct RecordFields
{
    int16_t DicomLabelInfo::*pStyle;
    int32_t DicomLabelInfo::*pSize;
    int nSizeWhenZero;
};
// Indexed by type number, so the order of the rows is fixed.
const RecordFields kFields[LABEL_TYPE_COUNT] = {
    {&DicomLabelInfo::pointStyle, &DicomLabelInfo::pointSize, 3},
    {&DicomLabelInfo::lineStyle, &DicomLabelInfo::lineSize, 1},
    {&DicomLabelInfo::arrowStyle, &DicomLabelInfo::arrowSize, 5},
};
const int kFontHeightWhenZero = 10;

int ToInt(long n) { return static_cast<int>(n < INT_MIN ? INT_MIN : (n > INT_MAX ? INT_MAX : n)); }
}  // namespace

CLabelSettings::TypeStyle* CLabelSettings::Find(int nType)
{
    return FindLabelType(nType) ? &m_arrTypes[nType] : nullptr;
}

void CLabelSettings::Load(const DicomLabelInfo& info)
{
    for (int nType = 0; nType < LABEL_TYPE_COUNT; ++nType) {
        const RecordFields& fields = kFields[nType];
        m_arrTypes[nType].nStyle = info.*fields.pStyle;
        const int nSize = info.*fields.pSize;
        m_arrTypes[nType].nSize = nSize != 0 ? nSize : fields.nSizeWhenZero;
    }
    m_nUnit = info.unit;
    m_nPrecision = info.precision;
    m_lfLabel = info.labelFont;
    if (m_lfLabel.lfHeight == 0)
        m_lfLabel.lfHeight = kFontHeightWhenZero;
    m_clrLabel = info.labelColour;
}

// Defaults put in by Load are written out too: a point size stored as 0 goes back as 3.
void CLabelSettings::Save(DicomLabelInfo& info) const
{
    for (int nType = 0; nType < LABEL_TYPE_COUNT; ++nType) {
        info.*kFields[nType].pStyle = static_cast<int16_t>(m_arrTypes[nType].nStyle);
        info.*kFields[nType].pSize = m_arrTypes[nType].nSize;
    }
    info.unit = m_nUnit;
    info.precision = m_nPrecision;
    info.labelFont = m_lfLabel;
    info.labelColour = m_clrLabel;
}

void CLabelSettings::ClampUnitAndPrecision()
{
    // Compared as unsigned, so that a negative value is out of range too.
    if (static_cast<unsigned>(m_nUnit) > 1)
        m_nUnit = 1;
    // A precision of -1 converts to 4294967295 and so becomes 2.
    if (static_cast<unsigned>(m_nPrecision) > 4)
        m_nPrecision = 2;
}

int CLabelSettings::SizeInRange(int nType, int nSize)
{
    const LabelTypeInfo* pType = FindLabelType(nType);
    if (!pType || (nSize >= pType->nMinSize && nSize <= pType->nMaxSize))
        return nSize;
    return static_cast<int>(pType->nMinSize);
}

CLabelSettings::SizeCheck CLabelSettings::CheckTypedSize(int nType, long nTyped, bool bLeaving)
{
    const LabelTypeInfo* pType = FindLabelType(nType);
    if (!pType)
        return {ToInt(nTyped), false};
    if (nTyped > pType->nMaxSize || (bLeaving && nTyped < pType->nMinSize))
        return {static_cast<int>(pType->nMinSize), true};
    // Reached only while typing: with a minimum of 3, the 1 of a 12 must stand until the 2
    // arrives.
    if (nTyped < pType->nMinSize)
        return {static_cast<int>(pType->nMinSize), false};
    return {ToInt(nTyped), false};
}
