#pragma once
// Small helpers shared by the encoding tests.
#include "barcode/BarcodeOptions.h"
#include "barcode/CharacterContract.h"

#include <initializer_list>
#include <string>

namespace sk::test {

inline tOptsCtl opts(std::initializer_list<Option> list)
{
    tOptsCtl o;
    for (const Option x : list)
        o.set(x);
    return o;
}

inline AttributeSet attrs(std::initializer_list<Attribute> list)
{
    AttributeSet a;
    for (const Attribute x : list)
        a.set(x);
    return a;
}

inline std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (const int b : list)
        s += static_cast<char>(b);
    return s;
}

// A Code 128 contract string from symbol character values.
inline std::string code128(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values)
        s += static_cast<char>(contract::code128Byte(v));
    return s;
}

} // namespace sk::test
