#include "Helper/Graph/NewGraph.h"

#include "Helper/HelperCommon.h"

#include <mmsystem.h>

#include <mutex>

namespace DirectShowHelper
{
namespace
{
// Building a graph counts the sound devices: the system's device enumerator lists the wave and MIDI devices whenever a
// graph looks for filters. The first time a process counts them, Wine's winmm fills its device tables with no lock, and
// a thread that does so beside another crashes there. Graphs are built on several threads at once (a file sequence's
// streaming thread and its preparing thread, each with a graph of its own), so the devices are counted here once, on
// one thread, before any graph: the tables are full before a second thread can come to them.
void CountSoundDevicesOnce()
{
    static std::once_flag counted;
    std::call_once(counted, [] {
        waveOutGetNumDevs();
        waveInGetNumDevs();
        midiOutGetNumDevs();
        midiInGetNumDevs();
    });
}
} // namespace

HRESULT CreateFilterGraph(REFCLSID clsid, IGraphBuilder** ppGraph)
{
    if (!ClearOutParameter(ppGraph))
        return E_POINTER;
    CountSoundDevicesOnce();
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(ppGraph));
}
} // namespace DirectShowHelper
