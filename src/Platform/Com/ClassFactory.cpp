/*
 * Answers the COM calls on a class object: CreateInstance checks the arguments and leaves the rest
 * to m_create, while LockServer passes the host's lock on to the module.
 */
#include "Platform/Com/ClassFactory.h"

STDMETHODIMP CClassFactory::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    CInterfaceQuery query(iid);
    query.Offer(IID_IClassFactory, this);
    return query.HandOut(ppv);
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef()
{
    return 2;
}

STDMETHODIMP_(ULONG) CClassFactory::Release()
{
    return 1;
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* pOuter, REFIID iid, void** ppv)
try
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // COM lets an outer object ask only for IUnknown at creation.
    if (pOuter && iid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    return m_create(pOuter, iid, ppv);
}
QV_CATCH_RETURN()

STDMETHODIMP CClassFactory::LockServer(BOOL bLock)
{
    if (bLock)
        GetModule().Lock();
    else
        GetModule().Unlock();
    return S_OK;
}
