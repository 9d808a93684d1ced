#include "CCornerText.h"
#include "TokenizeCString.h"
#include <cwchar>

CString CCornerText::Encode(const CTagArray& arrTags)
{
    CString strText;
    for (INT_PTR i = 0; i < arrTags.GetSize(); ++i) {
        if (!strText.IsEmpty())
            strText += L'\n';
        strText.AppendFormat(L"%%%08x", arrTags[i]);
    }
    return strText;
}

void CCornerText::Decode(const CString& strText, CTagArray& arrTags)
{
    arrTags.RemoveAll();
    CStringArray arrPieces;
    if (TokenizeCString(strText, CString(L"%"), arrPieces) == 0)
        return;
    for (INT_PTR i = 0; i < arrPieces.GetSize(); ++i) {
        unsigned int nTag = 0;
        // A piece that does not start with a hexadecimal number reads as nothing, like "%x".
        if (swscanf(arrPieces[i].GetString(), L"%x", &nTag) == 1)
            arrTags.Add(nTag);
    }
}
