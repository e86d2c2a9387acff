/*
 * Exercises run-time class records: kind tests and checked casts follow the base chain from
 * CSquare over CShape to CObject, and objects are made from a record or by class name. CUnrelated
 * derives straight from CObject, which gives the tests a class outside that chain. The IMPLEMENT
 * macros name each base and must agree with the declarations above them.
 */
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject
{
  DECLARE_DYNAMIC(CShape)
};

class CSquare : public CShape
{
  DECLARE_DYNCREATE(CSquare)

public:
  // Reading 3 later shows that creation through the record ran the constructor.
  int side = 3;
};

class CUnrelated : public CObject
{
  DECLARE_DYNCREATE(CUnrelated)
};

}  // namespace

IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CSquare, CShape)
IMPLEMENT_DYNCREATE(CUnrelated, CObject)

TEST(ObjectTest, KindOfFollowsTheBaseChain)
{
  CSquare square;
  const CObject& object = square;
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CUnrelated)));
  EXPECT_FALSE(object.IsKindOf(nullptr));
  EXPECT_STREQ(object.GetRuntimeClass()->m_lpszClassName, "CSquare");

  CObject* asObject = &square;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, asObject), &square);
  // A cast outside the chain gives null rather than a wrong pointer.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CUnrelated, asObject), nullptr);
  CObject* none = nullptr;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, none), nullptr);
}

TEST(ObjectTest, ClassesAreMadeByRecordAndByName)
{
  struct Case
  {
    const char* name;
    bool made;
  };
  const Case cases[] = {
      {"CSquare", true},     // DYNCREATE
      {"CShape", false},     // registered, but only DYNAMIC
      {"CNoSuchClass", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // The caller owns what CreateObject returns, and it is deleted through the CObject base.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(c.name));
    EXPECT_EQ(made != nullptr, c.made) << c.name;
    if (made) {
      EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, c.name);
    }
  }
  std::unique_ptr<CObject> square(RUNTIME_CLASS(CSquare)->CreateObject());
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(static_cast<CSquare*>(square.get())->side, 3);
  EXPECT_EQ(CRuntimeClass::FromName(L"CSquare"), RUNTIME_CLASS(CSquare));
  // Differs in the last letter only, so the whole name must match.
  EXPECT_EQ(CRuntimeClass::FromName(L"CSquaré"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName((const char*)nullptr), nullptr);
}
