// GDI owners delete what they own and only that; the live count tells tests about leaks.
#include "Afx.h"
#include <gtest/gtest.h>

// The ownership tests read the live counts of CGdiObject and CDC first and compare with that
// start, so objects made elsewhere don't matter. Owners then live in a block and their raw handles
// are copied out, because after the block GetObjectType gives 0 for a handle GDI has deleted. The
// same checks cover moved owners, a detached brush, and borrowed stock, system and screen handles,
// which must outlive their wrappers. The other two tests look at results: pixels drawn into a
// memory bitmap, and the height of a point font.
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
        // A new memory DC holds a monochrome bitmap, so this one is monochrome too; that is enough
        // here, as no pixel is read.
        ASSERT_TRUE(bmp.CreateCompatibleBitmap(&mem, 8, 8));
        CBrush detached(RGB(1, 2, 3));
        hDetached = detached.Detach();
        // Pen, brush, font and bitmap make four; the detached brush has already left the count.
        EXPECT_EQ(live + 4, CGdiObject::GetLiveCount());
        EXPECT_EQ(dcs + 1, CDC::GetLiveCount());
        hPen = pen.m_hObject; hBrush = brush.m_hObject; hFont = font.m_hObject; hBitmap = bmp.m_hObject;
        {
            // The inner block ends before bmp and mem do, so the guard is finished while both
            // still exist.
            CDCSelect keepBitmap(mem, bmp);
            CBitmap* pOld = mem.SelectObject(&bmp);  // the previous one comes back borrowed
            ASSERT_NE(nullptr, pOld);
            CFont* pOldFont = mem.SelectObject(&font);
            mem.SelectObject(pOldFont);
        }
        // Borrowed wrappers of stock objects never delete them.
        CGdiObject* pStock = CGdiObject::FromHandle(GetStockObject(NULL_BRUSH));
        EXPECT_EQ(GetStockObject(NULL_BRUSH), pStock->m_hObject);
        // pStock may be gone after the purge, so the next check asks GDI through the stock handle
        // instead.
        AfxPurgeTemporaryGdiObjects();
        EXPECT_EQ(OBJ_BRUSH, static_cast<int>(GetObjectType(GetStockObject(NULL_BRUSH))));
    }
    EXPECT_EQ(live, CGdiObject::GetLiveCount());
    EXPECT_EQ(dcs, CDC::GetLiveCount());
    // Checked right after the block, since GDI may give a freed handle value to a later object.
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
    // Made from the screen's DC, because a bitmap compatible with the fresh mem would be
    // monochrome and lose the colours read below.
    bmp.Attach(CreateCompatibleBitmap(screen, 20, 20));
    ReleaseDC(nullptr, screen);
    // Declared last and so destroyed first, while bmp and mem are still there.
    CDCSelect sel(mem, bmp);
    mem.FillSolidRect(0, 0, 20, 20, RGB(0x28, 0x28, 0x28));
    // The frame starts at 2 and is 10 wide, so it covers 2 to 11: (2,2) is on the light edge,
    // (11,11) on the dark one, and (5,5) inside keeps the fill.
    mem.Draw3dRect(2, 2, 10, 10, RGB(255, 255, 255), RGB(0, 0, 0));
    EXPECT_EQ(RGB(0x28, 0x28, 0x28), mem.GetPixel(15, 15));
    EXPECT_EQ(RGB(255, 255, 255), mem.GetPixel(2, 2));
    EXPECT_EQ(RGB(0, 0, 0), mem.GetPixel(11, 11));
    EXPECT_EQ(RGB(0x28, 0x28, 0x28), mem.GetPixel(5, 5));
}

namespace {
// A function that makes an object and hands it to its caller, as painting helpers do.
CPen MakePen(COLORREF clr, int nWidth)
{
    CPen pen;
    // ADD_FAILURE rather than ASSERT_TRUE, which can't be used in a function that returns a value;
    // the caller still gets a pen, an empty one.
    if (!pen.CreatePen(PS_SOLID, nWidth, clr))
        ADD_FAILURE() << "CreatePen failed";
    return pen;
}

CDC MakeMemoryDC()
{
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        ADD_FAILURE() << "CreateCompatibleDC failed";
    return dc;
}
}

