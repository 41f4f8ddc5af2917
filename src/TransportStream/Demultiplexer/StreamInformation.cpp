/*
 * Hands the demultiplexer's data to COM clients as objects that each hold a constant copy, so
 * later changes in the demultiplexer do not show in them and their getters need no lock. The
 * CreateSnapshot functions are the way in. Nested lists are given out item by item, with a new
 * object for each request, while the PID list builds an object for each record and passes them to
 * an enumerator. That enumerator's position is the only state here that changes after
 * construction, and it has a lock of its own.
 */
#include "TransportStream/Demultiplexer/StreamInformation.h"

#include "Platform/Filters/Unknown.h"

#include <mutex>

namespace Demultiplexer
{
namespace
{
template <class Data, class... Interfaces>
class CSnapshot : public WithInterfaces<CUnknown, Interfaces...>
{
public:
    // Taken by value and moved, so a caller that gives up its data, as EnumPid does, pays for no
    // copy.
    explicit CSnapshot(Data data) : m_data(std::move(data)) {}

protected:
    const Data m_data;
};

template <class Object, class Data, class Interface>
HRESULT CreateItem(const std::vector<Data>& items, long lIndex, Interface** ppItem)
{
    // The result is cleared first, so a bad index leaves the caller a null pointer.
    RETURN_IF_FAILED(ReturnValue(ppItem, nullptr));
    // The index is signed and so is ssize, which lets one test catch negatives: with three items,
    // 0 to 2 are accepted, while -1 and 3 give E_INVALIDARG.
    return lIndex >= 0 && lIndex < std::ssize(items) ? CreateUnknown<Object>(ppItem, items[lIndex]) : E_INVALIDARG;
}

class CContentAdvisoryValueCOM : public CSnapshot<CContentAdvisoryValue, IContentAdvisoryValue>
{
public:
    using CSnapshot::CSnapshot;
    STDMETHODIMP get_RatingValue(long* plValue) override { return ReturnValue(plValue, m_data.lRatingValue); }
    STDMETHODIMP get_DimensionIndex(long* plIndex) override { return ReturnValue(plIndex, m_data.lDimensionIndex); }
};

class CContentAdvisoryCOM : public CSnapshot<CContentAdvisory, IContentAdvisory>
{
public:
    using CSnapshot::CSnapshot;
    STDMETHODIMP get_RatingRegion(long* plRegion) override { return ReturnValue(plRegion, m_data.lRegion); }
    // As COM has it, the caller owns the returned string and frees it.
    STDMETHODIMP get_RatingDescription(BSTR* pbstrText) override { return m_data.description.CopyTo(pbstrText); }
    STDMETHODIMP get_ValueCount(long* plCount) override { return ReturnValue(plCount, m_data.values.size()); }
    STDMETHODIMP get_Value(long lIndex, IContentAdvisoryValue** ppValue) override
    {
        return CreateItem<CContentAdvisoryValueCOM>(m_data.values, lIndex, ppValue);
    }
};

class CRatingRegionValueCOM : public CSnapshot<CRatingRegionValue, IRatingRegionTableDimensionValue>
{
public:
    using CSnapshot::CSnapshot;
    STDMETHODIMP get_RatingValueText(BSTR* pbstrText) override { return m_data.text.CopyTo(pbstrText); }
    STDMETHODIMP get_AbbreviatedRatingValueText(BSTR* pbstrText) override
    {
        return m_data.abbreviatedText.CopyTo(pbstrText);
    }
};

class CRatingRegionDimensionCOM : public CSnapshot<CRatingRegionDimension, IRatingRegionTableDimension>
{
public:
    using CSnapshot::CSnapshot;
    STDMETHODIMP get_ValueCount(long* plCount) override { return ReturnValue(plCount, m_data.values.size()); }
    STDMETHODIMP get_Value(long lIndex, IRatingRegionTableDimensionValue** ppValue) override
    {
        return CreateItem<CRatingRegionValueCOM>(m_data.values, lIndex, ppValue);
    }
    STDMETHODIMP get_Name(BSTR* pbstrName) override { return m_data.name.CopyTo(pbstrName); }
};

class CCaptionServiceDataCOM : public CSnapshot<CCaptionServiceData, ICaptionServiceData>
{
public:
    using CSnapshot::CSnapshot;
    STDMETHODIMP get_Language(BSTR* pbstrLanguage) override { return m_language.CopyTo(pbstrLanguage); }
    STDMETHODIMP get_DigitalCC(long* plDigital) override { return ReturnValue(plDigital, m_data.bDigitalCc); }
    STDMETHODIMP get_ServiceNumber(long* plNumber) override
    {
        return ReturnValue(plNumber, m_data.captionServiceNumber);
    }
    STDMETHODIMP get_EasyReader(VARIANT_BOOL* pbEasyReader) override
    {
        // VARIANT_BOOL has -1 for true, not 1, hence the conversion.
        return ReturnValue(pbEasyReader, ToVariantBool(m_data.bEasyReader));
    }
    STDMETHODIMP get_WideAspectRatio(VARIANT_BOOL* pbWide) override
    {
        return ReturnValue(pbWide, ToVariantBool(m_data.bWideAspectRatio));
    }

private:
    // Made once, from m_data, which is ready by then because the base class is constructed before
    // this member.
    const CComBSTR m_language = LanguageToBstr(m_data.language);
};

// One entry of the map: first is the PID, second its record.
class CPidInfo : public CSnapshot<PidMap::value_type, IPidInfo3>
{
public:
    using CSnapshot::CSnapshot;
    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override
    {
        // Only IPidInfo3 is listed as an interface of this class, so requests for the two older
        // ones are answered with its pointer.
        const bool bBase = iid == IID_IPidInfo || iid == IID_IPidInfo2;
        return CSnapshot::NonDelegatingQueryInterface(bBase ? IID_IPidInfo3 : iid, ppObject);
    }

