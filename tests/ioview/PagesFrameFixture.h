#pragma once
// The set-up the page tests share: a shown main frame over a test hub, the page manager for user "trader" with
// the named shipped pages copied into the folder made for the test, and the user's start page open.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/MPIChildFrame.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"

class CPagesFrameFixture : public ::testing::Test
{
protected:
  explicit CPagesFrameFixture(std::initializer_list<const char*> pages) : m_aShippedPages(pages) {}
  void SetUp() override
  {
    for (const char* name : m_aShippedPages) frametest::CopyShippedPages({name});
    store.Init(nullptr);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(&hub.hub);
    ASSERT_NE(frame, nullptr);
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
    start = Pages().OpenCfm(Pages().GetUserLastCfm().m_strName, false, 0);
    ASSERT_NE(start, nullptr);
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
    Pages().Reset();
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }

  std::vector<const char*> m_aShippedPages;
  TempWorkDir folder;
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
  CMPIChildFrame* start = nullptr;
};
