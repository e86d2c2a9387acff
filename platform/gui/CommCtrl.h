/*
 * Gives the controls, their parent windows and the programs that use them one set of numbers and
 * plain records, using the Win32 names and values. Requests go to a control as message numbers,
 * often with a pointer to a record whose mask says which fields count. Reports come back as
 * notification codes, many of them with a record that begins with an NMHDR, so the receiver reads
 * the code first and then casts the same pointer to the record belonging to that code. The numbers
 * mix three kinds: bits to combine, choices to compare whole, and sentinels that stand in for a
 * pointer or an index.
 */
#pragma once
// The standard and common controls' vocabulary: window styles, control messages, notification codes and
// the records that notifications and owner drawing carry. The control classes (Button.h, Edit.h, ...)
// implement them; a program may also send these messages to a control by handle.
//
// Notification codes of WM_NOTIFY are negative numbers stored in NMHDR::code (a UINT), as usual.

#include "platform/core/WinTypes.h"
#include "platform/gui/Messages.h"

class CDC;
// HDC__ is only named here, never defined, so an HDC can be passed around and compared but not
// dereferenced. Being a pointer to its own type, it also does not convert silently to another kind
// of handle.
struct HDC__;
typedef HDC__* HDC;

// Messages between a control and its parent ------------------------------------------------------------
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_COMPAREITEM 0x0039
#define WM_CTLCOLORMSGBOX 0x0132

// WM_CTLCOLOR kinds (the reflected control's CtlColor gets one of these).
#define CTLCOLOR_MSGBOX 0
// These are consecutive choices, not bits, so compare them with ==. A control names its kind by
// overriding GetCtlColorType; CComboBox answers CTLCOLOR_EDIT and is therefore coloured as an
// edit, not as a list box.
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// Owner drawing.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
// The ODA_ values say why a drawing is asked for and go in itemAction; the ODS_ values say how the
// item looks and go in itemState.
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// ODS_ values are single bits that add up in itemState, so test each with &. The selection field
// of a focused drop-down list carries ODS_SELECTED, ODS_FOCUS and ODS_COMBOBOXEDIT: 0x0001 +
// 0x0010 + 0x1000 = 0x1011. A test such as itemState == ODS_SELECTED would fail there.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_COMBOBOXEDIT 0x1000
#define ODS_HOTLIGHT 0x0040
#define ODS_INACTIVE 0x0080
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200

