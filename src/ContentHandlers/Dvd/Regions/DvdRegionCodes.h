// The regions of the disc and of the drive, and the two ways to change the drive's.
#pragma once

#include "ContentHandlers/Dvd/DvdHost.h"
#include "Public/DvdControl.h"

class CDvdRegionCodes : public IQVPCRTRegionCode, public IQVPCRTRegionCodeFallback
{
public:
    // IQVPCRTRegionCode
    STDMETHODIMP GetRegionCodesCount(LONG* plCount) override;
    STDMETHODIMP GetRegionCode(LONG lIndex, LONG* plRegionCode) override;
    STDMETHODIMP GetDiscRegionCodesCount(LONG* plCount) override;
    STDMETHODIMP GetDiscRegionCode(LONG lIndex, LONG* plRegionCode) override;
    STDMETHODIMP GetDriveRegionCodesCount(LONG* plCount) override;
    STDMETHODIMP GetDriveRegionCode(LONG lIndex, LONG* plRegionCode) override;
    STDMETHODIMP GetRegionCodeID(LONG lRegionCode, BSTR* pbstrRegionCodeID) override;
    STDMETHODIMP IsRegionCodeCompatible(VARIANT_BOOL* pbIsCompatible) override;
    STDMETHODIMP ChangeDriveRegionCode(LONG lOldRegionCode, LONG lNewRegionCode) override;
    STDMETHODIMP GetDriveRegionCounter(LONG* plCounter) override;

    // IQVPCRTRegionCodeFallback
    STDMETHODIMP ChangeDriveRegionCodeFallback() override;

protected:
    explicit CDvdRegionCodes(const DvdHost& host) : m_host(host) {}

private:
    HRESULT GetDiscRegionBitmask(ULONG* pulRegionCodeBitmask) const;
    HRESULT GetDriveRegionBitmaskAndCounter(ULONG* pulRegionCodeBitmask, ULONG* pulRegionChangeCounter) const;
    bool IsDriveUsable() const;
    HRESULT GetDvdDirectory(std::wstring& directory) const;

    const DvdHost m_host;
};
