#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"

#include "ContentHandlerBase/Selection/QVPCElementContainer.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>

namespace
{
struct ItemSelectionAlias
{
    std::wstring_view name;
    const wchar_t* pszSelection;
};

constexpr ItemSelectionAlias kItemSelections[] = {
    {QVPC::ItemSelection::Physical, QVPC::ElementSelection::Titles},
    {QVPC::ItemSelection::Playlists, QVPC::ElementSelection::Playlists},
    {QVPC::ItemSelection::VirtualPlaylists, QVPC::ElementSelection::VirtualPlaylists},
};
constexpr long kItemSelectionCount = std::size(kItemSelections);

HRESULT EnableSelection(IQVPCRTElementSelection* pSelection, VARIANT_BOOL bEnabled)
{
    CComPtr<IQVPCRTElementSelectionInternal> pInternal;
    QV_PASS_FAILURE(pSelection->QueryInterface(IID_PPV_ARGS(&pInternal)));
    return pInternal->SetEnabled(bEnabled);
}

HRESULT ReadChapterMarks(IQVPCRTElementContainer* pContainer, long* plCount, CElementProperties* pProperties)
{
    QV_PASS_FAILURE(pContainer->GetElementCount(plCount));
    for (long lIndex = 0; lIndex < *plCount; ++lIndex)
    {
        for (const QVPCElementPropertyId id : {QVPCElementProperty_ChapterTime, QVPCElementProperty_Name})
        {
            CComVariant varValue;
            QV_PASS_FAILURE(pContainer->GetProperty(lIndex, id, &varValue));
            QV_PASS_FAILURE(pProperties->Set(lIndex, id, varValue));
        }
    }
    return S_OK;
}
} // namespace

bool CQVPCElementSelectionProvider::NameOrder::operator()(std::wstring_view left, std::wstring_view right) const
{
    return CompareStringW(LOCALE_USER_DEFAULT, 0, left.data(), static_cast<int>(left.size()), right.data(),
                          static_cast<int>(right.size())) == CSTR_LESS_THAN;
}

CComPtr<CQVPCElementSelection> CQVPCElementSelectionProvider::Registered(std::wstring_view name) const
{
    const auto entry = m_selections.find(name);
    return entry == m_selections.end() ? nullptr : CQVPCElementSelection::FromInterface(entry->second);
}

HRESULT CQVPCElementSelectionProvider::QuerySelection(const wchar_t* pszName, REFIID riid, void** ppv)
{
    const std::scoped_lock lock(m_lock);
    if (!m_bEnabled)
        return E_FAIL;

    CComPtr<IQVPCRTElementSelection> pSelection;
    QV_PASS_FAILURE(FindElementSelection(pszName, &pSelection));
    return pSelection->QueryInterface(riid, ppv);
}

HRESULT CQVPCElementSelectionProvider::HandOut(REFIID riid, void** ppv)
{
    QV_PASS_FAILURE(PresetOut(ppv));
    SetEnabled(VARIANT_TRUE);

    if (riid == __uuidof(IQVPCRTItemSelection) || riid == __uuidof(IQVPCRTGetCurrentItemAccessor))
        return QuerySelection(m_pszItemSelection, riid, ppv);
    if (riid == __uuidof(IQVPCRTHandleExternalSubpictures))
        return QuerySelection(QVPC::ElementSelection::SubpicturePrimary, riid, ppv);
    return GetUnknown()->QueryInterface(riid, ppv);
}

HRESULT CQVPCElementSelectionProvider::SetCurrentElement(const wchar_t* pszSelection, long lIndex)
{
    CComPtr<IQVPCRTElementSelection> pSelection;
    QV_PASS_FAILURE(FindElementSelection(pszSelection, &pSelection));
    return CComQIPtr<IQVPCRTElementSelectionInternal>(pSelection)->SetCurrentElementIndex(lIndex);
}

void CQVPCElementSelectionProvider::Detach()
{
    m_link.Detach();

    const std::scoped_lock lock(m_lock);
    m_bEnabled = false;
    for (const auto& [name, pRegistered] : std::exchange(m_selections, {}))
    {
        if (const auto pSelection = CQVPCElementSelection::FromInterface(pRegistered))
            pSelection->Detach();
    }
}

STDMETHODIMP CQVPCElementSelectionProvider::GetElementSelectionCount(long* plCount)
{
    const std::scoped_lock lock(m_lock);
    PresetOut(plCount);
    return m_bEnabled ? PresetOut(plCount, static_cast<long>(m_selections.size())) : E_FAIL;
}

