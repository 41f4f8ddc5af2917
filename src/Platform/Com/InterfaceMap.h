// The interface map of a COM class: the entries that QueryInterface tries, in order.
//
//     BEGIN_COM_MAP(CThing)
//         COM_INTERFACE_ENTRY(IThing)
//         COM_INTERFACE_ENTRY_CHAIN(CBase)
//     END_COM_MAP()
//
// The first plain entry is the object's identity.
#pragma once

#include "Platform/Com/Win32.h"

// One walk over a map. Each method answers whether the walk is over.
class CInterfaceQuery
{
public:
    explicit CInterfaceQuery(REFIID iid) : m_iid(iid) {}

    bool Offer(REFIID iid, IUnknown* pInterface)
    {
        if (m_iid != iid && m_iid != IID_IUnknown)
            return false;
        m_pOwnInterface = pInterface;
        return true;
    }

    // The function's answer is final.
    template <class Function>
    bool Ask(REFIID iid, Function function)
    {
        if (m_iid != iid)
            return false;
        m_hr = function(m_iid, &m_pAnswer);
        return true;
    }

    // The function is asked for every interface but the identity; the walk goes on when it fails.
    template <class Function>
    bool AskBlind(Function function)
    {
        return m_iid != IID_IUnknown && Ask(m_iid, function) && SUCCEEDED(m_hr);
    }

    bool AskAggregate(REFIID iid, IUnknown* pInner)
    {
        return pInner && Ask(iid, [&](REFIID asked, void** ppv) { return pInner->QueryInterface(asked, ppv); });
    }

    // What a plain entry offered, without a reference.
    IUnknown* OwnInterface() const { return m_pOwnInterface; }

    HRESULT HandOut(void** ppv) const
    {
        if (m_pOwnInterface)
        {
            m_pOwnInterface->AddRef();
            *ppv = m_pOwnInterface;
            return S_OK;
        }
        *ppv = SUCCEEDED(m_hr) ? m_pAnswer : nullptr;
        return m_hr;
    }

private:
    const IID& m_iid;
    IUnknown* m_pOwnInterface = nullptr;
    void* m_pAnswer = nullptr;
    HRESULT m_hr = E_NOINTERFACE;
};

// clang-format off
#define BEGIN_COM_MAP(Class) \
public: \
    bool WalkInterfaceMap([[maybe_unused]] CInterfaceQuery& query) \
    { \
        return false

#define COM_INTERFACE_ENTRY(Interface) COM_INTERFACE_ENTRY_IID(__uuidof(Interface), Interface)

#define COM_INTERFACE_ENTRY_IID(iid, Interface) || query.Offer(iid, static_cast<Interface*>(this))

#define COM_INTERFACE_ENTRY_CHAIN(Base) || Base::WalkInterfaceMap(query)

#define COM_INTERFACE_ENTRY_AGGREGATE(iid, pInner) || query.AskAggregate(iid, pInner)

// The member is  HRESULT member(REFIID iid, void** ppv).
#define COM_INTERFACE_ENTRY_FUNC(iid, member) \
    || query.Ask(iid, [this](REFIID asked, void** ppv) { return member(asked, ppv); })

#define COM_INTERFACE_ENTRY_FUNC_BLIND(member) \
    || query.AskBlind([this](REFIID asked, void** ppv) { return member(asked, ppv); })

// Declaring IUnknown's methods again makes them unambiguous in a class with several interfaces.
#define END_COM_MAP() \
        ; \
    } \
    virtual STDMETHODIMP QueryInterface(REFIID iid, void** ppv) = 0; \
    virtual STDMETHODIMP_(ULONG) AddRef() = 0; \
    virtual STDMETHODIMP_(ULONG) Release() = 0;
// clang-format on
