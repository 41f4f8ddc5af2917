// The host's control of teletext, as a base of the TV handler. It stores nothing: each call goes to the decoder.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Outside/TeletextDecoder.h"
#include "Public/TVControl.h"

class CTeletextControl : public IQVPCRTTeletextControl
{
public:
    STDMETHODIMP SetTeletextDisplayState(VARIANT_BOOL bDisplay) override;
    STDMETHODIMP GetTeletextDisplayState(VARIANT_BOOL* pbDisplay) override;
    STDMETHODIMP SetTeletextColor(long lColor, double dblAlpha) override;
    STDMETHODIMP GetTeletextColor(long* plColor, double* pdblAlpha) override;
    STDMETHODIMP SetTeletextBackgroundColor(long lColor, double dblAlpha) override;
    STDMETHODIMP GetTeletextBackgroundColor(long* plColor, double* pdblAlpha) override;
    STDMETHODIMP SetCurrentTeletextPage(long lPage, long lSubPage) override;
    STDMETHODIMP GetCurrentTeletextPage(long* plPage, long* plSubPage) override;

protected:
    explicit CTeletextControl(CFilterInterfaceCache& filters) : m_teletextFilters(filters) {}
    ~CTeletextControl() = default;

private:
    using Setter = decltype(&IKyTeletextDisplay::SetTextColor);
    using Getter = decltype(&IKyTeletextDisplay::GetTextColor);

    HRESULT FindDisplay(IKyTeletextDisplay** ppDisplay) { return m_teletextFilters.FindFilterInterface(ppDisplay); }
    // Both make both calls, and give the first failure.
    HRESULT SetColor(Setter setColor, long lColor, Setter setAlpha, double dblAlpha);
    HRESULT GetColor(Getter getColor, long* plColor, Getter getAlpha, double* pdblAlpha);

    CFilterInterfaceCache& m_teletextFilters;
};
