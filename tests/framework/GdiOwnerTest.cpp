// GDI owners delete what they own and only that; the live count tells tests about leaks.
#include "Afx.h"
#include <gtest/gtest.h>

TEST(GdiOwners, OwnersReleaseWhatTheyOwnAndBorrowNothing)
{
    LONG live = CGdiObject::GetLiveCount();
    LONG dcs = CDC::GetLiveCount();
    HGDIOBJ hPen, hBrush, hFont, hBitmap, hDetached;
    {
        CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
        CBrush brush(RGB(0x3C, 0x3C, 0x3C));
        CFont font;
        ASSERT_TRUE(font.CreateFont(16, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x20, L"Microsoft Sans Serif"));
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&mem, 8, 8));
        CBrush detached(RGB(1, 2, 3));
        hDetached = detached.Detach();
        EXPECT_EQ(live + 4, CGdiObject::GetLiveCount());
        EXPECT_EQ(dcs + 1, CDC::GetLiveCount());
        hPen = pen.m_hObject; hBrush = brush.m_hObject; hFont = font.m_hObject; hBitmap = bmp.m_hObject;
        {
            CDCSelect keepBitmap(mem, bmp);
            CBitmap* pOld = mem.SelectObject(&bmp);  // the previous one comes back borrowed
            ASSERT_NE(nullptr, pOld);
            CFont* pOldFont = mem.SelectObject(&font);
            mem.SelectObject(pOldFont);
        }
        // Borrowed wrappers of stock objects never delete them.
        CGdiObject* pStock = CGdiObject::FromHandle(GetStockObject(NULL_BRUSH));
        EXPECT_EQ(GetStockObject(NULL_BRUSH), pStock->m_hObject);
        AfxPurgeTemporaryGdiObjects();
        EXPECT_EQ(OBJ_BRUSH, static_cast<int>(GetObjectType(GetStockObject(NULL_BRUSH))));
    }
    EXPECT_EQ(live, CGdiObject::GetLiveCount());
    EXPECT_EQ(dcs, CDC::GetLiveCount());
    for (HGDIOBJ h : {hPen, hBrush, hFont, hBitmap})
        EXPECT_EQ(0u, GetObjectType(h)) << "owned object still alive";
    EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(hDetached));  // given up, not deleted
    DeleteObject(hDetached);
}

TEST(GdiOwners, FillSolidRectAndDraw3dRectPaintThePixels)
{
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    HDC screen = GetDC(nullptr);
    CBitmap bmp;
    bmp.Attach(CreateCompatibleBitmap(screen, 20, 20));
    ReleaseDC(nullptr, screen);
    CDCSelect sel(mem, bmp);
    mem.FillSolidRect(0, 0, 20, 20, RGB(0x28, 0x28, 0x28));
    mem.Draw3dRect(2, 2, 10, 10, RGB(255, 255, 255), RGB(0, 0, 0));
    EXPECT_EQ(RGB(0x28, 0x28, 0x28), mem.GetPixel(15, 15));
    EXPECT_EQ(RGB(255, 255, 255), mem.GetPixel(2, 2));
    EXPECT_EQ(RGB(0, 0, 0), mem.GetPixel(11, 11));
    EXPECT_EQ(RGB(0x28, 0x28, 0x28), mem.GetPixel(5, 5));
}
