// What the DVD handler lends to the base classes that implement its runtime interfaces. Their constructors must not use
// the references: the handler's own members do not exist yet.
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
