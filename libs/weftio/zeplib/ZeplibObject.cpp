#include "libs/weftio/zeplib/ZeplibObject.h"

namespace Zeplib {

Object::~Object() = default;

Object* Object::Clone(const Object&)
{
  return this;
}

bool Object::Equals(const Object& other) const
{
  return this == &other;
}

const void* Object::GetThisObjectBuffer() const
{
  return this;
}

const char* Object::ToString() const
{
  return "Zeplib::Object";
}

}  // namespace Zeplib
