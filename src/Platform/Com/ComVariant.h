// Owns a VARIANT. Constructors that copy throw when memory runs out.
#pragma once

#include "Platform/Com/Win32.h"

#include <string_view>

constexpr VARIANT_BOOL ToVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

class CComVariant : public VARIANT
{
public:
    CComVariant() : VARIANT{} {}
    CComVariant(const VARIANT& other);
    CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}
    CComVariant(CComVariant&& other) noexcept : VARIANT(other) { other.vt = VT_EMPTY; }
    CComVariant(bool value);
    CComVariant(BYTE value);
    CComVariant(short value);
    CComVariant(int value); // VT_I4, like long.
    CComVariant(long value);
    CComVariant(unsigned int value); // VT_UI4, like unsigned long.
    CComVariant(unsigned long value);
    CComVariant(LONGLONG value);
    CComVariant(ULONGLONG value);
    CComVariant(float value);
    CComVariant(double value);
    CComVariant(const wchar_t* text);
    explicit CComVariant(std::wstring_view text);
    CComVariant(IUnknown* pObject);
    CComVariant(const void*) = delete; // Any other pointer would become a bool.
    ~CComVariant() { VariantClear(this); }

    CComVariant& operator=(CComVariant other) noexcept;

    HRESULT Clear() { return VariantClear(this); }
    HRESULT Copy(const VARIANT* pSource);

    // Both treat the destination as an uninitialised out parameter.
    HRESULT CopyTo(VARIANT* pOut) const;
    HRESULT Detach(VARIANT* pOut);

    // Equal in type and value.
    bool operator==(const CComVariant& other) const;
};

static_assert(sizeof(CComVariant) == sizeof(VARIANT));
