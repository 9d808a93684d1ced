/*
 * Fixed tables give each label type its style names, size range and range message, and each line
 * style its dash pattern; a type number is the row index.
 */
#include "LabelStyleTable.h"

namespace {
const LPCWSTR kPointStyles[POINT_STYLE_COUNT] = {L"圆形", L"交叉线", L"方向标"};
// constexpr, unlike its neighbours, lets LineStyleTable copy these pointers in a constant
// initializer.
constexpr LPCWSTR kLineStyles[LINE_STYLE_COUNT] = {L"实线",   L"圆点线", L"方点线",   L"短虚线",
                                               L"短点划线", L"长虚线", L"长点划线", L"双点划线"};
const LPCWSTR kArrowStyles[ARROW_STYLE_COUNT] = {L"普通", L"实心", L"尖角", L"棱形", L"球形"};
}

const LabelTypeInfo LabelTypeTable[LABEL_TYPE_COUNT] = {
    {L"点", kPointStyles, POINT_STYLE_COUNT, 3, 30, L"请输入点的大小在%ld～%ld之间！"},
    {L"直线", kLineStyles, LINE_STYLE_COUNT, 1, 10, L"请输入线的大小在%ld～%ld之间！"},
    {L"箭头", kArrowStyles, ARROW_STYLE_COUNT, 5, 50, L"请输入箭头的大小在%ld～%ld之间！"},
};

// Rows keep the order of kLineStyles. The number before the braces counts the lengths used: 6 for
// {8, 2, 1, 2, 1, 2}, 0 for the solid line.
const LineStyleInfo LineStyleTable[LINE_STYLE_COUNT] = {
    {kLineStyles[0], 0, {}, false},
    {kLineStyles[1], 4, {0, 2, 0, 2}, true},
    {kLineStyles[2], 4, {1, 2, 1, 2}, false},
    {kLineStyles[3], 4, {4, 2, 4, 2}, false},
    {kLineStyles[4], 4, {4, 2, 1, 2}, false},
    {kLineStyles[5], 4, {8, 2, 8, 2}, false},
    {kLineStyles[6], 4, {8, 2, 1, 2}, false},
    {kLineStyles[7], 6, {8, 2, 1, 2, 1, 2}, false},
};

const LabelTypeInfo* FindLabelType(int nType)
{
    // A negative type, or LABEL_TYPE_COUNT and above, yields null, so callers must check.
    return nType >= 0 && nType < LABEL_TYPE_COUNT ? &LabelTypeTable[nType] : nullptr;
}
