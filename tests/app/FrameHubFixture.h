#pragma once
// The set-up the main frame's tests share: a fake hub with its owner window, the face store, and the frame
// the test starts over them (frametest::StartFrame). Members go in this order so the frame goes first.

#include <gtest/gtest.h>

#include <memory>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "tests/common/GuiTestApp.h"
#include "tests/hub/ViewDataTestSupport.h"

class CFrameHubFixture : public ::testing::Test
{
protected:
  // The hub over the fake data manager, with "000001" and "600000" of market 0 when withMerchandise.
  // False when the owner window could not be made.
  bool MakeHub(bool withMerchandise = true)
  {
    EnsureGuiApplication();
    store.Init(nullptr);
    if (!owner.Make()) return false;
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    if (withMerchandise) hubtest::BuildModel(hub->m_MerchManager, {{0, {L"000001", L"600000"}}});
    return true;
  }

  hubtest::FakeDataManager manager;
  hubtest::OwnerWnd owner;
  std::unique_ptr<CViewData> hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
};
