// A copy of what the video decoder and the renderer told about a stream. It never changes, so it takes no lock.
#pragma once

#include "Helper/Information/VideoStreamValues.h"
#include "RuntimeLogger/CallSite.h"

class CQVPCVideoStreamInfo : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCRTVideoStreamInfo
{
public:
    // From the decoder's connection types. The codec API may be null; what it delivers wins.
    static HRESULT CreateVideoStreamInfo(const AM_MEDIA_TYPE& inmt, const AM_MEDIA_TYPE& outmt, IQualProp* pQualProp,
                                         ICodecAPI* pCodecAPI, IQVPCRTVideoStreamInfo** ppObj);
    static HRESULT CreateVideoStreamInfo(IKyPropertySet* pKyPropertySet, IQVPCRTVideoStreamInfo** ppObj);

    BEGIN_COM_MAP(CQVPCVideoStreamInfo)
        COM_INTERFACE_ENTRY(IQVPCRTVideoStreamInfo)
    END_COM_MAP()

    // IQVPCRTVideoStreamInfo
    STDMETHODIMP GetDXVA(VARIANT_BOOL* pbDXVA) override;
    STDMETHODIMP GetIsInterlaced(VARIANT_BOOL* pbInterlaced) override;
    STDMETHODIMP GetStreamType(QVPCVideoStreamType* peType) override;
    STDMETHODIMP GetStreamCompressorName(BSTR* pbstrName) override;
    STDMETHODIMP GetStreamFourcc(BSTR* pbstrFourcc) override;
    STDMETHODIMP GetStreamFrameRate(double* pdblFramesPerSecond) override;
    STDMETHODIMP GetPlaybackFrameRate(double* pdblFramesPerSecond) override;
    STDMETHODIMP GetBitRate(LONG* plBitRate) override;
    STDMETHODIMP GetNativeResolution(SIZE* pSize) override;
    STDMETHODIMP GetAspectRatio(SIZE* pSize) override;

protected:
    explicit CQVPCVideoStreamInfo(DirectShowHelper::VideoStreamValues values) : m_values(std::move(values)) {}

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    static HRESULT Read(DirectShowHelper::VideoStreamValues& values, const AM_MEDIA_TYPE& inmt,
                        const AM_MEDIA_TYPE& outmt, IQualProp* pQualProp, ICodecAPI* pCodecAPI);
    static HRESULT Publish(DirectShowHelper::VideoStreamValues values, IQVPCRTVideoStreamInfo** ppObj);

    const DirectShowHelper::VideoStreamValues m_values;
};
