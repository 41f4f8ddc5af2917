#include "Platform/Com/ComVariant.h"

#include "Platform/Com/ComBSTR.h"
#include "Platform/Com/Errors.h"

CComVariant::CComVariant(const VARIANT& other) : CComVariant()
{
    if (const HRESULT hr = Copy(&other); FAILED(hr))
        throw CAtlException(hr);
}

CComVariant::CComVariant(bool value) : CComVariant()
{
    vt = VT_BOOL;
    boolVal = ToVariantBool(value);
}

CComVariant::CComVariant(BYTE value) : CComVariant()
{
    vt = VT_UI1;
    bVal = value;
}

CComVariant::CComVariant(short value) : CComVariant()
{
    vt = VT_I2;
    iVal = value;
}

CComVariant::CComVariant(long value) : CComVariant()
{
    vt = VT_I4;
    lVal = value;
}

CComVariant::CComVariant(unsigned long value) : CComVariant()
{
    vt = VT_UI4;
    ulVal = value;
}

CComVariant::CComVariant(LONGLONG value) : CComVariant()
{
    vt = VT_I8;
    llVal = value;
}

CComVariant::CComVariant(ULONGLONG value) : CComVariant()
{
    vt = VT_UI8;
    ullVal = value;
}

CComVariant::CComVariant(float value) : CComVariant()
{
    vt = VT_R4;
    fltVal = value;
}

CComVariant::CComVariant(double value) : CComVariant()
{
    vt = VT_R8;
    dblVal = value;
}

CComVariant::CComVariant(int value) : CComVariant(static_cast<long>(value))
{
}

CComVariant::CComVariant(unsigned int value) : CComVariant(static_cast<unsigned long>(value))
{
}

CComVariant::CComVariant(const wchar_t* text) : CComVariant()
{
    bstrVal = CComBSTR(text).Detach();
    vt = VT_BSTR;
}

CComVariant::CComVariant(std::wstring_view text) : CComVariant()
{
    bstrVal = CComBSTR(text).Detach();
    vt = VT_BSTR;
}

CComVariant::CComVariant(IUnknown* pObject) : CComVariant()
{
    vt = VT_UNKNOWN;
    punkVal = pObject;
    if (pObject)
        pObject->AddRef();
}

CComVariant& CComVariant::operator=(CComVariant other) noexcept
{
    std::swap<VARIANT>(*this, other);
    return *this;
}

HRESULT CComVariant::Copy(const VARIANT* pSource)
{
    return pSource ? VariantCopy(this, const_cast<VARIANT*>(pSource)) : E_POINTER;
}

HRESULT CComVariant::CopyTo(VARIANT* pOut) const
{
    if (!pOut)
        return E_POINTER;
    VariantInit(pOut);
    return VariantCopy(pOut, const_cast<CComVariant*>(this));
}

HRESULT CComVariant::Detach(VARIANT* pOut)
{
    if (!pOut)
        return E_POINTER;
    *pOut = *this;
    vt = VT_EMPTY;
    return S_OK;
}

bool CComVariant::operator==(const CComVariant& other) const
{
    if (vt != other.vt)
        return false;

    // VarCmp knows neither objects nor the unsigned types, and compares texts by locale.
    switch (vt)
    {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_BSTR:
        return BstrView(bstrVal) == BstrView(other.bstrVal);
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return punkVal == other.punkVal;
    case VT_UI2:
        return uiVal == other.uiVal;
    case VT_UI4:
    case VT_UINT:
        return ulVal == other.ulVal;
    case VT_I8:
    case VT_UI8:
        return llVal == other.llVal;
    default:
        return VarCmp(const_cast<CComVariant*>(this), const_cast<CComVariant*>(&other), LOCALE_INVARIANT, 0) ==
               VARCMP_EQ;
    }
}
