// Builds the private graph of a file sequence: source, decoder, sound processor and internal sink.
#pragma once

#include "Foundation/FileAccess/DirEntryWrapper.h"
#include "Platform/Com/DirectShow.h"
#include "Public/AudioSampleGrabber.h"

namespace FileDecoding
{

// The graph is stopped and has no clock. Once it runs, the callback gets the file as 44.1 kHz 16-bit stereo, as fast as
// it takes it. The sink holds the callback without counting a reference, so the owner takes it back through the
// grabber before it lets go of the graph: a sink that outlives the owner then calls nobody. The sink of a graph that
// failed to be built never had the callback. The caller builds it as a building among the process's first graphs
// (DirectShowHelper::BuildFirstGraphsOneAtATime), whose flag is set once the file has opened.
HRESULT BuildGraph(FileAccess::CDirEntryWrapper& entry, IZoltAudioSampleGrabberCallback* pCallback,
                   IGraphBuilder** ppGraph, IZoltAudioSampleGrabber** ppGrabber, bool& bReachedGraph);

} // namespace FileDecoding
