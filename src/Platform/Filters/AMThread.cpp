#include "Platform/Filters/AMThread.h"

HRESULT CAMThread::Create()
try
{
    const std::scoped_lock lock(m_accessLock);
    if (m_exists)
        return E_UNEXPECTED;

    m_thread = std::thread([this] {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ThreadProc();
        if (SUCCEEDED(hr))
            CoUninitialize();
    });
    m_exists = true;
    return S_OK;
}
QV_CATCH_RETURN()

void CAMThread::Close()
{
    const std::scoped_lock lock(m_accessLock);
    if (m_exists.exchange(false))
        m_thread.join();
}

HRESULT CAMThread::CallWorker(DWORD request)
{
    const std::scoped_lock lock(m_accessLock);
    if (!m_exists)
        return E_FAIL;

    m_request = request;
    m_bRequestPending = true;
    m_requested.Set();
    m_replied.Wait();
    return m_reply;
}

DWORD CAMThread::GetRequest()
{
    m_requested.Wait();
    return m_request;
}

bool CAMThread::CheckRequest() const
{
    return m_bRequestPending;
}

void CAMThread::Reply(HRESULT result)
{
    m_reply = result;
    m_bRequestPending = false;
    m_requested.Reset();
    m_replied.Set();
}
