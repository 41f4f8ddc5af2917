// The enumerators of a filter's pins and of a pin's media types.
#pragma once

#include "Platform/Filters/MediaType.h"
#include "Platform/Filters/Unknown.h"

#include <algorithm>
#include <functional>
#include <vector>

// Walks a snapshot of a list. Reset takes a new one, so an enumerator is never out of sync. The interface may extend
// the one that Clone hands out.
template <class Interface, class Item, class Element, class CloneInterface = Interface>
class CSnapshotEnumerator : public WithInterfaces<CUnknown, Interface>
{
public:
    // The function keeps the list's owner alive.
    using Snapshot = std::function<std::vector<Item>()>;

    explicit CSnapshotEnumerator(Snapshot snapshot, size_t position = 0)
        : m_snapshot(std::move(snapshot)), m_items(m_snapshot()), m_position(std::min(position, m_items.size()))
    {
    }

    STDMETHODIMP Next(ULONG count, Element** ppElements, ULONG* pFetched) override
    {
        if (!ppElements)
            return E_POINTER;
        if (!pFetched && count > 1)
            return E_INVALIDARG;

        ULONG fetched = 0;
        for (; fetched < count && m_position < m_items.size(); ++fetched, ++m_position)
        {
            ppElements[fetched] = HandOut(m_items[m_position]);
            if (!ppElements[fetched])
                break;
        }
        if (pFetched)
            *pFetched = fetched;
        return fetched == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG count) override
    {
        const size_t skipped = std::min<size_t>(count, m_items.size() - m_position);
        m_position += skipped;
        return skipped == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Reset() override
    try
    {
        m_items = m_snapshot();
        m_position = 0;
        return S_OK;
    }
    QV_CATCH_RETURN()

    STDMETHODIMP Clone(CloneInterface** ppClone) override
    {
        return CreateUnknown<CSnapshotEnumerator<CloneInterface, Item, Element>>(ppClone, m_snapshot, m_position);
    }

private:
    static IPin* HandOut(CComPtr<IPin> pPin) { return pPin.Detach(); }
    static AM_MEDIA_TYPE* HandOut(const CMediaType& type) { return CreateMediaType(&type); }

    Snapshot m_snapshot;
    std::vector<Item> m_items;
    size_t m_position;
};

using CEnumPins = CSnapshotEnumerator<IEnumPins, CComPtr<IPin>, IPin>;
using CEnumMediaTypes = CSnapshotEnumerator<IEnumMediaTypes, CMediaType, AM_MEDIA_TYPE>;