STDMETHODIMP CQVPCElementSelectionProvider::GetElementSelectionName(long lIndex, BSTR* pbstrName)
{
    const std::scoped_lock lock(m_lock);
    if (!m_bEnabled)
        return E_FAIL;
    if (!pbstrName)
        return E_POINTER;
    if (lIndex < 0 || lIndex >= std::ssize(m_selections))
        return E_INVALIDARG;
    return CopyOut(std::next(m_selections.begin(), lIndex)->first, pbstrName);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetElementSelection(BSTR bstrName, IQVPCRTElementSelection** ppSelection)
{
    const std::scoped_lock lock(m_lock);
    PresetOut(ppSelection);
    return m_bEnabled ? FindElementSelection(bstrName, ppSelection) : E_FAIL;
}

STDMETHODIMP CQVPCElementSelectionProvider::get_Enabled(VARIANT_BOOL* pbEnabled)
{
    const std::scoped_lock lock(m_lock);
    return PresetOut(pbEnabled, ToVariantBool(m_bEnabled));
}

STDMETHODIMP CQVPCElementSelectionProvider::SetElementContainer(BSTR bstrName, IQVPCRTElementContainer* pContainer)
try
{
    if (!bstrName || !pContainer)
        return E_POINTER;

    const std::scoped_lock lock(m_lock);
    const auto pSelection = Registered(QVPC::ElementSelection::CustomChapters);
    if (!pSelection || std::wstring_view(bstrName) != QVPC::ElementSelection::CustomChapters)
        return E_NOTIMPL;

    long lCount = 0;
    CElementProperties properties;
    QV_PASS_FAILURE(ReadChapterMarks(pContainer, &lCount, &properties));
    QV_PASS_FAILURE(pSelection->SetHostElements(lCount, std::move(properties)));
    pSelection->_OnElementPropertiesChanged();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelectionProvider::CreateElementContainer(IQVPCRTElementContainer** ppContainer)
{
    return CreateComObjectAs<CQVPCElementContainer>(ppContainer);
}

STDMETHODIMP CQVPCElementSelectionProvider::AddElementSelection(LPCWSTR pszName, IQVPCRTElementSelection* pSelection)
try
{
    if (!pszName || !pSelection)
        return E_POINTER;

    const std::scoped_lock lock(m_lock);
    m_bEnabled = false;

    CComPtr<IQVPCRTElementSelection>& pRegistered = m_selections[pszName];
    if (pRegistered)
        EnableSelection(pRegistered, VARIANT_FALSE);
    pRegistered = pSelection;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelectionProvider::RemoveElementSelection(LPCWSTR pszName)
{
    if (!pszName)
        return E_POINTER;

    const std::scoped_lock lock(m_lock);
    m_bEnabled = false;
    if (const auto entry = m_selections.find(pszName); entry != m_selections.end())
        m_selections.erase(entry);
    return S_OK;
}

STDMETHODIMP CQVPCElementSelectionProvider::FindElementSelection(LPCWSTR pszName, IQVPCRTElementSelection** ppSelection)
{
    QV_PASS_FAILURE(PresetOut(ppSelection));
    if (!pszName)
        return E_POINTER;

    const std::scoped_lock lock(m_lock);
    const auto entry = m_selections.find(pszName);
    if (entry == m_selections.end())
        return E_INVALIDARG;
    QV_PASS_FAILURE(EnableSelection(entry->second, VARIANT_TRUE));
    return entry->second.CopyTo(ppSelection);
}

STDMETHODIMP CQVPCElementSelectionProvider::SetEnabled(VARIANT_BOOL bEnabled)
{
    const std::scoped_lock lock(m_lock);
    m_bEnabled = bEnabled != VARIANT_FALSE;
    return S_OK;
}

CComPtr<IQVPCRTElementSelection> CQVPCElementSelectionProvider::SelectionToStep() const
{
    const auto pTitles = Registered(m_pszItemSelection);
    if (!pTitles)
        return m_selections.empty() ? nullptr : m_selections.begin()->second;

    CComPtr<IQVPCRTElementSelection> pChapters;
    pTitles->GetCurrentElementSubSelection(&pChapters);
    return pChapters ? pChapters.p : pTitles.p;
}

STDMETHODIMP CQVPCElementSelectionProvider::CanSelectNextItem(VARIANT_BOOL* pbCanSelect)
{
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    *pbCanSelect = VARIANT_FALSE;

    const std::scoped_lock lock(m_lock);
    const auto pSelection = SelectionToStep();
    return pSelection ? pSelection->CanSelectNextElement(pbCanSelect) : S_OK;
}

STDMETHODIMP CQVPCElementSelectionProvider::SelectNextItem()
{
    const std::scoped_lock lock(m_lock);
    const auto pSelection = SelectionToStep();
    return pSelection ? pSelection->SelectNextElement() : E_FAIL;
}

STDMETHODIMP CQVPCElementSelectionProvider::CanSelectPrevItem(VARIANT_BOOL* pbCanSelect)
{
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    *pbCanSelect = VARIANT_FALSE;

    const std::scoped_lock lock(m_lock);
    const auto pSelection = SelectionToStep();
    return pSelection ? pSelection->CanSelectPrevElement(pbCanSelect) : S_OK;
}

STDMETHODIMP CQVPCElementSelectionProvider::SelectPrevItem()
{
    const std::scoped_lock lock(m_lock);
    const auto pSelection = SelectionToStep();
    return pSelection ? pSelection->SelectPrevElement() : E_FAIL;
}

STDMETHODIMP CQVPCElementSelectionProvider::GetItemSelectionCount(long* plCount)
{
    QV_PASS_FAILURE(GetElementSelectionCount(plCount));
    *plCount = std::min(*plCount, kItemSelectionCount);
    return S_OK;
}

STDMETHODIMP CQVPCElementSelectionProvider::GetItemSelectionName(long lIndex, BSTR* pbstrName)
{
    QV_PASS_FAILURE(PresetOut(pbstrName));
    return lIndex >= 0 && lIndex < kItemSelectionCount ? CopyOut(kItemSelections[lIndex].name, pbstrName) : S_OK;
}

STDMETHODIMP CQVPCElementSelectionProvider::GetItemSelection(BSTR bstrName, IQVPCRTItemSelection** ppSelection)
{
    QV_PASS_FAILURE(PresetOut(ppSelection));
    if (!bstrName)
        return E_POINTER;

    const auto alias = std::ranges::find(kItemSelections, std::wstring_view(bstrName), &ItemSelectionAlias::name);
    return QuerySelection(alias == std::end(kItemSelections) ? bstrName : alias->pszSelection,
                          IID_PPV_ARGS(ppSelection));
}
