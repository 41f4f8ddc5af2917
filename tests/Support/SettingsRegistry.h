// The real settings accessors in a registry of their own, for tests that need settings but no playback object.
#pragma once

#include "Public/Ids/Settings.h"
#include "Public/SettingsAccessors.h"
#include "Settings/SettingsAccessors.h"

#include <algorithm>
#include <vector>

namespace Support
{
// Holds settings accessors in a plain list, searched by interface id. The real accessors enter it
// during construction, through the same RegisterSettingsAccessor that a test can call later. The
// list has no lock of its own.
class CSettingsRegistry : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCSettingsAccessorRegistry
{
public:
    BEGIN_COM_MAP(CSettingsRegistry)
        COM_INTERFACE_ENTRY(IQVPCSettingsAccessorRegistry)
    END_COM_MAP()

    struct Entry
    {
        IID iid;
        CComPtr<IUnknown> pAccessor;
    };

    HRESULT FinalConstruct()
    {
        // Done here and not in a constructor, because ATL's reference counting works only once the
        // whole object exists.
        RegisterSettingsAccessors(*this);
        return S_OK;
    }

    template <class Accessor>
    CComPtr<Accessor> Get()
    {
        CComPtr<Accessor> pAccessor;
        // The result is dropped: an accessor that is not registered comes back as a null pointer.
        GetSettingsAccessor(IID_PPV_ARGS(&pAccessor));
        return pAccessor;
    }

    // In the order of registration.
    const std::vector<Entry>& Entries() const { return m_entries; }

    STDMETHODIMP GetSettingsAccessor(REFIID iid, void** ppAccessor) override
    {
        const auto it = std::ranges::find(m_entries, iid, &Entry::iid);
        return it == m_entries.end() ? E_NOINTERFACE : it->pAccessor->QueryInterface(iid, ppAccessor);
    }

    STDMETHODIMP RegisterSettingsAccessor(REFIID iid, IUnknown* pAccessor) override
    {
        // Duplicates are not refused. A lookup finds the earliest entry for an id, and
        // unregistering removes all of them.
        m_entries.push_back({iid, pAccessor});
        return S_OK;
    }

    STDMETHODIMP UnregisterSettingsAccessor(REFIID iid) override
    {
        return std::erase_if(m_entries, [&](const Entry& entry) { return entry.iid == iid; }) ? S_OK : E_FAIL;
    }

    STDMETHODIMP GetSettingsContainer(ISharedSettingsContainer**) override { return E_NOTIMPL; }

private:
    std::vector<Entry> m_entries;
};
} // namespace Support
