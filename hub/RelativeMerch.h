#pragma once
// Pairs of merchandise that belong together: a stock and its warrant (relation 1), the A and B shares of one
// company (2), the A and H shares of one company (4). The hub loads two lists of them after every login, the
// general list ("relative_merchs.xml") and the Hong Kong warrant list ("hk_warrants.xml"), both of the shared
// configuration folder:
//
//   <XMLDATA app="tavrin" data="relative list">
//     <Relative type="warrant|A/B|A/H" src_code="..." src_market="<breed id>" dst_code="..." dst_market="<breed id>"/>
//   </XMLDATA>
//
// An entry is resolved against the merchandise model the first time it is asked about a merchandise with one of
// its codes; its roles follow from the report types of the two markets (the first role is the underlying stock of
// a warrant and the A share of an A/B or A/H pair).
//
// UI thread (the hub's).

#include <vector>

#include "platform/core/String.h"

class CMerch;
class CMerchManager;
class TiXmlElement;

class CRelativeMerch
{
public:
  enum
  {
    KStateUnresolved = 0,
    KStateInvalid = 1,
    KStateSourceFirst = 2,       // the source holds the first role
    KStateDestinationFirst = 3,  // the destination holds the first role
  };
  enum
  {
    KRelationWarrant = 1,
    KRelationAB = 2,
    KRelationAH = 4,
    KRelationAll = 7,
  };

  // Takes a "Relative" element of type "warrant", "A/B" or "A/H" (as written): the codes (a code of four
  // characters on breed 2 gains a leading "0") and breed ids. 1 when accepted, else 0.
  int FromXml(const TiXmlElement* pElement);
  // Finds both sides in the model and sets the state by the relation and the markets' report types.
  void Resolve(const CMerchManager& model);
  // 1 when the entry's relation is in the mask and it relates the merchandise (resolving it first when the
  // merchandise has one of its codes); else 0.
  int IsRelatedTo(const CMerch* pMerch, const CMerchManager& model, int relationMask);

  // The merchandise of the first and second role (null unless resolved).
  CMerch* GetFirst() const;
  CMerch* GetSecond() const;

  int m_iState = KStateUnresolved;
  int m_iRelation = 0;
  CString m_StrSrcCode;
  int m_iSrcBreedId = 0;
  CMerch* m_pSrcMerch = nullptr;
  CString m_StrDstCode;
  int m_iDstBreedId = 0;
  CMerch* m_pDstMerch = nullptr;
};

// Empties the list and loads the file into it: 0 (list empty) when the file cannot be read or parsed or its
// envelope is not XMLDATA / app "tavrin" / data "relative list"; else every accepted "Relative" entry in
// document order, and 1.
int LoadRelativeMerchFile(const CString& path, std::vector<CRelativeMerch>& list);

// One merchandise related to another, with what it is to that one ("权证", "标的股", "A股", ...).
struct CSiblingMerch
{
  CMerch* m_pMerch = nullptr;
  CString m_StrLabel;
};

// A titled group of related merchandise, as the related-merchandise table shows it.
struct CRelativeMerchNode
{
  CString m_StrTitle;
  std::vector<CSiblingMerch> m_aSiblings;
};

class CRelativeMerchLists
{
public:
  // The groups of merchandise related to the merchandise: empty when nothing relates it, else one node
  // "相关商品" whose entries name the other side of every relation (general list first, file order).
  void GetRelativeMerchs(const CMerch* pMerch, const CMerchManager& model, std::vector<CRelativeMerchNode>& out);
  // Copies of the entries that relate the merchandise (mask of relations), the general list's first.
  void FindRelativeMerchs(const CMerch* pMerch, const CMerchManager& model, int relationMask,
                          std::vector<CRelativeMerch>& out);
  // Loads both files of a folder (ending with a separator), replacing both lists. The number of files loaded.
  int Load(const CString& folder);
  void Clear();

  std::vector<CRelativeMerch> m_aHkWarrants;
  std::vector<CRelativeMerch> m_aRelatives;
};
