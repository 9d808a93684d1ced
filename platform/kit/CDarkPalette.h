// The dark theme's colours and the one owner of its brushes and pens. Controls borrow a brush or a
// pen by colour (in WM_CTLCOLOR* answers and in painting); the palette makes each one once and
// keeps it until the library unloads or the look switches: a GDI object is made at a colour's first
// use and again at its first use after a switch, never per message.
// The named colours below are names as much as values: while the system's high-contrast mode is on,
// every drawing call of the palette (and Shown, for a control's own calls) draws each name in the
// system colour of its role instead; any other colour (a colour the user chose) is drawn as it is.
#pragma once
#include "DodOveApi.h"
#include <memory>

class DODOVE_API CDarkPalette
{
public:
    // The look's colours (COLORREF, 0x00BBGGRR).
    static constexpr COLORREF Window = 0x282828;      // dialog background
    static constexpr COLORREF Panel = 0x3C3C3C;       // page and message box background
    static constexpr COLORREF Edit = 0x868686;        // edits and list boxes
    static constexpr COLORREF EditBand = 0x9C9C9C;    // edits of the main dialog's band
    static constexpr COLORREF List = 0x3A3A3A;        // list views
    static constexpr COLORREF Button = 0x5A5A5A;      // push buttons, combo buttons
    static constexpr COLORREF Text = 0xFFFFFF;
    static constexpr COLORREF DisabledText = 0xA0A0A0;
    static constexpr COLORREF Border = 0x6E6E6E;      // frames of groups, tabs, boxes
    static constexpr COLORREF DarkBorder = 0x1E1E1E;  // outer frame of fields
    static constexpr COLORREF Header = 0x505050;      // list view headers
    static constexpr COLORREF Selection = 0x7A5A3A;   // selected rows (a muted blue)
    static constexpr COLORREF Track = 0x2C2C2C;       // scroll bar and slider channels
    static constexpr COLORREF Thumb = 0x7A7A7A;
    static constexpr COLORREF ThumbActive = 0x9A9A9A;
    static constexpr COLORREF TitleBand = 0x6F6F6F;   // the title of the main dialog's band
    static constexpr COLORREF SelectedTab = 0x28283B; // the selected tab of the main dialog (a warm grey)
    static constexpr COLORREF Accent = 0x40A0FF;      // the bright line along the selected tab (orange)
    static constexpr COLORREF Glyph = 0xC8C8C8;       // scroll bar arrows, slider thumbs
    static constexpr COLORREF ScrollArrow = 0x464646; // faces of the scroll bar arrows
    static constexpr COLORREF CheckFrame = 0xD0D0D0;  // tick boxes: frame, inside, inside when disabled
    static constexpr COLORREF CheckInside = 0x202020;
    static constexpr COLORREF CheckInsideOff = 0x343434;
    static constexpr COLORREF FieldOff = 0x5C5C5C;    // disabled combo boxes: field, arrow, button
    static constexpr COLORREF ArrowOff = 0x8C8C8C;
    static constexpr COLORREF ButtonOff = 0x464646;
    static constexpr COLORREF RowAlternate = 0x757575; // the other rows of lists in two row colours
    static constexpr COLORREF TransparentKey = 0xFF00FF; // pixels of a button's bitmap left out (magenta)
    // Mixed into a colour (Blend) to light or shade it.
    static constexpr COLORREF White = 0xFFFFFF;
    static constexpr COLORREF Black = 0x000000;

    static CDarkPalette& Get();

    // Reads the high-contrast mode and the system's colours again. True when the look changed: its
    // brushes and pens are then made anew (any borrowed before are gone) and every window drawn with
    // the palette has to be repainted. Dialogs of the kit call it when the system says the mode or
    // its colours changed, and when they are created.
    bool Refresh();
    bool IsHighContrast() const { return m_bHighContrast; }
    // Counts the switches: a window painted in look n is up to date while Look() is n.
    int Look() const { return m_nLook; }
    // The colour a named colour is drawn in now: itself, or in high contrast its system colour.
    COLORREF Shown(COLORREF clr) const;
    // The colour of text (Text or DisabledText) drawn on a background colour: in high contrast the
    // system's text colour for that background (fields, selections, faces).
    COLORREF TextOn(COLORREF clrText, COLORREF clrBack) const;

    // Borrowed: the palette keeps them; never delete or keep beyond the library's life.
    HBRUSH Brush(COLORREF clr);
    HPEN Pen(COLORREF clr, int nWidth = 1);
    // The usual answers of a dark page to WM_CTLCOLOR*, for the kinds asked for in nKinds: fields
    // (edits, list boxes) white on clrField with its brush; the page itself (CTLCOLOR_DLG) the brush
    // of clrBack; labels (statics) white and transparent over the null brush, so that whatever the
    // page painted shows through. Null for any other kind: the caller's own answer stands. A page
    // calls it from OnCtlColor and keeps only its special cases.
    enum CtlKinds { Edits = 0x1, ListBoxes = 0x2, Dialog = 0x4, Labels = 0x8, PageKinds = 0xF };
    HBRUSH CtlColor(HDC hdc, UINT nCtlColor, COLORREF clrBack, COLORREF clrField, UINT nKinds = PageKinds);
    // Number of brushes and pens the palette owns.
    int GetObjectCount() const;

    // a mixed with b: nPercentB of b (0..100). High contrast mixes no colours: a colour lit or
    // shaded (mixed with White or Black) is an edge or a line, drawn as text is (Text); any other mix
    // is the colour that weighs more.
    static COLORREF Blend(COLORREF a, COLORREF b, int nPercentB);
    // A face or fill lit or shaded by nPercentB of b (pressed, unselected): in high contrast the face.
    static COLORREF Tint(COLORREF clrFace, COLORREF b, int nPercentB);
    // The font a control paints its text in: its own (WM_GETFONT), else the GUI default.
    static HGDIOBJ TextFont(HWND hWnd);

    // Painting helpers shared by the controls, all with borrowed objects.
    void Fill(HDC hdc, const RECT& rc, COLORREF clr);
    void Frame(HDC hdc, const RECT& rc, COLORREF clr);
    void Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF clr, int nWidth = 1);
    // A filled triangle pointing down (or up, left, right) centred in rc.
    enum Direction { Down, Up, Left, Right };
    void Arrow(HDC hdc, const RECT& rc, Direction dir, COLORREF clr, int nSize = 4);
    // The border of a field (edit, list) with WS_BORDER or WS_EX_CLIENTEDGE, over what the system
    // drew in WM_NCPAINT: a dark outer line and, for the client edge, clrInner inside it.
    void FieldFrame(HWND hWnd, COLORREF clrInner);
    // The tick box of check boxes and check lists: box is the square.
    void CheckBox(HDC hdc, const RECT& box, bool bChecked, bool bEnabled);

    CDarkPalette(const CDarkPalette&) = delete;
    CDarkPalette& operator=(const CDarkPalette&) = delete;

private:
    CDarkPalette();
    ~CDarkPalette();
    struct Store;
    std::unique_ptr<Store> m_pStore;
    bool m_bHighContrast = false;
    int m_nLook = 0;
};
