#pragma once
// What the calculator window's tests share: a working folder of the run (the state file lands in its user
// configuration folder), the small merchandise model, a fake hub over it for the attend lists and requests, and
// the modal hook that runs the window and its trade dialogs without modal loops.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "common/PathTable.h"
#include "features/profitloss/DlgProfitLoss.h"
#include "features/profitloss/DlgProfitLossAdd.h"
#include "features/profitloss/ModleTransaction.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/profitloss/ProfitLossTestModel.h"

class CProfitLossWindowFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    face.Init(nullptr);
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    owner.hub = hub.get();
    // Logged in, with one price service: requests and push registrations go out.
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    T_ViewDataHooks hooks = hub->GetHooks();
    hooks.GetServiceId = [](int, int) { return 1; };
    hub->SetHooks(std::move(hooks));
    model = std::make_unique<CProfitLossTestModel>(&hub->m_MerchManager);
    std::filesystem::create_directories(StatePath().parent_path());
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return answer;
    });
  }
  void TearDown() override
  {
    model.reset();
    CDialog::SetModalTestHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
  }

  static std::filesystem::path StatePath()
  {
    return std::filesystem::absolute(std::filesystem::path(platform::WideToUtf8(GetTradeLocatePlfPath().GetString())));
  }
  static bool StateExists() { return std::filesystem::exists(StatePath()); }

  // Runs the window modally through the hook: `body` drives it; each trade dialog it opens is handed to
  // `trade` (which returns the dialog's answer). The window's end saves the book as a real close does.
  void RunWindow(const std::function<void(CDlgProfitLoss&)>& body,
                 const std::function<INT_PTR(CDlgProfitLossAdd&)>& trade = {})
  {
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      if (auto* add = dynamic_cast<CDlgProfitLossAdd*>(&dialog)) return trade ? trade(*add) : IDCANCEL;
      if (auto* window = dynamic_cast<CDlgProfitLoss*>(&dialog)) body(*window);
      return IDOK;
    });
    CDlgProfitLoss window;
    window.SetViewData(hub.get());
    window.DoModal();
    CDialog::SetModalTestHook(nullptr);
  }

  // A trade dialog answer that fills a buy or a sell the way a user types it, and presses OK.
  static std::function<INT_PTR(CDlgProfitLossAdd&)> Enter(const wchar_t* merch, int quantity, double price, bool sell)
  {
    return [=](CDlgProfitLossAdd& d) -> INT_PTR {
      d.GetDlgItem(CDlgProfitLossAdd::IDC_MERCH)->SetWindowText(merch);
      d.GetDlgItem(CDlgProfitLossAdd::IDC_QUANTITY)->SetWindowText(CString::Formatted(L"%d", quantity));
      d.GetPriceEdit().SetWindowText(CString::Formatted(L"%.2f", price));
      d.GetDlgItem(CDlgProfitLossAdd::IDC_BUY)->SendMessage(BM_SETCHECK, sell ? BST_UNCHECKED : BST_CHECKED);
      d.GetDlgItem(CDlgProfitLossAdd::IDC_SELL)->SendMessage(BM_SETCHECK, sell ? BST_CHECKED : BST_UNCHECKED);
      d.OnOK();
      return IDOK;
    };
  }

  static CString Cell(CGridCtrl& grid, int row, int col)
  {
    CString text = grid.GetItemText(row, col);
    text.Trim();
    return text;
  }

  TempWorkDir folder;
  CFaceScheme face;
  hubtest::FakeDataManager manager;
  hubtest::OwnerWnd owner;
  std::unique_ptr<CViewData> hub;
  std::unique_ptr<CProfitLossTestModel> model;  // in the hub's model
  std::vector<CString> messages;
  int answer = IDYES;
};
