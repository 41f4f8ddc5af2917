// The base of filters in which a stream ends. It holds a sample while paused, and renders each one when the clock
// reaches its time, or at once when there is no clock.
#pragma once

#include "Platform/Filters/PosPassThru.h"
#include "Platform/Filters/RenderedInputPin.h"

#include <condition_variable>

class CBaseRenderer;

class CRendererInputPin : public CRenderedInputPin
{
public:
    explicit CRendererInputPin(CBaseRenderer& renderer, std::wstring name = L"In");

    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    HRESULT CheckMediaType(const CMediaType* pType) override;

private:
    CBaseRenderer& m_renderer;
};

class CBaseRenderer : public WithInterfaces<CBaseFilter, IAMFilterMiscFlags>
{
public:
    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* pState) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    CRendererInputPin& Input() const { return *m_pInput; }

protected:
    using WithInterfaces::WithInterfaces;

    // The constructor of a concrete renderer calls this once, with the arguments of the pin's constructor.
    template <class InputPin = CRendererInputPin, class... Arguments>
    void CreatePin(Arguments&&... arguments)
    {
        m_pInput = &AddPin<InputPin>(std::forward<Arguments>(arguments)...);
        m_position.emplace(*this, *m_pInput);
    }

    // S_OK accepts; anything else refuses.
    virtual HRESULT CheckMediaType(const CMediaType* pType) = 0;

    // Called on the streaming thread while running. Stop waits for it to return.
    virtual HRESULT DoRenderSample(IMediaSample* pSample) = 0;

private:
    friend class CRendererInputPin;

    HRESULT Render(IMediaSample* pSample);
    HRESULT WaitForRenderTime(IMediaSample* pSample);
    void SetCued(bool cued);
    void Wake();

    CRendererInputPin* m_pInput = nullptr;
    std::optional<CRendererPosPassThru> m_position;
    std::mutex m_receiveLock; // Held by the streaming thread during Receive.

    std::mutex m_waitLock;
    std::condition_variable m_changed; // The state, the flushing flag or m_cued has changed.
    bool m_cued = false;               // A sample or the end has arrived, so that a pause is complete.
};
