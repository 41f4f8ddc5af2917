// The host's object that sees what the multiple-audio source delivers, and learns how the stream ended.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"

#include <memory>
#include <mutex>

class CWorkOrder
{
public:
    // Any thread may replace the object.
    HRESULT Set(IUnknown* pWorkOrder);

    // On the streaming thread, with the result of filling the sample.
    void Report(HRESULT result, IMediaSample* pSample);

private:
    struct Order
    {
        CComGITPtr<IUnknown> object;
        SHORT stopFlag = 0;
    };

    std::mutex m_lock; // Never held during a call.
    std::shared_ptr<Order> m_pOrder;
};
