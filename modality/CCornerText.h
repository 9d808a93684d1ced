// The stored text of one image corner: its tags in display order, each written "%" and eight
// lower-case hexadecimal digits, separated by line feeds.
#pragma once
#include "Afx.h"

typedef CArray<UINT, UINT> CTagArray;

class CCornerText
{
public:
    static CString Encode(const CTagArray& arrTags);
    // Empties arrTags, then appends the tag of every piece between the "%" signs. A piece is read
    // as "%x" reads it: leading blanks, then hexadecimal digits of either case up to the first
    // other character (the line feed).
    static void Decode(const CString& strText, CTagArray& arrTags);
};
