#include "Filters/WatchedConnection.h"

#include "Filters/StreamReaderPin.h"
#include "RuntimeLogger/Log.h"

#include <future>

HRESULT ReceiveWatchedConnection(IPin* pSplitterInput, IPin* pSource, const CMediaType& type,
                                 std::chrono::seconds patience)
{
    const CComPtr<CStreamReaderPin> pReader = CStreamReaderPin::FromPin(pSource);
    if (!pReader)
        return pSplitterInput->ReceiveConnection(pSource, &type);
    // A splitter that was given up on may still hold the file: no other gets the stream after it.
    QV_RETURN_IF_FALSE(!pReader->IsClosed(), VFW_E_WRONG_STATE);

    std::promise<HRESULT> promise;
    std::future<HRESULT> result = promise.get_future();
    std::thread connecting([pInput = CComPtr(pSplitterInput), pReader, type, promise = std::move(promise)]() mutable {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        promise.set_value(pInput->ReceiveConnection(pReader, &type));
        pInput.Release();
        CoUninitialize();
    });

    std::uint64_t seen = 0;
    for (int idleSeconds = 0; result.wait_for(std::chrono::seconds(1)) == std::future_status::timeout;)
    {
        idleSeconds = pReader->HasReadSince(seen) ? 0 : idleSeconds + 1;
        if (idleSeconds < patience.count())
            continue;

        QV_LOG_ERROR(L"The splitter has stopped reading without an answer");
        pReader->CloseStream();
        connecting.detach(); // Its reference to the reader keeps this module loaded.
        return VFW_E_TIMEOUT;
    }
    connecting.join();
    return result.get();
}
