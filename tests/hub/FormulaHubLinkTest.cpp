// The library through the real data hub: a fake view registered with the hub receives the change notices
// and the hub's hot-key list (what the keyboard wizard searches) holds the formulas.

#include <gtest/gtest.h>

#include <vector>

#include "app/FormulaHubLink.h"
#include "hub/HubView.h"
#include "hub/ViewData.h"
#include "tests/common/QtApp.h"
#include "tests/formula/FormulaLibTestSupport.h"

using namespace formula_lib_test;

namespace {

class CFormulaNoticeView : public IHubView
{
public:
  const CSmartAttendMerchArray& GetSmartAttendMerchs() const override { return m_aAttend; }
  bool IsAttendData(CMerch*, int) override { return false; }
  void OnVDataFormulaChanged(int kind, const CString& name) override { m_aSeen.emplace_back(kind, name.Str()); }

  CSmartAttendMerchArray m_aAttend;
  std::vector<std::pair<int, std::wstring>> m_aSeen;
};

TEST(FormulaHubLink, ViewsHearReloadsAndTheWizardFindsFormulas)
{
  QtApp();
  CViewData hub(nullptr, nullptr, nullptr, nullptr);
  CFormulaNoticeView view;
  hub.AddIoView(&view);
  CFormulaHubLink link(hub);
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strOrgCloud), PlainFile({Technical("机构技术公式", "自编", Index("均线") + Index("OLD"))}));
  CFormularLib& lib = f.Load(&link);
  lib.RebuildHotKeys();
  std::vector<const CHotKey*> found;
  hub.m_HotKeyList.Find(L"jx", found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->m_StrSummary.Str(), L"均线");

  WriteFile(f.Path(&T_FormularPaths::m_strOrgCloud), PlainFile({Technical("机构技术公式", "自编", Index("均线"))}));
  lib.ReloadOrgCloud();
  EXPECT_EQ(view.m_aSeen, (std::vector<std::pair<int, std::wstring>>{{3, L"OLD"}, {2, L"均线"}}));
  hub.m_HotKeyList.Find(L"OLD", found);
  EXPECT_TRUE(found.empty());
  hub.RemoveIoView(&view);
}

}  // namespace
