// The host's handle on the closed-caption decoder: its services and the looks of its display. It keeps the decoder
// alive, not the handler.
#pragma once

#include "Outside/ClosedCaptionDecoder.h"
#include "Platform/Com/DirectShow.h"
#include "Public/ClosedCaptionControl.h"

#include <atomic>
#include <string>
#include <vector>

// Calls may come from several threads at once. That needs no lock because Initialize finishes
// before the pointer is handed out, and afterwards the current index is the one member that
// changes.
class CQVPCClosedCaptionControl : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCRTClosedCaptionControl
{
public:
    BEGIN_COM_MAP(CQVPCClosedCaptionControl)
        COM_INTERFACE_ENTRY(IQVPCRTClosedCaptionControl)
    END_COM_MAP()

    static HRESULT CreateClosedCaptionControl(IBaseFilter* pFilter, IQVPCRTClosedCaptionControl** ppControl);

    STDMETHODIMP GetServiceCount(long* plCount) override;
    STDMETHODIMP GetCurrentService(long* plIndex) override;
    // Indexes here and in the other service methods are positions in m_services, from 0 to the
    // count minus 1, not decoder ids.
    STDMETHODIMP SetCurrentService(long lIndex) override;
    STDMETHODIMP SetDisplayState(VARIANT_BOOL bDisplay) override;
    STDMETHODIMP GetDisplayState(VARIANT_BOOL* pbDisplay) override;
    STDMETHODIMP GetServiceId(long lIndex, long* plServiceId) override;
    STDMETHODIMP GetServiceName(long lIndex, BSTR* pbstrName) override;
    // The size must be exactly that of a LOGFONTW, 92 bytes, or the call fails with E_INVALIDARG.
    // For GetFont the buffer is input as well as output.
    STDMETHODIMP SetFont(long lSize, BYTE* pLogFont) override;
    STDMETHODIMP GetFont(long lSize, BYTE* pLogFont) override;
    STDMETHODIMP SetCaptionColor(long lColor, double dblOpacity) override;
    STDMETHODIMP GetCaptionColor(long* plColor, double* pdblOpacity) override;
    // The colour is ignored; the opacity runs from 0.0 to 1.0.
    STDMETHODIMP SetCaptionOpacity(long lColor, double dblOpacity) override;
    STDMETHODIMP GetCaptionOpacity(long* plColor, double* pdblOpacity) override;
    STDMETHODIMP SetAlwaysOnOptionA(VARIANT_BOOL bOn) override;
    STDMETHODIMP GetAlwaysOnOptionA(VARIANT_BOOL* pbOn) override;
    STDMETHODIMP SetAlwaysOnOptionB(VARIANT_BOOL bOn) override;
    STDMETHODIMP GetAlwaysOnOptionB(VARIANT_BOOL* pbOn) override;

private:
    struct Service
    {
        // The decoder's id for the service, which is what its SetCurrentService takes.
        long lId = 0;
        std::wstring name;
    };

    HRESULT Initialize(IBaseFilter* pFilter);
    bool IsServiceIndex(long lIndex) const;

    // No control is handed out without both interfaces, and neither they nor the list change afterwards.
    CComPtr<IKyClosedCaptionService> m_pService;
    CComPtr<IKyClosedCaptionDisplay> m_pDisplay;
    std::vector<Service> m_services;
    // Atomic because one thread may set the service while another reads it.
    std::atomic<long> m_lCurrentService = 0;
};
