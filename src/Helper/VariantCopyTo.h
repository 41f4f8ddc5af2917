// Reads a VARIANT as a plain value, converting it when it holds another type. A failure leaves the value as it was.
#pragma once

#include "Platform/Com/Com.h"

namespace CComUtils
{
HRESULT VariantCopyTo(const VARIANT& source, WORD* pwValue);
HRESULT VariantCopyTo(const VARIANT& source, LONG* plValue);
HRESULT VariantCopyTo(const VARIANT& source, LONGLONG* pllValue);
HRESULT VariantCopyTo(const VARIANT& source, BSTR* pbstrValue);
HRESULT VariantCopyTo(const VARIANT& source, IUnknown** ppValue);
} // namespace CComUtils
