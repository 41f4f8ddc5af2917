// A channel of the TV server, with all its options. It serves a transport stream in an endless loop, faster than real
// time. Any thread of any apartment may call it.
#pragma once

#include "Outside/TVServer.h"
#include "Platform/Com/FreeThreadedObject.h"
#include "Support/TransportStreamBuilder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>

namespace Support
{
class FakeChannelStream : public CFreeThreadedObject,
                          public IQVTVChannelStream,
                          public IQVTVOptions,
                          public IQVTVTimeShiftOption,
                          public IQVTVTrickPlayOption,
                          public IQVTVGetPidsOption,
                          public IQVTVPidList
{
public:
    BEGIN_COM_MAP(FakeChannelStream)
        COM_INTERFACE_ENTRY(IQVTVChannelStream)
        COM_INTERFACE_ENTRY(IQVTVOptions)
        COM_INTERFACE_ENTRY(IQVTVTimeShiftOption)
        COM_INTERFACE_ENTRY(IQVTVTrickPlayOption)
        COM_INTERFACE_ENTRY(IQVTVGetPidsOption)
        COM_INTERFACE_ENTRY(IQVTVPidList)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    using Pids = std::vector<std::pair<long, QVTVStreamType>>;

    // The answer to one read.
    struct Chunk
    {
        QVTVReadKind kind;
        Bytes data = {};
        long value = 0;
        HRESULT result = S_OK;
    };

    static constexpr long kBufferMs = 600'000;
    static constexpr long kExtentMs = 900'000;

    // Without a stream it serves only what is posted. The PIDs are at first those of the test media.
    explicit FakeChannelStream(Bytes stream = {}) : m_stream(std::move(stream)) {}
    // A file such as "channel-mpeg2.ts".
    static CComPtr<FakeChannelStream> FromMedia(const std::wstring& name);

    std::atomic<bool> hasTimeShiftBuffer = true;
    std::atomic<long> dataSize = 0; // What GetDataSizes answers.

    void SetPids(Pids pids);
    // These are read before the stream goes on.
    void Post(const std::vector<Chunk>& chunks);
    // The method, or the request for the option with that identifier's last word, answers E_ACCESSDENIED.
    void Refuse(std::string name);
    // Pushes an event to the subscriber; false when there is none.
    bool Raise(const std::wstring& name);

    // The latest commands, as "SeekToTimeDistance(500)".
    std::vector<std::string> Commands() const;
    [[nodiscard]] bool WaitForCommand(const std::string& command) const;

    // IQVTVChannelStream, IQVTVOptions
    STDMETHODIMP SubscribeForEvents(IQVCFEventQueue* pQueue, IUnknown*, IUnknown** ppSubscription) override;
    STDMETHODIMP GetOptions(IQVTVOptions** ppOptions) override;
    STDMETHODIMP ReadData(QVTVReadKind* peKind, long* plValue, BYTE* pBuffer, long lSize, long* plWritten,
                          DWORD dwTimeoutMs) override;
    STDMETHODIMP GetDataSizes(long* plFirst, long* plSecond) override;
    STDMETHODIMP GetOptionById(BSTR bstrId, VARIANT* pvOption) override;

    // IQVTVTimeShiftOption
    STDMETHODIMP GetMaximumTimeDistance(long* plDistance) override;
    STDMETHODIMP GetCurrentTimeDistance(long* plDistance) override;
    STDMETHODIMP SeekToTimeDistance(long lDistance) override;
    STDMETHODIMP HasTimeShiftBuffer(VARIANT_BOOL* pbHasBuffer, long* plExtentMs) override;
    STDMETHODIMP SetTimeShiftValue(long lValue) override { return Record("SetTimeShiftValue", lValue); }

    // IQVTVTrickPlayOption. An access unit is just the next piece of the stream.
    STDMETHODIMP EnableTrickPlay(VARIANT_BOOL bEnable) override;
    STDMETHODIMP SkipAccessUnits(long lCount, LONGLONG*) override { return Record("SkipAccessUnits", lCount); }
    STDMETHODIMP ContinueTrickPlay() override;

    // IQVTVGetPidsOption, IQVTVPidList
    STDMETHODIMP GetCurrentPids(IQVTVPidList** ppPidList) override;
    STDMETHODIMP GetCount(long* plCount) override;
    STDMETHODIMP GetPid(long lIndex, long* plPid, long* plType, QVTVStreamType* peStreamType) override;

    STDMETHODIMP Reserved1() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }

private:
    class Subscription;

    HRESULT Record(const std::string& method, long argument);
    Bytes NextPiece();

    const Bytes m_stream;
    mutable std::recursive_mutex m_lock;
    std::condition_variable_any m_posted;
    size_t m_position = 0;
    long m_distance = 0;
    bool m_trickPlay = false;
    bool m_accessUnitDue = false;
    Pids m_pids = {{0x100, QVTVStreamType_Video}, {0x101, QVTVStreamType_Audio}};
    std::deque<Chunk> m_chunks;
    std::deque<std::string> m_commands;
    std::set<std::string> m_refused;
    CComPtr<IQVCFEventQueue> m_pQueue;
};
} // namespace Support
