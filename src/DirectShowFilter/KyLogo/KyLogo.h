// Draws the host's logos into RGB, YUY2 and YV12 frames as they pass.
#pragma once

#include "DirectShowFilter/KyLogo/Logo.h"
#include "Platform/Filters/TransInPlaceFilter.h"
#include "Public/LogoFilter.h"

class CZoltLogoFilter : public WithInterfaces<CTransInPlaceFilter, IZoltLogo>
{
public:
    static HRESULT Create(IBaseFilter** ppFilter);

    CZoltLogoFilter() : WithInterfaces(CLSID_ZoltLogoFilter, /*modifiesData*/ true) {}

    // IZoltLogo
    STDMETHODIMP AddLogo(HBITMAP hLogo, HBITMAP hMask, REFERENCE_TIME start, REFERENCE_TIME stop, REFERENCE_TIME fade,
                         DWORD flags, BYTE opacity, double size, double margin) override;
    STDMETHODIMP ClearLogos() override;

    HRESULT CheckInputType(const CMediaType* pInput) override;

protected:
    HRESULT StopStreaming() override;
    HRESULT TransformInPlace(IMediaSample* pSample) override;

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    std::mutex m_logoLock; // Guards the list and every logo in it.
    std::vector<std::unique_ptr<CLogo>> m_logos;
};
