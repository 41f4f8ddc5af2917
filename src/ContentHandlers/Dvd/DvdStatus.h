// What the DVD navigator has last reported. The event thread writes it, and any thread may read it.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "RuntimeLogger/LoggedMember.h"

#include <mutex>

inline constexpr wchar_t kDvdHandlerClassName[] = L"CQVPCDvdContentHandler";

struct DvdDomainConverter
{
    static std::wstring ToString(DVD_DOMAIN eDomain);
};

// Names the operations that the mask allows.
struct DvdUserOperationsConverter
{
    static std::wstring ToString(ULONG ulProhibited);
};

class CDvdStatus
{
public:
    // The log shows the values as members of this handler.
    explicit CDvdStatus(const void* pHandler);

    DVD_DOMAIN GetDomain() const;
    void SetDomain(DVD_DOMAIN eDomain);
    bool IsInMenuDomain() const;
    bool IsInMenuOrTitleDomain() const;

    // True when none of the VALID_UOP_FLAG bits is prohibited.
    bool Allows(ULONG ulOperations) const;
    void SetProhibitedOperations(ULONG ulProhibited);

    bool IsStill() const;
    void BeginStill(bool bWithoutButtons);
    // True when the still was one that the navigator's StillOff ends; any other ends through its buttons.
    bool EndStill();

    // Counted from 0; -1 for none.
    LONG GetDiscParentalLevel() const;
    void DemandParentalLevel(LONG lLevel);
    // True, once, when the navigator waits for the answer to a demand.
    bool TakeParentalLevelDemand();

    // True when this is a change.
    bool SetVideoEnabled(bool bEnabled);

private:
    template <class T, class Converter = QVRuntimeLogger::DefaultStringConverter>
    using Logged = QVRuntimeLogger::LoggedMember<T, Converter>;

    mutable std::mutex m_lock;
    Logged<bool> m_bStillState;
    Logged<bool> m_bStillOffAvailable;
    Logged<ULONG, DvdUserOperationsConverter> m_ValidUserOperations; // A set bit prohibits.
    Logged<DVD_DOMAIN, DvdDomainConverter> m_CurrentDvdDomain;
    Logged<LONG> m_lCurrentDiscParentalLevel;
    Logged<bool> m_bParentalLevelMismatchPending;
    Logged<bool> m_bVideoEnabled;
};
