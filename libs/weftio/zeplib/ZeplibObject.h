#pragma once
// Zeplib::Object: the root class of the in-house utility layer. It carries no data; identity is the
// object's address, so copies never compare equal and assignment copies nothing.
// Any thread.

#include "libs/weftio/zeplib/ZeplibExport.h"

namespace Zeplib {

class ZEPLIB_API Object
{
public:
  Object() = default;
  Object(const Object&) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  // Copies nothing: the object itself.
  virtual Object* Clone(const Object& other);
  // True exactly when both are the same object.
  virtual bool Equals(const Object& other) const;
  virtual const void* GetThisObjectBuffer() const;
  // The fixed text "Zeplib::Object" for every class of the layer.
  virtual const char* ToString() const;

  bool operator==(const Object& other) const { return Equals(other); }
};

}  // namespace Zeplib
