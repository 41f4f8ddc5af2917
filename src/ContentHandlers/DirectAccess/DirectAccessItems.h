// The items of Blu-ray discs and of DVDs. They differ in their interfaces, their metadata and their first flag.
#pragma once

#include "ContentHandlerBase/Selection/Results.h"
#include "ContentHandlers/DirectAccess/DirectAccessItem.h"

// Item is the derived class, HostInterface what the host browses, RipSelector what takes a flag in the library.
template <class Item, class HostInterface, class RipSelector>
class CDirectAccessItemOf : public CDirectAccessItem, public HostInterface
{
public:
    BEGIN_COM_MAP(CDirectAccessItemOf)
        COM_INTERFACE_ENTRY(HostInterface)
        COM_INTERFACE_ENTRY_CHAIN(CDirectAccessItem)
    END_COM_MAP()

    STDMETHODIMP get_MetaData(IUnknown** ppMetaData) override { return HandOutMetaData(ppMetaData); }
    STDMETHODIMP get_ChildCount(long* plCount) override
    {
        return PresetOut(plCount, static_cast<long>(GetChildren().size()));
    }
    STDMETHODIMP get_Child(long lIndex, HostInterface** ppChild) override
    {
        return HandOutChild(lIndex, __uuidof(HostInterface), reinterpret_cast<void**>(ppChild));
    }

protected:
    using CDirectAccessItem::CDirectAccessItem;

    // From the disc-access object for the root, else from a library item.
    template <class Origin>
    static HRESULT Create(Origin* pOrigin, CDirectAccessItem** ppItem)
    {
        QV_PASS_FAILURE(PresetOut(ppItem));
        CComPtr<Item> pItem;
        QV_PASS_FAILURE(CreateComObject(&pItem));
        QV_PASS_FAILURE(pItem->Init(pOrigin));
        return pItem.CopyTo(ppItem);
    }

private:
    HRESULT CreateChild(IQVDiscItem* pRipItem, CDirectAccessItem** ppChild) const override
    {
        return Create(pRipItem, ppChild);
    }

    HRESULT SelectRipItem(IQVDiscItem* pRipItem, VARIANT_BOOL bSelected) const override
    {
        const CComQIPtr<RipSelector> pSelector(pRipItem);
        return pSelector ? pSelector->SetSelected(bSelected) : E_NOINTERFACE;
    }
};

class CDirectAccessBDItem
    : public CDirectAccessItemOf<CDirectAccessBDItem, IQVPCRTDirectAccessBDItem, IQVBDItemSelector>
{
public:
    CDirectAccessBDItem() : CDirectAccessItemOf(VARIANT_TRUE) {}

    static HRESULT CreateDirectAccessBDItem(IQVDiscAccess* pDiscAccess, CDirectAccessItem** ppRoot);
    DiscItemKind GetKind() const override;
};

class CDirectAccessDvdItem
    : public CDirectAccessItemOf<CDirectAccessDvdItem, IQVPCRTDirectAccessDvdItem, IQVDvdItemSelector>
{
public:
    CDirectAccessDvdItem() : CDirectAccessItemOf(VARIANT_FALSE) {}

    static HRESULT CreateDirectAccessDvdItem(IQVDiscAccess* pDiscAccess, CDirectAccessItem** ppRoot);
    DiscItemKind GetKind() const override;
};