// hDC is the CDC to draw with (as a handle: CDC::FromHandle gives it back).
struct DRAWITEMSTRUCT
{
  UINT CtlType = 0;
  UINT CtlID = 0;
  // Unsigned, so the -1 that stands for "no item" arrives as 0xFFFFFFFF. Compare with (UINT)-1
  // before using it as an index; a test for itemID < 0 is never true.
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  // Has no default here, unlike the other fields, so whoever builds the record has to fill it in
  // before sending it.
  RECT rcItem;
  DWORD_PTR itemData = 0;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// Carries a question and its answer in one record: the sender fills in the type, the ids and the
// data, and the receiver writes the size into itemWidth and itemHeight. Both sizes start at 0, so
// an untouched record reports no height.
struct MEASUREITEMSTRUCT
{
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  DWORD_PTR itemData = 0;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

// Common notification codes ---------------------------------------------------------------------------
#define NM_OUTOFMEMORY ((UINT)-1)
// The cast wraps the negative number into the UINT range of NMHDR::code: (UINT)-2 is 0xFFFFFFFE.
// Comparing code with a plain signed variable mixes signedness, and a test for code < 0 never
// holds, so use these constants as they are.
#define NM_CLICK ((UINT)-2)
#define NM_DBLCLK ((UINT)-3)
#define NM_RETURN ((UINT)-4)
#define NM_RCLICK ((UINT)-5)
#define NM_RDBLCLK ((UINT)-6)
#define NM_SETFOCUS ((UINT)-7)
#define NM_KILLFOCUS ((UINT)-8)
#define NM_CUSTOMDRAW ((UINT)-12)

// Static controls -------------------------------------------------------------------------------------
#define SS_LEFT 0x00000000L
// Up to SS_ETCHEDFRAME the values are choices held in the low five bits, not flags: SS_ICON (3)
// contains the bits of both SS_CENTER and SS_RIGHT. Mask with SS_TYPEMASK and compare. For example
// SS_BITMAP | SS_NOTIFY is 0x010E, and 0x010E & 0x1F gives 0x0E, SS_BITMAP.
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L
// This bit is also part of SS_WORDELLIPSIS (0xC000), so testing a style with & SS_ENDELLIPSIS
// accepts both styles, which suits code that cuts the text the same way for either.
#define SS_ENDELLIPSIS 0x00004000L
#define SS_WORDELLIPSIS 0x0000C000L  // cut with "..." as SS_ENDELLIPSIS
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

// Buttons ---------------------------------------------------------------------------------------------
#define BS_PUSHBUTTON 0x00000000L
// The kind of a button is a number in the low four bits, so take style & BS_TYPEMASK and compare
// it. A bit test misleads: BS_AUTORADIOBUTTON (9) and BS_AUTOCHECKBOX (3) both contain the bit of
// BS_DEFPUSHBUTTON (1). The flags from BS_LEFTTEXT upwards lie outside the mask and combine with
// any kind.
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_PUSHBOX 0x0000000AL
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
// Zero, so it cannot be found with &; a button shows text when neither BS_ICON nor BS_BITMAP is
// set.
#define BS_TEXT 0x00000000L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
// Both alignment bits together, 0x0100 | 0x0200, and BS_VCENTER is likewise BS_TOP | BS_BOTTOM.
// Mask with BS_CENTER and compare the result, since a centred button also passes a test for
// BS_LEFT or for BS_RIGHT.
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
// The check state is a value from 0 to 2 in the low two bits, while BST_PUSHED and BST_FOCUS are
// separate bits above it. A BM_GETSTATE answer of 0x0009 thus means checked and focused; take the
// low two bits before comparing with BST_CHECKED. BM_GETCHECK gives the check state alone.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BN_PUSHED 2
#define BN_UNPUSHED 3
#define BN_DISABLE 4
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// Edits -----------------------------------------------------------------------------------------------
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
// Another name for the same number, so a switch cannot have a case for both names.
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// Rich edit (positions count characters of code 0x80 and above twice, as the double-byte version does).
#define EM_EXGETSEL (WM_USER + 52)
// Numbers from WM_USER up belong to the receiving control's class and repeat between classes:
// EM_EXGETSEL and TTM_NEWTOOLRECT are both WM_USER + 52, PBM_SETRANGE and TTM_ACTIVATE both
// WM_USER + 1. Such a message has a meaning only together with the kind of control it is sent to,
// so do not handle one by number in code shared by several kinds.
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDTEXTEX (WM_USER + 79)
#define EM_AUTOURLDETECT (WM_USER + 91)
// The event mask starts out as a filter: a rich edit reports only what its mask names.
// EN_SELCHANGE needs ENM_SELCHANGE, EN_LINK needs ENM_LINK, and EN_MSGFILTER needs the key or
// mouse bits. EM_SETEVENTMASK replaces the whole mask, so read the old one and OR new bits into
// it.
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_SCROLLEVENTS 0x00000008
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_SELCHANGE 0x00080000
#define ENM_LINK 0x04000000
#define EN_MSGFILTER 0x0700
#define EN_SELCHANGE 0x0702
#define EN_LINK 0x070B
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004
// A CFM_ bit in dwMask says that an attribute counts; the CFE_ bit in dwEffects gives its value.
// From bold to link the two use equal numbers. So dwMask = CFM_BOLD with dwEffects = CFE_BOLD
// turns bold on, with dwEffects = 0 turns it off, and a dwMask without CFM_BOLD leaves it as it
// is.
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SIZE 0x80000000
#define CFM_COLOR 0x40000000
#define CFM_FACE 0x20000000
#define CFM_OFFSET 0x10000000
#define CFM_CHARSET 0x08000000
#define CFE_BOLD 0x0001
#define CFE_ITALIC 0x0002
#define CFE_UNDERLINE 0x0004
#define CFE_STRIKEOUT 0x0008
#define CFE_PROTECTED 0x0010
#define CFE_LINK 0x0020
// The same bit as CFM_COLOR, but meant for dwEffects. With CFM_COLOR in dwMask, this bit set
// selects the automatic colour and this bit clear selects crTextColor.
#define CFE_AUTOCOLOR 0x40000000
#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_NUMBERING 0x00000020
// Alignments are choices from 1 to 3, with none for 0. A default PARAFORMAT has wAlignment 0, so
// set the field whenever PFM_ALIGNMENT goes into dwMask.
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFN_BULLET 1
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
// Combined with a format to restrict the stream to the selection: SF_RTF | SFF_SELECTION is
// 0x8002. Test the format with & after that, not with ==.
#define SFF_SELECTION 0x8000

// A character format of the rich edit: what dwMask names is read or written. yHeight in twips
// (1/20 point), crTextColor a COLORREF used unless dwEffects has CFE_AUTOCOLOR.
struct CHARFORMAT
{
  // A default member initializer is compiled as if the struct were complete, which is why it may
  // take the size of its own type. Zeroing the record with memset afterwards also wipes this size,
  // so start from a default-constructed one instead.
  UINT cbSize = sizeof(CHARFORMAT);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  // In twips, so a 10-point font is 200; the field counts only with CFM_SIZE in dwMask.
  LONG yHeight = 0;
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  // LF_FACESIZE includes the terminating zero, so a name can have at most LF_FACESIZE - 1
  // characters.
  wchar_t szFaceName[LF_FACESIZE] = {};
};
typedef CHARFORMAT CHARFORMATW;

struct PARAFORMAT
{
  UINT cbSize = sizeof(PARAFORMAT);
  DWORD dwMask = 0;
  WORD wNumbering = 0;
  WORD wEffects = 0;
  // The three distances are in twips like CHARFORMAT::yHeight. dxStartIndent places the first line
  // and dxOffset shifts the following lines relative to it, so a hanging indent has a positive
  // dxOffset.
  LONG dxStartIndent = 0;
  LONG dxRightIndent = 0;
  LONG dxOffset = 0;
  WORD wAlignment = 0;
};

// A half-open range: cpMin is the first position and cpMax the one after the last, so cpMin ==
// cpMax is a caret without selected text. With the double counting described for the rich edit,
// "a" followed by one character of code 0x80 or above spans 0 to 3, not 0 to 2; do not use these
// positions directly as string indexes.
struct CHARRANGE
{
  LONG cpMin = 0;
  LONG cpMax = 0;
};

// EN_LINK: a mouse or key message over text with CFE_LINK.
struct ENLINK
{
  // Has to stay the first member: WM_NOTIFY passes the address of the NMHDR, and the receiver
  // casts that address to the full record. The same holds for the header of the other notification
  // records.
  NMHDR nmhdr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  CHARRANGE chrg;
};

// EM_STREAMIN / EM_STREAMOUT: the callback is called until it reports an error (non-zero) or, reading,
// delivers 0 bytes.
typedef DWORD (*EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM
{
  // Handed back to the callback as its first argument, usually a pointer to the program's own
  // stream state; that state has to live until the streaming message returns.
  DWORD_PTR dwCookie = 0;
  // Receives the callback's non-zero answer when streaming stops on an error, so check it after
  // the message returns; 0 means that no error was reported.
  DWORD dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};

// Progress bars ---------------------------------------------------------------------------------------
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
// PBM_SETRANGE packs both limits as 16-bit halves of one parameter, while this message passes each
// limit in a parameter of its own. A maximum such as 100000 therefore needs this form.
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define CCM_SETBKCOLOR 0x2001
// Takes its number from the messages common to several controls, outside the WM_USER block of the
// other progress bar messages.
#define PBM_SETBKCOLOR CCM_SETBKCOLOR

struct PBRANGE
{
  int iLow = 0;
  int iHigh = 0;
};

// Tool tips ------------------------------------------------------------------------------------------
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40
// Decides how TOOLINFO::uId is read: as a window handle when set, otherwise as a number chosen by
// the program.
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
// The suffix states the unsigned type openly: the value takes bit 31 and does not fit a signed
// 32-bit int.
#define TTF_NOTBUTTON 0x80000000u
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
#define TTI_NONE 0
#define TTI_INFO 1
#define TTI_WARNING 2
#define TTI_ERROR 3
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTM_POPUP (WM_USER + 34)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_ADDTOOL (WM_USER + 50)
#define TTM_DELTOOL (WM_USER + 51)
#define TTM_NEWTOOLRECT (WM_USER + 52)
#define TTM_GETTOOLINFO (WM_USER + 53)
#define TTM_SETTOOLINFO (WM_USER + 54)
#define TTM_UPDATETIPTEXT (WM_USER + 57)
#define TTM_SETTITLE (WM_USER + 33)
#define TTN_FIRST ((UINT)-520)
// Equal to TTN_FIRST, while TTN_NEEDTEXT and TTN_GETDISPINFO are both the wide code, (UINT)-530. A
// switch can therefore hold just one name of each pair. The A and W codes come with different
// records, NMTTDISPINFOA and NMTTDISPINFO, so they cannot share a cast.
#define TTN_NEEDTEXTA ((UINT)-520)
#define TTN_NEEDTEXTW ((UINT)-530)
#define TTN_GETDISPINFO TTN_NEEDTEXTW
#define TTN_NEEDTEXT TTN_NEEDTEXTW
#define TTN_SHOW ((UINT)-521)
#define TTN_POP ((UINT)-522)
// The text of a tool that is asked for with TTN_NEEDTEXT when the tip is about to show.
#define LPSTR_TEXTCALLBACK ((LPTSTR)(intptr_t)-1)

// A tool: a rectangle of a window (uId the program's id) or, with TTF_IDISHWND, a whole window (uId its
// handle). lpszText is the text, or LPSTR_TEXTCALLBACK.
struct TOOLINFO
{
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  // hwnd and uId together identify a tool in later messages, so deleting or changing one needs the
  // same pair that added it, including the handle in uId for a TTF_IDISHWND tool.
  HWND hwnd = nullptr;
  UINT_PTR uId = 0;
  RECT rect;
  HINSTANCE hinst = nullptr;
  // Compare with LPSTR_TEXTCALLBACK before reading: that value is an address of all one bits, not
  // a string, and following it would crash.
  LPTSTR lpszText = nullptr;
  LPARAM lParam = 0;
};
typedef TOOLINFO TTTOOLINFO;
typedef TOOLINFO* LPTOOLINFO;

// TTN_NEEDTEXT: the answer is lpszText when set, else the text copied into szText (at most 79 characters);
// TTN_NEEDTEXTA answers in szTextA in the ANSI code page.
struct NMTTDISPINFO
{
  NMHDR hdr;
  LPTSTR lpszText = nullptr;
  // Room for 79 characters and the terminating zero. A longer text has to go through lpszText,
  // pointing at storage that outlives the handler; a local buffer would be gone when the tip reads
  // it.
  wchar_t szText[80] = {};
  HINSTANCE hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
typedef NMTTDISPINFO TOOLTIPTEXT;
typedef NMTTDISPINFO TOOLTIPTEXTW;
// Not interchangeable with NMTTDISPINFO: szText takes 80 bytes here but 80 wchar_t there, so the
// fields after it lie at different offsets. A cast to the wrong one would read and write the later
// fields in the wrong place.
struct NMTTDISPINFOA
{
  NMHDR hdr;
  LPSTR lpszText = nullptr;
  char szText[80] = {};
  HINSTANCE hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
typedef NMTTDISPINFOA TOOLTIPTEXTA;

// Combo boxes ----------------------------------------------------------------------------------------
#define CBS_SIMPLE 0x0001L
// The three box kinds are numbers in the low two bits, and CBS_DROPDOWNLIST (3) is the other two
// combined. So style & CBS_DROPDOWN is non-zero for a drop-down list as well; to find boxes with
// an edit field, compare (style & CBS_DROPDOWNLIST) with the exact kind.
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
// Fixed and variable owner drawing are separate bits, and CComboBox::AreItemsOwnerDrawn accepts
// either of them.
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_UPPERCASE 0x2000L
#define CBS_LOWERCASE 0x4000L
// Also the answer of CB_GETITEMDATA for a bad index, where it becomes a DWORD_PTR of all one bits.
// Item data of -1 looks just the same, so check the index first if a program stores such a value.
#define CB_ERR (-1)
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_SETDROPPEDWIDTH 0x0160
#define CB_GETDROPPEDWIDTH 0x015F
#define CBN_ERRSPACE (-1)
#define CBN_EDITUPDATE 6
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// List boxes -----------------------------------------------------------------------------------------
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_EXTENDEDSEL 0x0800L
// Includes LBS_SORT, so strings added to a standard list land in sorted order, not at the end. Use
// the index that LB_ADDSTRING returns, for example to attach item data, and not the count minus
// one.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ERR (-1)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTOPINDEX 0x0197
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// Up-down (spin) controls ------------------------------------------------------------------------------
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
// Like the progress bar's pair, this form packs both limits into 16-bit halves; UDM_SETRANGE32 and
// UDM_SETPOS32 carry full ints for larger values.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDN_FIRST ((UINT)-721)
#define UDN_DELTAPOS ((UINT)-722)

// UDN_DELTAPOS: the position and the proposed change; a non-zero answer refuses the change.
struct NMUPDOWN
{
  NMHDR hdr;
  // The position before the change; the proposed one is iPos + iDelta. With iPos 10 and iDelta -1
  // the control is about to go to 9, so a handler that checks limits has to test the sum.
  int iPos = 0;
  int iDelta = 0;
};
typedef NMUPDOWN* LPNMUPDOWN;

// Tab controls ---------------------------------------------------------------------------------------
#define TCS_BOTTOM 0x0002
#define TCS_BUTTONS 0x0100
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008
// Tabs, lists and trees count from bases of their own (0x1300, 0x1000 and 0x1100), so their
// messages do not collide with each other as those based on WM_USER do. TCM_GETITEM is 0x1300 + 60
// = 0x133C.
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEM (TCM_FIRST + 60)
#define TCM_SETITEM (TCM_FIRST + 61)
#define TCM_INSERTITEM (TCM_FIRST + 62)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCN_FIRST ((UINT)-550)
#define TCN_KEYDOWN ((UINT)-550)
#define TCN_SELCHANGE ((UINT)-551)
#define TCN_SELCHANGING ((UINT)-552)

struct TCITEM
{
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  // Starts at -1, no image, while iImage of TVITEM and LVITEM starts at 0, the first image of the
  // list; for those, the mask bit is what keeps an unset image from counting.
  int iImage = -1;
  LPARAM lParam = 0;
};
typedef TCITEM TC_ITEM;

// Custom drawing (NM_CUSTOMDRAW of trees and lists) --------------------------------------------------
#define CDRF_DODEFAULT 0x00000000
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
#define CDRF_NOTIFYITEMDRAW 0x00000020
// Deliberately the same number as CDRF_NOTIFYITEMDRAW, as the stage being answered tells them
// apart: returned at CDDS_PREPAINT it asks for a call per item, returned at CDDS_ITEMPREPAINT for
// a call per sub-item. Without the first answer the later stages do not arrive.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040
#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
#define CDDS_PREERASE 0x00000003
#define CDDS_POSTERASE 0x00000004
#define CDDS_ITEM 0x00010000
// Stages are a number plus level bits: this is 0x10001, and a sub-item's prepaint is CDDS_SUBITEM
// | CDDS_ITEMPREPAINT = 0x30001. Compare the whole value, because CDDS_PREERASE (3) contains the
// bits of both CDDS_PREPAINT and CDDS_POSTPAINT.
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_SUBITEM 0x00020000
#define CDIS_SELECTED 0x0001
#define CDIS_GRAYED 0x0002
#define CDIS_DISABLED 0x0004
#define CDIS_CHECKED 0x0008
#define CDIS_FOCUS 0x0010
#define CDIS_DEFAULT 0x0020
#define CDIS_HOT 0x0040

// hdc is the CDC of the paint (CDC::FromHandle gives it back); rc the item's row.
struct NMCUSTOMDRAW
{
  NMHDR hdr;
  DWORD dwDrawStage = 0;
  HDC hdc = nullptr;
  RECT rc;
  // Names the item being drawn: the row index in a list, the HTREEITEM in a tree. It is wide
  // enough for a pointer, so do not cut it down to an int for a tree.
  DWORD_PTR dwItemSpec = 0;
  UINT uItemState = 0;
  LPARAM lItemlParam = 0;
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;

// Tree controls -----------------------------------------------------------------------------------------
struct _TREEITEM;
// An opaque handle like HDC: the item's struct is only named here, so code outside the tree
// control can store and compare it but not look inside.
typedef _TREEITEM* HTREEITEM;
// The TVI_ values are sentinels, not items: the negative number wraps to an address at the very
// top of the range, ending in FFFF0000 for TVI_ROOT and FFFF0001 for TVI_FIRST. Code that takes an
// HTREEITEM has to compare with them before following the pointer.
#define TVI_ROOT ((HTREEITEM)(uintptr_t)-0x10000)
#define TVI_FIRST ((HTREEITEM)(uintptr_t)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(uintptr_t)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(uintptr_t)-0x0FFFD)

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_OVERLAYMASK 0x0F00
// Bits 12 to 15 hold a number, not flags: the 1-based index of the state image, 0 for none. In a
// tree with check boxes 1 is unchecked and 2 is checked.
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000
// Moves an index into the bits of TVIS_STATEIMAGEMASK, where 2 becomes 0x2000; shifting the masked
// state right by 12 gives it back. Just 0 to 15 fit: 16 becomes 0x10000, outside the mask. Put the
// full mask into stateMask when setting it, or bits of the old index remain. LVIS_STATEIMAGEMASK
// has the same place, so the macro serves lists too.
#define INDEXTOSTATEIMAGEMASK(i) ((UINT)(i) << 12)

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Numerically TVE_COLLAPSE | TVE_EXPAND, so compare actions with == after removing
// TVE_COLLAPSERESET. That one is a flag added to TVE_COLLAPSE, which also removes the children.
#define TVE_TOGGLE 0x0003
#define TVE_COLLAPSERESET 0x8000

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
// The selected item. TVM_SELECTITEM takes this code to change the selection and TVGN_DROPHILITE to
// mark a drop target, while TVM_GETNEXTITEM reads either of them.
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// Covers the icon, the label and the state icon, 0x0046 together. The button, the indent and the
// space to the right are left out, so a click that expands a branch does not count as a click on
// the item.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define TV_FIRST 0x1100
// Insert, get and set use the numbers that Win32 gives their wide-character forms, which fits the
// wide text behind pszText; the list and tab messages for items do the same.
#define TVM_INSERTITEM (TV_FIRST + 50)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEM (TV_FIRST + 62)
#define TVM_SETITEM (TV_FIRST + 63)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_GETITEMSTATE (TV_FIRST + 39)

#define TVN_FIRST ((UINT)-400)
// TVN_ codes run downwards from TVN_FIRST: this one is TVN_FIRST - 50. A range test on the UINT
// values therefore has the first code as its upper end.
#define TVN_SELCHANGING ((UINT)-450)
#define TVN_SELCHANGED ((UINT)-451)
#define TVN_GETDISPINFO ((UINT)-452)
#define TVN_ITEMEXPANDING ((UINT)-454)
#define TVN_ITEMEXPANDED ((UINT)-455)
#define TVN_DELETEITEM ((UINT)-458)
#define TVN_KEYDOWN ((UINT)-412)

// An item's attributes; mask names the fields that count. pszText on reading is a buffer of cchTextMax
// characters that receives the text.
struct TVITEM
{
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  // Says which bits of state count, in addition to TVIF_STATE in mask. To clear bold, set
  // stateMask to TVIS_BOLD and leave state at 0; with stateMask 0 nothing changes.
  UINT stateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  // With TVIF_CHILDREN, 1 shows the expand button before any child exists, so a branch can be
  // filled when TVN_ITEMEXPANDING arrives.
  int cChildren = 0;
  LPARAM lParam = 0;
};
typedef TVITEM TV_ITEM;
typedef TVITEM* LPTVITEM;

struct TVINSERTSTRUCT
{
  HTREEITEM hParent = nullptr;
  // Either an existing child of hParent or one of TVI_FIRST, TVI_LAST and TVI_SORT. TVI_SORT
  // compares with the siblings on each insertion, so sorting once after filling a large branch
  // costs less.
  HTREEITEM hInsertAfter = nullptr;
  TVITEM item;
};
typedef TVINSERTSTRUCT* LPTVINSERTSTRUCT;

struct TVHITTESTINFO
{
  // The caller sets pt, in the tree's client coordinates, and the control fills flags and hItem.
  // Convert a screen position first, and check hItem for null before use.
  POINT pt = {0, 0};
  UINT flags = 0;
  HTREEITEM hItem = nullptr;
};

// TVN_SELCHANGING / TVN_SELCHANGED (itemOld, itemNew), TVN_ITEMEXPANDING / TVN_ITEMEXPANDED (itemNew,
// action TVE_EXPAND or TVE_COLLAPSE), TVN_DELETEITEM (itemOld). The items carry handle, state and lParam.
struct NMTREEVIEW
{
  NMHDR hdr;
  UINT action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag = {0, 0};
};
typedef NMTREEVIEW* LPNMTREEVIEW;
typedef NMTREEVIEW NM_TREEVIEW;

struct NMTVKEYDOWN
{
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};
typedef NMTVKEYDOWN* LPNMTVKEYDOWN;

struct NMTVCUSTOMDRAW
{
  // First for the same reason as the NMHDR inside it: one address serves as NMHDR, NMCUSTOMDRAW
  // and this record.
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = 0;
  COLORREF clrTextBk = 0;
  int iLevel = 0;
};
typedef NMTVCUSTOMDRAW* LPNMTVCUSTOMDRAW;

// Gets the lParam values of two items, not their handles, and TVSORTCB::lParam as the third
// argument. A negative answer puts the first item before the second. Items whose lParam was left
// at 0 cannot be told apart, so set it before sorting.
typedef int (*PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
struct TVSORTCB
{
  HTREEITEM hParent = nullptr;
  PFNTVCOMPARE lpfnCompare = nullptr;
  LPARAM lParam = 0;
};
typedef TVSORTCB* LPTVSORTCB;

// List views -----------------------------------------------------------------------------------------
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// LVS_LIST (3) equals LVS_REPORT | LVS_SMALLICON, so take style & LVS_TYPEMASK and compare.
// LVS_ICON is 0 and can be found just by such a comparison.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
#define LVS_OWNERDRAWFIXED 0x0400

// A separate set of numbers from the LVS_ window styles: LVS_EX_GRIDLINES and LVS_REPORT are both
// 1. These are set with LVM_SETEXTENDEDLISTVIEWSTYLE, not passed in the window style.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_DOUBLEBUFFER 0x00010000

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIF_NORECOMPUTE 0x0800
#define LVIF_DI_SETITEM 0x1000

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000

#define I_IMAGECALLBACK (-1)
// Differs from I_IMAGECALLBACK by meaning "no image" outright, without asking the parent. Both are
// negative, so test for them before using iImage as an index.
#define I_IMAGENONE (-2)

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003

#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200

#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Shares 0x0008 with LVHT_ONITEMSTATEICON, so flags alone cannot tell a point above the list from
// one on a state icon, and both pass a test with LVHT_ONITEM. Check LVHITTESTINFO::iItem as well:
// it is -1 when no item was hit.
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020

#define LVSICF_NOINVALIDATEALL 0x00000001
#define LVSICF_NOSCROLL 0x00000002

#define LVM_FIRST 0x1000
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_GETITEM (LVM_FIRST + 75)
#define LVM_SETITEM (LVM_FIRST + 76)
#define LVM_INSERTITEM (LVM_FIRST + 77)
#define LVM_FINDITEM (LVM_FIRST + 83)
#define LVM_GETCOLUMN (LVM_FIRST + 95)
#define LVM_SETCOLUMN (LVM_FIRST + 96)
#define LVM_INSERTCOLUMN (LVM_FIRST + 97)
#define LVM_GETITEMTEXT (LVM_FIRST + 115)
#define LVM_SETITEMTEXT (LVM_FIRST + 116)

#define LVN_FIRST ((UINT)-100)
// Equal to LVN_FIRST, so the two names cannot both be cases of one switch.
#define LVN_ITEMCHANGING ((UINT)-100)
#define LVN_ITEMCHANGED ((UINT)-101)
#define LVN_INSERTITEM ((UINT)-102)
#define LVN_DELETEITEM ((UINT)-103)
#define LVN_DELETEALLITEMS ((UINT)-104)
#define LVN_COLUMNCLICK ((UINT)-108)
#define LVN_ITEMACTIVATE ((UINT)-114)
#define LVN_ODCACHEHINT ((UINT)-113)
#define LVN_KEYDOWN ((UINT)-155)
#define LVN_GETDISPINFOW ((UINT)-177)
#define LVN_GETDISPINFO LVN_GETDISPINFOW
#define LVN_BEGINLABELEDITW ((UINT)-175)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITW
#define LVN_ENDLABELEDITW ((UINT)-176)
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITW

// An item or sub-item; mask names the fields that count. pszText LPSTR_TEXTCALLBACK asks the parent
// (LVN_GETDISPINFO); iImage I_IMAGECALLBACK the same for the image.
struct LVITEM
{
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  // Works as in TVITEM: only the bits named here are changed. Selecting and focusing an item takes
  // LVIS_SELECTED | LVIS_FOCUSED, 0x0003, in both state and stateMask.
  UINT stateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
  int iIndent = 0;
};
typedef LVITEM LV_ITEM;
typedef LVITEM* LPLVITEM;

struct LVCOLUMN
{
  UINT mask = 0;
  int fmt = 0;
  int cx = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
  int iImage = 0;
  int iOrder = 0;
};
typedef LVCOLUMN LV_COLUMN;
typedef LVCOLUMN* LPLVCOLUMN;

struct LVHITTESTINFO
{
  POINT pt = {0, 0};
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};
typedef LVHITTESTINFO* LPLVHITTESTINFO;

struct LVFINDINFO
{
  UINT flags = 0;
  LPCTSTR psz = nullptr;
  LPARAM lParam = 0;
};

// LVN_ITEMCHANGING / LVN_ITEMCHANGED (uChanged the LVIF_ bits that change; a non-zero answer to
// LVN_ITEMCHANGING refuses), LVN_COLUMNCLICK (iSubItem the column), LVN_INSERTITEM, LVN_DELETEITEM.
struct NMLISTVIEW
{
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  // A change of selection shows in the difference between the two states. With uOldState 0 and
  // uNewState 0x0003 the item has just been focused and selected; with LVIS_SELECTED in both, only
  // something else changed. Check uChanged for LVIF_STATE first.
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction = {0, 0};
  LPARAM lParam = 0;
};
typedef NMLISTVIEW* LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;

// NM_CLICK, NM_DBLCLK, NM_RCLICK and LVN_ITEMACTIVATE of a list: the item and sub-item under the mouse.
struct NMITEMACTIVATE
{
  NMHDR hdr;
  // Stays -1 when the mouse is over no item, so test it before using it as an index.
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction = {0, 0};
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

// LVN_GETDISPINFO: the parent fills what item.mask asks for; a text goes into item.pszText (a buffer of
// item.cchTextMax characters) or item.pszText is pointed at the parent's own text.
struct NMLVDISPINFO
{
  NMHDR hdr;
  LVITEM item;
};
typedef NMLVDISPINFO LV_DISPINFO;

struct NMLVCACHEHINT
{
  NMHDR hdr;
  // First and last row that will be needed soon, both included: 10 to 19 means ten rows, so a loop
  // has to run to iFrom + n with n up to iTo - iFrom.
  int iFrom = 0;
  int iTo = 0;
};
typedef NMLVCACHEHINT* LPNMLVCACHEHINT;

struct NMLVKEYDOWN
{
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};
typedef NMLVKEYDOWN* LPNMLVKEYDOWN;

// NM_CUSTOMDRAW of a list: clrText and clrTextBk may be changed at CDDS_ITEMPREPAINT (and per sub-item).
struct NMLVCUSTOMDRAW
{
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = 0;
  COLORREF clrTextBk = 0;
  int iSubItem = 0;
};
typedef NMLVCUSTOMDRAW* LPNMLVCUSTOMDRAW;

// Has the same shape as PFNTVCOMPARE: with LVM_SORTITEMS it receives the items' lParam values, not
// their indexes, which change during the sort.
typedef int (*PFNLVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// Header items (the list's column titles) ------------------------------------------------------------
#define HDI_WIDTH 0x0001
// The same bit as HDI_WIDTH, as both refer to the single field cxy.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_JUSTIFYMASK 0x0003
#define HDF_STRING 0x4000
// One of two arrow bits beside the alignment and HDF_STRING in fmt. To turn the arrow round, read
// fmt, clear both bits, set one and write it back; writing the arrow bit alone would drop
// HDF_STRING and the alignment.
#define HDF_SORTUP 0x0400
#define HDF_SORTDOWN 0x0200

struct HDITEM
{
  UINT mask = 0;
  int cxy = 0;
  LPTSTR pszText = nullptr;
  void* hbm = nullptr;  // not used
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
};
typedef HDITEM* LPHDITEM;
