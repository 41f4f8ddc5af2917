#include "Main/QVPCCustomFilterFactory.h"

#include "DirectShowFilter/KyAudioSampleGrabber/KyAudioSampleGrabber.h"
#include "DirectShowFilter/KyCustomFileWriter/CustomVoduRidurudFileWriter.h"
#include "DirectShowFilter/KyLogo/KyLogo.h"
#include "DirectShowFilter/KyMediaDetect/KyMediaDetectRenderer.h"
#include "DirectShowFilter/Packagers/KyAIFFPackager.h"
#include "DirectShowFilter/Packagers/KyAacAdtsPackager.h"
#include "DirectShowFilter/Packagers/KyPcmWavPackager.h"
#include "DirectShowFilter/QVMultipleAudioSource/KyMultipleAudioSourceFilter.h"
#include "TransportStream/Demultiplexer/Filter.h"
#include "TransportStream/Source/KyTSSource.h"

namespace
{

constexpr unsigned int kFileWriterFifoCapacity = 0x100000;

template <class Creator, class... Arguments>
HRESULT CreateFilter(IUnknown** ppFilter, Creator create, Arguments... arguments)
{
    RETURN_IF_FAILED(ReturnValue(ppFilter, nullptr));

    CComPtr<IBaseFilter> pFilter;
    RETURN_IF_FAILED(create(&pFilter, arguments...));
    return pFilter.QueryInterface(ppFilter);
}

} // namespace

HRESULT CQVPCCustomFilterFactory::FinalConstruct()
{
    return CoCreateFreeThreadedMarshaler(GetControllingUnknown(), &m_pMarshaler);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateCustomFileWriterFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CCustomVoduRidurudFileWriter::CreateCustomFileWriter, kFileWriterFifoCapacity);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateAudioSampleGrabberFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CKyAudioSampleGrabberFilter::Create);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateLogoFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CZoltLogoFilter::Create);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateAacAdtsPackagerFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CKyAacAdtsPackagerOutputFilter::CreateAacAdtsPackager);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreatePcmWavPackagerFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CKyPcmWavPackagerFilter::CreatePcmWavPackager);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateMediaDetectFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CKyMediaDetectRenderer::CreateMediaDetectRenderer);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateMultipleAudioSourceFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CKyMultipleAudioSourceFilter::CreateMultipleAudioSource);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateTVStreamSourceFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CKyTSSource::CreateInstance);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateDemultiplexerFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, Demultiplexer::CFilter::CreateInstance);
}

STDMETHODIMP CQVPCCustomFilterFactory::CreateAIFFPackagerFilter(IUnknown** ppFilter)
{
    return CreateFilter(ppFilter, CKyAIFFPackagerFilter::CreateAIFFPackager);
}
