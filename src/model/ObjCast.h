#pragma once
// The checked cast of drawing objects. Whatever a file, a macro or a setting says of an object (a
// kind, a type number, its place in the list) never picks the class it is used as: the object's
// own class information does, and an object of another class gives null.
#include "model/GeoObj.h"

namespace planora {

// GO as a T (T or a descendant); null when GO is null or of another class.
template <class T>
[[nodiscard]] T* AsA(TGeoObj* GO) noexcept
{
    return GO != nullptr && GO->IsA<T>() ? static_cast<T*>(GO) : nullptr;
}

template <class T>
[[nodiscard]] const T* AsA(const TGeoObj* GO) noexcept
{
    return GO != nullptr && GO->IsA<T>() ? static_cast<const T*>(GO) : nullptr;
}

} // namespace planora