TEST(GdiOwners, AnOwnerMovesItsObjectAndMoveAssignmentDeletesTheOldOne)
{
    const LONG live = CGdiObject::GetLiveCount();
    HGDIOBJ hFirst = nullptr, hSecond = nullptr;
    {
        CPen pen = MakePen(RGB(0x12, 0x34, 0x56), 3);
        hFirst = pen.m_hObject;
        ASSERT_NE(nullptr, hFirst);
        EXPECT_EQ(live + 1, CGdiObject::GetLiveCount()) << "returning the pen made no second object";
        LOGPEN lp = {};
        ASSERT_EQ(static_cast<int>(sizeof lp), pen.GetObject(sizeof lp, &lp));
        EXPECT_EQ(RGB(0x12, 0x34, 0x56), lp.lopnColor);
        EXPECT_EQ(3, lp.lopnWidth.x);

        CPen moved(std::move(pen));
        EXPECT_EQ(nullptr, pen.m_hObject) << "the source is left empty";
        EXPECT_EQ(hFirst, moved.m_hObject);
        EXPECT_EQ(live + 1, CGdiObject::GetLiveCount());
        EXPECT_FALSE(pen.DeleteObject()) << "an empty owner has nothing to delete";
        EXPECT_EQ(static_cast<DWORD>(OBJ_PEN), GetObjectType(hFirst)) << "the empty source deleted nothing";

        CPen other = MakePen(RGB(0xFF, 0, 0), 1);
        hSecond = other.m_hObject;
        EXPECT_EQ(live + 2, CGdiObject::GetLiveCount());
        // Two pens are live before this and one after: the target drops hFirst and takes over
        // hSecond.
        moved = std::move(other);
        EXPECT_EQ(0u, GetObjectType(hFirst)) << "move assignment deleted the pen it held";
        EXPECT_EQ(hSecond, moved.m_hObject);
        EXPECT_EQ(nullptr, other.m_hObject);
        EXPECT_EQ(live + 1, CGdiObject::GetLiveCount());

        // A borrowed handle moves as borrowed: the new owner never deletes a stock object.
        CBrush stock;
        // System colour brushes belong to the system, so the count stays at live + 1, for the one
        // pen in moved.
        ASSERT_TRUE(stock.CreateSysColorBrush(COLOR_WINDOW));
        CBrush stockMoved(std::move(stock));
        EXPECT_EQ(live + 1, CGdiObject::GetLiveCount());
    }
    EXPECT_EQ(live, CGdiObject::GetLiveCount());
    EXPECT_EQ(0u, GetObjectType(hSecond)) << "the last owner deleted the pen it ended with";
    EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(GetSysColorBrush(COLOR_WINDOW)));
}

TEST(GdiOwners, AMemoryDCMovesWithItsOwnership)
{
    const LONG dcs = CDC::GetLiveCount();
    HDC hFirst = nullptr;
    {
        CDC dc = MakeMemoryDC();
        hFirst = dc.m_hDC;
        ASSERT_NE(nullptr, hFirst);
        EXPECT_EQ(dcs + 1, CDC::GetLiveCount());
        CDC moved(std::move(dc));
        EXPECT_EQ(nullptr, dc.m_hDC);
        EXPECT_EQ(hFirst, moved.m_hDC);
        EXPECT_EQ(dcs + 1, CDC::GetLiveCount());
        EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(hFirst));

        // The new DC exists before the old one is deleted, so it can't reuse the value of hFirst
        // and upset the next check.
        moved = MakeMemoryDC();
        EXPECT_EQ(0u, GetObjectType(hFirst)) << "move assignment deleted the DC it held";
        EXPECT_EQ(dcs + 1, CDC::GetLiveCount());

        // A borrowed DC moves as borrowed: the new holder never deletes it.
        CClientDC screen(static_cast<HWND>(nullptr));
        ASSERT_NE(nullptr, screen.m_hDC);
        CDC borrowed;
        borrowed.Attach(screen.m_hDC);
        CDC borrowedMoved(std::move(borrowed));
        EXPECT_EQ(screen.m_hDC, borrowedMoved.m_hDC);
        EXPECT_EQ(dcs + 1, CDC::GetLiveCount());
        // Lets go of the handle before the block ends, leaving screen as its one holder.
        borrowedMoved.Detach();
    }
    EXPECT_EQ(dcs, CDC::GetLiveCount());
}

TEST(GdiOwners, APointFontWithoutADCTakesTheScreensResolution)
{
    HDC hScreen = GetDC(nullptr);
    ASSERT_NE(nullptr, hScreen);
    const int nDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(nDpi, CScreenDC().GetDpi(LOGPIXELSY));

    // Tenths of a point: 100 is a 10-point font, -13 pixels at 96 dpi.
    const LONG live = CGdiObject::GetLiveCount();
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, L"Tahoma"));
    LOGFONTW lf = {};
    ASSERT_NE(0, font.GetLogFont(&lf));
    // 720 is 72 points to the inch times ten; MulDiv rounds to the nearest, so 120 dpi gives -17.
    // The minus sign asks for character height, not cell height.
    EXPECT_EQ(-MulDiv(100, nDpi, 720), lf.lfHeight);
    EXPECT_STREQ(L"Tahoma", lf.lfFaceName);
    EXPECT_EQ(live + 1, CGdiObject::GetLiveCount()) << "the screen's DC is no GDI owner";
}
