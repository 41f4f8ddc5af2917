// The player's parental level and country, and the answer to a disc that demands a higher level.
#pragma once

#include "ContentHandlers/Dvd/DvdHost.h"
#include "Public/DvdControl.h"

class CDvdParentalLevel : public IQVPCRTParentalLevel
{
public:
    STDMETHODIMP GetParentalLevelCount(LONG* plCount) override;
    STDMETHODIMP GetCurrentDiscParentalLevel(LONG* plLevel) override;
    STDMETHODIMP GetPlayerParentalLevel(LONG* plLevel) override;
    STDMETHODIMP SelectParentalLevel(LONG lLevel) override;
    STDMETHODIMP SelectParentalCountry(BSTR bstrCountry) override;
    STDMETHODIMP GetPlayerParentalCountry(BSTR* pbstrCountry) override;

protected:
    explicit CDvdParentalLevel(const DvdHost& host) : m_host(host) {}

private:
    const DvdHost m_host;
};
