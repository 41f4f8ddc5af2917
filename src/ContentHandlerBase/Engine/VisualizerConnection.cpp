/*
 * Registers the handler itself as the grabber's callback, at the buffer size that the visualizer
 * reports; a failure in an earlier step leaves nothing registered.
 */
#include "ContentHandlerBase/Engine/VisualizerConnection.h"

#include "ContentHandlerBase/Selection/Results.h"

HRESULT ConnectVisualizer(CQVPCContentHandlerDirectShowBase& handler)
{
    CComPtr<IQVPCVisualizer> pVisualizer;
    QV_PASS_FAILURE(handler.GetVisualizer(&pVisualizer));
    CComPtr<IZoltAudioSampleGrabber> pGrabber;
    QV_PASS_FAILURE(handler.FindFilterInterface(&pGrabber));

    long lFramesPerBuffer = 0;
    QV_PASS_FAILURE(pVisualizer->GetFramesPerBuffer(&lFramesPerBuffer));
    return pGrabber->RegisterCallback(&handler, lFramesPerBuffer);
}
