// The setup holders of the string-based playback object. Each keeps what the host sets through one setup interface, and
// hands it to every handler at its EndSetup.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/MediaPlayback.h"
#include "Public/Setup.h"

#include <mutex>
#include <optional>

// Values is what the host has set so far, with  HRESULT ApplyTo(Setup&) const.
template <class Setup, class Values>
class CSetupHolder : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCSetupHolder, public Setup
{
public:
    using SetupInterface = Setup;

    BEGIN_COM_MAP(CSetupHolder)
        COM_INTERFACE_ENTRY(IQVPCSetupHolder)
        COM_INTERFACE_ENTRY(Setup)
    END_COM_MAP()

    STDMETHODIMP ApplyToHandler(IUnknown* pUnknown) override
    {
        const CComQIPtr<Setup> pSetup(pUnknown);
        return pSetup ? CopyValues().ApplyTo(*pSetup) : E_POINTER;
    }

protected:
    // What was held is released after the lock is left.
    template <class T>
    HRESULT Store(std::optional<T> Values::*member, T value)
    {
        std::optional<T> other = std::move(value);
        const std::scoped_lock lock(m_lock);
        other.swap(m_values.*member);
        return S_OK;
    }

private:
    Values CopyValues()
    {
        const std::scoped_lock lock(m_lock);
        return m_values;
    }

    std::mutex m_lock;
    Values m_values;
};

struct HeldVideoWindow
{
    struct Position
    {
        long x, y, lWidth, lHeight;
    };

    HRESULT ApplyTo(IQVPCSetupVideoWindow& setup) const;

    std::optional<HWND> window;
    std::optional<Position> position;
};

struct HeldEventQueue
{
    HRESULT ApplyTo(IQVPCSetupEventQueue& setup) const;

    std::optional<std::pair<CComPtr<IQVCFEventQueue>, CComPtr<IQVCFEventSender>>> queueAndSender;
};

struct HeldVisualizer
{
    HRESULT ApplyTo(IQVPCSetupVisualizer& setup) const;

    std::optional<CComPtr<IQVPCVisualizer>> visualizer;
};

class CQVPCSetupHolderVideoWindow : public CSetupHolder<IQVPCSetupVideoWindow, HeldVideoWindow>
{
public:
    STDMETHODIMP SetVideoWindow(HWND hwnd) override;
    STDMETHODIMP SetVideoPosition(long x, long y, long lWidth, long lHeight) override;
};

class CQVPCSetupHolderEventQueue : public CSetupHolder<IQVPCSetupEventQueue, HeldEventQueue>
{
public:
    STDMETHODIMP SetEventQueue(IQVCFEventQueue* pEventQueue, IQVCFEventSender* pSender) override;
};

class CQVPCSetupHolderVisualizer : public CSetupHolder<IQVPCSetupVisualizer, HeldVisualizer>
{
public:
    STDMETHODIMP SetVisualizer(IQVPCVisualizer* pVisualizer) override;
};
