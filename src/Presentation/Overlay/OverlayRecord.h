// Base of the two records in which a host describes an overlay. They are free-threaded, so each field is read and
// written under the object's lock.
#pragma once

#include "Platform/Com/Com.h"
#include "RuntimeLogger/Log.h"

class COverlayRecord : public CComObjectRootEx<CComMultiThreadModel>
{
protected:
    template <class T>
    HRESULT Get(const T& field, T* pValue)
    {
        QV_RETURN_IF_NULL_OUT(pValue);
        const ObjectLock lock(this);
        *pValue = field;
        return S_OK;
    }

    template <class T>
    HRESULT Put(T& field, const T& value)
    {
        const ObjectLock lock(this);
        field = value;
        return S_OK;
    }
};
