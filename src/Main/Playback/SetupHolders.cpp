#include "Main/Playback/SetupHolders.h"

HRESULT HeldVideoWindow::ApplyTo(IQVPCSetupVideoWindow& setup) const
{
    const HRESULT hr = window ? setup.SetVideoWindow(*window) : S_OK;
    if (FAILED(hr) || !position)
        return hr;
    return setup.SetVideoPosition(position->x, position->y, position->lWidth, position->lHeight);
}

HRESULT HeldEventQueue::ApplyTo(IQVPCSetupEventQueue& setup) const
{
    return queueAndSender ? setup.SetEventQueue(queueAndSender->first, queueAndSender->second) : S_OK;
}

HRESULT HeldVisualizer::ApplyTo(IQVPCSetupVisualizer& setup) const
{
    return visualizer ? setup.SetVisualizer(*visualizer) : S_OK;
}

STDMETHODIMP CQVPCSetupHolderVideoWindow::SetVideoWindow(HWND hwnd)
{
    return Store(&HeldVideoWindow::window, hwnd);
}

STDMETHODIMP CQVPCSetupHolderVideoWindow::SetVideoPosition(long x, long y, long lWidth, long lHeight)
{
    return Store(&HeldVideoWindow::position, {x, y, lWidth, lHeight});
}

STDMETHODIMP CQVPCSetupHolderEventQueue::SetEventQueue(IQVCFEventQueue* pEventQueue, IQVCFEventSender* pSender)
{
    return Store(&HeldEventQueue::queueAndSender, {pEventQueue, pSender});
}

STDMETHODIMP CQVPCSetupHolderVisualizer::SetVisualizer(IQVPCVisualizer* pVisualizer)
{
    return Store(&HeldVisualizer::visualizer, {pVisualizer});
}
