// A sink for the bytes of a multiplexer or packager. They go to an output stream when one is set, and otherwise into a
// queue from which the host reads them.
#pragma once

#include "DirectShowFilter/KyCustomFileWriter/CustomVoduRidurudFileWriterInput.h"
#include "Public/CustomFileWriter.h"
#include "RuntimeLogger/LoggedMember.h"

class CCustomVoduRidurudFileWriter
    : public WithInterfaces<CBaseFilter, IAMFilterMiscFlags, ICustomVoduRidurudFileWriterSink, IDataFlowControl,
                            IFileSinkFilter2>
{
public:
    static HRESULT CreateCustomFileWriter(IBaseFilter** ppFilter, unsigned int fifoCapacity);

    explicit CCustomVoduRidurudFileWriter(unsigned int fifoCapacity);

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;

    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // ICustomVoduRidurudFileWriterSink
    STDMETHODIMP CreateSequentialReader(IQVPCSequentialReader** ppReader) override;
    STDMETHODIMP SetOutputStream(IStream* pStream) override;

    // IDataFlowControl
    STDMETHODIMP PauseDataFlow() override;
    STDMETHODIMP ResumeDataFlow() override;

    // IFileSinkFilter2. The name is a URI, which the data service opens.
    STDMETHODIMP SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE* pType) override;
    STDMETHODIMP GetCurFile(LPOLESTR* pFileName, AM_MEDIA_TYPE* pType) override;
    STDMETHODIMP SetMode(DWORD) override { return S_OK; }
    STDMETHODIMP GetMode(DWORD* pFlags) override { return ReturnValue(pFlags, 0u); }

    CCustomVoduRidurudFileWriterInput& Input() const { return m_input; }

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    static HRESULT OpenOutputStream(LPCOLESTR uri, IStream** ppStream);

    CCustomVoduRidurudFileWriterInput& m_input;
    std::wstring m_fileName; // Guarded by the filter lock.
    QVRuntimeLogger::LoggedMember<int> m_lifetime{
        0, L"", QVRuntimeLogger::Severity::Info, kLogCategory, this, L"CCustomVoduRidurudFileWriter"};
};