    STDMETHODIMP get_Pid(long* plPid) override { return ReturnValue(plPid, m_data.first); }
    STDMETHODIMP get_StreamType(long* plType) override { return ReturnValue(plType, m_data.second.streamType); }
    STDMETHODIMP get_Iso639LanguageCode(BSTR* pbstrCode) override { return m_data.second.language.CopyTo(pbstrCode); }
    STDMETHODIMP get_MediaType(long* plType) override { return ReturnValue(plType, m_data.second.mediaType); }
    STDMETHODIMP get_ProgramNumber(long* plNumber) override
    {
        return ReturnValue(plNumber, m_data.second.programNumber);
    }
};

class CEnumPids : public CSnapshot<std::vector<CComPtr<IPidInfo>>, IEnumPids>
{
public:
    using CSnapshot::CSnapshot;

    STDMETHODIMP Reset() override
    {
        const std::scoped_lock lock(m_lock);
        m_position = 0;
        return S_OK;
    }

    STDMETHODIMP Skip(ULONG count) override
    {
        const std::scoped_lock lock(m_lock);
        if (count >= m_data.size() - m_position)
            return S_FALSE;
        m_position += count;
        return S_OK;
    }

    STDMETHODIMP Next(ULONG count, IPidInfo** ppPids, ULONG* pFetched) override
    {
        // A null array is accepted only when nothing is asked for.
        if (count > 0 && !ppPids)
            return E_POINTER;

        const std::scoped_lock lock(m_lock);
        ULONG fetched = 0;
        // CopyTo adds a reference for the caller, who must release each object. With three left
        // and five asked for, three are handed out and the result is S_FALSE.
        while (fetched < count && m_position < m_data.size())
            m_data[m_position++].CopyTo(&ppPids[fetched++]);
        if (pFetched)
            *pFetched = fetched;
        return fetched == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Clone(IEnumPids** ppEnum) override { return CreateUnknown<CEnumPids>(ppEnum, m_data); }

private:
    // Guards m_position, since clients may share one enumerator between threads; m_data is
    // constant and needs no guard.
    std::mutex m_lock;
    // At most the size of m_data: Next stops there and Skip adds less than what remains, so the
    // subtraction in Skip cannot wrap.
    size_t m_position = 0;
};

class CPidList : public CSnapshot<PidMap, IPidList>
{
public:
    using CSnapshot::CSnapshot;

    STDMETHODIMP EnumPid(IEnumPids** ppEnum) override
    try
    {
        std::vector<CComPtr<IPidInfo>> pids;
        // Runs in ascending order of PID, as the map does. If one object cannot be made, the
        // vector releases those made before it.
        for (const auto& record : m_data)
            RETURN_IF_FAILED(CreateUnknown<CPidInfo>(&pids.emplace_back(), record));
        return CreateUnknown<CEnumPids>(ppEnum, std::move(pids));
    }
    // Growing the vector can throw, and no exception may leave a COM method.
    QV_CATCH_RETURN()
};
} // namespace

bool CContentAdvisory::operator==(const CContentAdvisory& other) const
{
    // The values must match in order as well as in content. VarBstrCmp treats a null string as
    // equal to an empty one.
    return values == other.values && VarBstrCmp(description, other.description, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

CComBSTR LanguageToBstr(const LanguageCode& language)
{
    std::wstring text;
    // Read as unsigned, so that a byte above 0x7F becomes a character from 0x80 to 0xFF and is not
    // sign-extended.
    for (const unsigned char character : language)
        text += character;
    // Passed as a plain pointer, so the text ends at the first zero byte of the code.
    return text.c_str();
}

HRESULT CreateSnapshot(const CContentAdvisory& advisory, IContentAdvisory** ppAdvisory)
{
    return CreateUnknown<CContentAdvisoryCOM>(ppAdvisory, advisory);
}

HRESULT CreateSnapshot(const PidMap& pids, IPidList** ppList)
{
    // Copies the whole map, so the list does not follow later changes.
    return CreateUnknown<CPidList>(ppList, pids);
}

HRESULT CreateSnapshot(const std::vector<CRatingRegionDimension>& dimensions, long lIndex,
                       IRatingRegionTableDimension** ppDimension)
{
    return CreateItem<CRatingRegionDimensionCOM>(dimensions, lIndex, ppDimension);
}

HRESULT CreateSnapshot(const CCaptionService& services, long lIndex, ICaptionServiceData** ppService)
{
    return CreateItem<CCaptionServiceDataCOM>(services, lIndex, ppService);
}
} // namespace Demultiplexer
