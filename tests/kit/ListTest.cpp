// The kit's lists as the image page and the apply-to dialog use them: the available list's column
// text and appended rows with their item data, and the check list's ticks by mouse and Space.
#include "GalleryFixture.h"
#include "UserInput.h"
#include "MessageRecorder.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ListTest : public GalleryFixture
{
protected:
    std::wstring Heading(int nColumn, int* pWidth = nullptr)
    {
        wchar_t sz[128] = {};
        LVCOLUMNW col = {};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = sz;
        col.cchTextMax = 127;
        if (!m_dlg.m_listAvailable.SendMessage(LVM_GETCOLUMNW, nColumn, reinterpret_cast<LPARAM>(&col)))
            return L"(none)";
        if (pWidth)
            *pWidth = col.cx;
        return sz;
    }
    int Columns() { return static_cast<int>(::SendMessageW(m_dlg.m_listAvailable.GetHeaderCtrl()->m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }

};

TEST_F(ListTest, HeadingTextGivesTitlesAndWidths)
{
    // The page's own heading: one column as wide as the list's client area.
    int nWidth = 0;
    EXPECT_EQ(1, Columns());
    EXPECT_EQ(L"可用病人信息", Heading(0, &nWidth));
    EXPECT_EQ(m_dlg.m_nHeadingWidth, nWidth);
    EXPECT_EQ(m_dlg.RectOf(m_dlg.m_listAvailable).Width() - 4, nWidth) << "the client width before any row";

    struct Case { const wchar_t* text; std::vector<std::pair<std::wstring, int>> columns; };
    const Case kCases[] = {
        {L"名称,120;", {{L"名称", 120}}},
        {L"A,50;B,80;", {{L"A", 50}, {L"B", 80}}},
        {L"A,50;B,80", {{L"A", 50}, {L"B", 80}}},          // the last semicolon may be missing
        {L"标题,abc;", {{L"标题", 100}}},                   // a bad width gives 100
        {L"没有宽度;", {{L"没有宽度", 100}}},
        {L"a,b,30;", {{L"a,b", 30}}},                        // the width follows the last comma
        {L";;", {}},
        {L"", {}},
    };
    for (const Case& c : kCases) {
        int nMade = m_dlg.m_listAvailable.SetHeadings(c.text);
        EXPECT_EQ(static_cast<int>(c.columns.size()), nMade);
        ASSERT_EQ(static_cast<int>(c.columns.size()), Columns()) << testing::PrintToString(std::wstring(c.text));
        for (size_t i = 0; i < c.columns.size(); ++i) {
            int w = 0;
            EXPECT_EQ(c.columns[i].first, Heading(static_cast<int>(i), &w));
            EXPECT_EQ(c.columns[i].second, w);
        }
    }
}

TEST_F(ListTest, AddItemAppendsAndItemDataStaysWithItsIndex)
{
    CSortListCtrl& list = m_dlg.m_listAvailable;
    list.DeleteAllItems();
    const DWORD kTags[] = {0x00100010, 0x00100020, 0, 0x00080020};
    const wchar_t* kNames[] = {L"Patient's Name", L"Patient ID", L"空行", L"Study Date"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i, list.AddItem(kNames[i])) << "lands at the previous count";
        list.SetItemData(i, kTags[i]);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kNames[i], std::wstring(list.GetItemText(i, 0).GetString()));
        EXPECT_EQ(kTags[i], list.GetItemData(i));
    }
    // Deleting closes up: the data moves with its row to the lower index.
    ASSERT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(3, list.GetItemCount());
    EXPECT_EQ(0x00100010u, list.GetItemData(0));
    EXPECT_EQ(0u, list.GetItemData(1));
    EXPECT_EQ(0x00080020u, list.GetItemData(2));
    // A returned attribute joins the end, not its old place.
    EXPECT_EQ(3, list.AddItem(L"Patient ID"));
    list.SetItemData(3, 0x00100020);
    EXPECT_EQ(0x00100020u, list.GetItemData(3));
    EXPECT_EQ(L"Patient ID", std::wstring(list.GetItemText(3, 0).GetString()));
    // Sorting by the column keeps each row's data with it.
    list.SortByColumn(0, true);
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CString s = list.GetItemText(i, 0);
        DWORD d = static_cast<DWORD>(list.GetItemData(i));
        if (s == L"Patient ID") {
            EXPECT_EQ(0x00100020u, d);
        } else if (s == L"Patient's Name") {
            EXPECT_EQ(0x00100010u, d);
        } else if (s == L"Study Date") {
            EXPECT_EQ(0x00080020u, d);
        }
        if (i > 0) {
            EXPECT_LE(list.GetItemText(i - 1, 0).Compare(s), 0);
        }
    }
    list.DeleteAllItems();
    EXPECT_EQ(0, list.AddItem(L"空行"));
}

TEST_F(ListTest, CheckListTicksByMouseAndSpaceAndKeepsThemWhenSorting)
{
    CCustomCheckListBox& list = m_dlg.m_checkList;
    // Sorted: CR CT DX MG MR NM PT RF US XA; "CT" (index 1 when checked in set-up) moved with its tick.
    int nCT = list.FindStringExact(-1, L"CT");
    EXPECT_EQ(1, list.GetCheck(nCT));
    EXPECT_EQ(0, list.GetCheck(0));
    EXPECT_EQ(-1, list.GetCheck(99));
    CRect box = list.GetCheckBoxRect(0);
    list.ClientToScreen(&box);
    ClickAt(box.CenterPoint());
    PumpFor(30);
    EXPECT_EQ(1, list.GetCheck(0)) << "a click on the box ticks it";
    // A click on the text selects without ticking.
    CRect rcItem;
    list.GetItemRect(2, &rcItem);
    list.ClientToScreen(&rcItem);
    PumpFor(GetDoubleClickTime() + 50);
    ClickAt({rcItem.left + 80, rcItem.top + rcItem.Height() / 2});
    PumpFor(30);
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(0, list.GetCheck(2));
    KeyStroke(VK_SPACE);
    PumpFor(30);
    EXPECT_EQ(1, list.GetCheck(2)) << "Space ticks the caret item";
    // A new item sorted in before them moves the ticks along.
    list.AddString(L"AA");
    EXPECT_EQ(0, list.GetCheck(0));
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_EQ(1, list.GetCheck(3));
    EXPECT_EQ(1, list.GetCheck(list.FindStringExact(-1, L"CT")));
}

}  // namespace
