/*
 * Runs a table of Qt key codes, each with a keypad flag, through platform::VirtualKeyFromQtKey and
 * compares the Windows virtual key that comes back.
 */
#include "platform/gui/Keys.h"

#include <gtest/gtest.h>

#include <Qt>

TEST(KeysTest, QtKeysMapToWindowsVirtualKeys)
{
  struct Case
  {
    int qt;
    bool keypad;
    UINT vk;
  };
  // The keypad flag separates keys that share a Qt code: Key_5 gives '5' without it and VK_NUMPAD5
  // with it. Key_Exclam gives the digit key '1', and an unknown key gives 0.
  const Case cases[] = {
      {Qt::Key_A, false, 'A'},         {Qt::Key_Z, false, 'Z'},          {Qt::Key_5, false, '5'},
      {Qt::Key_5, true, VK_NUMPAD5},   {Qt::Key_F1, false, VK_F1},       {Qt::Key_F12, false, VK_F12},
      {Qt::Key_Return, false, VK_RETURN}, {Qt::Key_Enter, true, VK_RETURN}, {Qt::Key_Escape, false, VK_ESCAPE},
      {Qt::Key_PageUp, false, VK_PRIOR}, {Qt::Key_PageDown, false, VK_NEXT}, {Qt::Key_Home, false, VK_HOME},
      {Qt::Key_Left, false, VK_LEFT},  {Qt::Key_Delete, false, VK_DELETE}, {Qt::Key_Plus, true, VK_ADD},
      {Qt::Key_Minus, false, VK_OEM_MINUS}, {Qt::Key_Period, true, VK_DECIMAL}, {Qt::Key_Exclam, false, '1'},
      {Qt::Key_Control, false, VK_CONTROL}, {Qt::Key_Alt, false, VK_MENU}, {Qt::Key_unknown, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::VirtualKeyFromQtKey(c.qt, c.keypad), c.vk) << std::hex << c.qt;
}
