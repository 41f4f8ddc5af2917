// What the DVD handler lends to the base classes that implement its runtime interfaces. They only keep the references
// while they are constructed, as the handler's members do not exist yet.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "ContentHandlers/Dvd/DvdNavigatorLink.h"
#include "ContentHandlers/Dvd/DvdStatus.h"

struct DvdHost
{
    CQVPCContentHandlerDirectShowBase& engine;
    std::recursive_mutex& setupLock;
    const CComPtr<IQVPCMediaSource>& pSource; // Guarded by the setup lock.
    const CDvdNavigatorLink& navigator;
    CDvdStatus& status;
};
