// Stands for both disc-access libraries: a tree of items that remember their flags, and a source filter that delivers
// a picture and a tone.
#pragma once

#include "Outside/DiscAccess.h"
#include "Support/FakeNavigator.h"

namespace Support
{
class FakeDiscItem : public WithInterfaces<CUnknown, IQVDiscItem, IQVDiscItemInfo, IQVDiscItemDetails,
                                           IQVDiscItemMetaData, IQVBDItemSelector, IQVDvdItemSelector>
{
public:
    using List = std::vector<CComPtr<FakeDiscItem>>;
    using MetaData = std::map<std::wstring, CComVariant>;

    FakeDiscItem(MetaData metaData, List children)
        : WithInterfaces(), m_metaData(std::move(metaData)), m_children(std::move(children))
    {
    }

    // The places of the selected items below this one, as "0.2 1": child 2 of child 0, and child 1.
    std::string SelectedPlaces(const std::string& prefix = "") const;

    STDMETHODIMP GetInfo(IQVDiscItemInfo** ppInfo) override { return QueryInterface(IID_PPV_ARGS(ppInfo)); }
    STDMETHODIMP GetDetails(IQVDiscItemDetails** pp) override { return QueryInterface(IID_PPV_ARGS(pp)); }
    STDMETHODIMP GetMetaData(IQVDiscItemMetaData** pp) override { return QueryInterface(IID_PPV_ARGS(pp)); }
    STDMETHODIMP GetValue(BSTR bstrKey, VARIANT* pvarValue) override;
    STDMETHODIMP GetChildCount(long* plCount) override { return ReturnValue(plCount, m_children.size()); }
    // A null child cannot be read.
    STDMETHODIMP GetChild(long lIndex, IQVDiscItem** ppChild) override;
    STDMETHODIMP SetSelected(VARIANT_BOOL bSelected) override { return ReturnValue(&m_selected, bSelected != 0); }

    STDMETHODIMP Reserved1() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }

private:
    const MetaData m_metaData;
    const List m_children;
    std::atomic<bool> m_selected = false;
};

// Factory, disc-access object and source filter in one. The calls that choose what is played are noted with the places
// that are selected at that moment.
class CFakeDiscLibrary : public WithInterfaces<CFakeNavigator, IQVVideoBDFactory, IQVVideoDvdFactory, IQVDiscAccess,
                                               IQVBDSourceFilterConfig, IQVDvdSourceFilterConfig>
{
public:
    static constexpr WORD kFirstPid = 0x1100; // Of the first output; the others follow.

    CFakeDiscLibrary(const CLSID& factoryClass, FakeDiscItem::List rootChildren, const std::vector<Output>& outputs);

    std::string SelectedPlaces() const { return m_pRoot->SelectedPlaces(); }
    std::wstring OpenedUri() const { return m_openedUri; }
    bool IsOutputConnected(int output) const { return GetPin(output)->GetConnected() != nullptr; }

    STDMETHODIMP OpenBDByUri(BSTR bstrUri, IUnknown*, VARIANT_BOOL, IQVDiscAccess** ppDiscAccess) override;
    STDMETHODIMP OpenDvdByUri(BSTR bstrUri, IQVDiscAccess** ppDiscAccess) override;
    STDMETHODIMP GetRootItem(IQVDiscItem** ppRoot) override { return m_pRoot.CopyTo(ppRoot); }
    STDMETHODIMP CreateSourceFilter(IGraphBuilder* pGraph, long lTitle, long lAngle, VARIANT* pvarFilter) override;
    STDMETHODIMP CreateSourceFilter(VARIANT* pvarFilter) override;
    STDMETHODIMP UpdateSourceFilter() override;

private:
    const CComPtr<FakeDiscItem> m_pRoot;
    std::wstring m_openedUri;
};
} // namespace Support
