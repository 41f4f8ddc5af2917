// Reads the one out-parameter of a COM method in an expression:  ValueOf(pList, &IList::GetName, 2) == L"Third".
#pragma once

#include "Support/Expect.h"

#include <string>
#include <tuple>

namespace Support
{
// The call must succeed. A BSTR arrives as a std::wstring, an interface in a CComPtr, a VARIANT_BOOL as a bool.
template <class Pointer, class Interface, class... Parameters, class... Arguments>
auto ValueOf(const Pointer& pObject, HRESULT (STDMETHODCALLTYPE Interface::*pMethod)(Parameters...),
             const Arguments&... arguments)
{
    using Out = std::remove_pointer_t<std::tuple_element_t<sizeof...(Arguments), std::tuple<Parameters...>>>;
    const auto read = [&]<class Holder>(Holder value) {
        Interface* const pInterface = pObject;
        EXPECT_OK(pInterface ? (pInterface->*pMethod)(arguments..., &value) : E_POINTER);
        return value;
    };

    if constexpr (std::is_same_v<Out, BSTR>)
        return std::wstring(read(CComBSTR()).View());
    else if constexpr (std::is_same_v<Out, VARIANT>)
        return read(CComVariant());
    else if constexpr (std::is_same_v<Out, VARIANT_BOOL>)
        return read(VARIANT_FALSE) == VARIANT_TRUE;
    else if constexpr (std::is_convertible_v<Out, IUnknown*>)
        return read(CComPtr<std::remove_pointer_t<Out>>());
    else
        return read(Out());
}
} // namespace Support
