// The overlay editor of the image page driven by real mouse input (SendInput) inside the real
// settings dialog, on the real store file: drops, swaps, drags out of a corner, releases that change
// nothing, the 40-item limit, the cursor, the row colours, and what a save then writes.
#include "ImagePageFixture.h"
#include "Screenshot.h"
#include "UserInput.h"
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// One row of a list: the name is the text the row shows, the tag its item data and, encoded, its
// line in the store.
struct Attr
{
    UINT tag;
    const wchar_t* name;
};
// The names must match the rows' texts in full, because IndexOf finds rows by them and
// ExpectCorner compares them. Tag 0 with "空行" is the blank line, the one entry that may occur more
// than once.
const Attr kStudyDate{0x00080020, L"Study Date"}, kStudyTime{0x00080030, L"Study Time"},
    kName{0x00100010, L"Patient's Name"}, kId{0x00100020, L"Patient ID"}, kBirth{0x00100030, L"Birth Date"},
    kSex{0x00100040, L"Sex"}, kAge{0x00101010, L"Age"}, kBlank{0x00000000, L"空行"};
const size_t kAttributeCount = 33;  // the tag table without the blank line
typedef std::vector<Attr> Lines;

// The values index kCornerIds and the four-element arrays of OpenWith, ExpectStored and EditCase,
// so the order here and there must stay the same.
enum Corner { TL, BL, TR, BR };
const int kCornerIds[] = {IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT, IDC_LIST_OVERLAY_TOP_RIGHT,
                          IDC_LIST_OVERLAY_BOTTOM_RIGHT};
// Tells the user that the list is over 40 records and that some must be deleted first. It already
// comes when a 41st item is refused, so the list itself stays at 40.
const wchar_t kLimitMessage[] = L"此列表中记录已经超过40项，请删除后再进行添加！";

// Builds a corner's stored form: a percent sign and eight hex digits per line, with no line break
// at the end. {kName, kBlank} gives "%00100010", a line break and "%00000000"; no lines give an
// empty text.
std::wstring Encode(const Lines& lines)
{
    std::wstring text;
    for (const Attr& a : lines) {
        wchar_t buf[16];
        swprintf(buf, 16, L"%%%08x", a.tag);
        if (!text.empty())
            text += L"\n";
        text += buf;
    }
    return text;
}

// Joins the rows into one string, such as "[Sex][Age]", so that a failed comparison prints the
// whole order of both sides.
std::wstring Show(const std::vector<std::wstring>& texts)
{
    std::wstring s;
    for (const std::wstring& t : texts)
        s += L"[" + t + L"]";
    return s;
}

class OverlayEditor : public ImagePageFixture
{
public:
    // What the cases of the table use on the fixture.
    using ImagePageFixture::ListData;
    using ImagePageFixture::ListTexts;
    using ImagePageFixture::page;
    using ImagePageFixture::PageItem;
    // The corners as stored before the dialog opens.
    void OpenWith(const Lines (&corners)[4])
    {
        ModalityPatientInfo info;
        info.topLeftText = Encode(corners[TL]).c_str();
        info.bottomLeftText = Encode(corners[BL]).c_str();
        info.topRightText = Encode(corners[TR]).c_str();
        info.bottomRightText = Encode(corners[BR]).c_str();
        // "General" is the modality the page shows after opening, and the one ExpectStored reads
        // back. The record has to be in the store before Open.
        StorePatient(L"General", info);
        Open();
    }
    HWND List(int id) { return PageItem(id); }
    HWND Available() { return PageItem(IDC_LIST_OVERLAY_AVAILABLE); }
    HWND CornerWnd(Corner c) { return PageItem(kCornerIds[c]); }

