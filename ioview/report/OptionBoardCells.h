#pragma once
// What the options T-board shows in its data cells and its status line, computed from the chain and the
// merchandise's real-time prices: one cell of a line by column id (0..7 call, 8 strike, 9..16 put, mirrored),
// and the call and put volume totals with their ratios. The view keeps the results in its cell cache and
// compares them to repaint only changed cells.
//
// Pure functions; the UI thread calls them.

#include "ioview/SysFace.h"
#include "ioview/report/OptionChain.h"
#include "platform/core/String.h"

// Text drawing formats of the board: left, centred, right (vertically centred single lines).
enum
{
  EOBFormatLeft = 2084,
  EOBFormatCenter = 2085,
  EOBFormatRight = 2086,
};

struct T_OptionCell
{
  CString m_StrText;
  int m_iFormat = EOBFormatRight;
  E_SysColor m_eTextColor = ESCText;
  E_SysColor m_eBackColor = ESCBackground;
  bool operator==(const T_OptionCell& o) const
  {
    return m_StrText == o.m_StrText && m_iFormat == o.m_iFormat && m_eTextColor == o.m_eTextColor &&
           m_eBackColor == o.m_eBackColor;
  }
  bool operator!=(const T_OptionCell& o) const { return !(*this == o); }
};

// The cell of a line and column id. Prices show with the decimals of the line's call, or of its put when
// the line has no call. A non-empty text starts with one blank.
T_OptionCell FormatLineCell(const T_OptionLine& line, int iColumnId);

struct T_OptionTotals
{
  float m_fCallTotal = 0;  // whole contracts
  float m_fPutTotal = 0;
  CString m_StrCall;       // "认购总数: 1500"
  CString m_StrPut;
  CString m_StrCallPutRatio;  // "3.000", "-" when a total is zero
  CString m_StrPutCallRatio;
};

T_OptionTotals ComputeOptionTotals(const T_OptionChain& chain);
