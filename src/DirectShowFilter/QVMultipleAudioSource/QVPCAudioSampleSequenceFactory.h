// The creatable class through which a host gets a sequence over a PCM stream, or an empty live sequence.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/AudioSequence.h"

class CQVPCAudioSampleSequenceFactory : public CComObjectRootEx<CComMultiThreadModel>,
                                        public IQVPCAudioSampleSequenceFactory
{
public:
    BEGIN_COM_MAP(CQVPCAudioSampleSequenceFactory)
        COM_INTERFACE_ENTRY(IQVPCAudioSampleSequenceFactory)
    END_COM_MAP()

    STDMETHODIMP CreatePCMAudioSequence(IStream* pPcmStream, LONG sampleRate, LONG channels, LONG bitsPerSample,
                                        QVMAPCMByteOrder byteOrder, IQVMAAudioSampleSequence** ppSequence) override;
    STDMETHODIMP CreateLiveMultipleAudioSequence(IQVMALiveMultipleAudioSequence** ppSequence) override;
};
