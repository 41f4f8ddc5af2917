#include "DirectShowFilter/QVMultipleAudioSource/WorkOrder.h"

#include "Platform/Filters/ReturnIfFailed.h"
#include "Platform/Filters/Samples.h"
#include "Public/MultipleAudioSource.h"

HRESULT CWorkOrder::Set(IUnknown* pWorkOrder)
try
{
    if (!pWorkOrder)
        return E_POINTER;

    auto pOrder = std::make_shared<Order>();
    const HRESULT hr = pOrder->object.Attach(pWorkOrder);
    const std::scoped_lock lock(m_lock);
    m_pOrder.swap(pOrder);
    return hr;
}
QV_CATCH_RETURN()

void CWorkOrder::Report(HRESULT result, IMediaSample* pSample)
{
    std::unique_lock lock(m_lock);
    const std::shared_ptr<Order> pOrder = m_pOrder;
    lock.unlock();

    CComPtr<IUnknown> pObject;
    CComPtr<IQVMAWorkOrder> pWorkOrder;
    if (!pOrder || FAILED(pOrder->object.CopyTo(&pObject)) || FAILED(pObject.QueryInterface(&pWorkOrder)))
        return;

    if (result != S_OK)
        pWorkOrder->Complete(ToVariantBool(SUCCEEDED(result)));
    else if (!pOrder->stopFlag)
        pWorkOrder->ProcessSamples(SampleBuffer(pSample).data(), pSample->GetActualDataLength(), &pOrder->stopFlag);
}
