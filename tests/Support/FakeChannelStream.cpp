/*
 * Serves reads from a queue of chunks that tests fill through Post. When the queue stays empty for
 * a moment, the read itself posts what comes next: a piece of the looping stream, an access unit
 * in trick play, or word that there is nothing. Commands of the options are logged and can be
 * refused by name. One recursive lock guards the queue, the log and the playing state, since
 * methods that hold it call others that take it again.
 */
#include "Support/FakeChannelStream.h"

#include "Platform/Filters/Unknown.h"
#include "Support/Media.h"
#include "Support/ScopedClass.h"
#include "Support/Wait.h"

#include <cstring>

namespace Support
{
namespace
{
// Sixteen packets of a transport stream, 3008 bytes, so a stream of whole packets is never cut
// within one.
constexpr size_t kPieceSize = 16 * 188;
// How long a read waits for a posted chunk before the stream goes on. It also sets the pace: 3008
// bytes each 10 ms are at most some 300 kB a second.
constexpr std::chrono::milliseconds kPause{10};
// Beyond this the oldest commands are dropped, so that the log of a long run stays bounded.
constexpr size_t kCommandsKept = 10'000;

class NamedEvent : public CComObjectRootEx<CComMultiThreadModel>, public IQVCFNamedEvent
{
public:
    BEGIN_COM_MAP(NamedEvent)
        COM_INTERFACE_ENTRY(IQVCFNamedEvent)
        COM_INTERFACE_ENTRY(IQVCFEvent)
    END_COM_MAP()

    explicit NamedEvent(const std::wstring& name) : m_name(name) {}

