// Turns the Audio CD navigator's reports into the host's track signals. A report does not say why the track changed,
// so a change that the host asks for is noted here and matched with the next report.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/Event.h"
#include "RuntimeLogger/LoggedMember.h"

#include <mutex>

class CQVPCContentHandlerBase;

class CTrackChanges
{
public:
    // The log shows the state as members of the handler.
    CTrackChanges(CQVPCContentHandlerBase& handler, const wchar_t* pszHandlerClass);

    // On a host thread, around the request to the navigator. The first waits, at most 2.5 s, until an earlier change
    // has been reported.
    void OnPreTrackChanged();
    void OnPostTrackChanged(HRESULT hrRequest);
    bool IsManualChangePending() const;

    // On the event thread.
    void OnTrackStart(long lTrack);
    void OnDiscEnd();

private:
    void WaitForReport() const;

    // These need m_csTrackChange.
    void FireTrackEndSignals();
    void EndManualChange();
    void FireTrackSignal(const wchar_t* pszName);

    CQVPCContentHandlerBase& m_handler;
    mutable std::mutex m_csTrackChange; // Guards the two values; not held while waiting.
    QVRuntimeLogger::LoggedMember<long> m_lCurrentTrack;
    QVRuntimeLogger::LoggedMember<bool> m_bManualTrackChangePending;
    const CEvent m_hManualTrackChangeEvent{CEvent::ManualReset};
};
