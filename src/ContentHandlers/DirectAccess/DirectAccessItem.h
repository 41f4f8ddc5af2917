// One item of the tree that mirrors a disc-access library's view of a disc. The tree is built once; after that only the
// selected flags change, on any thread. A host may keep items longer than the handler.
#pragma once

#include "Helper/VariantCopyTo.h"
#include "Outside/DiscAccess.h"
#include "Platform/Com/Com.h"
#include "Public/DirectAccess.h"

#include <atomic>
#include <vector>

enum class DiscItemKind
{
    Other,
    Title,           // Its children are streams.
    TitleMultiAngle, // Its children are angles, whatever their own kind, and theirs are streams.
    StreamVideo,
    StreamAudio,
    StreamSubtitle,
};

class CDirectAccessItem : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCRTDirectAccessDvdItemSelector
{
public:
    using List = std::vector<CComPtr<CDirectAccessItem>>;

    BEGIN_COM_MAP(CDirectAccessItem)
        COM_INTERFACE_ENTRY(IQVPCRTDirectAccessDvdItemSelector)
    END_COM_MAP()

    virtual ~CDirectAccessItem() = default;

    STDMETHODIMP get_Selected(VARIANT_BOOL* pbSelected) override;
    STDMETHODIMP put_Selected(VARIANT_BOOL bSelected) override;
    STDMETHODIMP put_SelectedRecursive(VARIANT_BOOL bSelected) override;

    bool IsSelected() const { return m_bSelected != VARIANT_FALSE; }
    const List& GetChildren() const { return m_children; }
    List GetChildren(DiscItemKind eKind) const;
    // Other, too, when the type cannot be read.
    virtual DiscItemKind GetKind() const = 0;

    template <class Value>
    HRESULT ReadMetaDataValue(const wchar_t* pszKey, Value* pValue) const
    {
        CComVariant value;
        const HRESULT hr = m_pMetaData ? m_pMetaData->GetValue(CComBSTR(pszKey), &value) : E_POINTER;
        return FAILED(hr) ? hr : CComUtils::VariantCopyTo(value, pValue);
    }

    // Copies the flags of this item and of all below it to the library items in the same places.
    HRESULT MapToRipItemRecursive(IQVDiscItem* pRipItem) const;

protected:
    explicit CDirectAccessItem(VARIANT_BOOL bSelected) : m_bSelected(bSelected) {}

    // Builds the tree below this item. A failure anywhere fails the whole.
    HRESULT Init(IQVDiscAccess* pDiscAccess);
    HRESULT Init(IQVDiscItem* pRipItem);

    virtual HRESULT CreateChild(IQVDiscItem* pRipItem, CDirectAccessItem** ppChild) const = 0;
    virtual HRESULT SelectRipItem(IQVDiscItem* pRipItem, VARIANT_BOOL bSelected) const = 0;

    HRESULT HandOutMetaData(IUnknown** ppMetaData) const;
    HRESULT HandOutChild(long lIndex, REFIID iid, void** ppChild) const;

private:
    CComPtr<IQVDiscItem> m_pRipItem;
    CComPtr<IQVDiscItemMetaData> m_pMetaData;
    List m_children;
    std::atomic<VARIANT_BOOL> m_bSelected;
};
