// A content handler's selections by name, with the short cuts that forward to the well-known ones.
//
// A handler creates one, registers selections whose callbacks went through Bind, and gives it to the engine, which
// answers the host's requests with HandOut and calls Detach at shutdown.
#pragma once

#include "ContentHandlerBase/HandlerLink.h"
#include "ContentHandlerBase/Selection/QVPCElementSelection.h"
#include "Public/StreamSelection.h"

#include <map>

class CQVPCElementSelectionProvider : public CComObjectRootEx<CComMultiThreadModel>,
                                      public IQVPCRTElementSelectionProvider,
                                      public IQVPCRTElementSelectionInternal,
                                      public IQVPCRTItemStep,
                                      public IQVPCRTAngleSelection,
                                      public IQVPCRTSubpictureDisplay,
                                      public IQVPCRTSubpictureStreamSelect,
                                      public IQVPCRTAudioStreamSelect,
                                      public IQVPCRTGetItemSelection
{
public:
    // The named selection is the one that answers for the medium's items as a whole, and that the item step moves in.
    explicit CQVPCElementSelectionProvider(const wchar_t* pszItemSelection = QVPC::ElementSelection::Titles)
        : m_pszItemSelection(pszItemSelection)
    {
    }
    virtual ~CQVPCElementSelectionProvider() = default;
    void FinalRelease() { Detach(); }

    BEGIN_COM_MAP(CQVPCElementSelectionProvider)
        COM_INTERFACE_ENTRY(IQVPCRTElementSelectionProvider)
        COM_INTERFACE_ENTRY(IQVPCRTElementSelectionInternal)
        COM_INTERFACE_ENTRY(IQVPCRTItemStep)
        COM_INTERFACE_ENTRY(IQVPCRTAngleSelection)
        COM_INTERFACE_ENTRY(IQVPCRTSubpictureDisplay)
        COM_INTERFACE_ENTRY(IQVPCRTSubpictureStreamSelect)
        COM_INTERFACE_ENTRY(IQVPCRTAudioStreamSelect)
        COM_INTERFACE_ENTRY(IQVPCRTGetItemSelection)
    END_COM_MAP()

    // Wraps a call into the handler so that it answers E_FAIL after Detach.
    template <class Call>
    auto Bind(Call call) const
    {
        return m_link.Bind(std::move(call));
    }

    // Creates a Selection(pszName, args...) and registers it.
    template <class Selection, class... Args>
    HRESULT Add(const wchar_t* pszName, const Args&... args)
    {
        CComPtr<Selection> pSelection;
        QV_PASS_FAILURE(CreateComObject(&pSelection, pszName, args...));
        return AddElementSelection(pszName, pSelection);
    }

    // Enables the provider and gives the host one of its interfaces, or one that a selection answers for it.
    HRESULT HandOut(REFIID riid, void** ppv);

    // For a handler that learns of a change from its graph. Enables the selection.
    HRESULT SetCurrentElement(const wchar_t* pszSelection, long lIndex);

    // Cuts the selections off from the handler and from each other; what the host still holds fails its calls.
    // Waits for calls under way, so the handler must hold none of its locks.
    void Detach();

    // IQVPCRTElementSelectionProvider
    STDMETHODIMP GetElementSelectionCount(long* plCount) override;
    STDMETHODIMP GetElementSelectionName(long lIndex, BSTR* pbstrName) override;
    STDMETHODIMP GetElementSelection(BSTR bstrName, IQVPCRTElementSelection** ppSelection) override;
    STDMETHODIMP get_Enabled(VARIANT_BOOL* pbEnabled) override;
    STDMETHODIMP SetElementContainer(BSTR bstrName, IQVPCRTElementContainer* pContainer) override;
    STDMETHODIMP CreateElementContainer(IQVPCRTElementContainer** ppContainer) override;

    // IQVPCRTElementSelectionInternal
    STDMETHODIMP AddElementSelection(LPCWSTR pszName, IQVPCRTElementSelection* pSelection) override;
    STDMETHODIMP RemoveElementSelection(LPCWSTR pszName) override;
    STDMETHODIMP FindElementSelection(LPCWSTR pszName, IQVPCRTElementSelection** ppSelection) override;
    STDMETHODIMP GetCurrentElementSubSelection(IQVPCRTElementSelection**) override { return E_NOTIMPL; }
    STDMETHODIMP SetCurrentElementSubSelection(IUnknown*) override { return E_NOTIMPL; }
    STDMETHODIMP SetEnabled(VARIANT_BOOL bEnabled) override;
    STDMETHODIMP SetCurrentElementIndex(long) override { return E_NOTIMPL; }
    STDMETHODIMP SetElementStateFlag(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP SetElementSelectable(long, VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP SetElementProperty(long, QVPCElementPropertyId, VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP GetElementProperty(long, QVPCElementPropertyId, VARIANT*) override { return E_NOTIMPL; }

    // IQVPCRTItemStep
    STDMETHODIMP CanSelectNextItem(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectNextItem() override;
    STDMETHODIMP CanSelectPrevItem(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectPrevItem() override;

    // IQVPCRTAngleSelection
    STDMETHODIMP GetAngleCount(long* plCount) override;
    STDMETHODIMP GetCurrentAngle(long* plIndex) override;
    STDMETHODIMP CanSelectAngle(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectAngle(long lIndex) override;

    // IQVPCRTSubpictureDisplay
    STDMETHODIMP GetSubpictureDisplayCount(long* plCount) override;
    STDMETHODIMP GetSubpictureDisplay(long lIndex, IQVPCRTSubpictureStreamSelect** ppDisplay) override;

    // IQVPCRTSubpictureStreamSelect
    STDMETHODIMP GetSubpictureStreamCount(long* plCount) override;
    STDMETHODIMP GetCurrentSubpictureStream(long* plIndex) override;
    STDMETHODIMP CanSelectSubpictureStream(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectSubpictureStream(long lIndex) override;
    STDMETHODIMP GetSubpictureStreamLanguage(long lIndex, BSTR* pbstrLanguage) override;
    STDMETHODIMP GetSubpictureStreamLcid(long lIndex, long* plLcid) override;
    STDMETHODIMP GetSubpictureStreamLanguageExtension(long lIndex, BSTR* pbstrExtension) override;
    STDMETHODIMP SetSubpictureState(VARIANT_BOOL bShown) override;
    STDMETHODIMP GetSubpictureState(VARIANT_BOOL* pbShown) override;

    // IQVPCRTAudioStreamSelect
    STDMETHODIMP GetAudioStreamCount(long* plCount) override;
    STDMETHODIMP GetCurrentAudioStream(long* plIndex) override;
    STDMETHODIMP CanSelectAudioStream(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectAudioStream(long lIndex) override;
    STDMETHODIMP GetAudioStreamLanguage(long lIndex, BSTR* pbstrLanguage) override;
    STDMETHODIMP GetAudioStreamLcid(long lIndex, long* plLcid) override;
    STDMETHODIMP GetAudioStreamLanguageExtension(long lIndex, BSTR* pbstrExtension) override;
    STDMETHODIMP GetAudioStreamFormat(long lIndex, BSTR* pbstrFormat, BSTR* pbstrReserved) override;
    STDMETHODIMP GetAudioStreamAttributes(long lIndex, long* plFrequency, long* plChannels,
                                          long* plBitsPerSample) override;

    // IQVPCRTGetItemSelection
    STDMETHODIMP GetItemSelectionCount(long* plCount) override;
    STDMETHODIMP GetItemSelectionName(long lIndex, BSTR* pbstrName) override;
    STDMETHODIMP GetItemSelection(BSTR bstrName, IQVPCRTItemSelection** ppSelection) override;

private:
    // The collation of the user's locale, which is the order in which the host sees the names.
    struct NameOrder
    {
        using is_transparent = void;
        bool operator()(std::wstring_view left, std::wstring_view right) const;
    };

    HRESULT QuerySelection(const wchar_t* pszName, REFIID riid, void** ppv);

    // These need m_lock, and enable nothing.
    CComPtr<CQVPCElementSelection> Registered(std::wstring_view name) const;
    CComPtr<IQVPCRTElementSelection> SelectionToStep() const;

    // Calls `call` with the named selection and the arguments, under m_lock; E_FAIL when there is no such selection.
    template <class Call, class... Args>
    HRESULT Forward(std::wstring_view name, Call call, Args... args);

    const wchar_t* const m_pszItemSelection;
    CHandlerLink m_link;
    std::recursive_mutex m_lock; // Guards the members below; held while a selection is called.
    bool m_bEnabled = true;
    std::map<std::wstring, CComPtr<IQVPCRTElementSelection>, NameOrder> m_selections;
};
