#include "Filters/WatchedConnection.h"

#include "Filters/StreamReaderPin.h"
#include "RuntimeLogger/Log.h"

#include <future>

namespace
{
constexpr int kPatienceSeconds = 10;
}

HRESULT ReceiveWatchedConnection(IPin* pSplitterInput, IPin* pSource, const CMediaType& type)
{
    const CComPtr<CStreamReaderPin> pReader = CStreamReaderPin::FromPin(pSource);
    if (!pReader)
        return pSplitterInput->ReceiveConnection(pSource, &type);

    std::promise<HRESULT> promise;
    std::future<HRESULT> result = promise.get_future();
    std::thread connecting([pInput = CComPtr(pSplitterInput), pReader, type, promise = std::move(promise)]() mutable {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        promise.set_value(pInput->ReceiveConnection(pReader, &type));
        pInput.Release();
        CoUninitialize();
    });

    for (int idleSeconds = 0; result.wait_for(std::chrono::seconds(1)) == std::future_status::timeout;)
    {
        idleSeconds = pReader->TakeReadActivity() ? 0 : idleSeconds + 1;
        if (idleSeconds < kPatienceSeconds)
            continue;

        QV_LOG_ERROR(L"The splitter has stopped reading without an answer");
        pReader->CloseStream();
        connecting.detach(); // Its reference to the reader keeps this module loaded.
        return VFW_E_TIMEOUT;
    }
    connecting.join();
    return result.get();
}
