#include "tests/recorder/RecorderDb.h"

#include <atomic>

#include "platform/core/CodePage.h"
#include "tests/common/GuiTestApp.h"

namespace recordertest {

namespace {

CTempPgCluster* g_pCluster = nullptr;
std::string g_StrClusterError;

class CClusterEnvironment : public CGuiTestEnvironment
{
public:
  void TearDown() override
  {
    delete g_pCluster;
    g_pCluster = nullptr;
    CGuiTestEnvironment::TearDown();
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CClusterEnvironment);

std::atomic<int> g_iDatabases{0};

}  // namespace

CTempPgCluster& Cluster()
{
  if (!g_pCluster && g_StrClusterError.empty()) {
    g_pCluster = new CTempPgCluster;
    g_StrClusterError = g_pCluster->Start("recorder");
    if (g_StrClusterError.empty())
      std::printf("PostgreSQL on 127.0.0.1:%u in %s (%s)\n", (unsigned)g_pCluster->Port(),
                  g_pCluster->Folder().c_str(), g_pCluster->Where().c_str());
  }
  EXPECT_EQ(g_StrClusterError, "");
  return *g_pCluster;
}

T_TestDb MakeDatabase()
{
  T_TestDb db;
  const int n = ++g_iDatabases;
  db.m_Name = "rec_db_" + std::to_string(n);
  db.m_Role = "rec_user_" + std::to_string(n);
  db.m_Password = "p;w{o}rd=" + CTempPgCluster::DrawSecret().substr(0, 12);
  CTempPgCluster& cluster = Cluster();
  if (!cluster.IsRunning()) {
    ADD_FAILURE() << "no cluster";
    return db;
  }
  EXPECT_EQ(cluster.CreateDatabase(db.m_Name, db.m_Role, db.m_Password), "");
  return db;
}

void Admin(const T_TestDb& db, const std::string& sql)
{
  std::string output;
  EXPECT_TRUE(Cluster().Psql(db.m_Name, sql, output)) << sql << "\n" << output;
}

std::string AdminQuery(const T_TestDb& db, const std::string& sql) { return Cluster().Query(db.m_Name, sql); }

void OpenRecorderDb(CDataBase& out, const T_TestDb& db, const CString& password)
{
  out.SetConnectionInfo(L"127.0.0.1", CString(), Cluster().Port(), platform::Utf8ToWide(db.m_Name).c_str(),
                        platform::Utf8ToWide(db.m_Role).c_str(), password);
  out.Open(-1);
}

std::vector<std::string> ReadRows(const T_TestDb& db, const CString& sql)
{
  CDataBase reader;
  OpenRecorderDb(reader, db, platform::Utf8ToWide(db.m_Password).c_str());
  EXPECT_TRUE(reader.IsOpen()) << platform::WideToUtf8(reader.GetLastErrorText().GetString());
  CRecordSet rows;
  EXPECT_TRUE(reader.Execute(sql, &rows)) << platform::WideToUtf8(reader.GetLastErrorText().GetString());
  std::vector<std::string> out;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    std::string line;
    for (int c = 0; c < rows.GetColumnCount(); ++c) {
      if (c) line += "|";
      line += rows.IsNull(c) ? std::string("<null>") : platform::WideToUtf8(rows.GetCollect(c).GetString());
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace recordertest
