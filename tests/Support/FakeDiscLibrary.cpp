/*
 * Plays the disc library, the opened disc and its source filter with one object, so that opening a
 * disc hands back another interface of the same instance. Items of the tree keep a selected flag,
 * and creating a filter from the selection or updating it writes the flagged places into the call
 * record as text. Items must therefore be selected before those calls. The output pins are
 * extended with an object that reports their stream number.
 */
#include "Support/FakeDiscLibrary.h"

#include "Outside/SourceFilters.h"

namespace Support
{
namespace
{
class StreamPid : public WithInterfaces<CUnknown, IStreamPid>
{
public:
    StreamPid(CUnknown& pin, WORD pid) : WithInterfaces(&pin), m_pid(pid) {}

    STDMETHODIMP GetPid(ULONG* pulPid, ULONG*) override { return ReturnValue(pulPid, m_pid); }

private:
    const WORD m_pid;
};
} // namespace

std::string FakeDiscItem::SelectedPlaces(const std::string& prefix) const
{
    std::string places;
    // The space goes in only between two non-empty parts, so a subtree without selections leaves
    // no gap.
    const auto append = [&](const std::string& more) { places += (places.empty() || more.empty() ? "" : " ") + more; };
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        const std::string place = prefix + std::to_string(i);
        if (m_children[i]->m_selected)
            append(place);
        // If child 0 is not selected but its child 2 is, the prefix "0." goes down and "0.2" comes
        // back.
        append(m_children[i]->SelectedPlaces(place + '.'));
    }
    return places;
}

STDMETHODIMP FakeDiscItem::GetValue(BSTR bstrKey, VARIANT* pvarValue)
{
    const auto it = m_metaData.find(bstrKey);
    return it != m_metaData.end() ? it->second.CopyTo(pvarValue) : E_INVALIDARG;
}

STDMETHODIMP FakeDiscItem::GetChild(long lIndex, IQVDiscItem** ppChild)
{
    return m_children.at(lIndex) ? m_children[lIndex].CopyTo(ppChild) : STG_E_READFAULT;
}

CFakeDiscLibrary::CFakeDiscLibrary(const CLSID& factoryClass, FakeDiscItem::List rootChildren,
                                   const std::vector<Output>& outputs)
    : WithInterfaces(factoryClass, outputs), m_pRoot(new FakeDiscItem({}, std::move(rootChildren)))
{
    for (int i = 0; i < GetPinCount(); ++i)
    {
        CTestSourcePin& pin = CTestSource::Output(i);
        // The pin takes ownership of the extension. Numbers follow the pin order, so the third
        // output gets 0x1102.
        pin.Extend(std::make_unique<StreamPid>(pin, kFirstPid + i));
    }
}

STDMETHODIMP CFakeDiscLibrary::OpenBDByUri(BSTR bstrUri, IUnknown*, VARIANT_BOOL, IQVDiscAccess** ppDiscAccess)
{
    return OpenDvdByUri(bstrUri, ppDiscAccess);
}

STDMETHODIMP CFakeDiscLibrary::OpenDvdByUri(BSTR bstrUri, IQVDiscAccess** ppDiscAccess)
{
    // Stored before the prepared answer is checked, so OpenedUri tells the address even after a
    // failed open.
    m_openedUri = bstrUri;
    RETURN_IF_FAILED(Answer("Open"));
    return QueryInterface(IID_PPV_ARGS(ppDiscAccess));
}

STDMETHODIMP CFakeDiscLibrary::CreateSourceFilter(IGraphBuilder* pGraph, long lTitle, long lAngle, VARIANT* pvarFilter)
{
    RETURN_IF_FAILED(Record("CreateSourceFilter", lTitle, lAngle));
    RETURN_IF_FAILED(pGraph->AddFilter(this, L"Disc"));
    // Leaves the graph with a second filter that nothing here connects, beside the source that is
    // returned.
    const CComPtr<IBaseFilter> pUnused = new CRecordingFilter;
    RETURN_IF_FAILED(pGraph->AddFilter(pUnused, L"Unused"));
    return CComVariant(GetUnknown()).Detach(pvarFilter);
}

STDMETHODIMP CFakeDiscLibrary::CreateSourceFilter(VARIANT* pvarFilter)
{
    RETURN_IF_FAILED(Record("CreateSourceFilter", SelectedPlaces()));
    return CComVariant(GetUnknown()).Detach(pvarFilter);
}

STDMETHODIMP CFakeDiscLibrary::UpdateSourceFilter()
{
    // Unless the filter is stopped, the update is refused and leaves no record.
    return IsStopped() ? Record("UpdateSourceFilter", SelectedPlaces()) : VFW_E_NOT_STOPPED;
}
} // namespace Support
