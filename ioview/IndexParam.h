#pragma once
// T_IndexParam: one indicator shown by a chart view: its name, its unique indicator id (from a process-wide
// counter), the region it is drawn in, whether its first line is the region's main curve, its output lines
// and the formula copy it computes with.
//
// Every formula copy has one owner: a copy the library files under the indicator's id is released in the
// library by that id when the indicator goes; a region's private copy with edited parameters is shared by the
// view's region map and the indicators computing with it, and lives until the last of them lets go. No copy
// is ever deleted by pointer.
// An instance belongs to one thread; the counter may be taken from any.

#include <atomic>
#include <memory>

#include "chart/NodeData.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CChartCurve;
class CChartRegion;
class CFormularContent;
class CFormulaRunState;
class CNodeSequence;

// Gives the process's formula library back the copy it files under an indicator id (nothing without a library).
// Defined with the formula library, so this header need not include it.
void ReleaseFormularClone(long lId);

// One output line of an indicator: its node sequence (owned through the view parameter's list and the
// curves that draw it) and its name.
struct CIndexNodeList
{
  CString m_StrAttr;                          // the result line's attribute text
  CChartCurve* m_pCurve = nullptr;            // the curve that shows the line; owned by its region
  CArray<CNodeData, CNodeData&> m_aNodesFull; // one node per bar of the full K-line list
  CNodeSequence* m_pNodesShow = nullptr;      // the shown window; owned by the view parameter's list
  // What the full nodes were made from besides the bars and the values: the formula's result line, how its
  // values fill a node (0 one value, 1 two values, 2 four values) and whether nodes carry the tick colours.
  // A recomputation that finds them unchanged writes only the nodes whose bar or values changed.
  int m_iOutLine = -1;
  int m_iNodeKind = 0;
  bool m_bTickColours = false;
};

struct T_IndexParam
{
  T_IndexParam() : m_iIndexId(NextId()) {}
  ~T_IndexParam() { ReleaseContent(); }
  T_IndexParam(const T_IndexParam&) = delete;
  T_IndexParam& operator=(const T_IndexParam&) = delete;

  static long NextId()
  {
    static std::atomic<long> counter{0};
    return ++counter;
  }

  // The formula it computes with becomes the library's copy filed under this id (null: none). The library filed
  // that copy in place of the one held until now, which went with it: giving back the copy under this id here
  // would give back the new one.
  void UseLibraryCopy(CFormularContent* pCopy)
  {
    if (!pCopy) ReleaseContent();
    m_pShared.reset();
    m_pContent = pCopy;
  }
  // The formula it computes with becomes a copy it shares with its region.
  void UseSharedCopy(std::shared_ptr<CFormularContent> pCopy)
  {
    ReleaseContent();
    m_pShared = std::move(pCopy);
    m_pContent = m_pShared.get();
  }
  // Gives the library's copy under this id back, or lets go of the shared one.
  void ReleaseContent()
  {
    if (m_pContent && !m_pShared) ReleaseFormularClone(m_iIndexId);
    m_pShared.reset();
    m_pContent = nullptr;
  }

  CString m_strIndexName;
  long m_iIndexId;
  CFormularContent* m_pContent = nullptr;  // the formula it computes with; see the ownership rule above
  std::shared_ptr<CFormularContent> m_pShared;  // set while m_pContent is a region's shared copy
  CChartRegion* pRegion = nullptr;         // the region its lines are drawn in; not owned
  bool bRegionMainIndex = true;            // the region's own indicator: its first line is the main curve
  bool bFullRecompute = false;             // depends on the whole shown window: recompute on every update
  bool m_bRemovable = true;                // false: stays when its region's indicators are cleared
  // Set by a caller that knows it: the number of bars at the front of the full K-line list that are the same as
  // when the lines were last built (-1 unknown). The next recomputation takes it (and sets it back to -1); with
  // it, nodes of those bars whose values the formula run left as they were are not written again.
  int m_iBarsKept = -1;
  CArray<CIndexNodeList, CIndexNodeList&> m_aIndexLines;
  // What the formula's runs keep between them, so a new bar computes only the new bars (made on first use).
  std::shared_ptr<CFormulaRunState> m_pRunState;
  int m_iShowPosInFullList = 0;
  int m_iShowCountInFullList = 0;
};
