#include "Filters/WatchedConnection.h"

#include "Filters/StreamReaderPin.h"
#include "Platform/Com/UniqueHandle.h"
#include "RuntimeLogger/Log.h"

#include <future>

namespace
{
// What the connecting thread owns. A splitter that was given up on may answer after every other reference to this
// module is gone, so the thread keeps the module loaded itself: for COM, so that DllCanUnloadNow waits for it, and for
// the loader, so that the code which it runs to its end is still there.
struct Connecting
{
    CComPtr<IPin> pInput;
    CComPtr<CStreamReaderPin> pReader;
    CMediaType type;
    std::promise<HRESULT> promise;
    CModuleLock moduleLock;
};

DWORD WINAPI Connect(void* pParameter)
{
    {
        const std::unique_ptr<Connecting> pConnecting(static_cast<Connecting*>(pParameter));
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        pConnecting->promise.set_value(
            pConnecting->pInput->ReceiveConnection(pConnecting->pReader, &pConnecting->type));
        pConnecting->pInput.Release();
        CoUninitialize();
    }
    FreeLibraryAndExitThread(GetModule().GetInstance(), 0);
}

// The thread holds a reference to the module, which it lets go of as it ends.
HRESULT StartConnecting(std::unique_ptr<Connecting> pConnecting, UniqueHandle* pThread)
{
    HMODULE hModule = nullptr;
    QV_RETURN_IF_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                          reinterpret_cast<LPCWSTR>(&Connect), &hModule),
                       HRESULT_FROM_WIN32(GetLastError()));
    pThread->reset(CreateThread(nullptr, 0, Connect, pConnecting.get(), 0, nullptr));
    if (!*pThread)
    {
        const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        FreeLibrary(hModule);
        QV_RETURN_IF_FAILED(hr);
    }
    pConnecting.release(); // The thread's now.
    return S_OK;
}
} // namespace

HRESULT ReceiveWatchedConnection(IPin* pSplitterInput, IPin* pSource, const CMediaType& type,
                                 std::chrono::seconds patience)
try
{
    const CComPtr<CStreamReaderPin> pReader = CStreamReaderPin::FromPin(pSource);
    if (!pReader)
        return pSplitterInput->ReceiveConnection(pSource, &type);
    // A splitter that was given up on may still hold the file: no other gets the stream after it.
    QV_RETURN_IF_FALSE(!pReader->IsClosed(), VFW_E_WRONG_STATE);

    auto pConnecting = std::make_unique<Connecting>(Connecting{.pInput = pSplitterInput, .pReader = pReader, .type = type});
    std::future<HRESULT> result = pConnecting->promise.get_future();
    UniqueHandle connecting;
    QV_RETURN_IF_FAILED(StartConnecting(std::move(pConnecting), &connecting));

    std::uint64_t seen = 0;
    for (int idleSeconds = 0; result.wait_for(std::chrono::seconds(1)) == std::future_status::timeout;)
    {
        idleSeconds = pReader->HasReadSince(seen) ? 0 : idleSeconds + 1;
        if (idleSeconds < patience.count())
            continue;

        QV_LOG_ERROR(L"The splitter has stopped reading without an answer");
        pReader->CloseStream();
        return VFW_E_TIMEOUT; // The thread is left to end by itself.
    }
    WaitForSingleObject(connecting.get(), INFINITE);
    return result.get();
}
QV_CATCH_RETURN()
