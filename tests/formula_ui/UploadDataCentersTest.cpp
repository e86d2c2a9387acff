// The formula side of the upload centres: a received cloud file is checked and written through the library
// and reloaded, a bad one leaves the local file alone, and every answer reaches the listeners.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "features/userdata/UploadOrgDataCenter.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "hub/ViewData.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/MmiCommUserData.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tools/marketsim/UserDataStore.h"

using namespace formula_lib_test;

namespace {

struct CListener : CUploadOrgDataListener, CUploadUserDataListener
{
  void OnOrgDataUploaded(const CMmiRespUploadOrgExData&) override { ++orgUploaded; }
  void OnOrgDataReceived(const CMmiRespOrgExData&) override { ++orgReceived; }
  void OnUserDataUploaded(const CMmiRespUploadData&) override { ++userUploaded; }
  void OnUserDataReceived(const CMmiRespUserData&) override { ++userReceived; }
  int orgUploaded = 0, orgReceived = 0, userUploaded = 0, userReceived = 0;
};

// The organisation cloud file of a library holding one formula, as the server sends it.
std::string PackageWith(const wchar_t* name)
{
  LibFolder other;
  CFormularLib& lib = other.Load();
  CFormularContent f;
  f.InitNew();
  f.m_bNew = 0;
  f.m_strName = name;
  f.m_strContent = L"close;";
  EXPECT_TRUE(lib.AddUserFormular(L"自编", &f));
  EXPECT_TRUE(lib.ToOrgCloud(name));
  std::string text;
  auto lock = lib.LockShared();
  EXPECT_TRUE(lib.GetOrgCloudFile().ExportBase64(text));
  return text;
}

TEST(UploadDataCenters, ReceivedPackagesAreCheckedWrittenAndReloaded)
{
  LibFolder folder;
  CFormularLib& lib = folder.Load();
  CUploadOrgDataCenter& org = CUploadOrgDataCenter::Instance();
  CUploadUserDataCenter& user = CUploadUserDataCenter::Instance();
  org.SetFormularLib(&lib);
  user.SetFormularLib(&lib);
  {
    CListener listener;
    org.AddListener(&listener);
    org.AddListener(&listener);  // once only
    user.AddListener(&listener);

    const std::string package = PackageWith(L"FROMSERVER");
    CMmiRespOrgExData answer;
    answer.m_uiDataType = 5;
    answer.m_uiDataLen = (uint32_t)package.size() + 1;
    answer.m_pData.Assign(reinterpret_cast<const BYTE*>(package.c_str()), package.size() + 1);
    EXPECT_TRUE(org.OnAnswer(&answer));
    EXPECT_TRUE(lib.IsInOrgCloud(L"FROMSERVER"));
    EXPECT_EQ(listener.orgReceived, 1);

    // Not a formula document: the local file stays, the listeners hear of it all the same.
    const std::string junk = "PGh0bWw+bm90IGEgZm9ybXVsYSBmaWxlPC9odG1sPg==";
    answer.m_uiDataLen = (uint32_t)junk.size();
    answer.m_pData.Assign(reinterpret_cast<const BYTE*>(junk.data()), junk.size());
    EXPECT_TRUE(org.OnAnswer(&answer));
    EXPECT_TRUE(lib.IsInOrgCloud(L"FROMSERVER"));
    EXPECT_EQ(listener.orgReceived, 2);

    // The user cloud file the same way.
    const std::string userPackage = PackageWith(L"MYCLOUD");
    CMmiRespUserData userAnswer;
    userAnswer.m_uiDataType = 5;
    userAnswer.m_uiDataLen = (uint32_t)userPackage.size();
    userAnswer.m_pData.Assign(reinterpret_cast<const BYTE*>(userPackage.data()), userPackage.size());
    EXPECT_TRUE(user.OnAnswer(&userAnswer));
    EXPECT_TRUE(lib.IsInUserCloud(L"MYCLOUD"));
    EXPECT_EQ(listener.userReceived, 1);

    CMmiRespUploadOrgExData uploaded;
    CMmiRespUploadData userUploaded;
    EXPECT_TRUE(org.OnAnswer(&uploaded));
    EXPECT_TRUE(user.OnAnswer(&userUploaded));
    EXPECT_EQ(listener.orgUploaded, 1);
    EXPECT_EQ(listener.userUploaded, 1);

    // Without a hub nothing is sent.
    EXPECT_EQ(org.UploadOrgFormulas(), 0);
    EXPECT_EQ(user.RequestUserData(5), 0);
  }
  // The listener left both lists when it went.
  CMmiRespUploadOrgExData uploaded;
  EXPECT_TRUE(org.OnAnswer(&uploaded));
  org.SetFormularLib(nullptr);
  user.SetFormularLib(nullptr);
}

TEST(UploadDataCenters, TheSimulatorsOrganisationPackageIsAccepted)
{
  LibFolder folder;
  CFormularLib& lib = folder.Load();
  CUploadOrgDataCenter& org = CUploadOrgDataCenter::Instance();
  org.SetFormularLib(&lib);
  const std::string package = marketsim::CUserDataStore::SeedOrgFormulaPackage();
  CMmiRespOrgExData answer;
  answer.m_uiDataType = 5;
  answer.m_uiDataLen = (uint32_t)package.size();
  answer.m_pData.Assign(reinterpret_cast<const BYTE*>(package.data()), package.size());
  EXPECT_TRUE(org.OnAnswer(&answer));
  org.SetFormularLib(nullptr);
  ASSERT_TRUE(lib.IsInOrgCloud(L"JGQS"));
  ASSERT_TRUE(lib.IsInOrgCloud(L"JGXG"));
  EXPECT_EQ(lib.FindFormular(L"JGQS")->m_iKind, 0);
  EXPECT_EQ(lib.FindFormular(L"JGXG")->m_iKind, 2);
  EXPECT_EQ(lib.FindFormular(L"JGQS")->m_iParamCount, 1);
}

TEST(UploadDataCenters, WithoutTheUserRecordNothingGoesToAnOrganisation)
{
  LibFolder folder;
  CFormularLib& lib = folder.Load();
  CUploadOrgDataCenter& org = CUploadOrgDataCenter::Instance();
  org.SetFormularLib(&lib);
  // A hub without a service directory knows no organisation: no request, no upload, no ".test" copy.
  CViewData hub(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(org.Init(&hub), 1);
  EXPECT_EQ(org.RequestOrgData(5), 0);
  EXPECT_EQ(org.UploadOrgFormulas(), 0);
  EXPECT_FALSE(std::filesystem::exists(lib.GetPaths().m_strOrgCloud + ".test"));
  org.Init(nullptr);
  org.SetFormularLib(nullptr);
}

}  // namespace
