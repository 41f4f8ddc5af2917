// The root of an object that every apartment may call directly. Its map lists COM_INTERFACE_ENTRY_FREE_THREADED(), and
// it keeps foreign interfaces only in the global interface table.
#pragma once

#include "Platform/Com/ComObject.h"

class CFreeThreadedObject : public CComObjectRootEx<CComMultiThreadModel>
{
public:
    HRESULT FinalConstruct() { return CoCreateFreeThreadedMarshaler(GetControllingUnknown(), &m_pUnkMarshaler); }

protected:
    ~CFreeThreadedObject() = default;

    CComPtr<IUnknown> m_pUnkMarshaler;
};

#define COM_INTERFACE_ENTRY_FREE_THREADED() COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, this->m_pUnkMarshaler)
