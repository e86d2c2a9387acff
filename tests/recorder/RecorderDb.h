#pragma once
// The recorder tests' database: one throw-away cluster for the whole executable (started by the first test
// that needs it, stopped when the run ends), a database of its own per test with the recorder's tables and a
// login role whose password holds ";", "{" and "}", and a reading of rows back through CRecordSet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/recorder/DataBase.h"
#include "tests/common/TempPgCluster.h"

namespace recordertest {

// The cluster of this executable; fails the test (naming the package) when it cannot start.
CTempPgCluster& Cluster();

struct T_TestDb
{
  std::string m_Name;
  std::string m_Role;
  std::string m_Password;
};

// A fresh database with the tables, and its role.
T_TestDb MakeDatabase();
// Runs a statement as the cluster's administrator in the test's database; fails the test when it fails.
void Admin(const T_TestDb& db, const std::string& sql);
// The first line of a query's output.
std::string AdminQuery(const T_TestDb& db, const std::string& sql);

// Opens a connection of the recorder's kind to the test's database (its role and password).
void OpenRecorderDb(CDataBase& out, const T_TestDb& db, const CString& password);
// The rows of a query as text, each row the columns joined by "|", NULL as "<null>".
std::vector<std::string> ReadRows(const T_TestDb& db, const CString& sql);

}  // namespace recordertest
