#include "platform/gui/GuiApplication.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>

#include <clocale>
#include <cstdio>
#include <cstring>

// The application object (made by the test environment) leaves numbers in the C locale.
TEST(GuiApplicationTest, NumbersStayInTheCLocale)
{
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
  EXPECT_STREQ(buffer, "1.50");
}

// What waits for the loop to be deleted goes when the application asks for it outside the loop (as at the
// end of the program, before Qt's application and the web engine's profile go), with what it hands over in turn.
TEST(GuiApplicationTest, WhatWaitsForTheLoopIsDeletedOutsideIt)
{
  // Hands a second object over for later deletion from its own destructor.
  struct CHandsOver : QObject
  {
    QObject* next = new QObject;
    ~CHandsOver() override { next->deleteLater(); }
  };
  auto* first = new CHandsOver;
  QPointer<QObject> firstAlive(first);
  QPointer<QObject> nextAlive(first->next);
  first->deleteLater();
  ASSERT_TRUE(firstAlive && nextAlive);
  platform::GuiApplication::DeleteWhatWaitsForTheLoop();
  EXPECT_FALSE(firstAlive);
  EXPECT_FALSE(nextAlive);
}