    STDMETHODIMP GetSender(IUnknown** ppSender) override { return ReturnValue(ppSender, nullptr); }
    STDMETHODIMP GetName(BSTR* pbstrName) override { return m_name.CopyTo(pbstrName); }

private:
    const CComBSTR m_name;
};
} // namespace

// Its lifetime is that of the subscription: releasing it makes the stream let go of the queue. It
// keeps the stream alive, but the stream holds no reference to it, so the two form no cycle.
class FakeChannelStream::Subscription : public CUnknown
{
public:
    explicit Subscription(FakeChannelStream* pStream) : m_pStream(pStream) {}
    ~Subscription() override
    {
        // The lock ends with this body, before the member that may hold the last reference to the
        // stream, and so to the mutex, is destroyed.
        const std::scoped_lock lock(m_pStream->m_lock);
        m_pStream->m_pQueue.Release();
    }

private:
    const CComPtr<FakeChannelStream> m_pStream;
};

CComPtr<FakeChannelStream> FakeChannelStream::FromMedia(const std::wstring& name)
{
    return Make<FakeChannelStream>(ReadFileBytes(MediaFile(name)));
}

void FakeChannelStream::SetPids(Pids pids)
{
    const std::scoped_lock lock(m_lock);
    m_pids = std::move(pids);
}

void FakeChannelStream::Post(const std::vector<Chunk>& chunks)
{
    const std::scoped_lock lock(m_lock);
    m_chunks.insert(m_chunks.end(), chunks.begin(), chunks.end());
    m_posted.notify_all();
}

void FakeChannelStream::Refuse(std::string name)
{
    const std::scoped_lock lock(m_lock);
    m_refused.insert(std::move(name));
}

// Also false when the queue does not take the event.
bool FakeChannelStream::Raise(const std::wstring& name)
{
    const std::scoped_lock lock(m_lock);
    return m_pQueue && SUCCEEDED(m_pQueue->PushEvent(Make<NamedEvent>(name)));
}

std::vector<std::string> FakeChannelStream::Commands() const
{
    const std::scoped_lock lock(m_lock);
    return {m_commands.begin(), m_commands.end()};
}

// Compares the whole text with its argument. A command logged before this call counts too.
bool FakeChannelStream::WaitForCommand(const std::string& command) const
{
    return WaitUntil([&] { return std::ranges::count(Commands(), command) > 0; });
}

HRESULT FakeChannelStream::Record(const std::string& method, long argument)
{
    const std::scoped_lock lock(m_lock);
    if (m_commands.size() == kCommandsKept)
        m_commands.pop_front();
    // Logged even if refused, so that a test sees the attempt. A bool becomes a number:
    // EnableTrickPlay(1).
    m_commands.push_back(method + '(' + std::to_string(argument) + ')');
    return m_refused.contains(method) ? E_ACCESSDENIED : S_OK;
}

STDMETHODIMP FakeChannelStream::SubscribeForEvents(IQVCFEventQueue* pQueue, IUnknown*, IUnknown** ppSubscription)
{
    const std::scoped_lock lock(m_lock);
    if (m_refused.contains("SubscribeForEvents"))
        return E_ACCESSDENIED;
    m_pQueue = pQueue;
    return CreateUnknown<Subscription>(ppSubscription, this);
}

STDMETHODIMP FakeChannelStream::GetOptions(IQVTVOptions** ppOptions)
{
    return GetUnknown()->QueryInterface(IID_PPV_ARGS(ppOptions));
}

STDMETHODIMP FakeChannelStream::GetOptionById(BSTR bstrId, VARIANT* pvOption)
{
    const std::scoped_lock lock(m_lock);
    for (const std::string name : {"TimeShift", "TrickPlay", "GetCurrentPids"})
    {
        // TimeShift, for example, is asked for as "QVTVServer.Option.TimeShift". Each option is
        // this same object, under another interface.
        if (BstrView(bstrId) == L"QVTVServer.Option." + std::wstring(name.begin(), name.end()))
            return m_refused.contains(name) ? E_ACCESSDENIED : CComVariant(GetUnknown()).Detach(pvOption);
    }
    return E_INVALIDARG;
}

// The caller holds the lock. The last piece may be shorter, and then the stream starts over: 5000
// bytes give pieces of 3008 and 1992, then 3008 again.
Bytes FakeChannelStream::NextPiece()
{
    const size_t size = std::min(kPieceSize, m_stream.size() - m_position);
    const auto start = m_stream.begin() + m_position;
    m_position = m_position + size == m_stream.size() ? 0 : m_position + size;
    return {start, start + size};
}

STDMETHODIMP FakeChannelStream::ReadData(QVTVReadKind* peKind, long* plValue, BYTE* pBuffer, long lSize,
                                         long* plWritten, DWORD)
{
    std::unique_lock lock(m_lock);
    // The wait gives up the lock so that other threads can post. This works only while the thread
    // holds the recursive lock just once, as a wait releases a single level.
    if (!m_posted.wait_for(lock, kPause, [this] { return !m_chunks.empty(); }))
    {
        if (!m_trickPlay && !m_stream.empty())
            Post({{QVTVRead_Data, NextPiece()}});
        else if (m_trickPlay && std::exchange(m_accessUnitDue, false))
            Post({{QVTVRead_AccessUnitBegins}, {QVTVRead_Data, NextPiece()}, {QVTVRead_AccessUnitEnds}});
        else
            Post({{QVTVRead_Nothing}});
    }

    // There is a chunk by now, as each branch above posts at least one.
    const Chunk chunk = std::move(m_chunks.front());
    m_chunks.pop_front();
    *peKind = chunk.kind;
    *plValue = chunk.value;
    *plWritten = std::min<long>(lSize, chunk.data.size());
    std::memcpy(pBuffer, chunk.data.data(), *plWritten);
    return chunk.result;
}

STDMETHODIMP FakeChannelStream::GetDataSizes(long* plFirst, long* plSecond)
{
    *plFirst = 0;
    return ReturnValue(plSecond, dataSize.load());
}

STDMETHODIMP FakeChannelStream::GetMaximumTimeDistance(long* plDistance)
{
    const std::scoped_lock lock(m_lock);
    if (m_refused.contains("GetMaximumTimeDistance"))
        return E_ACCESSDENIED;
    return ReturnValue(plDistance, kBufferMs);
}

STDMETHODIMP FakeChannelStream::GetCurrentTimeDistance(long* plDistance)
{
    const std::scoped_lock lock(m_lock);
    return ReturnValue(plDistance, m_distance);
}

STDMETHODIMP FakeChannelStream::SeekToTimeDistance(long lDistance)
{
    const std::scoped_lock lock(m_lock);
    // Comes first, so that a refused seek changes nothing. After any other the stream restarts at
    // its beginning, whatever the distance, behind the chunks still queued.
    RETURN_IF_FAILED(Record("SeekToTimeDistance", lDistance));
    m_distance = lDistance;
    m_position = 0;
    return S_OK;
}

STDMETHODIMP FakeChannelStream::HasTimeShiftBuffer(VARIANT_BOOL* pbHasBuffer, long* plExtentMs)
{
    *pbHasBuffer = ToVariantBool(hasTimeShiftBuffer);
    return ReturnValue(plExtentMs, kExtentMs);
}

STDMETHODIMP FakeChannelStream::EnableTrickPlay(VARIANT_BOOL bEnable)
{
    const std::scoped_lock lock(m_lock);
    const bool enable = bEnable != VARIANT_FALSE;
    RETURN_IF_FAILED(Record("EnableTrickPlay", enable));
    // Only a real change posts a marker; enabling twice is logged twice but read once.
    if (std::exchange(m_trickPlay, enable) != enable)
        Post({{enable ? QVTVRead_TrickPlayBegins : QVTVRead_TrickPlayEnds}});
    return S_OK;
}

STDMETHODIMP FakeChannelStream::ContinueTrickPlay()
{
    const std::scoped_lock lock(m_lock);
    m_accessUnitDue = true;
    // Not logged, so Commands never shows this call.
    return m_refused.contains("ContinueTrickPlay") ? E_ACCESSDENIED : S_OK;
}

STDMETHODIMP FakeChannelStream::GetCurrentPids(IQVTVPidList** ppPidList)
{
    return GetUnknown()->QueryInterface(IID_PPV_ARGS(ppPidList));
}

STDMETHODIMP FakeChannelStream::GetCount(long* plCount)
{
    const std::scoped_lock lock(m_lock);
    return ReturnValue(plCount, m_pids.size());
}

STDMETHODIMP FakeChannelStream::GetPid(long lIndex, long* plPid, long* plType, QVTVStreamType* peStreamType)
{
    const std::scoped_lock lock(m_lock);
    if (lIndex >= std::ssize(m_pids))
        return E_INVALIDARG;
    std::tie(*plPid, *peStreamType) = m_pids[lIndex];
    return ReturnValue(plType, 0);
}
} // namespace Support
