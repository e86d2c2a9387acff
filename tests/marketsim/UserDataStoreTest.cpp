// The quote servers' store of user and organisation data: one file per owner and type that a restart reads
// back, the organisation package a fresh store starts with, and the memory store without a folder.

#include <gtest/gtest.h>

#include "tests/common/TempFolder.h"
#include "tools/marketsim/UserDataStore.h"

using marketsim::CUserDataStore;

TEST(UserDataStore, KeptPerOwnerAndTypeAcrossRestarts)
{
  CTempFolder folder("qlnx_userdata");
  const std::string path = (folder / "userdata").string();
  {
    CUserDataStore store(path);
    EXPECT_EQ(store.Get(CUserDataStore::Org, 1, 5), CUserDataStore::SeedOrgFormulaPackage());
    store.Put(CUserDataStore::User, 7, 5, std::string("abc\0def", 7));
    store.Put(CUserDataStore::Org, 1, 5, "mine");
  }
  CUserDataStore again(path);
  EXPECT_EQ(again.Get(CUserDataStore::User, 7, 5), std::string("abc\0def", 7));
  EXPECT_EQ(again.Get(CUserDataStore::Org, 1, 5), "mine");  // an upload is not replaced by the seed
  EXPECT_EQ(again.Get(CUserDataStore::User, 7, 1), "");
  EXPECT_EQ(again.Get(CUserDataStore::Org, 7, 5), "");

  CUserDataStore memory;
  EXPECT_EQ(memory.Get(CUserDataStore::Org, 1, 5), CUserDataStore::SeedOrgFormulaPackage());
  memory.Put(CUserDataStore::User, 2, 1, "x");
  EXPECT_EQ(memory.Get(CUserDataStore::User, 2, 1), "x");
  const std::string seed = CUserDataStore::SeedOrgFormulaPackage();
  ASSERT_FALSE(seed.empty());
  EXPECT_EQ(seed.back(), '\0');
}
