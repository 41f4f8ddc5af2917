// One selectable list of a medium: titles, chapters, tracks, streams or angles. The base keeps the bounds, the current
// element, the properties and the lock; a handler's derived class supplies the contents through the hooks.
//
// Lock order: provider, child selection, parent selection, then whatever the hooks take.
#pragma once

#include "ContentHandlerBase/Selection/ElementProperties.h"
#include "ContentHandlerBase/Selection/Results.h"
#include "Public/Ids/ElementSelections.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Finds an interface among the filters of the handler's graph.
using FilterLookup = std::function<HRESULT(REFIID, void**)>;

class CQVPCElementSelection : public CComObjectRootEx<CComMultiThreadModel>,
                              public IQVPCRTElementSelection,
                              public IQVPCRTElementSelectionInternal,
                              public IQVPCRTItemSelection
{
public:
    // A sub-selection names its parent, and the element there whose list it is.
    explicit CQVPCElementSelection(std::wstring_view name = QVPC::ElementSelection::Unknown,
                                   CQVPCElementSelection* pParent = nullptr, long lParentElementIndex = -1);
    virtual ~CQVPCElementSelection() = default;

    // The selection behind an interface; null for an object of another class.
    static CComPtr<CQVPCElementSelection> FromInterface(IUnknown* pObject);

    BEGIN_COM_MAP(CQVPCElementSelection)
        COM_INTERFACE_ENTRY(IQVPCRTElementSelection)
        COM_INTERFACE_ENTRY(IQVPCRTElementSelectionInternal)
        COM_INTERFACE_ENTRY(IQVPCRTItemSelection)
        COM_INTERFACE_ENTRY_IID(kImplementationId, IQVPCRTElementSelection)
    END_COM_MAP()

    // IQVPCRTElementSelection
    STDMETHODIMP GetName(BSTR* pbstrName) override;
    STDMETHODIMP GetElementCount(long* plCount) override;
    STDMETHODIMP GetCurrentElement(long* plIndex) override;
    STDMETHODIMP GetAlternateElement(long* plIndex) override;
    STDMETHODIMP GetDisplayName(BSTR* pbstrText) override;
    STDMETHODIMP GetElementName(long lIndex, BSTR* pbstrName) override;
    STDMETHODIMP GetDuration(LONGLONG* pllDuration) override;
    STDMETHODIMP GetElementDuration(long lIndex, LONGLONG* pllDuration) override;
    STDMETHODIMP GetElementState(long lIndex, VARIANT_BOOL* pbState) override;
    STDMETHODIMP CanSelectElement(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectElement(long lIndex) override;
    STDMETHODIMP CanSelectNextElement(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectNextElement() override;
    STDMETHODIMP CanSelectPrevElement(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectPrevElement() override;
    STDMETHODIMP CanSetElementState(long lIndex, VARIANT_BOOL* pbCanSet) override;
    STDMETHODIMP SetElementState(long lIndex, VARIANT_BOOL bState) override;
    STDMETHODIMP GetElementInfo(long lIndex, IQVPCRTElementInfo** ppInfo) override;
    STDMETHODIMP get_Enabled(VARIANT_BOOL* pbEnabled) override;
    STDMETHODIMP GetElementSubSelection(long lIndex, IQVPCRTElementSelection** ppSubSelection) override;

    // IQVPCRTElementSelectionInternal
    STDMETHODIMP AddElementSelection(LPCWSTR, IQVPCRTElementSelection*) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveElementSelection(LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP FindElementSelection(LPCWSTR, IQVPCRTElementSelection**) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentElementSubSelection(IQVPCRTElementSelection** ppSubSelection) override;
    STDMETHODIMP SetCurrentElementSubSelection(IUnknown* pSubSelection) override;
    STDMETHODIMP SetEnabled(VARIANT_BOOL bEnabled) override;
    STDMETHODIMP SetCurrentElementIndex(long lIndex) override;
    STDMETHODIMP SetElementStateFlag(VARIANT_BOOL bState) override;
    STDMETHODIMP SetElementSelectable(long lIndex, VARIANT_BOOL bSelectable) override;
    STDMETHODIMP SetElementProperty(long lIndex, QVPCElementPropertyId id, VARIANT varValue) override;
    STDMETHODIMP GetElementProperty(long lIndex, QVPCElementPropertyId id, VARIANT* pvarValue) override;

    // IQVPCRTItemSelection
    STDMETHODIMP GetItemCount(long* plCount) override;
    STDMETHODIMP GetCurrentItem(long* plIndex) override;
    STDMETHODIMP GetChildItemSelection(long lIndex, IQVPCRTItemSelection** ppChild) override;
    STDMETHODIMP GetItemType(BSTR* pbstrType) override;
    STDMETHODIMP GetCurrentItemName(BSTR* pbstrName) override;
    STDMETHODIMP GetCurrentItemDuration(LONGLONG* pllDuration) override;
    STDMETHODIMP CanSelectCurrentItem(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectCurrentItem() override;

    const std::wstring& Name() const { return m_name; }
    bool IsNamed(std::wstring_view name) const { return m_name == name; }

    // Replaces the list by fresh elements. The current index and the properties stay.
    HRESULT SetElementCount(long lCount);
    HRESULT SetParentSelection(IQVPCRTElementSelection* pParent);
    void RemoveElementProperty(long lIndex, QVPCElementPropertyId id);
    // Replaces the list and the properties by those of the host, in one step.
    HRESULT SetHostElements(long lCount, CElementProperties properties);

    // Ends the hold that this selection and its sub-selections have on each other; all their calls fail afterwards.
    void Detach();

    // After SetHostElements, under the provider's lock.
    virtual void _OnElementPropertiesChanged() {}

protected:
    // The hooks run under m_lock with valid out-pointers. Where one fails, the base answers from what it has stored;
    // only the results of _SelectElement and _SetElementState reach the host.
    virtual HRESULT _GetElementCount(long* /*plCount*/) { return E_NOTIMPL; }
    virtual HRESULT _GetCurrentElementIndex(long* /*plIndex*/) { return E_NOTIMPL; }
    virtual HRESULT _GetAlternateElementIndex(long* /*plIndex*/) { return E_NOTIMPL; }
    virtual HRESULT _GetDisplayName(BSTR* /*pbstrText*/) { return E_NOTIMPL; }
    virtual HRESULT _GetElementName(long /*lIndex*/, BSTR* /*pbstrName*/) { return E_NOTIMPL; }
    virtual HRESULT _GetDuration(LONGLONG* /*pllDuration*/) { return E_NOTIMPL; }
    virtual HRESULT _GetElementDuration(long /*lIndex*/, LONGLONG* /*pllDuration*/) { return E_NOTIMPL; }
    virtual HRESULT _GetElementState(long /*lIndex*/, VARIANT_BOOL* /*pbState*/) { return E_NOTIMPL; }
    virtual HRESULT _CanSelectElement(long /*lIndex*/, VARIANT_BOOL* /*pbCanSelect*/) { return E_NOTIMPL; }
    virtual HRESULT _SelectElement(long /*lIndex*/) { return E_NOTIMPL; }
    virtual HRESULT _CanSetElementState(long /*lIndex*/, VARIANT_BOOL* /*pbCanSet*/) { return E_NOTIMPL; }
    virtual HRESULT _SetElementState(long /*lIndex*/, VARIANT_BOOL /*bState*/) { return E_NOTIMPL; }
    virtual HRESULT _GetElementSubSelection(long /*lIndex*/, IUnknown** /*ppSubSelection*/) { return E_NOTIMPL; }

    // True when _SelectElement has to run without m_lock, because it waits for a thread that uses this selection.
    virtual bool SelectsWithoutLock() const { return false; }

    // These need m_lock. Refresh brings the list up to date and fails once the selection is detached; RefreshEnabled
    // also fails while it is disabled.
    HRESULT Refresh();
    HRESULT RefreshEnabled();
    long ElementCount() const { return static_cast<long>(m_elements.size()); }
    bool Contains(long lIndex) const { return lIndex >= 0 && lIndex < ElementCount(); }

    std::recursive_mutex m_lock; // Guards every member that changes.
    bool m_bIsValid = true;      // The enabled flag.
    CComPtr<CQVPCElementSelection> m_pParent;
    const long m_lParentElementIndex;
    long m_lCurrentIndex = -1;

private:
    struct Element
    {
        bool bSelectable = true;
        CComPtr<IUnknown> pSubSelection;
    };

    // Known only to FromInterface.
    static constexpr IID kImplementationId = {
        0x6b0c7e52, 0x91d4, 0x4f3a, {0xa8, 0x1e, 0x5c, 0x27, 0xd9, 0x40, 0xb6, 0x73}};

    bool IsDetached() const;
    HRESULT UpdateElements();
    HRESULT CanSelectRelative(long lOffset, VARIANT_BOOL* pbCanSelect);
    HRESULT SelectRelative(long lOffset);
    HRESULT QuerySubSelection(long lIndex, REFIID riid, void** ppv);

    // A disabled selection refuses whatever the arguments; a bad index counts before a missing out-pointer.
    template <class T>
    HRESULT BeginQuery(T* pOut, std::type_identity_t<T> empty = {})
    {
        const HRESULT hrOut = PresetOut(pOut, empty);
        QV_PASS_FAILURE(RefreshEnabled());
        return hrOut;
    }
    template <class T>
    HRESULT BeginElementQuery(long lIndex, T* pOut)
    {
        const HRESULT hrOut = PresetOut(pOut);
        QV_PASS_FAILURE(RefreshEnabled());
        return Contains(lIndex) ? hrOut : E_INVALIDARG;
    }
    template <class T>
    HRESULT QueryCurrentItem(HRESULT (STDMETHODCALLTYPE CQVPCElementSelection::*pQuery)(long, T*), T* pOut);

    const std::wstring m_name;
    std::vector<Element> m_elements;
    bool m_bLastElementState = false;
    CElementProperties m_properties; // Not bounded by the list, and kept when it is rebuilt.
    std::atomic<bool> m_bDetached = false;
};
