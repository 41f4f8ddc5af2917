/*
 * Makes a callback object the site of a graph, so that the graph asks SelectedFilter about a
 * filter before it creates it during intelligent connection. A failure code there turns the filter
 * down and the graph goes on to other candidates. While attached, the object holds a reference to
 * the graph, which DetachFromGraph gives up; FinalRelease detaches as well.
 */
#include "Helper/Graph/DirectShowFilterBlocker.h"

#include "Helper/Graph/BlockedFilters.h"
#include "Helper/HelperCommon.h"
#include "Helper/VariantCopyTo.h"

namespace
{
constexpr wchar_t kBlockedFriendlyName[] = L"InterVideo Video Decoder";

// The defaults, GUID_NULL and a null name, stand for what could not be read.
struct FilterIdentity
{
    CLSID clsid = GUID_NULL;
    CComBSTR friendlyName;
};

CLSID ParseClsid(std::wstring text)
{
    // CLSIDFromString needs the braces, so text that starts without one gets both. Text that still
    // does not parse becomes GUID_NULL.
    if (!text.starts_with(L'{'))
        text = L'{' + text + L'}';
    CLSID clsid{};
    return SUCCEEDED(CLSIDFromString(text.c_str(), &clsid)) ? clsid : GUID_NULL;
}

HRESULT ReadFilterIdentity(IMoniker* pMon, FilterIdentity& identity)
{
    using DirectShowHelper::kLogCategory;

    CComPtr<IPropertyBag> pPropertyBag;
    QV_RETURN_IF_FAILED(pMon->BindToStorage(NULL, NULL, __uuidof(IPropertyBag), (void**)&pPropertyBag));

    CComVariant vClsid;
    CComBSTR strClsid;
    RETURN_IF_FAILED(pPropertyBag->Read(L"CLSID", &vClsid, nullptr));
    QV_RETURN_IF_FAILED_AS("call", "CComUtils::VariantCopyTo(vClsid, strClsid.RefBSTR())",
                           CComUtils::VariantCopyTo(vClsid, &strClsid));
    identity.clsid = ParseClsid(std::wstring(strClsid.View()));

    CComVariant vName;
    // The name is optional: when it is missing or not a string, the class alone identifies the
    // filter.
    if (SUCCEEDED(pPropertyBag->Read(L"FriendlyName", &vName, nullptr)) && vName.vt == VT_BSTR)
        identity.friendlyName = vName.bstrVal;
    return S_OK;
}

// Stands for "no site": not every graph manager survives being given a null one.
class CEmptySite : public CComObjectRootEx<CComMultiThreadModel>, public IUnknown
{
public:
    BEGIN_COM_MAP(CEmptySite)
        COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()
};
} // namespace

HRESULT CQVDSFBlockerBase::AttachToGraph(IGraphBuilder* pGraph)
{
    QV_RETURN_IF_NULL(pGraph);

    const HRESULT hrDetach = QV_LOG_IF_FAILED(DetachFromGraph());
    // Stored before the earlier failure is returned, so the object may hold the new graph without
    // being its site. A later detach compares the site first and copes with that.
    m_pGraph = pGraph;
    RETURN_IF_FAILED(hrDetach);

    const CComQIPtr<IObjectWithSite> pObjectWithSite(pGraph);
    QV_RETURN_IF_NULL(pObjectWithSite);
    QV_RETURN_IF_FAILED(pObjectWithSite->SetSite(static_cast<IAMGraphBuilderCallback*>(this)));
    return S_OK;
}

HRESULT CQVDSFBlockerBase::DetachFromGraph()
{
    // Clearing the site may drop the last reference to this object, so no member is touched after it.
    const CComPtr<IGraphBuilder> pGraph = std::exchange(m_pGraph, nullptr);
    // The member is already empty on a second call, so the detach in FinalRelease does nothing
    // after an explicit one.
    if (!pGraph)
        return S_OK;

    const CComQIPtr<IObjectWithSite> pObjectWithSite(pGraph);
    QV_RETURN_IF_NULL(pObjectWithSite);

    CComPtr<IUnknown> pSite;
    if (FAILED(pObjectWithSite->GetSite(IID_PPV_ARGS(&pSite))) || !pSite.IsEqualObject(this))
        return S_OK;

    CComPtr<IUnknown> pEmptySite;
    QV_RETURN_IF_FAILED(CreateComObjectAs<CEmptySite>(&pEmptySite));
    QV_RETURN_IF_FAILED_AS("call", "pObjectWithSite->SetSite(NULL)", pObjectWithSite->SetSite(pEmptySite));
    return S_OK;
}

HRESULT CQVDirectShowFilterBlocker::CreateFilterBlocker(CQVDSFBlockerBase** ppObj)
{
    QV_RETURN_IF_NULL_OUT(ppObj);
    *ppObj = nullptr;

    CComPtr<CQVDirectShowFilterBlocker> pObj;
    QV_RETURN_IF_FAILED_AS("call", "CComUtils::CreateComObject(&pObj)", CreateComObject(&pObj));
    *ppObj = pObj.Detach();
    return S_OK;
}

HRESULT CQVDirectShowFilterBlocker::FinalConstruct()
{
    // The free-threaded marshaler gives other apartments of the process a direct pointer, so the
    // callbacks may run on a thread other than the one that made the object.
    return CoCreateFreeThreadedMarshaler(GetUnknown(), &m_pMarshaler);
}

void CQVDirectShowFilterBlocker::FinalRelease()
{
    DetachFromGraph();
}

STDMETHODIMP CQVDirectShowFilterBlocker::SelectedFilter(IMoniker* pMon)
try
{
    if (!pMon)
        return S_OK;

    // A filter that cannot be identified is accepted.
    FilterIdentity filter;
    ReadFilterIdentity(pMon, filter);
    const LPCWSTR pszName = filter.friendlyName.m_str ? filter.friendlyName.m_str : L"<null>";

    if (DirectShowHelper::IsBlockedFilterClass(filter.clsid))
    {
        QV_LOG_WARNING(L"Filter blocked: %s, %s", GuidToString(filter.clsid), pszName);
        return E_FAIL;
    }
    // The whole name must match, including case: "InterVideo Video Decoder 2" would pass.
    if (std::wstring_view(pszName) == kBlockedFriendlyName)
    {
        QV_LOG_WARNING(L"Filter blocked: %s", kBlockedFriendlyName);
        return E_FAIL;
    }
    QV_LOG_WARNING(L"Filter selected: %s, %s", GuidToString(filter.clsid), pszName);
    return S_OK;
}
// Turns an exception, such as a failed string allocation, into a result code, because none may
// cross the COM boundary.
QV_CATCH_RETURN()

STDMETHODIMP CQVDirectShowFilterBlocker::CreatedFilter(IBaseFilter* /*pFilter*/)
{
    return S_OK;
}
