/*
 * Turns a table of rows into the check buttons and separators of a tool bar and adds up the width
 * they take; a second pass puts the tips back in the current language.
 */
#include "controls/toolbar/ViewBarButtons.h"

#include "controls/toolbar/ViewToolPictures.h"
#include "platform/gui/GdiPlus.h"

#include "common/Language.h"
#include "controls/toolbar/TBMenuButton.h"

int BuildViewBarButtons(CTBWnd2* bar, CWnd* notifyWnd, const std::vector<T_ViewBarButton>& rows,
                        CTBButtonArray& buttons)
{
  // Must come before the loop, which loads the pictures by the numbers registered here.
  controls::RegisterViewToolPictures();
  // Two 24-wide buttons and a separator give 4 + 29 + 29 + 6 = 68.
  int width = 4;
  for (const T_ViewBarButton& row : rows) {
    if (row.id == 0) {
      auto* separator = new CTBWndButton(bar);
      separator->SetStyle(ETBT_Separator);
      buttons.Add(separator);
      width += 1 + 5;
      continue;
    }
    const CString caption = row.captionKey ? GetLanguageText(row.captionKey, row.caption) : CString(row.caption);
    auto* button = new CTBIoViewButton(bar, notifyWnd, (WORD)row.id, caption, GetLanguageText(row.tipKey, row.tip));
    button->SetStyle(ETBT_Check);
    Gdiplus::Image* normal = nullptr;
    if (row.image && LoadImageFromResource((UINT)row.image, L"PNG", &normal)) {
      Gdiplus::Image* disabled = nullptr;
      // A disabled picture that is absent or fails to load falls back to the normal one.
      if (!row.disabledImage || !LoadImageFromResource((UINT)row.disabledImage, L"PNG", &disabled)) disabled = normal;
      button->SetImages(normal, normal, normal, disabled);
    }
    buttons.Add(button);
    width += CTBWnd2::ButtonWidth(button) + 5;
  }
  return width;
}

void RetranslateViewBarTips(CTBWnd2* bar, const std::vector<T_ViewBarButton>& rows)
{
  for (const T_ViewBarButton& row : rows)
    if (row.id != 0)
      if (CTBWndButton* button = bar->FindButtonById(row.id)) button->SetTip(GetLanguageText(row.tipKey, row.tip));
}