    // Searches from the first row for the whole text, not a prefix, and gives -1 when no row has
    // it.
    int IndexOf(HWND hList, const wchar_t* text)
    {
        LVFINDINFOW fi = {LVFI_STRING, text};
        return static_cast<int>(::SendMessageW(hList, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)));
    }
    // Screen points: the middle of an item, the empty area below the last item, the middle of the
    // column heading, and the page background in the gap right of a corner list.
    POINT OnItem(HWND hList, int item)
    {
        ::SendMessageW(hList, LVM_ENSUREVISIBLE, item, FALSE);
        // LVM_GETITEMRECT reads the wanted part of the item from the left member before it fills
        // the rectangle. It is asked after the item was brought into view, because scrolling moves
        // the rows.
        RECT r = {LVIR_LABEL, 0, 0, 0};
        ::SendMessageW(hList, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(hList, &p);
        return p;
    }
    // A list is as tall as its rows and seen through its viewport: the points are in the part shown.
    static CRect Shown(HWND hList) { return CListViewport::FromList(hList)->VisibleScreenRect(); }
    // The point lies 6 pixels above the lower edge of the part shown. It is below the last row
    // only while the rows leave that edge free; in a corner filled to the bottom it would hit a
    // row.
    POINT BelowLast(HWND hList)
    {
        CRect rc = Shown(hList);
        return POINT{rc.left + rc.Width() / 3, rc.bottom - 6};
    }
    // The column title, drawn by the viewport in the band above the rows.
    POINT OnHeading(HWND hList)
    {
        // The list's parent is its viewport. The heading is the band between the viewport's top
        // and the top of the shown rows, and the point is halfway down it.
        RECT rcView;
        ::GetWindowRect(::GetParent(hList), &rcView);
        return POINT{(rcView.left + rcView.right) / 2, (rcView.top + Shown(hList).top) / 2};
    }
    POINT Background(HWND hList)
    {
        RECT rc;
        ::GetWindowRect(::GetParent(hList), &rc);
        // 5 pixels to the right of the viewport is the middle of the 10-pixel gap between two
        // lists.
        return POINT{rc.right + 5, (rc.top + rc.bottom) / 2};
    }
    // Several selected items as a Ctrl-click would leave them, set directly: the drag is what is tested.
    void Select(HWND hList, std::initializer_list<const wchar_t*> texts)
    {
        // Index -1 addresses all rows, so the old selection goes first and only the given texts
        // are selected afterwards.
        ListView_SetItemState(hList, -1, 0, LVIS_SELECTED);
        // Each text must be in the list: IndexOf gives -1 for an unknown one, and that index would
        // select all rows.
        for (const wchar_t* t : texts)
            ListView_SetItemState(hList, IndexOf(hList, t), LVIS_SELECTED, LVIS_SELECTED);
    }
    std::vector<std::wstring> Selected(HWND hList)
    {
        std::vector<std::wstring> texts;
        // The search goes down the rows from before the first, so the texts come in row order,
        // whatever order they were selected in.
        for (int i = ListView_GetNextItem(hList, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(hList, i, LVNI_SELECTED)) {
            wchar_t buf[128] = {};
            ListView_GetItemText(hList, i, 0, buf, 128);
            texts.push_back(buf);
        }
        return texts;
    }
    // A drag that starts on an item already selected (the press keeps a multiple selection).
    void DragItem(HWND hFrom, const wchar_t* text, POINT to, int nSteps = 5)
    {
        // The caller has computed the target point before OnItem brings the source row into view.
        // For a drag within one list, both rows should therefore be visible without scrolling.
        // More steps make shorter movements, which matters when the pointer has to be seen in a
        // narrow gap.
        DragPointer(OnItem(hFrom, IndexOf(hFrom, text)), to, nSteps);
    }

    // Every attribute in exactly one list, "空行" once in the available list, corners within 40.
    void ExpectInvariants()
    {
        // Counts each attribute over all five lists. 33 different names mean that none was lost,
        // and a count of 1 for each means that none was doubled. Blank lines are left out, since
        // corners may hold several.
        std::map<std::wstring, int> places;
        for (int id : {IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT,
                       IDC_LIST_OVERLAY_TOP_RIGHT, IDC_LIST_OVERLAY_BOTTOM_RIGHT}) {
            std::vector<std::wstring> texts = ListTexts(id);
            std::vector<UINT> data = ListData(id);
            if (id != IDC_LIST_OVERLAY_AVAILABLE) {
                EXPECT_LE(texts.size(), 40u);
            }
            for (size_t i = 0; i < texts.size(); ++i) {
                // Both sides are truth values: a row is the blank line exactly when its data is 0.
                // A move that carried the text but not the tag would fail here.
                EXPECT_EQ(texts[i] == L"空行", data[i] == 0) << "row data follows its text";
                if (texts[i] != L"空行")
                    ++places[texts[i]];
            }
        }
        EXPECT_EQ(kAttributeCount, places.size());
        for (const auto& [name, n] : places)
            EXPECT_EQ(1, n) << "\"" << std::string(name.begin(), name.end()) << "\"";
        std::vector<std::wstring> avail = ListTexts(IDC_LIST_OVERLAY_AVAILABLE);
        EXPECT_EQ(1, std::count(avail.begin(), avail.end(), std::wstring(L"空行")));
    }
    // Compares texts and item data separately, each in row order, so a swap or drop that leaves a
    // tag behind fails even when the names look right.
    void ExpectCorner(Corner c, const Lines& lines)
    {
        std::vector<std::wstring> texts;
        std::vector<UINT> tags;
        for (const Attr& a : lines) {
            texts.push_back(a.name);
            tags.push_back(a.tag);
        }
        EXPECT_EQ(Show(texts), Show(ListTexts(kCornerIds[c]))) << "corner " << c;
        EXPECT_EQ(tags, ListData(kCornerIds[c])) << "corner " << c;
    }
    // The store after the page was saved (when it holds changes) holds the corners as shown.
    void ExpectStored(const Lines (&corners)[4])
    {
        // The encoded strings are compared, so a blank line has to be stored as its own line of
        // zeros. For a case without changes this shows that the store still holds what OpenWith
        // wrote.
        ModalityPatientInfo saved = StoredPatient(L"General");
        EXPECT_EQ(Encode(corners[TL]), std::wstring(saved.topLeftText.GetString()));
        EXPECT_EQ(Encode(corners[BL]), std::wstring(saved.bottomLeftText.GetString()));
        EXPECT_EQ(Encode(corners[TR]), std::wstring(saved.topRightText.GetString()));
        EXPECT_EQ(Encode(corners[BR]), std::wstring(saved.bottomRightText.GetString()));
    }
};

// One edit of the table: the stored corners, what the user does, the corners then shown (and
// saved), whether the page counts as changed, and the messages shown.
struct EditCase
{
    const char* why;
    Lines before[4];
    std::function<void(OverlayEditor&)> act;
    // In the order of Corner, as in before. For a case that moves nothing the two are equal,
    // whether or not the page counts as changed.
    Lines after[4];
    bool changed;
    // The number of texts is also the number of OK answers that Run prepares.
    std::vector<std::wstring> messages;
    std::function<void(OverlayEditor&)> check;  // anything else to see before the save
};

// Runs one table entry from stored corners to saved corners. Each entry opens a dialog of its own
// and closes it at the end, so nothing selected, dragged or changed carries over to the next.
class OverlayEditorCases : public OverlayEditor
{
protected:
    void Run(const EditCase& ec)
    {
        SCOPED_TRACE(ec.why);
        OpenWith(ec.before);
        // Cleared after opening, because the messages seen are compared by count and position with
        // those of the case alone.
        driver.clear();
        // The answers have to be ready before the edit: a message box shown by a drop holds up the
        // action until it is closed.
        for (size_t i = 0; i < ec.messages.size(); ++i)
            driver.press(IDOK);
        ec.act(*this);
        for (int c = TL; c <= BR; ++c)
            ExpectCorner(static_cast<Corner>(c), ec.after[c]);
        ExpectInvariants();
        // The page's flag and the dialog's Apply button must agree; the comparison with 0 turns
        // the flag into a bool for EXPECT_EQ.
        EXPECT_EQ(ec.changed, page().m_bSettingChanged != 0);
        EXPECT_EQ(ec.changed, ApplyEnabled());
        // However the drag ended, nothing of it may remain: no drag flag, no source list and no
        // mouse capture by the page.
        EXPECT_FALSE(page().m_bDragging);
        EXPECT_EQ(nullptr, page().m_pDragSource);
        EXPECT_NE(page().m_hWnd, ::GetCapture());
        // An ASSERT, since the loop below uses one index for both lists of messages and needs them
        // equally long.
        ASSERT_EQ(ec.messages.size(), driver.seen().size());
        for (size_t i = 0; i < ec.messages.size(); ++i) {
            EXPECT_EQ(ec.messages[i], driver.seen()[i].text());
            EXPECT_EQ(kMsgCaption, driver.seen()[i].caption);
        }
        if (ec.check)
            ec.check(*this);
        // Apply is pressed only when it is expected to be enabled. Either way the page must count
        // as unchanged afterwards, and the store must match the corners shown.
        if (ec.changed)
            PressApply();
        EXPECT_FALSE(page().m_bSettingChanged);
        ExpectStored(ec.after);
        // Closes the dialog and lets its remaining messages run before the next case writes the
        // store and opens again.
        dlg.reset();
        PumpPending();
    }
};

// Blank lines fill a corner up to the limit without using up attributes, of which there are only
// 33.
Lines Blanks(size_t n) { return Lines(n, kBlank); }

TEST_F(OverlayEditorCases, EachEditLeavesTheListsAndTheSavedCornersInTheOrderShown)
{
    // Each entry gives the corners before, the action, the corners after, the changed flag, the
    // messages and an optional check. Corners are in the order top left, bottom left, top right,
    // bottom right.
    const EditCase cases[] = {
        {"A, B, C dropped on X end up above it as C, B, A",
         {{kName, kId}, {}, {}, {}},
         [](OverlayEditor& t) {
             // The three go in one after the other at the row under the pointer, here row 0: Study
             // Date first, Study Time above it, then Birth Date above both. That turns their order
             // round.
             t.Select(t.Available(), {L"Study Date", L"Study Time", L"Birth Date"});
             t.DragItem(t.Available(), L"Study Date", t.OnItem(t.CornerWnd(TL), 0));
         },
         {{kBirth, kStudyTime, kStudyDate, kName, kId}, {}, {}, {}}, true, {},
         [](OverlayEditor& t) {
             EXPECT_TRUE(t.Selected(t.CornerWnd(TL)).empty()) << "the new items are not selected";
             EXPECT_EQ(t.CornerWnd(TL), ::GetFocus()) << "the target has the focus";
         }},
        {"A, B, C dropped below the last item keep their order",
         {{kName, kId}, {}, {}, {}},
         [](OverlayEditor& t) {
             // The drag starts on the second of the three selected items, yet they arrive in the
             // order of the available list: the item pressed does not lead.
             t.Select(t.Available(), {L"Study Date", L"Study Time", L"Birth Date"});
             t.DragItem(t.Available(), L"Study Time", t.BelowLast(t.CornerWnd(TL)));
         },
         {{kName, kId, kStudyDate, kStudyTime, kBirth}, {}, {}, {}}, true, {}, nullptr},
        {"the target's own selection is cleared by a drop",
         {{}, {}, {kName, kId}, {}},
         [](OverlayEditor& t) {
             // Patient ID is selected in the target beforehand. Sex is dropped on it at row 1, so
             // it lands between the two, and the old selection must be gone.
             t.Select(t.CornerWnd(TR), {L"Patient ID"});
             t.Select(t.Available(), {L"Sex"});
             t.DragItem(t.Available(), L"Sex", t.OnItem(t.CornerWnd(TR), 1));
         },
         {{}, {}, {kName, kSex, kId}, {}}, true, {},
         [](OverlayEditor& t) { EXPECT_TRUE(t.Selected(t.CornerWnd(TR)).empty()); }},
        {"39 items take one of three, then the limit message; the other two stay selected",
         {Blanks(39), {}, {}, {}},
         [](OverlayEditor& t) {
             // 39 blank lines leave one place. Study Date takes it at row 0 and makes 40; Study
             // Time is refused, which brings one message for the remaining two, not one each.
             t.Select(t.Available(), {L"Study Date", L"Study Time", L"Birth Date"});
             t.DragItem(t.Available(), L"Study Date", t.OnItem(t.CornerWnd(TL), 0));
         },
         {[] { Lines l = Blanks(39); l.insert(l.begin(), kStudyDate); return l; }(), {}, {}, {}}, true,
         {kLimitMessage},
         [](OverlayEditor& t) {
             EXPECT_EQ(Show({L"Study Time", L"Birth Date"}), Show(t.Selected(t.Available())));
         }},
        {"a full corner takes nothing, shows the message and still counts as changed",
         {Blanks(40), {}, {}, {}},
         [](OverlayEditor& t) {
             // The corners stay the same, but the attempt alone marks the page as changed, so
             // Apply then writes the same 40 lines again.
             t.Select(t.Available(), {L"Age"});
             t.DragItem(t.Available(), L"Age", t.OnItem(t.CornerWnd(TL), 3));
         },
         {Blanks(40), {}, {}, {}}, true, {kLimitMessage}, nullptr},
        {"\"空行\" dropped three times gives three blank lines and stays available",
         {{}, {}, {}, {kAge}},
         [](OverlayEditor& t) {
             // Each round finds "空行" in the available list again, because dropping it adds a line
             // to the corner without taking the row away.
             for (int i = 0; i < 3; ++i)
                 t.DragItem(t.Available(), L"空行", t.BelowLast(t.CornerWnd(BR)));
         },
         {{}, {}, {}, {kAge, kBlank, kBlank, kBlank}}, true, {}, nullptr},
        {"one corner item dragged onto another exchanges the two",
         {{}, {}, {kName, kId, kSex}, {}},
         [](OverlayEditor& t) { t.DragItem(t.CornerWnd(TR), L"Sex", t.OnItem(t.CornerWnd(TR), 0)); },
         {{}, {}, {kSex, kId, kName}, {}}, true, {},
         [](OverlayEditor& t) {
             // The press selected row 2, where Sex was. The exchange moves the contents and not
             // the selection, so row 2 is still selected and now shows Patient's Name.
             EXPECT_EQ(2, ListView_GetNextItem(t.CornerWnd(TR), -1, LVNI_SELECTED)) << "the selection stays put";
         }},
        {"an item dropped onto itself changes nothing but counts as changed",
         {{}, {}, {kName, kId, kSex}, {}},
         [](OverlayEditor& t) {
             HWND h = t.CornerWnd(TR);
             // The pointer goes 7 pixels right, far enough to start a drag, then to 10 pixels left
             // of the start. Its height never changes, so the release is on row 1 again, the row
             // of the press.
             POINT p = t.OnItem(h, 1);
             PointerDown(p);
             PointerMove(POINT{p.x + 7, p.y}, 3);
             PointerMove(POINT{p.x - 10, p.y}, 3);
             PointerUp(POINT{p.x - 10, p.y});
         },
         {{}, {}, {kName, kId, kSex}, {}}, true, {}, nullptr},
        {"with two items selected a swap does nothing",
         {{}, {}, {kName, kId, kSex}, {}},
         [](OverlayEditor& t) {
             // Pressing an item that is already selected keeps both selected, and an exchange
             // needs a single one. Unlike an item dropped onto itself, this does not count as a
             // change.
             t.Select(t.CornerWnd(TR), {L"Patient's Name", L"Patient ID"});
             t.DragItem(t.CornerWnd(TR), L"Patient's Name", t.OnItem(t.CornerWnd(TR), 2));
         },
         {{}, {}, {kName, kId, kSex}, {}}, false, {}, nullptr},
        {"corner items dragged out over the background go back before the release, \"空行\" dropped",
         {{}, {kName, kBlank, kId}, {}, {}},
         [](OverlayEditor& t) {
             // Rows 0 and 1 are selected, an attribute and a blank line; Patient ID stays behind.
             // The first short movement starts the drag, the second takes it out of the list, and
             // the checks run before PointerUp because the return must not wait for the release.
             t.Select(t.CornerWnd(BL), {L"Patient's Name", L"空行"});
             POINT from = t.OnItem(t.CornerWnd(BL), 0), out = t.Background(t.CornerWnd(BL));
             PointerDown(from);
             PointerMove(POINT{from.x + 6, from.y + 6}, 3);
             PointerMove(out, 5);
             // The button is still down.
             EXPECT_EQ(Show({L"Patient ID"}), Show(t.ListTexts(IDC_LIST_OVERLAY_BOTTOM_LEFT)));
             // The attribute comes back as the last row. The blank line is not added, as the
             // available list has its own already; ExpectInvariants counts it later.
             std::vector<std::wstring> avail = t.ListTexts(IDC_LIST_OVERLAY_AVAILABLE);
             EXPECT_EQ(L"Patient's Name", avail.back()) << "returned attributes join the end";
             EXPECT_EQ(t.CornerWnd(BL), ::GetFocus());
             EXPECT_TRUE(t.page().m_bSettingChanged);
             PointerUp(out);
         },
         {{}, {kId}, {}, {}}, true, {},
         [](OverlayEditor& t) {
             EXPECT_EQ(0x00100010u, t.ListData(IDC_LIST_OVERLAY_AVAILABLE).back()) << "with its tag";
         }},
        {"a drag from one corner towards another returns the items on the way",
         {{kName}, {}, {}, {}},
         [](OverlayEditor& t) {
             // Steps shorter than the 10-pixel gap between the lists, as a hand moves.
             t.DragItem(t.CornerWnd(TL), L"Patient's Name", t.OnItem(t.Available(), 2), 60);
         },
         {{}, {}, {}, {}}, true, {}, nullptr},
        {"released over the available list itself", {{kName}, {}, {}, {}},
         [](OverlayEditor& t) {
             // Row 8 is in the list the drag came from: the available list is not reordered, and
             // nothing counts as changed.
             t.DragItem(t.Available(), L"Sex", t.OnItem(t.Available(), 8));
         },
         {{kName}, {}, {}, {}}, false, {}, nullptr},
        {"released over a label", {{kName}, {}, {}, {}},
         [](OverlayEditor& t) {
             // The label is a window of its own on the page, so this release is over a child
             // window that is not a list, unlike the background case below.
             RECT rc;
             ::GetWindowRect(t.PageItem(IDC_STATIC_DEVICE_TYPE), &rc);
             t.DragItem(t.Available(), L"Sex", POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
         },
         {{kName}, {}, {}, {}}, false, {}, nullptr},
        {"released over the page background", {{kName}, {}, {}, {}},
         [](OverlayEditor& t) { t.DragItem(t.Available(), L"Sex", t.Background(t.CornerWnd(TL))); },
         {{kName}, {}, {}, {}}, false, {}, nullptr},
        {"released over a corner's column heading", {{kName}, {}, {}, {}},
         [](OverlayEditor& t) { t.DragItem(t.Available(), L"Sex", t.OnHeading(t.CornerWnd(TL))); },
         {{kName}, {}, {}, {}}, false, {}, nullptr},
        {"a corner item released over its own heading", {{kName, kId}, {}, {}, {}},
         [](OverlayEditor& t) { t.DragItem(t.CornerWnd(TL), L"Patient ID", t.OnHeading(t.CornerWnd(TL))); },
         {{kName, kId}, {}, {}, {}}, false, {}, nullptr},
    };
    for (const EditCase& ec : cases)
        Run(ec);
}

TEST_F(OverlayEditor, TheDragCursorShowsOnlyWhileADragIsUnderWay)
{
    // Patient's Name is in the corner, so row 0 of the available list is Study Date, the item
    // expected below it after the drop.
    OpenWith({{kName}, {}, {}, {}});
    HWND hTL = CornerWnd(TL);
    HCURSOR hDrag = page().m_hDragCursor;
    ASSERT_NE(nullptr, hDrag);
    POINT from = OnItem(Available(), 0), to = BelowLast(hTL);
    PointerDown(from);
    // 6 pixels each way are enough for the list to report a drag; from then on the page holds the
    // drag flag and the source list.
    PointerMove(POINT{from.x + 6, from.y + 6}, 3);
    EXPECT_TRUE(page().m_bDragging);
    EXPECT_EQ(&page().m_listAvailable, page().m_pDragSource);
    PointerMove(to, 5);
    EXPECT_EQ(hDrag, ::GetCursor()) << "over a corner list";
    // A drag from a corner would give its items back here. One from the available list has nothing
    // to return and can still be dropped afterwards.
    PointerMove(Background(hTL), 2);
    EXPECT_EQ(hDrag, ::GetCursor()) << "over the page's background";
    EXPECT_TRUE(page().m_bDragging) << "a drag from the available list goes on over the background";
    PointerUp(to);
    EXPECT_FALSE(page().m_bDragging);
    EXPECT_EQ(Show({L"Patient's Name", L"Study Date"}), Show(ListTexts(IDC_LIST_OVERLAY_TOP_LEFT)));
    // The cursor is looked at after a movement with the button up, when the window below the
    // pointer has had the chance to set it again.
    PointerMove(OnItem(Available(), 3), 3);
    EXPECT_NE(hDrag, ::GetCursor()) << "the normal cursor again";
}

TEST_F(OverlayEditor, ABeginDragWithoutSelectionDoesNothing)
{
    OpenWith({{kName, kId}, {}, {}, {}});
    HWND hAvail = Available(), hTL = CornerWnd(TL);
    ListView_SetItemState(hAvail, -1, 0, LVIS_SELECTED);
    // The pointer first rests on a row, so that the cursor remembered for the comparison is the
    // normal one over a list.
    PointerMove(OnItem(hAvail, 2), 2);
    const HCURSOR hBefore = ::GetCursor();
    // What a list view sends when a drag starts on an item that a Ctrl-press has just deselected.
    NMLISTVIEW nm = {};
    // The notification goes straight to the page without a button press, since a real press would
    // select the row. Row 2 is named as the dragged item although no row is selected.
    nm.hdr = {hAvail, IDC_LIST_OVERLAY_AVAILABLE, static_cast<UINT>(LVN_BEGINDRAG)};
    nm.iItem = 2;
    ::SendMessageW(page().m_hWnd, WM_NOTIFY, IDC_LIST_OVERLAY_AVAILABLE, reinterpret_cast<LPARAM>(&nm));
    EXPECT_FALSE(page().m_bDragging);
    EXPECT_EQ(nullptr, page().m_pDragSource);
    EXPECT_NE(page().m_hWnd, ::GetCapture());
    // Had the page begun a drag, moving over a corner would now show the drag cursor.
    PointerMove(OnItem(hTL, 0), 4);
    EXPECT_EQ(hBefore, ::GetCursor()) << "the cursor is not the drag cursor";
    EXPECT_NE(page().m_hDragCursor, ::GetCursor());
    // A release over a corner now is only a click.
    ClickAt(OnItem(hTL, 1));
    EXPECT_EQ(Show({L"Patient's Name", L"Patient ID"}), Show(ListTexts(IDC_LIST_OVERLAY_TOP_LEFT)));
    EXPECT_FALSE(page().m_bSettingChanged);
    EXPECT_FALSE(ApplyEnabled());
}

TEST_F(OverlayEditor, AClickOnAListGivesItTheFocus)
{
    // Two of the corners are empty on purpose: a click must give the focus to a list without rows
    // as well.
    OpenWith({{kName, kId}, {}, {kSex}, {}});
    for (int id : {IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT,
                   IDC_LIST_OVERLAY_TOP_RIGHT, IDC_LIST_OVERLAY_BOTTOM_RIGHT}) {
        ::SetFocus(PageItem(IDC_EDIT_FONT_HEIGHT));
        // The focus goes back to an edit in each round, so that a list cannot pass with the focus
        // it already had.
        PumpPending();
        // The notification alone, as the list sends it after a click: the page moves the focus.
        NMITEMACTIVATE nm = {};
        nm.hdr = {PageItem(id), static_cast<UINT_PTR>(id), static_cast<UINT>(NM_CLICK)};
        nm.iItem = -1;
        ::SendMessageW(page().m_hWnd, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&nm));
        EXPECT_EQ(PageItem(id), ::GetFocus()) << id;
    }
    // After the bare notifications, one real click takes the whole way through the list's own
    // mouse handling.
    ClickAt(OnItem(CornerWnd(TR), 0));
    EXPECT_EQ(CornerWnd(TR), ::GetFocus());
    EXPECT_FALSE(page().m_bSettingChanged) << "a click is not an edit";
}

TEST_F(OverlayEditor, RowColoursAndAScreenshotOfPopulatedCorners)
{
    OpenWith({{kName, kId, kBlank, kStudyDate}, {kSex, kAge}, {kStudyTime, kBlank}, {kBirth}});
    HWND hPage = page().m_hWnd;
    // Room for every row: the page at the size of the layout's worked example.
    ::SetWindowPos(dlg->m_hWnd, nullptr, 0, 0, 1040, 800, SWP_NOZORDER | SWP_NOMOVE);
    // Only the first point is mapped, the page's upper left corner in the dialog's coordinates;
    // right and bottom are not used, as the new size is given outright.
    RECT rc;
    ::GetWindowRect(hPage, &rc);
    ::MapWindowPoints(nullptr, dlg->m_hWnd, reinterpret_cast<POINT*>(&rc), 1);
    ::MoveWindow(hPage, rc.left, rc.top, 1000, 600, TRUE);
    // A drag that leaves a selection in a corner and in the available list.
    Select(Available(), {L"Weight"});
    DragItem(Available(), L"Weight", BelowLast(CornerWnd(TR)));
    // These selections are made after the drag, because a drop clears the selection of its target.
    ListView_SetItemState(CornerWnd(TL), 1, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(Available(), 2, LVIS_SELECTED, LVIS_SELECTED);
    ::SetFocus(PageItem(IDC_EDIT_FONT_HEIGHT));
    ::RedrawWindow(dlg->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    Image img = Image::captureClient(hPage);
    // Confirms that the page took the width given above; the colours below are read from positions
    // in this picture.
    ASSERT_EQ(1000, img.width());
    EXPECT_TRUE(img.writePng(ScreenshotDir() + L"\\image-overlay-editor.png"));

    HWND hTL = CornerWnd(TL), hTR = CornerWnd(TR), hAvail = Available();
    // The colour follows the row number: rows 0 and 2 have one grey, rows 1 and 3 the other. Row 1
    // of the top left corner is selected and is checked separately below.
    EXPECT_EQ(RGB(0x75, 0x75, 0x75), RowColour(img, hTL, 0)) << "even rows";
    EXPECT_EQ(RGB(0x86, 0x86, 0x86), RowColour(img, hTL, 3)) << "odd rows";
    // The corner had two rows, so the dropped Weight is row 2 and takes the colour of an even row.
    EXPECT_EQ(RGB(0x75, 0x75, 0x75), RowColour(img, hTR, 2)) << "the dropped row";
    EXPECT_EQ(RGB(0x86, 0x86, 0x86), RowColour(img, hTR, 1));
    // Row 2 is left out because it is selected. Rows 1 and 3 show that the available list does not
    // alternate its colours.
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(RGB(0x75, 0x75, 0x75), RowColour(img, hAvail, i)) << "every available row, " << i;
    // Below the last row the list's own background.
    RECT rcList;
    ::GetWindowRect(hTR, &rcList);
    ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rcList), 2);
    // Three rows end well above this point, 30 pixels from the list's lower edge. The rectangle
    // was mapped to the page's client area, the origin of the picture.
    EXPECT_EQ(RGB(0x3A, 0x3A, 0x3A), img.pixel((rcList.left + rcList.right) / 2, rcList.bottom - 30));
    // Selected rows keep the list's selection colour, so that the user sees what a drag takes.
    EXPECT_EQ(RGB(0x3A, 0x5A, 0x7A), RowColour(img, hTL, 1));
    EXPECT_EQ(RGB(0x3A, 0x5A, 0x7A), RowColour(img, hAvail, 2));
}

// A release outside the page never reaches it: the next movement over the page ends that drag,
// so the drag cursor does not stay.
TEST_F(OverlayEditor, AReleaseOutsideThePageEndsTheDragAtTheNextMovement)
{
    OpenWith({{kName}, {}, {}, {}});
    RECT rc;
    ::GetWindowRect(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), &rc);
    const POINT outside = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    DragItem(Available(), L"Sex", outside);
    EXPECT_EQ(Show({L"Patient's Name"}), Show(ListTexts(IDC_LIST_OVERLAY_TOP_LEFT)));
    PointerMove(OnItem(CornerWnd(TL), 0), 4);
    EXPECT_FALSE(page().m_bDragging);
    EXPECT_EQ(nullptr, page().m_pDragSource);
    EXPECT_NE(page().m_hDragCursor, ::GetCursor());
    // A later press and release on a corner is a click, not a drop.
    ClickAt(BelowLast(CornerWnd(TL)));
    EXPECT_EQ(Show({L"Patient's Name"}), Show(ListTexts(IDC_LIST_OVERLAY_TOP_LEFT)));
    EXPECT_FALSE(page().m_bSettingChanged);
}

// A drop shows the corner from its top, as a removal does, however far down the corner was
// scrolled and wherever the items went.
TEST_F(OverlayEditor, ADropIntoACornerTallerThanItsViewShowsItsFirstLine)
{
    const Lines blanks(30, kBlank);
    OpenWith({blanks, {}, {}, {}});
    const HWND hCorner = CornerWnd(TL);
    ::SendMessageW(hCorner, LVM_ENSUREVISIBLE, 29, FALSE);
    ASSERT_LT(0, ListView_GetTopIndex(hCorner)) << "the corner is taller than its view and scrolled down";
    Select(Available(), {L"Sex"});
    DragItem(Available(), L"Sex", OnItem(hCorner, 29));
    Lines expected = blanks;
    expected.insert(expected.begin() + 29, kSex);
    ExpectCorner(TL, expected);
    EXPECT_EQ(0, ListView_GetTopIndex(hCorner)) << "item 0 in view";
    EXPECT_EQ(hCorner, ::GetFocus());
}
}  // namespace
