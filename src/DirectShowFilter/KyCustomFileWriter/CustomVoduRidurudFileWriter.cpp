#include "DirectShowFilter/KyCustomFileWriter/CustomVoduRidurudFileWriter.h"

#include "DirectShowFilter/KyCustomFileWriter/SequentialReader.h"
#include "Outside/DataService.h"
#include "Outside/Ids/DataService.h"

HRESULT CCustomVoduRidurudFileWriter::CreateCustomFileWriter(IBaseFilter** ppFilter, unsigned int fifoCapacity)
{
    QV_TRACE_METHOD();
    return CreateUnknown<CCustomVoduRidurudFileWriter>(ppFilter, fifoCapacity);
}

CCustomVoduRidurudFileWriter::CCustomVoduRidurudFileWriter(unsigned int fifoCapacity)
    : WithInterfaces(CLSID_CustomVoduRidurudFileWriter),
      m_input(AddPin<CCustomVoduRidurudFileWriterInput>(*this, fifoCapacity))
{
}

HRESULT CCustomVoduRidurudFileWriter::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (iid == IID_IFileSinkFilter)
        return GetInterface<IFileSinkFilter>(this, ppObject);
    if (iid == IID_IMediaSeeking)
        return GetInterface<IMediaSeeking>(&m_input, ppObject);
    if (iid == IID_IMediaPosition)
        return GetInterface<IMediaPosition>(&m_input.Position(), ppObject);
    return WithInterfaces::NonDelegatingQueryInterface(iid, ppObject);
}

STDMETHODIMP CCustomVoduRidurudFileWriter::CreateSequentialReader(IQVPCSequentialReader** ppReader)
{
    return CreateComObjectAs<CCustomVoduRidurudFileWriterSequentialReader>(ppReader, *this);
}

STDMETHODIMP CCustomVoduRidurudFileWriter::SetOutputStream(IStream* pStream)
{
    m_input.SetOutputStream(pStream);
    return S_OK;
}

STDMETHODIMP CCustomVoduRidurudFileWriter::PauseDataFlow()
{
    m_input.Gate().Pause();
    return S_OK;
}

STDMETHODIMP CCustomVoduRidurudFileWriter::ResumeDataFlow()
{
    m_input.Gate().Resume();
    return S_OK;
}

STDMETHODIMP CCustomVoduRidurudFileWriter::SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE*)
try
{
    const std::scoped_lock lock(FilterLock());
    m_fileName = fileName ? fileName : L"";

    CComPtr<IStream> pStream;
    if (!m_fileName.empty())
        QV_RETURN_IF_FAILED(OpenOutputStream(fileName, &pStream));
    return SetOutputStream(pStream);
}
QV_CATCH_RETURN()

STDMETHODIMP CCustomVoduRidurudFileWriter::GetCurFile(LPOLESTR* pFileName, AM_MEDIA_TYPE*)
{
    const std::scoped_lock lock(FilterLock());
    return CopyToTaskString(m_fileName, pFileName);
}

HRESULT CCustomVoduRidurudFileWriter::OpenOutputStream(LPCOLESTR uri, IStream** ppStream)
{
    CComPtr<IQVDSUriAccessFactory> pFactory;
    QV_RETURN_IF_FAILED(pFactory.CoCreateInstance(CLSID_QVDSUriAccessFactory));

    CComVariant accessor;
    QV_RETURN_IF_FAILED(pFactory->OpenUriAs(CComBSTR(uri), CComBSTR(QVDS_ACCESSOR_CREATESTREAM), &accessor));
    QV_RETURN_IF_FALSE((accessor.vt == VT_UNKNOWN || accessor.vt == VT_DISPATCH) && accessor.punkVal, E_FAIL);

    CComPtr<IQVDSCreateWritableStream> pCreator;
    QV_RETURN_IF_FAILED(accessor.punkVal->QueryInterface(IID_PPV_ARGS(&pCreator)));
    return pCreator->CreateStreamEx(QVDS_ACCESS_WRITE, QVDS_SHARE_READ, ppStream);
}
