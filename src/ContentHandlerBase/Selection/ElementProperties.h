// The values kept for the elements of a list, by element index and property id. It has no lock of its own.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/ElementSelection.h"

#include <map>

class CElementProperties
{
public:
    using Values = std::map<QVPCElementPropertyId, CComVariant>;

    HRESULT Set(long lIndex, QVPCElementPropertyId id, const VARIANT& varValue);
    // VT_EMPTY for a value that was never stored.
    HRESULT Get(long lIndex, QVPCElementPropertyId id, VARIANT* pvarValue) const;
    void Remove(long lIndex, QVPCElementPropertyId id);
    void Clear() { m_elements.clear(); }

    Values Snapshot(long lIndex) const;

private:
    std::map<long, Values> m_elements;
};
