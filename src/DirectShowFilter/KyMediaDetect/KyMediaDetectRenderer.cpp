/*
 * Builds the renderer and its input pins, which accept decoded video, DVD subpictures and PCM
 * audio. The constructor adds the first pin, and each connection that succeeds adds the next
 * through the pin's link back to the renderer.
 */
#include "DirectShowFilter/KyMediaDetect/KyMediaDetectRenderer.h"

#include "Platform/Filters/BaseInputPin.h"
#include "Public/CustomFilterFactory.h"

#include <algorithm>

namespace
{

const GUID* const kDecodedVideoSubtypes[] = {
    &MEDIASUBTYPE_YV12, &MEDIASUBTYPE_IYUV, &kSubtypeI420,       &MEDIASUBTYPE_YUY2,
    &MEDIASUBTYPE_YVYU, &MEDIASUBTYPE_UYVY, &MEDIASUBTYPE_RGB24, &MEDIASUBTYPE_RGB32,
};

bool IsDecoded(const CMediaType& type)
{
    // Judged by the subtype alone, whatever the major type.
    if (type.subtype == MEDIASUBTYPE_DVD_SUBPICTURE)
        return true;
    if (type.majortype == MEDIATYPE_Video)
        return std::ranges::any_of(kDecodedVideoSubtypes, [&](const GUID* pKnown) { return *pKnown == type.subtype; });
    return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_PCM;
}

} // namespace

class CKyMediaDetectInputPin : public CBaseInputPin
{
public:
    CKyMediaDetectInputPin(CKyMediaDetectRenderer& renderer, std::wstring name)
        : CBaseInputPin(renderer, std::move(name)), m_renderer(renderer)
    {
    }

    // S_FALSE refuses a type but passes SUCCEEDED, so a caller must compare with S_OK.
    HRESULT CheckMediaType(const CMediaType* pType) override { return IsDecoded(*pType) ? S_OK : S_FALSE; }

    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pType) override
    try
    {
        // A refused connection leaves here, so this pin stays the free one and no other is added.
        RETURN_IF_FAILED(CBaseInputPin::ReceiveConnection(pConnector, pType));
        m_renderer.AddInputPin();
        return S_OK;
    }
    catch (const std::bad_alloc&)
    {
        // No exception may cross a COM interface, so it becomes a result code.
        return E_FAIL;
    }

private:
    // Adds no reference, so the pin relies on the renderer to outlive it.
    CKyMediaDetectRenderer& m_renderer;
};

HRESULT CKyMediaDetectRenderer::CreateMediaDetectRenderer(IBaseFilter** ppFilter)
{
    return CreateUnknown<CKyMediaDetectRenderer>(ppFilter);
}

CKyMediaDetectRenderer::CKyMediaDetectRenderer() : CBaseFilter(CLSID_KyMediaDetectRenderer)
{
    AddInputPin();
}

void CKyMediaDetectRenderer::AddInputPin()
{
    // The count is taken before the pin is added, so the numbers follow the order of adding.
    AddPin<CKyMediaDetectInputPin>(*this, L"Input" + std::to_wstring(GetPinCount()));
}
