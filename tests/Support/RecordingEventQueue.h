// A host's event queue that keeps every signal it is given.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/Events.h"
#include "Public/Ids/Signals.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Support
{
struct RecordedSignal
{
    std::wstring name;
    CComVariant value1;
    CComVariant value2;
    CComPtr<IUnknown> pSender;
    DWORD threadId; // The thread that PushEvent ran on.
};

class RecordingEventQueue : public CComObjectRootEx<CComMultiThreadModel>, public IQVCFEventQueue
{
public:
    BEGIN_COM_MAP(RecordingEventQueue)
        COM_INTERFACE_ENTRY(IQVCFEventQueue)
    END_COM_MAP()

    // Runs inside PushEvent, after the signal was recorded: for a host that calls back.
    void OnPush(std::function<void(const RecordedSignal&)> hook);

    std::vector<RecordedSignal> Signals() const;
    std::vector<std::wstring> Names() const;
    size_t Count(const std::wstring& name) const;
    // False on time-out.
    [[nodiscard]] bool WaitFor(const std::wstring& name, size_t count = 1) const;
    void Clear();

    STDMETHODIMP PopEvent(DWORD, IQVCFEvent**) override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP PushEvent(IQVCFEvent* pEvent) override;

private:
    mutable std::mutex m_lock;
    std::vector<RecordedSignal> m_signals;
    std::function<void(const RecordedSignal&)> m_hook;
};
} // namespace Support
