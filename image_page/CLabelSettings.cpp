/*
 * Copies the annotation record between the store's form and the one being edited. Load and Save go
 * through the same table of member pointers, so each type's style and size return to the fields
 * they came from.
 */
#include "CLabelSettings.h"

namespace {
using Rules = CImageSettingRules;
}

CLabelSettings::TypeStyle* CLabelSettings::Find(int nType)
{
    return Rules::FindLabelType(nType) ? &m_arrTypes[nType] : nullptr;
}

void CLabelSettings::Load(const DicomLabelInfo& info)
{
    for (int nType = 0; nType < Rules::LABEL_TYPE_COUNT; ++nType) {
        const Rules::LabelFields& fields = Rules::kLabelFields[nType];
        m_arrTypes[nType].nStyle = info.*fields.pStyle;
        m_arrTypes[nType].nSize = Rules::LoadedSize(nType, info.*fields.pSize);
    }
    // Taken unchecked: a value outside its list goes back unchanged through Save unless
    // ClampUnitAndPrecision runs in between.
    m_nUnit = info.unit;
    m_nPrecision = info.precision;
    m_lfLabel = info.labelFont;
    // Works on the copy, so the caller's record keeps its font as stored.
    Rules::RepairLabelFont(m_lfLabel);
    m_clrLabel = info.labelColour;
}

void CLabelSettings::Save(DicomLabelInfo& info) const
{
    for (int nType = 0; nType < Rules::LABEL_TYPE_COUNT; ++nType) {
        info.*Rules::kLabelFields[nType].pStyle = static_cast<int16_t>(m_arrTypes[nType].nStyle);
        info.*Rules::kLabelFields[nType].pSize = m_arrTypes[nType].nSize;
    }
    info.unit = m_nUnit;
    info.precision = m_nPrecision;
    info.labelFont = m_lfLabel;
    info.labelColour = m_clrLabel;
}

void CLabelSettings::ClampUnitAndPrecision()
{
    m_nUnit = Rules::ShownUnit(m_nUnit);
    m_nPrecision = Rules::ShownPrecision(m_nPrecision);
}
