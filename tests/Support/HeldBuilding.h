// A graph building that holds the turn among the first buildings, of a gate or of the process, until it is let go.
#pragma once

#include "Helper/Graph/NewGraph.h"
#include "Support/Wait.h"

#include <functional>
#include <thread>

namespace Support
{
// A building on a thread of its own that holds the turn until it is let go, at the latest once HOLDFOR has passed or
// when it is destroyed, and then fails, having reached the system's graph or not.
class HeldBuilding
{
public:
    using Gate = std::function<HRESULT(const DirectShowHelper::CFirstBuildsGate::Building&)>;

    HeldBuilding(DirectShowHelper::CFirstBuildsGate& gate, bool bReachesGraph, DWORD holdFor)
        : HeldBuilding([&gate](const auto& build) { return gate.Build(build); }, bReachesGraph, holdFor)
    {
    }
    // In the turn of the process's own gate, which the component's graphs take.
    HeldBuilding(bool bReachesGraph, DWORD holdFor)
        : HeldBuilding(DirectShowHelper::BuildFirstGraphsOneAtATime, bReachesGraph, holdFor)
    {
    }
    HeldBuilding(const Gate& gate, bool bReachesGraph, DWORD holdFor)
        : m_thread([this, gate, bReachesGraph, holdFor] {
              gate([&](bool& bReachedGraph) {
                  bReachedGraph = bReachesGraph;
                  m_holding.Set();
                  m_release.Wait(holdFor);
                  return E_FAIL;
              });
          })
    {
    }
    ~HeldBuilding() { LetGo(); }

    [[nodiscard]] bool WaitUntilHolding() const { return m_holding.Wait(static_cast<DWORD>(kTimeout.count())); }
    void LetGo() const { m_release.Set(); }

private:
    const CEvent m_holding{CEvent::ManualReset};
    const CEvent m_release{CEvent::ManualReset};
    std::jthread m_thread; // Last, so that the events outlive it.
};
} // namespace Support
