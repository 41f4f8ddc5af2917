// The output pin of the transport-stream source. Its thread reads the channel stream, and turns the notices that come
// with the data into graph events, requests to the server and speed changes of the demultiplexer.
#pragma once

#include "Platform/Com/ComGITPtr.h"
#include "Platform/Filters/Source.h"
#include "Public/Demultiplexer.h"
#include "RuntimeLogger/LoggedMember.h"
#include "TransportStream/Source/ChannelOptions.h"

class CKyTSSourcePin : public CSourceStream
{
public:
    explicit CKyTSSourcePin(CSource& filter) : CSourceStream(filter, L"Output") {}

    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;

    // The former stream goes even when the new one cannot be taken.
    HRESULT SetChannelStream(IUnknown* pChannelStream);

    // E_FAIL while there is no channel stream.
    template <class Option>
    HRESULT GetOption(Option** ppOption)
    {
        CComPtr<IQVTVChannelStream> pChannelStream;
        RETURN_IF_FAILED(GetChannelStream(&pChannelStream));
        return GetChannelOption(pChannelStream, ppOption);
    }

    // Fetches the option that has the method and calls it, under the pin lock.
    template <class Option, class... Parameters>
    HRESULT CallOption(HRESULT (STDMETHODCALLTYPE Option::*method)(Parameters...),
                       std::type_identity_t<Parameters>... arguments)
    {
        const std::scoped_lock lock(m_pinLock);
        CComPtr<Option> pOption;
        RETURN_IF_FAILED(GetOption(&pOption));
        return (pOption.Get()->*method)(arguments...);
    }

    double Speed() const;
    void SetSpeed(double dblSpeed);
    void AnnounceSpeed();

    // E_POINTER unless the pin is connected to one.
    HRESULT FindDemultiplexer(IKyDemultiplexer** ppDemultiplexer) const;
    HRESULT PutDemultiplexerSpeed(double dblSpeed) const;

protected:
    HRESULT GetMediaType(CMediaType* pType) override;
    HRESULT FillBuffer(IMediaSample* pSample) override;

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    template <class T>
    QVRuntimeLogger::LoggedMember<T> Logged(T value, const wchar_t* pszName) const
    {
        return {value, pszName, QVRuntimeLogger::Severity::Trace, kLogCategory, this, L"CKyTSSourcePin"};
    }

    HRESULT GetChannelStream(IQVTVChannelStream** ppChannelStream);
    CComPtr<IQVTVChannelStream> TakeUpChannelStream();
    HRESULT Idle(DWORD dwTimeoutMs) const;
    HRESULT Read(IQVTVChannelStream& channelStream, IMediaSample* pSample);
    HRESULT OnNotice(QVTVReadKind eKind);
    void AnnounceStreamChange();
    HRESULT SynchronizeDemultiplexerSpeed();
    HRESULT RequestNextAccessUnit();

    // Guards the next two members and serialises calls of the options. Never held while reading or stopping.
    std::recursive_mutex m_pinLock;
    CComGITPtr<IQVTVChannelStream> m_channelStream;
    QVRuntimeLogger::LoggedMember<bool> m_bChannelStreamChanged = Logged(false, L"m_bChannelStreamChanged");

    mutable std::mutex m_speedLock; // Lets any thread read the speed while the server is being called.
    QVRuntimeLogger::LoggedMember<double> m_dblTrickPlaySpeed = Logged(1.0, L"m_dblTrickPlaySpeed");

    // These belong to the streaming thread while there is one.
    QVRuntimeLogger::LoggedMember<bool> m_bTrickPlay = Logged(false, L"m_bTrickPlay");
    QVRuntimeLogger::LoggedMember<bool> m_bInAccessUnit = Logged(false, L"m_bInAccessUnit");
    QVRuntimeLogger::LoggedMember<bool> m_bBlockData = Logged(false, L"m_bBlockData");

    QVRuntimeLogger::LoggedMember<int> m_lifetime = Logged(0, L"");
};
