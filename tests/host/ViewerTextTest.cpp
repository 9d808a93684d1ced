// Names and institutions stored in each specific character set, as the corners show them: files
// made by pydicom with the exact bytes of each set, and the text each must show beside them; and
// one set of them in each way a data set is stored.
#include "CViewerFixture.h"

TEST_F(CViewerFixture, CornersShowNamesStoredInEachCharacterSet)
{
    const wchar_t* files[] = {L"charset-gb18030", L"charset-gbk", L"charset-ir58", L"charset-ir87",
                              L"charset-ir149", L"charset-latin1", L"charset-utf8",
                              // the GB18030 names again, the data set deflated, big endian, implicit
                              // and without a meta header
                              L"names-deflate", L"names-big-endian", L"names-implicit", L"names-no-meta"};
    for (const wchar_t* file : files) {
        SCOPED_TRACE(testing::Message() << CString(file).GetString());
        std::vector<ReferenceElement> ref = ReadReferenceElements(DataFile((CString(file) + L".tags").GetString()));
        ASSERT_EQ(2u, ref.size());
        ModalityPatientInfo info;
        info.topLeftText = CornerText({ref[0].nTag, ref[1].nTag});
        StoreOverlay(L"General", info);
        ASSERT_NE(nullptr, Open((CString(file) + L".dcm").GetString()));
        ASSERT_TRUE(m_pViewer->Message().IsEmpty()) << m_pViewer->Message().GetString();
        std::vector<CString> drawn = Drawn(L"TL");
        ASSERT_EQ(2u, drawn.size());
        for (size_t i = 0; i < 2; ++i)
            EXPECT_STREQ(ref[i].strText.GetString(), drawn[i].GetString());
    }
}
