/*
 * Keeps two lists under one lock: identifiers that the handler answers itself, and creators that
 * make an object for an identifier. GetInterface looks in the first and then in the second, so the
 * handler's own interface wins when both know it.
 */
#include "ContentHandlerBase/InterfaceTable.h"

#include "RuntimeLogger/Log.h"

void CInterfaceTable::Add(REFIID iid)
{
    const std::scoped_lock lock(m_lock);
    m_ownInterfaces.insert(iid);
}

void CInterfaceTable::AddCreator(REFIID iid, Creator creator)
{
    const std::scoped_lock lock(m_lock);
    m_creators.try_emplace(iid, std::move(creator));
}

void CInterfaceTable::Remove(REFIID iid)
{
    const std::scoped_lock lock(m_lock);
    m_ownInterfaces.erase(iid);
    m_creators.erase(iid);
}

void CInterfaceTable::RemoveCreator(REFIID iid)
{
    const std::scoped_lock lock(m_lock);
    m_creators.erase(iid);
}

void CInterfaceTable::ClearOwnInterfaces()
{
    const std::scoped_lock lock(m_lock);
    m_ownInterfaces.clear();
}

bool CInterfaceTable::IsOwnInterface(REFIID iid) const
{
    const std::scoped_lock lock(m_lock);
    return m_ownInterfaces.contains(iid);
}

HRESULT CInterfaceTable::GetInterface(IUnknown* pHandler, REFIID iid, IUnknown** ppInterface) const
{
    if (IsOwnInterface(iid))
        return pHandler->QueryInterface(iid, reinterpret_cast<void**>(ppInterface));

    // Works on a copy, so a creator may itself add or remove interfaces; the mutex is not
    // recursive and would block it if held.
    const Creator creator = FindCreator(iid);
    if (!creator)
        return E_NOINTERFACE;

    CComPtr<IUnknown> pObject;
    QV_RETURN_IF_FAILED(creator(&pObject));
    QV_RETURN_IF_NULL(pObject);
    // The local reference goes at the end, so the new object lives on only through the one handed
    // out.
    return pObject->QueryInterface(iid, reinterpret_cast<void**>(ppInterface));
}

CInterfaceTable::Creator CInterfaceTable::FindCreator(REFIID iid) const
{
    const std::scoped_lock lock(m_lock);
    const auto it = m_creators.find(iid);
    // An empty creator tests as false, which GetInterface answers with E_NOINTERFACE.
    return it != m_creators.end() ? it->second : Creator();
}
