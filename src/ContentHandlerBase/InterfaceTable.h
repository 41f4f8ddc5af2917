// The interfaces that a content handler has declared for one phase of its life, and how each is obtained.
#pragma once

#include "Platform/Com/GuidLess.h"
#include "Platform/Com/Com.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>

class CInterfaceTable
{
public:
    using Creator = std::function<HRESULT(IUnknown** ppObject)>;

    void Add(REFIID iid);
    // An interface keeps the first creator it was given.
    void AddCreator(REFIID iid, Creator creator);
    void Remove(REFIID iid);
    void RemoveCreator(REFIID iid);
    // Leaves the creators in place.
    void ClearOwnInterfaces();

    bool IsOwnInterface(REFIID iid) const;
    // Asks the handler when the interface is its own, else a new object from the creator.
    HRESULT GetInterface(IUnknown* pHandler, REFIID iid, IUnknown** ppInterface) const;

private:
    Creator FindCreator(REFIID iid) const;

    mutable std::mutex m_lock; // Renderers declare interfaces from the graph thread. Not held while a creator runs.
    std::set<IID, GuidLess> m_ownInterfaces;
    std::map<IID, Creator, GuidLess> m_creators;
};
