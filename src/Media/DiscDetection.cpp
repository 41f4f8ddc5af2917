// The disc type of a media source: what the host said, or what the outside format detector finds.

#include "Media/QVPCGenericSource.h"

#include "Foundation/FileAccess/VariantInterface.h"
#include "Outside/AppFormatDetector.h"

#include <algorithm>

namespace AppFormatCOMLib
{
using ::AppFormatDetector;
}

namespace
{
constexpr std::pair<long, QVPC_DISC_TYPE> kDiscTypes[] = {
    {APP_CONTENT_AUDIO_CD, QVPC_DISC_AUDIO_CD},
    {APP_CONTENT_CD_MIXED_MODE, QVPC_DISC_CD_MIXED_MODE},
    {APP_CONTENT_CD_EXTRA, QVPC_DISC_CD_EXTRA},
    {APP_CONTENT_VCD, QVPC_DISC_VCD},
    {APP_CONTENT_SVCD, QVPC_DISC_SVCD},
    {APP_CONTENT_DVD_VIDEO, QVPC_DISC_DVD_VIDEO},
    {APP_CONTENT_DVD_AUDIO, QVPC_DISC_DVD_AUDIO},
    {APP_CONTENT_DVD_MVR, QVPC_DISC_DVD_MVR},
    {APP_CONTENT_DVD_PVR, QVPC_DISC_DVD_PVR},
    {APP_CONTENT_SUPER_AUDIO_CD, QVPC_DISC_SUPER_AUDIO_CD},
    {APP_CONTENT_BDAV, QVPC_DISC_BDAV},
    {APP_CONTENT_AVCREC, QVPC_DISC_AVCREC},
    {APP_CONTENT_AVCHD, QVPC_DISC_AVCHD},
    {APP_CONTENT_BDROM, QVPC_DISC_BDROM},
    {APP_CONTENT_HDDVD, QVPC_DISC_HDDVD},
};

QVPC_DISC_TYPE ToDiscType(long contentType)
{
    const auto row = std::ranges::find(kDiscTypes, contentType, [](const auto& pair) { return pair.first; });
    return row != std::end(kDiscTypes) ? row->second : QVPC_DISC_UNKNOWN;
}
} // namespace

STDMETHODIMP CQVPCGenericSource::GetDiscType(LONG* plDiscType)
{
    if (!plDiscType)
        return E_POINTER;
    *plDiscType = QVPC_DISC_UNKNOWN;

    const ObjectLock lock(this);
    if (m_DiscType.IsOpen())
        QV_RETURN_IF_FAILED(GetDiscMetadata());
    if (!m_DiscType.value)
        return E_FAIL;
    *plDiscType = static_cast<LONG>(*m_DiscType.value);
    return S_OK;
}

STDMETHODIMP CQVPCGenericSource::GetDiscFormatDetector(VARIANT* pvarFormatDetector)
{
    if (!pvarFormatDetector)
        return E_POINTER;
    VariantInit(pvarFormatDetector);

    const ObjectLock lock(this);
    if (!m_pFormatDetector)
        QV_RETURN_IF_FAILED(GetDiscMetadata());
    QV_RETURN_IF_NULL(m_pFormatDetector);
    CComVariant var;
    var.vt = VT_DISPATCH;
    var.pdispVal = CComPtr(m_pFormatDetector).Detach();
    return QV_LOG_IF_FAILED(var.Detach(pvarFormatDetector));
}

STDMETHODIMP CQVPCGenericSource::SetDiscType(LONG lDiscType)
{
    QV_LOG_INFO(L"SetDiscType ( %s )", DiscTypeToString(lDiscType));
    if (lDiscType == QVPC_DISC_UNKNOWN)
        return E_INVALIDARG;
    const ObjectLock lock(this);
    m_DiscType.SetByHost(lDiscType);
    return S_OK;
}

STDMETHODIMP CQVPCGenericSource::SetDiscFormatDetector(VARIANT varFormatDetector)
{
    QV_LOG_INFO(L"SetDiscFormatDetector ( ... )");
    if (!varFormatDetector.punkVal)
        return E_POINTER;
    const ObjectLock lock(this);
    return CopyVariantToComPointer(varFormatDetector, &m_pFormatDetector);
}

HRESULT CQVPCGenericSource::DetectDiscFormat()
{
    CComBSTR bstrPath;
    GetFileLocalPath(&bstrPath);
    if (bstrPath.Length() == 0)
        GetDiscUri(&bstrPath);
    if (!bstrPath)
        return E_POINTER;

    CComPtr<IAppFormatDetector> pAppFormatDetector;
    CComPtr<IAppFormat> pAppFormat;
    QV_RETURN_IF_FAILED(
        pAppFormatDetector.CoCreateInstance(__uuidof(AppFormatCOMLib::AppFormatDetector), NULL, CLSCTX_INPROC_SERVER));
    QV_RETURN_IF_FAILED(pAppFormatDetector->Detect(bstrPath, &pAppFormat));
    QV_RETURN_IF_FAILED(pAppFormat.QueryInterface(&m_pFormatDetector));
    return S_OK;
}

HRESULT CQVPCGenericSource::GetDiscMetadata()
{
    if (const HRESULT hr = m_pFormatDetector ? S_OK : DetectDiscFormat(); FAILED(hr))
        return hr;
    CComPtr<IAppFormat> pAppFormat;
    QV_RETURN_IF_FAILED(m_pFormatDetector.QueryInterface(&pAppFormat));
    m_DiscType.bFetched = true;

    long eAppTypes = 0;
    HRESULT hr = QV_LOG_IF_FAILED(pAppFormat->get_ApplicationContentType(&eAppTypes));
    const QVPC_DISC_TYPE eDiscType = ToDiscType(eAppTypes);
    QV_LOG_INFO(L"Detected Disctype: %s", DiscTypeToString(eDiscType));
    if (FAILED(hr))
        return hr;

    DWORD dwProtection = 0;
    hr = pAppFormat->get_Protection(&dwProtection);
    QV_LOG_INFO(L"Detected protection: %s", ContentProtectionFlagsToString(dwProtection));
    if (SUCCEEDED(hr) && !m_DiscType.bSetByHost)
        m_DiscType.value = eDiscType;
    return hr;
}
