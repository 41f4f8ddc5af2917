#include "DirectShowFilter/QVMultipleAudioSource/QVPCAudioSampleSequenceFactory.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequencePCM.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVMALiveMultipleAudioSequence.h"

STDMETHODIMP CQVPCAudioSampleSequenceFactory::CreatePCMAudioSequence(IStream* pPcmStream, LONG sampleRate,
                                                                     LONG channels, LONG bitsPerSample,
                                                                     QVMAPCMByteOrder byteOrder,
                                                                     IQVMAAudioSampleSequence** ppSequence)
{
    RETURN_IF_FAILED(ReturnValue(ppSequence, nullptr));
    if (!pPcmStream)
        return E_POINTER;
    return CQVMAAudioSequencePCM::Create(pPcmStream, {sampleRate, channels, bitsPerSample}, byteOrder, ppSequence);
}

STDMETHODIMP CQVPCAudioSampleSequenceFactory::CreateLiveMultipleAudioSequence(
    IQVMALiveMultipleAudioSequence** ppSequence)
{
    return CreateComObjectAs<CQVMALiveMultipleAudioSequence>(ppSequence);
}
